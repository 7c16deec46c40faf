// gamebench: the real program with its in-game screen, the seats seated directly (no
// menus), headless or not as the engine's test settings say. It plays one match to the
// hand-over to the end sequence and reports what happened; on request it measures the
// CPU time of every frame, split into the game's own work (the screen's update with the
// board view and the match) and the renderer's (the screen's render), and names the
// output it drew on. Under a virtual display (xvfb-run, without DRUVAN_HEADLESS) it
// measures the desktop backend; its renderer may then draw on threads of its own,
// which the renderer's figure for all threads includes.
//
//   gamebench [--mode 1-4] [--seats N] [--strengths S1,S2,..] [--human SEAT]
//             [--field W,F] [--level L] [--start-frame F] [--time-limit SECONDS]
//             [--max-frames N] [--new-while-thinking N] [--exit-during-intro]
//             [--tooltip] [--bench]
//
// --human SEAT makes that seat a local human answered by a simple scripted user; with
// --tooltip the user stops once a panel row holds more than 8 cards at a card play of
// its own and the tool names the row's place (the mouse is the input script's).
// --new-while-thinking N chooses New N times while a threaded computer seat thinks;
// --exit-during-intro chooses Exit while the cards are dealt.
// Output lines start with "gamebench:"; the exit status is 0 when the run did what was
// asked (the hand-over, or the chosen exit) within the frame limit.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/Shell.h"
#include "app/StageIds.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/game/MatchSetup.h"
#include "app/testmode/ScriptedUser.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "platform/engine/HGE.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"

namespace {

using xq::druvan::HumanPlayer;
using xq::druvan::Match;
using xq::druvan::Player;

struct Options {
  int mode = 3;
  int seats = 2;
  int strengths[4] = {0, 0, 0, 0};
  int human = -1;
  int way = 0;
  int field = 0;
  int level = 0;
  int startFrame = 1;
  float timeLimit = -1.0f;
  int maxFrames = 200000;
  int newWhileThinking = 0;
  bool exitDuringIntro = false;
  bool tooltip = false;
  bool bench = false;
};

Options options;
int frame = 0;
bool started = false;
bool finished = false;  // what was asked has happened; the run ends a few frames later
int endFrame = 0;
bool succeeded = false;
int newsChosen = 0;
bool tooltipReported = false;
std::vector<double> updateTimes;  // milliseconds of CPU time per frame, mid-match only
std::vector<double> renderTimes;
std::vector<double> renderProcessTimes;  // the same frames, CPU time of every thread
std::string output;                      // what the frames were drawn on
bool measuring = false;
double slowestNewGameMs = 0.0;

GameStageGame* game() { return theStageManager != nullptr ? theStageManager->gameStage : nullptr; }

double cpuMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

double threadCpuMs() { return cpuMs(CLOCK_THREAD_CPUTIME_ID); }

// The program's window and its SDL renderer, or the off-screen frame.
std::string outputName() {
  for (Uint32 id = 1; id < 16; ++id) {
    SDL_Window* window = SDL_GetWindowFromID(id);
    SDL_Renderer* renderer = window != nullptr ? SDL_GetRenderer(window) : nullptr;
    SDL_RendererInfo info;
    if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0)
      return std::string("window, SDL renderer ") + info.name;
  }
  return "off-screen frame, SDL software renderer";
}

void startMatch() {
  GameStageGame* screen = game();
  if (screen == nullptr) {
    std::printf("gamebench: the program has no in-game screen\n");
    finished = true;
    return;
  }
  const bool single = options.mode == 1 || options.mode == 2;
  const int seats = single ? 1 : options.seats;
  for (int s = 0; s < seats; ++s) {
    const bool human = s == options.human;
    char name[32];
    std::snprintf(name, sizeof name, human ? "Human %d" : "Computer %d", s + 1);
    screen->setPlayerSlot(s, name, human, true, options.strengths[s], single ? 0 : s);
  }
  MatchSetup setup = screen->matchSetup();
  setup.playerCount = seats;
  setup.mode = static_cast<GameMode>(options.mode);
  setup.timeLimit = options.timeLimit;
  setup.campaignWay = options.way;
  setup.campaignField = options.field;
  setup.soloLevel = options.level;
  applyMatchSetup(*screen, setup);
  // Runs of the same seed are compared: a thinking seat's answer comes in the frame
  // after its question, however fast the machine.
  screen->setAwaitThinking(true);
  theStageManager->changeStage(Stage::Game);
  started = true;
}

// The first panel row of more than 8 cards, as a point inside its tooltip area.
bool findOverflowingRow(GameStageGame& screen, int& seatOut, int& rowOut, float& x, float& y) {
  for (int s = 0; s < screen.playerCount; ++s) {
    PlayerStatusPaintPiece* panel = screen.boardView->findPlayerStatus(s);
    if (panel == nullptr) continue;
    for (int r = 0; r < PanelRowColours; ++r) {
      if (!panel->isRowOverflowing(r)) continue;
      const LayoutPoint at = screen.boardView->playerStatusPosition(s);
      seatOut = s;
      rowOut = r;
      x = at.x + 24.0f + 33.0f * static_cast<float>(r) + 15.0f;
      y = at.y + 27.0f + 60.0f;
      return true;
    }
  }
  return false;
}

void steerHuman(GameStageGame& screen) {
  if (options.human < 0 || screen.match == nullptr || screen.introRunning || screen.endState() != EndIdle)
    return;
  auto* seat = dynamic_cast<HumanPlayer*>(screen.match->players[options.human]);
  if (seat == nullptr || !seat->isDecisionPending()) return;
  if (screen.boardView->refreshPhase != RefreshPhaseIdle || screen.currentPlayer != options.human) return;
  if (options.tooltip && seat->phase == xq::druvan::PhasePlayCard) {
    int s = -1;
    int r = -1;
    float x = 0;
    float y = 0;
    if (tooltipReported || findOverflowingRow(screen, s, r, x, y)) {
      if (!tooltipReported) {
        std::printf("gamebench: tooltip row seat %d row %d at %.0f %.0f from frame %d\n", s, r, x, y, frame);
        tooltipReported = true;
        endFrame = frame + 120;
      }
      return;
    }
  }
  scripteduser::answerHuman(*screen.match, *seat);
}

// A threaded computer seat whose decision runs on its own thread.
bool computerThinking(GameStageGame& screen) {
  if (screen.match == nullptr || screen.introRunning) return false;
  for (int s = 0; s < screen.playerCount; ++s) {
    Player* p = screen.match->players[s];
    if (p != nullptr && !screen.players[s].isHuman && p->threaded && p->decisionBusy.load()) return true;
  }
  return false;
}

void report() {
  GameStageGame* screen = game();
  if (screen == nullptr || screen->match == nullptr) return;
  std::string line = "gamebench: result";
  for (int s = 0; s < screen->playerCount; ++s) {
    const Player* p = screen->match->players[s];
    if (p == nullptr) continue;
    const bool campaign = screen->match->mode == xq::druvan::MatchModeCampaign;
    char part[96];
    std::snprintf(part, sizeof part, "%s seat %d: %d points, %s", s == 0 ? "" : ";", s + 1,
                  p->pieceScore() + p->bonusScore(campaign), p->joined ? "playing" : "out");
    line += part;
  }
  std::printf("%s\n", line.c_str());
  theEngine->System_Log("%s", line.c_str());
}

bool benchFrame() {
  ++frame;
  if (!started && frame >= options.startFrame) startMatch();
  GameStageGame* screen = game();
  if (started && !finished && screen != nullptr) {
    steerHuman(*screen);
    if (options.newWhileThinking > newsChosen && computerThinking(*screen)) {
      const auto before = std::chrono::steady_clock::now();
      screen->notify(MessageBoxTag::NewGame, MessageBoxButton::OkRight, nullptr);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
      slowestNewGameMs = std::max(slowestNewGameMs, ms);
      ++newsChosen;
      std::printf("gamebench: new game %d while a computer seat thinks, at frame %d\n", newsChosen, frame);
    }
    if (options.exitDuringIntro && screen->introRunning && frame == options.startFrame + 20) {
      screen->notify(MessageBoxTag::ExitGame, MessageBoxButton::OkRight, nullptr);
      // Where the exit leads may not be part of the program yet: leave for the main menu.
      if (theStageManager->current == screen) theStageManager->changeStage(Stage::MainMenu);
      std::printf("gamebench: exit during the intro at frame %d\n", frame);
      finished = succeeded = true;
      endFrame = frame + 30;
    }
  }
  measuring = options.bench && screen != nullptr && screen->match != nullptr && !screen->introRunning &&
              screen->endState() == EndIdle && theStageManager->current == screen;
  const double before = threadCpuMs();
  const bool quit = frameCallback();
  if (measuring) updateTimes.push_back(threadCpuMs() - before);
  if (started && !finished && screen != nullptr && screen->endState() != EndIdle && !tooltipReported) {
    std::printf("gamebench: hand-over to the end sequence after frame %d\n", frame);
    report();
    finished = succeeded = true;
    endFrame = frame + 30;
  }
  if (tooltipReported && !finished && frame >= endFrame) finished = succeeded = true;
  if (finished && frame >= endFrame) return true;
  if (frame >= options.maxFrames) {
    std::printf("gamebench: no hand-over within %d frames\n", options.maxFrames);
    if (screen != nullptr && screen->match != nullptr) {
      const Player* p = screen->match->currentPlayer;
      std::printf("gamebench: seat %d, phase %d, thinking %d, over %d, turn pending %d, view %d\n",
                  screen->currentPlayer, p != nullptr ? p->phase : -2, p != nullptr && p->isDecisionPending(),
                  screen->match->isGameOver(), screen->match->isCampaignTurnPending(),
                  screen->boardView->refreshPhase);
    }
    return true;
  }
  return quit;
}

bool benchRender() {
  if (measuring && output.empty()) output = outputName();
  const double before = threadCpuMs();
  const double beforeAll = cpuMs(CLOCK_PROCESS_CPUTIME_ID);
  renderCallback();
  if (measuring) {
    renderTimes.push_back(threadCpuMs() - before);
    renderProcessTimes.push_back(cpuMs(CLOCK_PROCESS_CPUTIME_ID) - beforeAll);
  }
  return false;
}

void init() {
  initGame();
  theEngine->System_SetState(HGE_FRAMEFUNC, benchFrame);
  theEngine->System_SetState(HGE_RENDERFUNC, benchRender);
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t k =
      std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5));
  return values[k];
}

bool parseList(const char* text, int* out, int count) {
  int n = 0;
  const char* p = text;
  while (*p != '\0' && n < count) {
    char* end = nullptr;
    out[n++] = static_cast<int>(std::strtol(p, &end, 10));
    if (end == p) return false;
    p = *end == ',' ? end + 1 : end;
  }
  for (int i = n; i < count; ++i) out[i] = out[n - 1];
  return n > 0;
}

int usage() {
  std::fprintf(
      stderr,
      "usage: gamebench [--mode 1-4] [--seats N] [--strengths S1,S2,..] [--human SEAT] [--field W,F]\n"
      "                 [--level L] [--start-frame F] [--time-limit SECONDS] [--max-frames N]\n"
      "                 [--new-while-thinking N] [--exit-during-intro] [--tooltip] [--bench]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    const char* a = argv[i];
    if (!std::strcmp(a, "--mode") && hasValue) {
      options.mode = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--seats") && hasValue) {
      options.seats = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--strengths") && hasValue) {
      if (!parseList(argv[++i], options.strengths, 4)) return usage();
    } else if (!std::strcmp(a, "--human") && hasValue) {
      options.human = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--field") && hasValue) {
      if (std::sscanf(argv[++i], "%d,%d", &options.way, &options.field) != 2) return usage();
    } else if (!std::strcmp(a, "--level") && hasValue) {
      options.level = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--start-frame") && hasValue) {
      options.startFrame = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(a, "--time-limit") && hasValue) {
      options.timeLimit = static_cast<float>(std::atof(argv[++i]));
    } else if (!std::strcmp(a, "--max-frames") && hasValue) {
      options.maxFrames = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--new-while-thinking") && hasValue) {
      options.newWhileThinking = std::atoi(argv[++i]);
    } else if (!std::strcmp(a, "--exit-during-intro")) {
      options.exitDuringIntro = true;
    } else if (!std::strcmp(a, "--tooltip")) {
      options.tooltip = true;
    } else if (!std::strcmp(a, "--bench")) {
      options.bench = true;
    } else {
      return usage();
    }
  }
  if (options.mode < 1 || options.mode > 4 || options.seats < 1 || options.seats > 4) return usage();
  const int code = runShell(init);
  if (options.newWhileThinking > 0)
    std::printf("gamebench: %d new games while a seat thought; slowest such frame %.2f ms\n", newsChosen,
                slowestNewGameMs);
  if (options.bench) {
    std::printf("gamebench: drawn on: %s\n", output.empty() ? "nothing measured" : output.c_str());
    std::printf("gamebench: %zu mid-match frames; CPU ms per frame (p50 / p99 / max)\n", updateTimes.size());
    std::printf("gamebench:   game (screen, board view, match): %.3f / %.3f / %.3f\n",
                percentile(updateTimes, 0.5), percentile(updateTimes, 0.99), percentile(updateTimes, 1.0));
    std::printf("gamebench:   renderer (screen render):          %.3f / %.3f / %.3f\n",
                percentile(renderTimes, 0.5), percentile(renderTimes, 0.99), percentile(renderTimes, 1.0));
    std::printf("gamebench:   renderer, all threads:             %.3f / %.3f / %.3f\n",
                percentile(renderProcessTimes, 0.5), percentile(renderProcessTimes, 0.99),
                percentile(renderProcessTimes, 1.0));
  }
  if (code != 0) return code;
  return succeeded ? 0 : 1;
}
