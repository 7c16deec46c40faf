// endrun: the real program, its in-game screen entered with computer seats seated
// directly (the set-up screen is not needed), headless or not as the engine's test
// settings say; the input script and the screenshots come from the environment. It
// reports on stdout every change of the end sequence's state and of the current screen
// with its frame, and each new match, so that a test can follow a whole end of a match
// and time its input by it.
//
//   endrun [--mode 1-4] [--seats N] [--name NAME] [--start-frame F] [--stage ID] [--quit-on-state S]
// --name NAME gives every computer seat that one name (they are numbered otherwise).
//
// --stage ID enters that screen instead of a game (for the screens reached from menus
// that are not part of this program); --quit-on-state S ends the run once the end
// sequence reaches state S.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/GameStageManager.h"
#include "app/Shell.h"
#include "app/StageIds.h"
#include "app/screens/game/GameStageGame.h"
#include "app/testmode/TestModes.h"
#include "platform/engine/HGE.h"
#include "presentation/DruvanMatch.h"

namespace {

int mode = 3;
int seats = 2;
const char* seatName = nullptr;
int startFrame = 200;
int stage = 0;
int quitOnState = -1;

int frame = 0;
int shownState = -1;
int shownStage = -1;
const void* shownMatch = nullptr;

void start() {
  GameStageGame* screen = theStageManager->gameStage;
  if (stage != 0 || screen == nullptr) {
    theStageManager->changeStage(stage != 0 ? stage : Stage::MainMenu);
    return;
  }
  const bool single = mode == 1 || mode == 2;
  const int count = single ? 1 : seats;
  for (int s = 0; s < count; ++s) {
    char name[32];
    std::snprintf(name, sizeof name, single ? "Human %d" : "Computer %d", s + 1);
    if (!single && seatName != nullptr) std::snprintf(name, sizeof name, "%s", seatName);
    screen->setPlayerSlot(s, name, single, true, 0, single ? 0 : s);
  }
  MatchSetup setup = screen->matchSetup();
  setup.playerCount = count;
  setup.mode = static_cast<GameMode>(mode);
  setup.timeLimit = -1.0f;
  applyMatchSetup(*screen, setup);
  theStageManager->changeStage(Stage::Game);
}

bool frameFunc() {
  ++frame;
  if (frame == startFrame) start();
  const bool quit = frameCallback();
  GameStageGame* screen = theStageManager != nullptr ? theStageManager->gameStage : nullptr;
  if (screen != nullptr) {
    if (screen->endState() != shownState) {
      shownState = screen->endState();
      std::printf("endrun: frame %d endState %d\n", frame, shownState);
    }
    if (screen->match != nullptr && screen->match != shownMatch) {
      shownMatch = screen->match;
      std::printf("endrun: frame %d new match\n", frame);
    }
  }
  if (theStageManager != nullptr && theStageManager->currentId != shownStage) {
    shownStage = theStageManager->currentId;
    std::printf("endrun: frame %d stage %d\n", frame, shownStage);
  }
  std::fflush(stdout);
  return quit || (quitOnState >= 0 && shownState == quitOnState);
}

void init() {
  initGame();
  // The test settings of the environment count as in the program (its own frame below).
  installTestModes();
  theEngine->System_SetState(HGE_FRAMEFUNC, frameFunc);
}

int usage() {
  std::fprintf(stderr,
               "usage: endrun [--mode 1-4] [--seats N] [--name NAME] [--start-frame F] [--stage ID] "
               "[--quit-on-state S]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--mode") && hasValue) {
      mode = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--seats") && hasValue) {
      seats = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--name") && hasValue) {
      seatName = argv[++i];
    } else if (!std::strcmp(argv[i], "--start-frame") && hasValue) {
      startFrame = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--stage") && hasValue) {
      stage = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--quit-on-state") && hasValue) {
      quitOnState = std::atoi(argv[++i]);
    } else {
      return usage();
    }
  }
  if (mode < 1 || mode > 4 || seats < 1 || seats > 4 || startFrame < 1) return usage();
  return runShell(init);
}
