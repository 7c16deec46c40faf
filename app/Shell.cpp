#include "app/Shell.h"

#include <cstdio>
#include <exception>

#include "app/GameSpeedHook.h"
#include "app/GameStageManager.h"
#include "app/LanScreensImpl.h"
#include "app/testmode/TestModes.h"
#include "audio/vox.h"
#include "net/game/NetLog.h"
#include "net/game/NetworkGame.h"
#include "net/game/QzLANMatchMakingSystem.h"
#include "platform/engine/HGE.h"
#include "platform/engine/WinCompat.h"
#include "presentation/gui/GameStage.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/profile/IniAccess.h"
#include "presentation/resources/Resources.h"

namespace {

const int kIconResource = 101;

// One frame of the LAN game: received messages, pings and time-outs, then the outgoing
// queues, then the discovery object once more.
void stepNetworkGame() {
  if (theNetworkGame == nullptr) return;
  theNetworkGame->poll();
  theNetworkGame->flush();
  if (QzLANMatchMakingSystem* discovery = theNetworkGame->getLanDiscovery()) discovery->update();
}

// The LAN layers' log lines go to the engine log; they are texts from the network at
// times, so they are an argument, never the format.
void netLogSink(const std::string& line) {
  if (theEngine != nullptr) theEngine->System_Log("%s", line.c_str());
}

void destroyNetworkGame() {
  // The destructor stops the discovery, the server and the client.
  delete theNetworkGame;
  theNetworkGame = nullptr;
  setNetLogFunction(nullptr);
}

// The network game with the [Network] section of Druvan.ini (ports and addresses) and
// the no-contact limit, which only a test run shortens.
void createNetworkGame() {
  setNetLogFunction(netLogSink);
  NetworkSettings settings = readNetworkSettings(
      [](const char* key) { return std::string(iniGetString(kNetworkSection, key, "")); });
  settings.timeoutSeconds = lanTimeoutSeconds();
  theNetworkGame = new NetworkGame(settings);
  // The screens the network game calls back into; it outlives every network game.
  static LanScreensImpl screens;
  theNetworkGame->setScreens(&screens);
}

}  // namespace

void audioLogSink(const std::string& line) {
  if (theEngine != nullptr) theEngine->System_Log("vox> %s", line.c_str());
}

bool setupEngine() {
  theEngine = hgeCreate(HGE_VERSION);
  if (theEngine == nullptr) return false;
  theEngine->System_SetState(HGE_INIFILE, "Druvan.ini");
  theEngine->System_SetState(HGE_LOGFILE, "logfile.txt");
  theEngine->System_SetState(HGE_TITLE, "Druvan");
  theEngine->System_SetState(HGE_WINDOWED, true);
  theEngine->System_SetState(HGE_SCREENWIDTH, static_cast<int>(theLayout.screenSize.x));
  theEngine->System_SetState(HGE_SCREENHEIGHT, static_cast<int>(theLayout.screenSize.y));
  theEngine->System_SetState(HGE_SCREENBPP, 32);
  theEngine->System_SetState(HGE_FPS, HGEFPS_VSYNC);
  theEngine->System_SetState(HGE_HIDEMOUSE, true);
  theEngine->System_SetState(HGE_DONTSUSPEND, true);
  theEngine->System_SetState(HGE_ZBUFFER, false);
  theEngine->System_SetState(HGE_TEXTUREFILTER, false);
  theEngine->System_SetState(HGE_SHOWSPLASH, false);
  theEngine->System_SetState(HGE_ICON, MAKEINTRESOURCE(kIconResource));
  theEngine->System_SetState(HGE_FRAMEFUNC, frameCallback);
  theEngine->System_SetState(HGE_RENDERFUNC, renderCallback);
  theEngine->System_SetState(HGE_FOCUSLOSTFUNC, focusCallback);
  theEngine->System_SetState(HGE_FOCUSGAINFUNC, focusCallback);
  theEngine->System_SetState(HGE_USESOUND, false);
  return theEngine->System_Initiate();
}

void initGame() {
  loadResources();
  vox::logcallback = audioLogSink;
  vox::start();
  theSettings = new GameSettings();
  theSettings->applyAudioVolumes();
  installGameSpeedHook();
  theStageManager = new GameStageManager();
  createNetworkGame();
  theStageManager->changeStage(Stage::LogoVideos);
}

void shutdownGame() {
  destroyNetworkGame();
  delete theStageManager;
  theStageManager = nullptr;
  vox::stop();
  delete theSettings;
  theSettings = nullptr;
  freeResources();
}

bool frameCallback() {
  float dt = theEngine->Timer_GetDelta();
  vox::update();
  stepNetworkGame();
  if (theStageManager == nullptr || theStageManager->current == nullptr) return false;
  theStageManager->passTimeUnderOverlay(dt);
  return theStageManager->current->update(dt);
}

bool renderCallback() {
  theEngine->Gfx_BeginScene();
  if (theStageManager != nullptr && theStageManager->current != nullptr) theStageManager->current->render();
  theEngine->Gfx_EndScene();
  return false;
}

bool focusCallback() { return true; }

void logCurrentException() {
  try {
    throw;
  } catch (const char* text) {
    theEngine->System_Log("exception: %s", text != nullptr ? text : "");
  } catch (const std::string& text) {
    theEngine->System_Log("exception: %s", text.c_str());
  } catch (const std::exception& error) {
    theEngine->System_Log("exception: %s", error.what());
  } catch (const vox::except::condition& condition) {
    theEngine->System_Log("exception: %s", condition.m_message.c_str());
  } catch (...) {
    theEngine->System_Log("unknown exception");
  }
}

void applyWindowMode() {
  if (theSettings != nullptr && theSettings->fullscreen) theEngine->System_SetState(HGE_WINDOWED, false);
}

int runShell(void (*init)()) {
  if (!setupEngine()) {
    if (theEngine != nullptr)
      theEngine->System_ErrorBox(theEngine->System_GetErrorMessage());
    else
      std::fputs("Druvan: the engine interface could not be created\n", stderr);
    return ExitEngineFailed;
  }
  int code = ExitOk;
  try {
    init();
    applyWindowMode();
    theEngine->System_Start();
    // The loop also ends on the window's close or the desktop's quit: a host closes its
    // game and a client leaves as through Exit, so the others are told the truth.
    // After an exception nothing is said: the others see the connection lost.
    if (theNetworkGame != nullptr) theNetworkGame->leave();
  } catch (...) {
    logCurrentException();
    // An exception ends the run; the exit code says so rather than report success.
    code = ExitException;
  }
  shutdownGame();
  theEngine->System_Shutdown();
  theEngine->Release();
  theEngine = nullptr;
  return code;
}
