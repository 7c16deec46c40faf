#pragma once
// Where every screen of the program is built and registered with the stage manager.

class GameStageManager;

// Creates every screen that this program has, in the fixed creation order, and
// registers each under its id.
void registerScreens(GameStageManager& manager);
