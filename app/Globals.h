#pragma once
// The program's single objects, made at start-up and destroyed at shutdown: the engine
// (theEngine), the profile (theSettings), the stage manager (theStageManager) and the
// LAN game (theNetworkGame).

#include "app/GameStageManager.h"
#include "platform/engine/HGE.h"
#include "presentation/profile/GameSettings.h"

class NetworkGame;

// The one LAN game object; null until game initialisation and after shutdown.
extern NetworkGame* theNetworkGame;
