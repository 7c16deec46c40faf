#pragma once
// A test mode for scripted runs through the campaign: with DRUVAN_CAMPAIGN_AUTOPLAY=1 in
// the environment and the engine in its test mode, a simple scripted user answers the
// human seat of every campaign field, so that a headless run can win fields without
// clicking the board. The seat stays a human seat, so the field ends exactly as it does
// for a player. Otherwise nothing changes.

// True when the environment asks for the test mode and the engine runs its test mode.
bool campaignAutoplayEnabled();

// Answers the campaign seat's pending question while the in-game screen is current and
// its board is idle; does nothing unless the test mode is installed.
void steerCampaignTestSeat();

// Installs the test mode when the environment asks for it, once the engine is set up:
// the engine's frame function becomes one that steers the seat and then runs the
// program's own frame (frameCallback). Without the test mode nothing changes.
void installCampaignTestSeat();
