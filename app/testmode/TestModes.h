#pragma once
// The test modes of the program's scripted runs. Each is asked for by a setting in the
// environment and is on only where the engine runs its own test mode (a fixed time
// step), so a player's program never plays into the profile or changes its threading
// because of a variable left in the environment.

// True when the environment sets the named test setting to "1" and the engine runs its
// test mode.
bool testSettingOn(const char* name);

// The LAN game's no-contact limit for this run: the default, or in the engine's test mode
// DRUVAN_LAN_TIMEOUT_SECONDS=<s> when it gives a number above 0 and at most the default,
// so that a test run need not wait out the full silence.
double lanTimeoutSeconds();

// Installs every test mode the environment asks for, once the program is set up:
// DRUVAN_CAMPAIGN_AUTOPLAY=1 (the campaign's scripted seat) and DRUVAN_AWAIT_THINKING=1
// (the in-game screen's matches wait for a thinking seat at their next update).
void installTestModes();
