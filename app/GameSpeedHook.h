#pragma once
// The animation speed the screens set themselves: the tutorial's own factor while it is
// current, and 1.0 while the in-game screen runs a LAN game (every peer animates alike).

// Installs the hook into the profile's speed lookup.
void installGameSpeedHook();

// The hook: true with the factor when a screen sets the speed, else false (the
// Gamespeed option decides).
bool screenGameSpeed(float* factor);
