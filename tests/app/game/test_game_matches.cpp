// Whole matches through the real program: gamebench seats the seats directly (no menus)
// and plays the match through the in-game screen and its board view, headless, to the
// hand-over to the end sequence. The log's set-up lines are checked exactly, the same
// seed must give the same log, and New while a computer thinks and Exit during the deal
// must end cleanly. A mid-match screenshot shows the menu, the help line and the tooltip
// of a row of more than 8 cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramTest.h"

namespace {

using namespace programtest;

struct BenchRun {
  int exitCode = -1;
  std::string out;  // gamebench's own lines
  std::string log;  // logfile.txt
};

// Runs gamebench in a fresh directory with the test ini (windowed, silent, fast).
// Each of the settings replaces the run's own setting of that name.
BenchRun runGamebench(const std::string& name, const std::string& args, const std::string& script = "",
                      const std::string& shots = "", const std::vector<std::string>& settings = {}) {
  const RunFolder folder(fs::path("runs") / name);
  std::vector<std::string> env = scriptEnvironment(folder.path(), script, shots, 0);
  env.insert(env.end(), {"ALSOFT_DRIVERS=" GAME_TEST_AUDIO, "ALSOFT_LOGLEVEL=0"});
  for (const std::string& setting : settings) {
    const std::string key = setting.substr(0, setting.find('=') + 1);
    env.erase(
        std::remove_if(env.begin(), env.end(), [&](const std::string& e) { return e.rfind(key, 0) == 0; }),
        env.end());
    env.push_back(setting);
  }
  std::vector<std::string> words;
  std::istringstream split(args);
  for (std::string word; split >> word;) words.push_back(word);
  BenchRun run;
  run.exitCode = runProgram(GAMEBENCH_PATH, words, folder.path(), env);
  run.out = folder.read("run.out");
  run.log = folder.read("logfile.txt");
  return run;
}

// The set-up block of the last match in the log: separator to the last seat line.
std::vector<std::string> setupBlock(const std::string& log) {
  const std::vector<std::string> all = lines(log);
  std::vector<std::string> block;
  for (size_t i = 0; i < all.size(); ++i) {
    if (all[i] != " --------------------------------") continue;
    block.clear();
    for (size_t k = i; k < all.size(); ++k) {
      const std::string& l = all[k];
      if (k > i && l.rfind("GameMode: ", 0) != 0 && l.rfind("Seed: ", 0) != 0 &&
          l.rfind("NumPlayers: ", 0) != 0 && l.rfind("Player ", 0) != 0)
        break;
      block.push_back(l);
    }
  }
  return block;
}

// "Seed: 0.dddd00": a seed of four decimals printed with six.
bool isSeedLine(const std::string& line) {
  if (line.size() != 14 || line.rfind("Seed: 0.", 0) != 0 || line.compare(12, 2, "00") != 0) return false;
  for (size_t i = 8; i < 12; ++i)
    if (line[i] < '0' || line[i] > '9') return false;
  return true;
}

void expectCleanRun(const BenchRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.out;
  for (const char* bad : {"Error", "exception", "refused", "unexpected"})
    EXPECT_EQ(run.log.find(bad), std::string::npos) << bad << " in\n" << run.log;
}

struct MatchCase {
  const char* name;
  std::string args;
  int mode;
  std::vector<std::string> seats;  // the expected "Player N: ..." lines
};

BenchRun& lastRun() {
  static BenchRun run;
  return run;
}

void playAndCheck(const MatchCase& c) {
  SCOPED_TRACE(c.name);
  const BenchRun& run = lastRun() = runGamebench(c.name, c.args);
  expectCleanRun(run);
  EXPECT_NE(run.out.find("gamebench: hand-over to the end sequence"), std::string::npos) << run.out;
  const std::vector<std::string> block = setupBlock(run.log);
  ASSERT_EQ(block.size(), 4 + c.seats.size()) << run.log;
  // The separator line follows three line feeds.
  EXPECT_NE(run.log.find("\n\n\n --------------------------------\n"), std::string::npos);
  EXPECT_EQ(block[1], "GameMode: " + std::to_string(c.mode));
  EXPECT_TRUE(isSeedLine(block[2])) << block[2];
  EXPECT_EQ(block[3], "NumPlayers: " + std::to_string(c.seats.size()));
  for (size_t s = 0; s < c.seats.size(); ++s) EXPECT_EQ(block[4 + s], c.seats[s]);
  EXPECT_NE(run.log.find("gamebench: result"), std::string::npos);
}

std::vector<std::string> computers(int seats, const char* strength) {
  std::vector<std::string> out;
  for (int s = 1; s <= seats; ++s)
    out.push_back("Player " + std::to_string(s) + ": computer (" + strength + ")");
  return out;
}

// Classic matches of 2, 3 and 4 seats, all seats at one strength.
class ClassicMatch : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(ClassicMatch, PlaysToTheHandOver) {
  const char* names[3] = {"Easy", "Normal", "Hard"};
  const auto [seats, strength] = GetParam();
  const std::string name = "classic-" + std::to_string(seats) + "-" + std::to_string(strength);
  playAndCheck({name.c_str(),
                "--mode 3 --seats " + std::to_string(seats) + " --strengths " + std::to_string(strength) +
                    " --start-frame " + std::to_string(37 + 11 * seats + 5 * strength) + " --bench",
                3, computers(seats, names[strength])});
  // The figures of the measured frames come last.
  const BenchRun& run = lastRun();
  EXPECT_NE(run.out.find("gamebench:   game (screen, board view, match): "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("gamebench:   renderer (screen render): "), std::string::npos) << run.out;
}

using SeatsAndStrength = std::pair<int, int>;

std::string classicName(const ::testing::TestParamInfo<SeatsAndStrength>& info) {
  const char* names[3] = {"Easy", "Normal", "Hard"};
  return "Seats" + std::to_string(info.param.first) + names[info.param.second];
}

INSTANTIATE_TEST_SUITE_P(GameMatches, ClassicMatch,
                         ::testing::Values(SeatsAndStrength{2, 0}, SeatsAndStrength{2, 1},
                                           SeatsAndStrength{2, 2}, SeatsAndStrength{3, 0},
                                           SeatsAndStrength{3, 1}, SeatsAndStrength{3, 2},
                                           SeatsAndStrength{4, 0}, SeatsAndStrength{4, 1},
                                           SeatsAndStrength{4, 2}),
                         classicName);

TEST(GameMatches, MoorvaleAtEachLevel) {
  playAndCheck({"moorvale",
                "--mode 4 --seats 3 --strengths 0,1,2 --start-frame 52",
                4,
                {"Player 1: computer (Easy)", "Player 2: computer (Normal)", "Player 3: computer (Hard)"}});
}

TEST(GameMatches, SolitaireHumanAndComputer) {
  playAndCheck({"solitaire", "--mode 1 --human 0 --start-frame 61", 1, {"Player 1: human "}});
  playAndCheck({"solitaire-computer",
                "--mode 1 --strengths 2 --level 2 --start-frame 66",
                1,
                {"Player 1: computer (Hard)"}});
}

TEST(GameMatches, CampaignField) {
  playAndCheck({"campaign", "--mode 2 --human 0 --field 1,2 --start-frame 70", 2, {"Player 1: human "}});
}

// Two computer seats with two seconds each: both run out long before the match would
// end, each leaves in turn, and once nobody is left the match hands over to the end
// sequence with both seats out.
TEST(GameMatches, TimedSeatsThatAllRunOut) {
  const BenchRun run =
      runGamebench("timed-out", "--mode 3 --seats 2 --strengths 1,2 --time-limit 2 --max-frames 20000");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("gamebench: hand-over to the end sequence after frame"), std::string::npos)
      << run.out;
  for (const char* seat : {"seat 1: ", "seat 2: "}) {
    const size_t at = run.out.find(seat);
    ASSERT_NE(at, std::string::npos) << run.out;
    const size_t end = run.out.find_first_of(";\n", at);
    EXPECT_NE(run.out.substr(at, end - at).find("out"), std::string::npos) << run.out;
  }
}

// The seed comes from the clock at set-up; the virtual clock of a test run makes it
// repeat, and with it every decision. Another start gives another seed.
TEST(GameMatches, TheSameSeedGivesTheSameLog) {
  const std::string args = "--mode 3 --seats 3 --strengths 0,1,2 --human 0 --start-frame 40";
  const BenchRun first = runGamebench("same-seed-1", args);
  const BenchRun second = runGamebench("same-seed-2", args);
  expectCleanRun(first);
  expectCleanRun(second);
  EXPECT_EQ(setupBlock(first.log)[2], "Seed: 0.666600");
  EXPECT_GT(lines(first.log).size(), 20u) << "the human seat's decisions are logged";
  EXPECT_EQ(first.log, second.log);
  const BenchRun other =
      runGamebench("same-seed-3", "--mode 3 --seats 3 --strengths 0,1,2 --human 0 --start-frame 47");
  expectCleanRun(other);
  EXPECT_NE(setupBlock(other.log)[2], setupBlock(first.log)[2]);
}

// New chosen while a threaded computer seat thinks: the old match stays until its
// thinker is done, nothing waits, and the new match plays to its end.
TEST(GameMatches, NewWhileAHardPlayerThinks) {
  const BenchRun run =
      runGamebench("new-while-thinking", "--mode 3 --seats 4 --strengths 2 --new-while-thinking 3");
  expectCleanRun(run);
  EXPECT_NE(run.out.find("gamebench: new game 3 while a computer seat thinks"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("gamebench: hand-over to the end sequence"), std::string::npos) << run.out;
  size_t matches = 0;
  for (const std::string& l : lines(run.log)) matches += l == "GameMode: 3";
  EXPECT_EQ(matches, 4u);
}

TEST(GameMatches, ExitDuringTheIntro) {
  const BenchRun run =
      runGamebench("exit-during-intro", "--mode 3 --seats 4 --strengths 2,1,0,2 --exit-during-intro");
  expectCleanRun(run);
  EXPECT_NE(run.out.find("gamebench: exit during the intro"), std::string::npos) << run.out;
}

// Pixels that differ between two pictures inside a rectangle.
size_t differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  const long n = programtest::differing(a, b, x0, y0, x1, y1, 24);
  return n < 0 ? SIZE_MAX : static_cast<size_t>(n);
}

// Bright text pixels inside a rectangle.
size_t textPixels(const Picture& p, int x0, int y0, int x1, int y1) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = p.at(x, y);
      n += ((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0 && (c & 0xFF) > 0x70;
    }
  return n;
}

// A player's way through the menu: the New item glows under the mouse; New opens the
// question, Cancel keeps the match, New and OK start the next one with the same seats;
// Esc asks whether to leave, Cancel stays. The match then plays on to its end.
TEST(GameMatches, MenuAndEscapeAsAPlayerUsesThem) {
  const fs::path script = fs::absolute("runs/menu.script");
  fs::create_directories(script.parent_path());
  std::ofstream(script) << "100 mouse 856 672\n101 click left\n"   // New
                           "160 mouse 385 452\n161 click left\n"   // Cancel
                           "220 mouse 856 672\n221 click left\n"   // New
                           "260 mouse 645 452\n261 click left\n"   // OK
                           "320 key 0x1B\n"                        // Esc
                           "380 mouse 385 452\n381 click left\n";  // Cancel
  const BenchRun run =
      runGamebench("menu", "--mode 3 --seats 2 --start-frame 40", script.string(), "99,100,130,350");
  expectCleanRun(run);
  EXPECT_NE(run.out.find("gamebench: hand-over to the end sequence"), std::string::npos) << run.out;
  size_t matches = 0;
  for (const std::string& l : lines(run.log)) matches += l == "GameMode: 3";
  EXPECT_EQ(matches, 2u) << "one match, and one after New and OK";
  Picture plain;
  Picture hovered;
  Picture newBox;
  Picture exitBox;
  ASSERT_TRUE(readPng("runs/menu/frame-99.png", &plain));
  ASSERT_TRUE(readPng("runs/menu/frame-100.png", &hovered));
  ASSERT_TRUE(readPng("runs/menu/frame-130.png", &newBox));
  ASSERT_TRUE(readPng("runs/menu/frame-350.png", &exitBox));
  // The New item turns white under the mouse; the Exit item stays as it was.
  auto white = [](const Picture& p, int x0, int y0, int x1, int y1) {
    size_t n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += (p.at(x, y) & 0xF0F0F0u) == 0xF0F0F0u;
    return n;
  };
  EXPECT_GT(white(hovered, 780, 663, 935, 692), white(plain, 780, 663, 935, 692) + 100);
  EXPECT_LT(differing(plain, hovered, 780, 703, 935, 735), 50u);
  // Each question is a box over the middle of the board.
  EXPECT_GT(differing(plain, newBox, 240, 300, 780, 500), 50000u);
  EXPECT_GT(differing(newBox, exitBox, 380, 310, 650, 350), 500u) << "another question";
}

// F1 opens the rules over the match and Esc closes them again, at once: the Esc that
// closed them does not also ask whether to leave the match.
TEST(GameMatches, EscClosesTheRulesOverTheMatchWithoutAskingToLeave) {
  const fs::path script = fs::absolute("runs/rules-esc.script");
  fs::create_directories(script.parent_path());
  std::ofstream(script) << "100 key 0x70\n"   // F1
                           "200 key 0x1B\n";  // Esc
  const BenchRun run =
      runGamebench("rules-esc", "--mode 3 --seats 2 --start-frame 40", script.string(), "99,150,260");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  const Picture before = readShot("runs/rules-esc", 99);
  const Picture rules = readShot("runs/rules-esc", 150);
  const Picture after = readShot("runs/rules-esc", 260);
  EXPECT_GT(differing(before, rules, 240, 300, 780, 500), 50000u) << "the rules stand over the board";
  EXPECT_LT(differing(before, after, 240, 300, 780, 500), 20000u) << "no question over the board";
}

// The scripted human plays until a row of more than 8 cards lies on a panel and then
// waits at a card play; the mouse rests on that row. The tooltip appears only after
// half a second; the help line and the menu are there meanwhile.
TEST(GameMatches, MidMatchScreenShowsMenuHelpLineAndRowTooltip) {
  const std::string args = "--mode 3 --seats 2 --human 0 --tooltip --start-frame 41";
  const BenchRun probe = runGamebench("tooltip-probe", args);
  ASSERT_EQ(probe.exitCode, 0) << probe.out;
  const size_t at = probe.out.find("gamebench: tooltip row seat ");
  ASSERT_NE(at, std::string::npos) << probe.out;
  const std::string reported = probe.out.substr(at, probe.out.find('\n', at) - at);
  int seat = -1;
  int row = -1;
  int x = 0;
  int y = 0;
  int frame = 0;
  ASSERT_EQ(std::sscanf(reported.c_str(), "gamebench: tooltip row seat %d row %d at %d %d from frame %d",
                        &seat, &row, &x, &y, &frame),
            5)
      << reported;
  const int early = frame + 15;
  const int late = frame + 45;
  const fs::path script = fs::absolute("runs/tooltip.script");
  fs::create_directories(script.parent_path());
  std::ofstream(script) << frame - 5 << " mouse " << x << " " << y << "\n";
  const BenchRun shot =
      runGamebench("tooltip", args, script.string(), std::to_string(early) + "," + std::to_string(late));
  expectCleanRun(shot);
  EXPECT_NE(shot.out.find(reported), std::string::npos) << "the second run repeats the first";
  Picture before;
  Picture after;
  ASSERT_TRUE(readPng("runs/tooltip/frame-" + std::to_string(early) + ".png", &before));
  ASSERT_TRUE(readPng("runs/tooltip/frame-" + std::to_string(late) + ".png", &after));
  // The tooltip column stands outside its panel, clear of the frame: left of a panel at
  // the screen's right edge, above any other (the reported point is 1 right of the
  // column's centre, and the columns start 38 right of the panel's edge, 33 apart).
  const int panelLeft = x - 1 - 38 - 33 * row;
  const size_t leftOfPanel =
      differing(before, after, std::max(panelLeft - 44, 0), 0, std::max(panelLeft - 4, 0), 768);
  const size_t abovePanel =
      differing(before, after, std::max(x - 21, 0), 0, std::min(x + 19, 1024), std::max(y - 87 - 4, 0));
  EXPECT_GT(leftOfPanel + abovePanel, 2000u) << "the tooltip appears after half a second";
  EXPECT_LT(differing(before, after, 0, 0, 1024, 768), 40000u) << "nothing else changes";
  // The row's overflow marker stands above its column before the tooltip shows: the
  // tab's cream dots lie between the name strip and the first card (the reported point
  // is 87 pixels below the panel's top and 1 right of the column's centre).
  const int panelTop = y - 87;
  int dots = 0;
  for (int py = panelTop + 26; py <= panelTop + 33; ++py)
    for (int px = x - 10; px <= x + 8; ++px) {
      const uint32_t c = before.at(px, py);
      dots += ((c >> 16) & 0xFF) > 0xC8 && ((c >> 8) & 0xFF) > 0xC0 && (c & 0xFF) > 0xA8 ? 1 : 0;
    }
  EXPECT_GE(dots, 6) << "no overflow marker above the row";
  // Help line under the board, menu items on their panel.
  EXPECT_GT(textPixels(after, 100, 526, 610, 546), 200u);
  EXPECT_GT(textPixels(after, 780, 663, 940, 740), 200u);
}

}  // namespace

namespace {

// The drawing that keeps its steady parts as one picture shows what drawing every part
// in order shows, in every mode, while the pieces move, the panels light up and the
// mouse passes over the board and the menu. The seats play without threads, so both
// runs play the same match frame by frame.
struct KeptPictureCase {
  const char* name;
  const char* args;
};

void expectKeptPictureShowsEveryPart(const KeptPictureCase& c) {
  const fs::path script = fs::absolute("runs/layers.script");
  fs::create_directories(script.parent_path());
  std::ofstream(script) << "300 mouse 856 672\n"   // over New
                           "340 mouse 300 300\n"   // over the board
                           "420 mouse 150 650\n"   // over a panel
                           "520 mouse 600 400\n";  // and on
  std::string shots;
  for (int frame = 90; frame <= 1250; frame += 37)
    shots += (shots.empty() ? "" : ",") + std::to_string(frame);
  {
    // The first 1300 frames of the match are enough; the run stops there. The kept run
    // draws every frame, so that the picture is kept from frame to frame as in a window;
    // the run that draws every part keeps nothing, so its shots alone show the same.
    const std::string args = std::string(c.args) + " --max-frames 1300";
    const BenchRun kept = runGamebench(std::string("layers-kept-") + c.name, args, script.string(), shots,
                                       {"DRUVAN_DRAW=every"});
    const BenchRun drawn = runGamebench(std::string("layers-drawn-") + c.name, args, script.string(), shots,
                                        {"DRUVAN_DRAW=shots", "DRUVAN_LAYER_CACHE=0"});
    for (const BenchRun* run : {&kept, &drawn}) {
      EXPECT_NE(run->out.find("gamebench: no hand-over within 1300 frames"), std::string::npos) << run->out;
      for (const char* bad : {"Error", "exception"})
        EXPECT_EQ(run->log.find(bad), std::string::npos) << run->log;
    }
    EXPECT_EQ(kept.log, drawn.log) << c.name << ": the same match";
    int compared = 0;
    for (int frame = 90; frame <= 1250; frame += 37) {
      const std::string file = "/frame-" + std::to_string(frame) + ".png";
      Picture a;
      Picture b;
      const bool haveA = readPng("runs/layers-kept-" + std::string(c.name) + file, &a);
      const bool haveB = readPng("runs/layers-drawn-" + std::string(c.name) + file, &b);
      ASSERT_EQ(haveA, haveB) << c.name << file;
      if (!haveA) continue;
      ++compared;
      ASSERT_EQ(a.argb.size(), b.argb.size());
      size_t off = 0;
      for (size_t i = 0; i < a.argb.size(); ++i) off += !near(a.argb[i], b.argb[i], 16);
      EXPECT_LT(off, a.argb.size() / 200) << c.name << file << ": " << off << " pixels differ";
    }
    EXPECT_GT(compared, 10) << c.name;
  }
}

// One run each, so that the four modes run side by side.
TEST(GameMatches, KeptPictureClassic) {
  expectKeptPictureShowsEveryPart({"classic", "--mode 3 --seats 4 --human 0 --start-frame 40"});
}
TEST(GameMatches, KeptPictureMoorvale) {
  expectKeptPictureShowsEveryPart({"moorvale", "--mode 4 --seats 3 --human 0 --start-frame 52"});
}
TEST(GameMatches, KeptPictureSolitaire) {
  expectKeptPictureShowsEveryPart({"solitaire", "--mode 1 --human 0 --start-frame 61"});
}
TEST(GameMatches, KeptPictureCampaign) {
  expectKeptPictureShowsEveryPart({"campaign", "--mode 2 --human 0 --field 1,2 --start-frame 70"});
}

}  // namespace
