// A person plays a local game with the real program, headless: keys lead from the logos
// through the menus to the local set-up, a click on Play starts the game, and a scripted
// clicker plays it with the mouse. One clicker only discards hand slot 0 with the right
// button (and so draws from the draw pile) until the match is over, twice, giving the
// same log; another cycles its left clicks over the hand, the piles, the colour labels,
// the waiting pieces, the board's nodes and the warning box's Yes, so that it plays
// cards and answers the piece, colour and node questions. The set-up's checks show
// their boxes, and the classic and Moorvale rows are kept apart in Druvan.ini.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "presentation/layout/LayoutData.h"
#include "tests/support/ProgramTest.h"

namespace {

using namespace programtest;

size_t countOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of the log that start with the prefix.
std::vector<std::string> linesStarting(const std::string& log, const std::string& prefix) {
  std::vector<std::string> out;
  std::stringstream in(log);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

const char kOptions[] = "[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=0\nGamespeed=3\n";

// The rows of a two-seat line-up: a human in row 1 and an Easy computer in row 2.
// Two human seats, Alice and Bob, and two closed ones.
constexpr char kAliceAndBob[] =
    "[Player1]\nName=Alice\nType=0\nDifficulty=1\n"
    "[Player2]\nName=Bob\nType=0\nDifficulty=1\n[Player3]\nType=2\n[Player4]\nType=2\n";

std::string twoSeatRows(const char* suffix) {
  std::ostringstream ini;
  ini << "[Player1" << suffix << "]\nName=Tester\nType=0\nDifficulty=1\n"
      << "[Player2" << suffix << "]\nName=Bot\nType=1\nDifficulty=0\n"
      << "[Player3" << suffix << "]\nType=2\n[Player4" << suffix << "]\nType=2\n";
  return ini.str();
}

// Keys skip the logos and the title and walk main menu, Druvan menu and play menu to the
// classic or the Moorvale item; the set-up screen has faded in by frame 440.
void menusToSetUp(std::ostream& script, bool moorvale) {
  script << "1 mouse 1010 10\n30 key 0x20 0x20\n80 key 0x41 0x61\n115 key 0x20 0x20\n"
         << "160 key 0x28\n170 key 0x0D\n240 key 0x28\n250 key 0x0D\n320 key 0x28\n";
  if (moorvale) script << "325 key 0x28\n330 key 0x28\n335 key 0x28\n";
  script << "345 key 0x0D\n";
}

constexpr float kHandY = 656.0f;  // the hand slots' centre line (hand base + slot offset)
float handSlotX(int slot) { return theLayout.handPanel.x + theLayout.handSlotOffsets[slot].x; }

// Play on the set-up screen, then from frame 470 + offset a right click on hand slot 0
// every 6 frames: it discards that card when a card is asked for, and draws from the
// draw pile when a draw is asked for.
std::string discardClicker(int offset, int frames, bool moorvale = false) {
  std::ostringstream s;
  menusToSetUp(s, moorvale);
  s << 440 + offset << " mouse 645 580\n" << 445 + offset << " click left\n";
  for (int f = 470 + offset; f < frames; f += 6)
    s << f << " mouse " << handSlotX(0) << " " << kHandY << "\n" << f << " click right\n";
  return s.str();
}

// Play, then every 3 frames a left click at the next place of a fixed cycle: the hand
// slots from the middle outwards (a middle card of a colour is the one that skips a
// closer card), the piles, the colour labels, the small box's Yes, the waiting places
// and the board's nodes. After every third cycle one right click on the first slot of
// the cycle, so that a hand without a playable card is discarded.
std::string cyclingClicker(bool moorvale, int offset, int frames) {
  const int slotOrder[8] = {3, 4, 2, 5, 1, 6, 0, 7};
  std::vector<LayoutPoint> cycle;
  for (int slot : slotOrder) cycle.push_back({handSlotX(slot), kHandY});
  for (int c = 0; c < 5; ++c) cycle.push_back(theLayout.discardPilePositions[c]);
  cycle.push_back(theLayout.drawPile);
  for (int c = 0; c < 5; ++c)
    cycle.push_back(moorvale ? theLayout.moorvaleRowColorPositions[c] : theLayout.rowColorPositions[c]);
  // Yes comes before any place under the box's No.
  cycle.push_back({645, 455});
  cycle.push_back(theLayout.startFields[0][0]);
  cycle.push_back(theLayout.startFields[0][1]);
  cycle.push_back(theLayout.moorvaleStartFields[0][0]);
  cycle.push_back(theLayout.moorvaleStartFields[0][1]);
  for (int r = 0; r < 5; ++r) {
    for (int k = 0; k < (moorvale ? MoorvaleColumns : BoardPathSteps); ++k) {
      const LayoutPoint p = moorvale ? theLayout.moorvaleNodes[r][k] : theLayout.boardNodes[r][k];
      if (p.x > 0) cycle.push_back(p);
    }
  }
  std::ostringstream s;
  menusToSetUp(s, moorvale);
  s << 440 + offset << " mouse 645 580\n" << 445 + offset << " click left\n";
  int f = 470 + offset;
  for (size_t i = 0; f < frames;) {
    const LayoutPoint p = cycle[i % cycle.size()];
    s << f << " mouse " << p.x << " " << p.y << "\n" << f << " click left\n";
    f += 3;
    ++i;
    if (i % (3 * cycle.size()) == 0) {
      s << f << " mouse " << cycle[0].x << " " << cycle[0].y << "\n" << f << " click right\n";
      f += 3;
    }
  }
  return s.str();
}

struct ProgramRun {
  int exitCode = -1;
  fs::path dir;
  std::string log;
  std::string out;
};

// Runs druvan headless in a fresh directory with the ini and the script.
ProgramRun runDruvan(const std::string& name, const std::string& ini, const std::string& script, int frames,
                     const std::string& shots, const std::string& frameSeconds = "0.0166667") {
  ProgramRun run;
  const RunFolder folder(fs::path("runs") / name, ini);
  run.dir = folder.path();
  folder.write("input.script", script);
  std::vector<std::string> env = scriptEnvironment(run.dir, "input.script", shots, frames, frameSeconds);
  // Without a sound device there is no jingle, so the end's hold is timed by the frames alone.
  env.insert(env.end(), {"ALSOFT_DRIVERS=none", "ALSOFT_LOGLEVEL=0"});
  run.exitCode = runProgram(DRUVAN_PATH, {}, run.dir, env);
  run.log = folder.read("logfile.txt");
  run.out = folder.read("run.out");
  return run;
}

Picture shot(const ProgramRun& run, int frame) { return readShot(run.dir, frame); }

void expectCleanLog(const ProgramRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.out;
  for (const char* bad : {"Error", "exception", "refused", "unexpected", "changeStage: no screen"})
    EXPECT_EQ(run.log.find(bad), std::string::npos) << bad << " in\n" << run.log;
}

// Pixels of the region that differ between two pictures.
size_t differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  const long n = programtest::differing(a, b, x0, y0, x1, y1, 8);
  return n < 0 ? SIZE_MAX : static_cast<size_t>(n);
}

// Bright pixels of a region (the draw pile's picture is a light card back).
size_t bright(const Picture& p, int x0, int y0, int x1, int y1) {
  size_t n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = p.at(x, y);
      n += ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) > 300;
    }
  return n;
}

TEST(LocalGameRun, DiscardingClickerPlaysTheWholeMatchTheSameWayTwice) {
  constexpr int kFrames = 7000;
  const std::string ini = std::string(kOptions) + twoSeatRows("");
  const std::string script = discardClicker(0, kFrames);
  const std::string shots = "1500,6300,6999";
  ProgramRun first;
  ProgramRun second;
  std::thread other([&] { second = runDruvan("discard-2", ini, script, kFrames, shots); });
  first = runDruvan("discard-1", ini, script, kFrames, shots);
  other.join();
  expectCleanLog(first);

  const std::vector<std::string> setUp = linesStarting(first.log, "GameMode: ");
  ASSERT_EQ(setUp.size(), 1u) << first.log;
  EXPECT_EQ(setUp[0], "GameMode: 3");
  EXPECT_NE(first.log.find("NumPlayers: 2\nPlayer 1: human \nPlayer 2: computer ("), std::string::npos)
      << first.log;
  const std::vector<std::string> decisions = linesStarting(first.log, "P0 ");
  EXPECT_GT(decisions.size(), 20u);
  for (const std::string& line : decisions) {
    // Draws from the draw pile leave no line; a draw from a discard pile is the only
    // other line (the seat takes the only pile left at the very end by itself).
    EXPECT_TRUE(line.rfind("P0 discardCard: pos 0 (", 0) == 0 || line.rfind("P0 setCardToDraw: ", 0) == 0)
        << line;
  }
  EXPECT_EQ(linesStarting(first.log, "P1 ").size(), 0u) << "the computer seat logs no decisions";

  // The same script and seed give the same log.
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(first.log, second.log);

  // The match is over: the draw pile is used up, and the board no longer changes while
  // the clicker keeps clicking.
  const Picture early = shot(first, 1500), late = shot(first, 6300), last = shot(first, 6999);
  const LayoutPoint deck = theLayout.drawPile;
  const int dx = static_cast<int>(deck.x), dy = static_cast<int>(deck.y);
  EXPECT_GT(bright(early, dx - 20, dy - 25, dx + 20, dy + 25), 100u) << "the draw pile is shown at first";
  EXPECT_LT(bright(last, dx - 20, dy - 25, dx + 20, dy + 25), 20u) << "the draw pile is used up";
  EXPECT_EQ(differing(late, last, 0, 0, 1024, 540), 0u) << "the board still changes";
  EXPECT_EQ(countOf(first.log, "P0 discardCard"), countOf(second.log, "P0 discardCard"));
}

// How much bluer than green the middle of the screen is: the box's panel is blue-grey,
// the board below it green.
double blueOverGreen(const Picture& p) {
  double sum = 0;
  int n = 0;
  for (int y = 300; y < 340; y += 4)
    for (int x = 300; x < 700; ++x, ++n) sum += double(p.at(x, y) & 0xFF) - double((p.at(x, y) >> 8) & 0xFF);
  return sum / n;
}

TEST(LocalGameRun, CyclingClickerPlaysCardsAndAnswersTheWarningPieceAndColourQuestions) {
  constexpr int kFrames = 3200;
  constexpr int kWarningShown = 720;  // a middle card of a colour was clicked
  constexpr int kColourAsked = 2620;  // a bonus brings a waiting piece onto a path
  const ProgramRun run =
      runDruvan("classic-play", std::string(kOptions) + twoSeatRows(""), cyclingClicker(false, 1, kFrames),
                kFrames, std::to_string(kWarningShown) + "," + std::to_string(kColourAsked));
  expectCleanLog(run);
  EXPECT_NE(run.log.find("P0 setPlayCard: pos "), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("P0 setChoosePiece: single"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("P0 setBonusActPiece: "), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("P0 setBonusActPieceOnColor: "), std::string::npos) << run.log;
  // The warning box stood over the board.
  EXPECT_GT(blueOverGreen(shot(run, kWarningShown)), 0.0);
  EXPECT_LT(blueOverGreen(shot(run, kColourAsked)), 0.0);
}

// The text of a key in the generated string table, its escapes undone.
std::string tableText(const std::string& key) {
  std::stringstream in(readFile(fs::path(DRUVAN_DATA_ROOT) / "data/Text/strings.tbl"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) != 0) continue;
    std::string text = line.substr(key.size() + 1);
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n"))
      text.replace(at, 2, "\n");
    return text;
  }
  return "";
}

// How wide the help line's font sets the text: the sum of its glyphs' advances.
int helpLineWidth(const std::string& text) {
  std::ifstream in(fs::path(DRUVAN_DATA_ROOT) / "data/Fonts/Arnold18.fnt");
  int advance[256] = {};
  for (std::string word; in >> word;) {
    if (word != "glyph") continue;
    std::string byte;
    int x = 0, y = 0, w = 0, h = 0, xoff = 0, yoff = 0, a = 0;
    in >> byte >> x >> y >> w >> h >> xoff >> yoff >> a;
    const long b = std::strtol(byte.c_str(), nullptr, 0);
    if (b > 0 && b < 256) advance[b] = a;
  }
  int width = 0;
  for (unsigned char c : text) width += advance[c];
  return width;
}

// The width of the light help line's letters in a screenshot: from the leftmost to the
// rightmost light pixel of its band (centred on x 355 from y 526 down).
int helpLineInk(const Picture& p) {
  int x0 = 1024, x1 = -1;
  for (int y = 526; y < 544; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t c = p.at(x, y);
      if (((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) > 200) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
      }
    }
  return x1 >= x0 ? x1 - x0 + 1 : 0;
}

// The help line of the shot shows the key's text, with the count in place of its number
// when it takes one: its letters are as wide as the font sets it.
void expectHelpLine(const Picture& p, const char* key, int count = -1) {
  std::string text = tableText(key);
  const size_t number = text.find("%d");
  if (count >= 0 && number != std::string::npos) text.replace(number, 2, std::to_string(count));
  const int expected = helpLineWidth(text);
  ASSERT_GT(expected, 0) << key;
  EXPECT_NEAR(helpLineInk(p), expected, 8) << key;
}

// A Moorvale player who only puts cards away ends the match with the draw pile: the
// finished board says so in its help line.
TEST(LocalGameRun, AMoorvaleMatchPlayedToAnEmptyDrawPileSaysSoAtItsEnd) {
  constexpr int kFrames = 7200;
  // By frame 7000 the match is over and the winners box waits: Continue closes it.
  const std::string script = discardClicker(0, 7000, true) + "7000 mouse 512 460\n7001 click left\n";
  const ProgramRun run =
      runDruvan("moorvale-discard", std::string(kOptions) + twoSeatRows("MV"), script, kFrames, "6999,7150");
  expectCleanLog(run);
  EXPECT_NE(run.log.find("GameMode: 4"), std::string::npos);
  expectHelpLine(shot(run, 7150), "InGameMenuNewHelptextDrawPileEmpty");
}

// A Moorvale cell with a stack of colour symbols shows how many are left at the tile's
// corner; the mouse over it says so on the help line, and that each figure stopping there
// takes one. Away from it the line asks for a card again.
TEST(LocalGameRun, AMoorvaleSymbolStackSaysOnTheHelpLineWhatItsCountIs) {
  std::ostringstream script;
  menusToSetUp(script, true);
  script << "440 mouse 645 580\n445 click left\n"
         << "800 mouse 177 265\n"   // the green symbols' stack on the left
         << "830 mouse 640 300\n";  // an empty place of the board
  const ProgramRun run = runDruvan("moorvale-symbol-stack", std::string(kOptions) + twoSeatRows("MV"),
                                   script.str(), 860, "820,850", "0.02");
  expectCleanLog(run);
  expectHelpLine(shot(run, 820), "PlayerInputHelptextSymbolStack", 5);
  expectHelpLine(shot(run, 850), "PlayerInputHelptextPlayCard");
}

// A player who only puts cards away and two Moorvale computer seats play whole matches:
// when a computer puts the top card of a row away with the discard tile, the help line
// says who put which card away, so a row that is one card shorter is no riddle. The deal
// follows from the frame of Play: Play is clicked a frame later each match until one
// deal has a computer use the tile so (the sixth, as the program stands).
TEST(LocalGameRun, AMoorvaleRowCardPutAwayWithTheDiscardTileIsNamed) {
  constexpr int kFrames = 9000;
  const std::string rows =
      "[Player1MV]\nName=Tester\nType=0\nDifficulty=1\n[Player2MV]\nName=Ann\nType=1\nDifficulty=2\n"
      "[Player3MV]\nName=Bea\nType=1\nDifficulty=3\n[Player4MV]\nType=2\n";
  int named = 0;
  for (int offset = 0; offset < 12 && named == 0; ++offset) {
    SCOPED_TRACE(offset);
    const ProgramRun run = runDruvan("moorvale-row-put-away", std::string(kOptions) + rows,
                                     discardClicker(offset, kFrames, true), kFrames, "");
    expectCleanLog(run);
    for (const std::string& l : linesStarting(run.log, "Board notice: ")) {
      char who[16] = {}, seat[16] = {}, colour[16] = {};
      int value = -1;
      if (std::sscanf(l.c_str(), "Board notice: %15s (%15[a-z]) put its row's %15s %d away: discard tile",
                      who, seat, colour, &value) == 4) {
        ++named;
        // Both computers are called so; the seat's colour tells them apart.
        EXPECT_EQ(std::string(who), "Computer") << l;
        EXPECT_TRUE(std::string(seat) == "orange" || std::string(seat) == "blue") << l;
        EXPECT_GE(value, 0) << l;
        EXPECT_LE(value, 10) << l;
      }
    }
  }
  EXPECT_GT(named, 0) << "no deal had a computer put a row card away";
}

// A solitaire player who only puts cards away empties the draw pile and the hand without a
// figure on the board: the finished board says that the level was not passed.
TEST(LocalGameRun, ASolitaireGamePlayedToAnEmptyDrawPileSaysTheLevelWasNotPassed) {
  std::ostringstream script;
  // The play menu's Solitaire item, then Play on the solitaire set-up.
  script << "1 mouse 1010 10\n30 key 0x20 0x20\n80 key 0x41 0x61\n115 key 0x20 0x20\n"
         << "160 key 0x28\n170 key 0x0D\n240 key 0x28\n250 key 0x0D\n320 key 0x28\n325 key 0x28\n"
         << "345 key 0x0D\n440 mouse 645 601\n445 click left\n";
  for (int f = 600; f < 4000; f += 8)
    script << f << " mouse " << handSlotX(0) << " " << kHandY << "\n" << f << " click right\n";
  const ProgramRun run = runDruvan("solitaire-discard", kOptions, script.str(), 4210, "4200");
  expectCleanLog(run);
  EXPECT_NE(run.log.find("GameMode: 1"), std::string::npos) << run.log;
  EXPECT_EQ(countOf(run.log, "P0 discardCard: "), 55u) << "the level's 55 cards are put away";
  // None of the five figures stands on its last step.
  expectHelpLine(shot(run, 4200), "InGameMenuNewHelptextSolitaireDrawPileEmptyFigures", 5);
}

// A Moorvale player lays a green 8 and then a green 7, so the green row falls; the other
// green 8 of the hand is then shaded, and a left click on it lays nothing: the help line
// says that the row runs the other way. (The deal follows from the frame of Play and the
// frame time, 0.02 s.)
TEST(LocalGameRun, AMoorvaleClickOnACardItsRowRefusesSaysWhy) {
  std::ostringstream script;
  menusToSetUp(script, true);
  script << "440 mouse 645 580\n445 click left\n"
         << "700 mouse 293 656\n701 click left\n"     // the violet 9
         << "730 mouse 360 485\n731 click left\n"     // the figure on the stone field
         << "790 mouse 551 453\n791 click left\n"     // the violet cell of the fork
         << "830 mouse 155 495\n831 click left\n"     // the draw pile (the seat draws by itself)
         << "1010 mouse 259 656\n1011 click left\n"   // a green 8
         << "1040 mouse 360 485\n1041 click left\n"   // the figure on the stone field
         << "1210 mouse 259 656\n1211 click left\n"   // the green 7, which skips the other 8
         << "1240 mouse 645 460\n1241 click left\n"   // Yes, lay it anyway
         << "1270 mouse 433 448\n1271 click left\n"   // the figure on the striped cell
         << "1460 mouse 551 450\n1461 click left\n"   // the clover's move: the violet figure
         << "1660 mouse 293 656\n1661 click left\n";  // the other green 8: refused
  const ProgramRun run = runDruvan("moorvale-refused", std::string(kOptions) + twoSeatRows("MV"),
                                   script.str(), 1680, "1650,1670", "0.02");
  expectCleanLog(run);
  EXPECT_NE(run.log.find("P0 setPlayCard: pos 5 (grn/7)"), std::string::npos) << run.log;
  EXPECT_EQ(countOf(run.log, "P0 setPlayCard: "), 3u) << "the refused 8 is not laid\n" << run.log;
  expectHelpLine(shot(run, 1650), "PlayerInputHelptextPlayCard");
  expectHelpLine(shot(run, 1670), "PlayerInputHelptextCardRefusedRow");
}

// The same opening, but the clover's extra move takes a figure from the stone field: the
// move ignores colours, so all four first cells are marked. A click on the fourth one
// (a marker that shows only with four targets) moves the figure there, and the help line
// above the hand names no number of cells.
TEST(LocalGameRun, AMoorvaleCloverMoveFromTheStoneFieldMarksFourCells) {
  std::ostringstream script;
  menusToSetUp(script, true);
  script << "440 mouse 645 580\n445 click left\n"
         << "700 mouse 293 656\n701 click left\n"     // the violet 9
         << "730 mouse 360 485\n731 click left\n"     // the figure on the stone field
         << "790 mouse 551 453\n791 click left\n"     // the violet cell of the fork
         << "830 mouse 155 495\n831 click left\n"     // the draw pile
         << "1010 mouse 259 656\n1011 click left\n"   // a green 8
         << "1040 mouse 360 485\n1041 click left\n"   // the figure on the stone field
         << "1210 mouse 259 656\n1211 click left\n"   // the green 7
         << "1240 mouse 645 460\n1241 click left\n"   // Yes, lay it anyway
         << "1270 mouse 433 448\n1271 click left\n"   // the figure on the striped cell
         << "1460 mouse 360 485\n1461 click left\n"   // the clover's move: a figure on the stone field
         << "1510 mouse 551 453\n1511 click left\n";  // the violet cell, the fourth marked one
  const ProgramRun run = runDruvan("moorvale-clover", std::string(kOptions) + twoSeatRows("MV"), script.str(),
                                   1530, "1500", "0.02");
  expectCleanLog(run);
  EXPECT_NE(run.log.find("P0 setBonusActPiece: 1 (x: -1, y: -1)"), std::string::npos) << run.log;
  EXPECT_EQ(countOf(run.log, "P0 setChooseNode: x: 3, y: 0"), 2u) << "the fork's and the clover's\n"
                                                                  << run.log;
  expectHelpLine(shot(run, 1500), "PlayerInputHelptextChooseCell");
  EXPECT_EQ(tableText("PlayerInputHelptextChooseCell").find("two"), std::string::npos)
      << "four cells are marked";
}

TEST(LocalGameRun, CyclingClickerAnswersTheMoorvalePieceAndNodeQuestions) {
  constexpr int kFrames = 4000;
  const ProgramRun run = runDruvan("moorvale-play", std::string(kOptions) + twoSeatRows("MV"),
                                   cyclingClicker(true, 1, kFrames), kFrames, "3000");
  expectCleanLog(run);
  EXPECT_NE(run.log.find("GameMode: 4"), std::string::npos);
  EXPECT_NE(run.log.find("P0 setPlayCard: pos "), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("P0 setChoosePiece: "), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("P0 setChooseNode: x: "), std::string::npos) << run.log;
}

// The first turn's help line stands above the hand from the start of the match, while the
// opening deal still runs, and the mouse has not come near the hand.
// After the first discard and draw the hand takes its new order: the cards to the right
// of the gap at slot 0 move into it and the drawn card flies to its place. They get there
// by moving: between the hand with its gap and the hand in its new order, both at rest,
// the shots two frames apart show the cards on their way, unlike both.
TEST(LocalGameRun, TheHandsNewOrderMovesIntoPlace) {
  // At the normal game speed (a faster one runs the moves in fewer frames), from the
  // question of the first card on.
  constexpr int kFirst = 620, kLast = 780, kFrames = 800;
  std::string shots;
  for (int f = kFirst; f <= kLast; f += 2) shots += (shots.empty() ? "" : ",") + std::to_string(f);
  const std::string ini =
      std::string("[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=0\nGamespeed=1\n") + twoSeatRows("");
  const ProgramRun run = runDruvan("local-HandMoves", ini, discardClicker(0, kFrames), kFrames, shots);
  expectCleanLog(run);
  ASSERT_GE(countOf(run.log, "P0 discardCard: pos 0 ("), 1u) << run.log;
  // Slots 1 and 2, clear of the discarded card's flight from slot 0 and of the drawn
  // card's to slot 4; and slot 0's card face.
  const int x0 = 116, y0 = 630, x1 = 176, y1 = 690;
  const int sx = static_cast<int>(handSlotX(0)), sy = static_cast<int>(kHandY);
  auto same = [&](const Picture& a, const Picture& b) {
    return programtest::differing(a, b, x0, y0, x1, y1, 8) < 20;
  };
  std::vector<Picture> seen;
  for (int f = kFirst; f <= kLast; f += 2) seen.push_back(shot(run, f));
  // Runs of shots that show slots 1 and 2 alike, as (first, length).
  std::vector<std::pair<size_t, size_t>> runs;
  for (size_t i = 0; i < seen.size(); ++i) {
    if (!runs.empty() && same(seen[runs.back().first], seen[i]))
      ++runs.back().second;
    else
      runs.push_back({i, 1});
  }
  // The hand at rest with its gap: a run of at least four shots with slot 0 empty.
  size_t gap = runs.size();
  for (size_t r = 0; r < runs.size() && gap == runs.size(); ++r)
    if (runs[r].second >= 4 &&
        bright(seen[runs[r].first + runs[r].second - 1], sx - 12, sy - 14, sx + 12, sy + 14) < 250)
      gap = r;
  std::string seenRuns;
  for (const auto& [first, length] : runs)
    seenRuns += " " + std::to_string(kFirst + 2 * int(first)) + "x" + std::to_string(length) + "(" +
                std::to_string(bright(seen[first], sx - 12, sy - 14, sx + 12, sy + 14)) + ")";
  ASSERT_LT(gap, runs.size()) << "no shot shows slot 0 empty at rest after the discard; runs:" << seenRuns;
  // The next hand at rest, and the shots between.
  size_t next = gap + 1;
  while (next < runs.size() && runs[next].second < 4) ++next;
  ASSERT_LT(next, runs.size()) << "the hand never came to rest in its new order";
  EXPECT_GE(next - gap - 1, 2u) << "shots of cards on their way between the two hands at rest";
  EXPECT_FALSE(same(seen[runs[gap].first], seen[runs[next].first])) << "the hand took its new order";
}

TEST(LocalGameRun, TheFirstTurnsHelpLineShowsFromTheStart) {
  std::ostringstream s;
  menusToSetUp(s, false);
  s << "440 mouse 645 580\n445 click left\n490 mouse 900 300\n";
  const std::string ini =
      std::string("[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=0\nGamespeed=1\n") + twoSeatRows("");
  const ProgramRun run = runDruvan("local-FirstTurnHelp", ini, s.str(), 560, "520");
  expectCleanLog(run);
  const Picture p = shot(run, 520);
  // The hand is still being dealt: no card has been asked for yet.
  EXPECT_EQ(countOf(run.log, "discardCard"), 0u);
  // The line's light text, centred on (355, 526).
  EXPECT_GT(bright(p, 205, 520, 505, 545), 300u);
}

// Two human seats: a click into the first name field, typing, a click into the second,
// typing: each field gets its own letters, and only one shows a caret.
TEST(LocalGameRun, TypingAfterAClickIntoTheSecondNameFieldChangesOnlyTheSecondName) {
  const std::string ini = std::string(kOptions) + kAliceAndBob;
  std::ostringstream script;
  menusToSetUp(script, false);
  // The name fields of rows 1 and 2 are (453, 338) to (903, 378) and 42 px lower.
  script << "450 mouse 678 358\n451 click left\n455 key 0 88\n456 key 0 121\n"
         << "460 mouse 678 400\n461 click left\n465 key 0 90\n466 key 0 113\n"
         << "470 leave\n"
         << "480 mouse 645 580\n481 click left\n";
  const ProgramRun run = runDruvan("two-names", ini, script.str(), 700, "445,472");
  expectCleanLog(run);
  const std::string saved = readFile(run.dir / "Druvan.ini");
  EXPECT_EQ(iniValue(saved, "Player1", "Name"), "Xy") << saved;
  EXPECT_EQ(iniValue(saved, "Player2", "Name"), "Zq") << saved;
  EXPECT_NE(run.log.find("NumPlayers: 2\nPlayer 1: human \nPlayer 2: human "), std::string::npos) << run.log;
  // The first field is drawn as at rest again (its text in the resting colour), the
  // second one edits: the rows differ from the set-up as it opened in both fields.
  const Picture before = shot(run, 445), typed = shot(run, 472);
  EXPECT_GT(differing(before, typed, 453, 338, 903, 378), 100u);
  EXPECT_GT(differing(before, typed, 453, 380, 903, 420), 100u);
}

// Letters no font has (a CJK letter, an emoji) are kept as typed: each is drawn as the
// fonts' stand-in glyph with the caret behind it, and the name goes into Druvan.ini whole,
// kept by a click beside the field as by Enter.
TEST(LocalGameRun, LettersWithoutAGlyphAreKeptAndDrawnAsTheStandIn) {
  const std::string ini = std::string(kOptions) + kAliceAndBob;
  std::ostringstream script;
  menusToSetUp(script, false);
  script << "450 mouse 678 358\n451 click left\n455 key 0 76\n456 key 0 105\n"
         << "460 key 0 0x674E\n462 key 0 0x1F600\n"
         << "470 mouse 120 720\n471 click left\n"
         << "480 mouse 645 580\n481 click left\n";
  const ProgramRun run = runDruvan("stand-in", ini, script.str(), 700, "458,464,474");
  expectCleanLog(run);
  const std::string saved = readFile(run.dir / "Druvan.ini");
  EXPECT_EQ(iniValue(saved, "Player1", "Name"), "Li\xE6\x9D\x8E\xF0\x9F\x98\x80") << saved;
  // The two letters moved the caret on and left ink of their own in the field.
  const Picture before = shot(run, 458), typed = shot(run, 464), kept = shot(run, 474);
  EXPECT_GT(differing(before, typed, 453, 338, 903, 378), 100u);
  // The click beside the field ended the edit: the caret went, the letters stayed.
  EXPECT_GT(differing(typed, kept, 453, 338, 903, 378), 10u);
  EXPECT_GT(differing(before, kept, 453, 338, 903, 378), 100u);
}

// The old name, drawn selected after the click into its field, goes as a whole with
// Backspace (first row) or Delete (second row): the letters typed then are the new name.
TEST(LocalGameRun, BackspaceOrDeleteOnTheSelectedOldNameRemovesItAll) {
  const std::string ini = std::string(kOptions) + kAliceAndBob;
  std::ostringstream script;
  menusToSetUp(script, false);
  script << "450 mouse 678 358\n451 click left\n455 key 8 8\n458 key 0 74\n459 key 0 111\n"
         << "460 mouse 678 400\n461 click left\n465 key 0x2E 0\n468 key 0 65\n469 key 0 108\n"
         << "470 leave\n"
         << "480 mouse 645 580\n481 click left\n";
  const ProgramRun run = runDruvan("selected-name", ini, script.str(), 700, "453,456,466");
  expectCleanLog(run);
  const std::string saved = readFile(run.dir / "Druvan.ini");
  EXPECT_EQ(iniValue(saved, "Player1", "Name"), "Jo") << saved;
  EXPECT_EQ(iniValue(saved, "Player2", "Name"), "Al") << saved;
  // After the key the first field holds the cursor alone at its left: the old name's
  // light letters right of it are gone.
  const Picture selected = shot(run, 453), emptied = shot(run, 456);
  EXPECT_GT(differing(selected, emptied, 453, 338, 903, 378), 300u);
  EXPECT_GT(bright(selected, 472, 342, 660, 374), 50u);
  EXPECT_EQ(bright(emptied, 472, 342, 660, 374), 0u);
}

// The rightmost column of the region in which two pictures differ, or -1.
int rightmostDifference(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  for (int x = x1 - 1; x >= x0; --x)
    if (programtest::differing(a, b, x, y0, x + 1, y1, 24) > 0) return x;
  return -1;
}

// Two human seats with these names, the other two closed.
std::string twoNamedSeats(const std::string& first, const std::string& second) {
  return std::string(kOptions) + "[Player1]\nName=" + first +
         "\nType=0\nDifficulty=1\n[Player2]\nName=" + second +
         "\nType=0\nDifficulty=0\n[Player3]\nType=2\n[Player4]\nType=2\n";
}

// Names of the 1023 characters a profile holds, on two human seats: the set-up keeps them
// whole through a started game and draws them cut to their fields; the game's panels draw
// them inside the panels. Where the drawing ends is seen against the same run with short
// names.
TEST(LocalGameRun, ALongNameIsKeptWholeAndDrawnInsideItsFieldAndItsPanel) {
  const std::string longName(1023, 'W');
  std::ostringstream s;
  menusToSetUp(s, false);
  s << "448 mouse 645 580\n450 click left\n560 mouse 900 300\n";
  const ProgramRun wide = runDruvan("long-names", twoNamedSeats(longName, longName), s.str(), 600, "445,580");
  const ProgramRun narrow = runDruvan("short-names", twoNamedSeats("Wil", "Wu"), s.str(), 600, "445,580");
  expectCleanLog(wide);
  expectCleanLog(narrow);
  const std::string saved = readFile(wide.dir / "Druvan.ini");
  EXPECT_EQ(iniValue(saved, "Player1", "Name"), longName);
  EXPECT_EQ(iniValue(saved, "Player2", "Name"), longName);
  // The set-up's name fields of rows 1 and 2: (453, 338) to (903, 420).
  const int setUpRight = rightmostDifference(shot(wide, 445), shot(narrow, 445), 453, 338, 1024, 420);
  EXPECT_GT(setUpRight, 600) << "the long names are drawn";
  EXPECT_LE(setUpRight, 903);
  // The name lines of the panels at (384, 556) and (719, 15): a name starts 16 px in, the
  // strength or rank ends 256 px in.
  const struct {
    const char* what;
    int x, y;
  } panels[] = {{"the first seat's panel", 384, 556}, {"the second seat's panel", 719, 15}};
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.what);
    const int right =
        rightmostDifference(shot(wide, 580), shot(narrow, 580), panel.x, panel.y, 1024, panel.y + 24);
    EXPECT_GT(right, panel.x + 120) << "the long name is drawn";
    EXPECT_LE(right, panel.x + 256);
  }
}

// Names beyond ASCII, as UTF-8 in Druvan.ini: the set-up's boxes and the game's panels
// draw every letter (against the same run with the letters' plain forms the ink ends at
// the same place, and the accents differ), a character no font has shows the
// replacement glyph, and letters typed into a box go in whole and come out whole.
TEST(LocalGameRun, NamesBeyondAsciiAreDrawnAndTypedWhole) {
  std::ostringstream s;
  menusToSetUp(s, false);
  // Row 1's box: End keeps the name, then " ", "ő", "Ä", Backspace (takes the "Ä"), a
  // snowman (no font has it: taken all the same, drawn as the stand-in) and Enter.
  // Row 2's box: 40 "W", far wider than the box, and Enter. Then Play.
  s << "448 mouse 600 358\n450 click left\n455 key 0x23\n458 key 0x20 0x20\n461 key 0 0x151\n"
    << "464 key 0 0xC4\n467 key 0x08\n470 key 0 0x2603\n473 key 0x0D\n"
    << "478 mouse 600 398\n480 click left\n";
  for (int i = 0; i < 40; ++i) s << 484 + i << " key 0x57 0x57\n";
  s << "526 key 0x0D\n530 mouse 645 580\n532 click left\n660 mouse 900 300\n";
  const std::string shots = "445,476,524,528,680";
  const std::string snowman = "\xE2\x98\x83";
  ProgramRun plain, empty;
  std::thread other([&] {
    plain = runDruvan("names-plain", twoNamedSeats("Jurgen Odon Muller", "Zoe o A"), s.str(), 690, shots);
  });
  std::thread third([&] { empty = runDruvan("names-empty", twoNamedSeats("", ""), s.str(), 690, shots); });
  const ProgramRun letters = runDruvan("names-utf8",
                                       twoNamedSeats("J\xC3\xBCrgen \xC3\x96"
                                                     "d\xC3\xB6n M\xC3\xBCller",
                                                     "Zo\xC3\xAB \xC5\x91 \xC3\x84 " + snowman),
                                       s.str(), 690, shots);
  other.join();
  third.join();
  expectCleanLog(letters);
  expectCleanLog(plain);
  const std::string saved = readFile(letters.dir / "Druvan.ini");
  EXPECT_EQ(iniValue(saved, "Player1", "Name"),
            "J\xC3\xBCrgen \xC3\x96"
            "d\xC3\xB6n M\xC3\xBCller \xC5\x91" +
                snowman);
  EXPECT_EQ(iniValue(saved, "Player2", "Name"), std::string(40, 'W'));
  EXPECT_EQ(iniValue(readFile(empty.dir / "Druvan.ini"), "Player1", "Name"), " \xC5\x91" + snowman);

  // The set-up's name fields: row 1 at (453, 338) to (903, 378), row 2 40 px lower.
  const Picture setUp = shot(letters, 445), setUpPlain = shot(plain, 445), setUpEmpty = shot(empty, 445);
  const int row1 = rightmostDifference(setUp, setUpEmpty, 453, 338, 903, 378);
  const int row1Plain = rightmostDifference(setUpPlain, setUpEmpty, 453, 338, 903, 378);
  EXPECT_GT(row1Plain, 600) << "the plain name is drawn";
  EXPECT_NEAR(row1, row1Plain, 3) << "every letter is drawn, none left out";
  EXPECT_GT(differing(setUp, setUpPlain, 453, 338, 903, 378), 30u) << "the accents are drawn";
  const int row2 = rightmostDifference(setUp, setUpEmpty, 453, 378, 903, 418);
  const int row2Plain = rightmostDifference(setUpPlain, setUpEmpty, 453, 378, 903, 418);
  EXPECT_GT(row2, row2Plain + 15) << "the snowman is drawn as the replacement glyph";
  // The typed letter is drawn after the name, once the box has taken it over.
  const int typed = rightmostDifference(shot(letters, 476), setUpEmpty, 453, 338, 903, 378);
  EXPECT_GT(typed, row1 + 10);

  // Row 2 while its 40 "W" are typed and after Enter: drawn inside the box either way
  // (its end with the cursor, then its beginning), reaching near its right edge.
  for (int frame : {524, 528}) {
    SCOPED_TRACE(frame);
    const int right = rightmostDifference(shot(letters, frame), setUpEmpty, 453, 378, 1024, 418);
    EXPECT_GT(right, 850);
    EXPECT_LE(right, 903);
  }
  EXPECT_GT(differing(shot(letters, 524), shot(letters, 528), 453, 378, 903, 418), 100u)
      << "the end shows while typing, the beginning after";

  // The first seat's panel name line at (384, 556), the second's at (719, 15).
  const Picture game = shot(letters, 680), gamePlain = shot(plain, 680);
  EXPECT_GT(differing(game, gamePlain, 384, 556, 640, 580), 20u) << "the accents on the panel";
}

// The time limit is chosen on the set-up below the seats; the match then runs with it:
// the human's clock counts down on its panel, and the help line says what the clock is
// while the mouse is over it.
TEST(LocalGameRun, ATimeLimitChosenOnTheSetUpTimesTheMatch) {
  std::ostringstream s;
  menusToSetUp(s, false);
  s << "440 mouse 500 534\n441 click left\n"  // no time limit -> 30 seconds
    << "470 mouse 645 580\n471 click left\n"
    << "700 mouse 900 300\n1305 mouse 608 607\n1325 mouse 900 300\n";
  const ProgramRun run = runDruvan("local-TimeLimit", std::string(kOptions) + twoSeatRows(""), s.str(), 2700,
                                   "460,900,1300,1320,2600");
  expectCleanLog(run);
  const std::string saved = readFile(run.dir / "Druvan.ini");
  EXPECT_EQ(iniValue(saved, "Druvan", "Timelimit"), "0") << saved;
  // The human's clock (centred on (608, 607)) counts down while its seat thinks.
  EXPECT_GT(differing(shot(run, 900), shot(run, 1300), 570, 595, 650, 622), 30u);
  // With the mouse on that clock the help line names it instead of the card request.
  EXPECT_GT(differing(shot(run, 1300), shot(run, 1320), 100, 522, 610, 546), 300u);
  // After 30 s of thinking the seat's time is up: the plate covers its panel.
  EXPECT_GT(differing(shot(run, 1300), shot(run, 2600), 405, 590, 665, 720), 5000u);
}

// The choices of the set-up are kept without a game: a time limit and a seat's type
// reach Druvan.ini when they are chosen, so also when the program is closed on the
// set-up itself; a typed name reaches it when the set-up is left by Back.
TEST(LocalGameRun, SetUpChoicesAreKeptWithoutAGame) {
  struct Case {
    const char* name;
    bool back;
    const char* firstName;
  } cases[] = {{"left by Back", true, "Xy"}, {"closed on the set-up", false, "Alice"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream s;
    menusToSetUp(s, false);
    s << "440 mouse 500 534\n441 click left\n"  // no time limit -> 30 seconds
      << "450 mouse 290 394\n451 click left\n"  // row 2: Human -> Computer
      << "460 mouse 678 358\n461 click left\n465 key 0 88\n466 key 0 121\n470 leave\n";
    if (c.back) s << "480 mouse 385 580\n481 click left\n";
    const ProgramRun run = runDruvan(std::string("set-up-kept-") + (c.back ? "back" : "closed"),
                                     std::string(kOptions) + kAliceAndBob, s.str(), 600, "");
    expectCleanLog(run);
    EXPECT_EQ(run.log.find("GameMode:"), std::string::npos) << "no game was opened";
    const std::string saved = readFile(run.dir / "Druvan.ini");
    EXPECT_EQ(iniValue(saved, "Druvan", "Timelimit"), "0") << saved;
    EXPECT_EQ(iniValue(saved, "Player2", "Type"), "1") << saved;
    EXPECT_EQ(iniValue(saved, "Player1", "Name"), c.firstName) << saved;
  }
}

// Two players at one table choose the shortest time limit and never lay a card: both
// times run out, the match ends with both ranked first, and the winners box names both.
// A record counts what a winner did, so no record is set (none is written to scores.dat)
// and Continue leads straight to the finished board, whose help line says how to go on.
TEST(LocalGameRun, ATimedMatchInWhichNobodyLaidACardSetsNoRecord) {
  std::ostringstream s;
  menusToSetUp(s, false);
  s << "440 mouse 500 534\n441 click left\n"  // no time limit -> 30 seconds
    << "470 mouse 645 580\n471 click left\n500 mouse 1010 10\n";
  // 20 frames a second: the two times have run out by frame 1700. From then on Continue
  // is clicked where the winners box shows it, until long after the box has opened.
  for (int f = 1700; f < 2300; f += 20) s << f << " mouse 512 460\n" << f + 1 << " click left\n";
  const ProgramRun run =
      runDruvan("local-NoCardNoRecord", std::string(kOptions) + kAliceAndBob, s.str(), 2420, "2400", "0.05");
  expectCleanLog(run);
  EXPECT_EQ(iniValue(readFile(run.dir / "Druvan.ini"), "Druvan", "Timelimit"), "0");
  EXPECT_FALSE(fs::exists(run.dir / "scores.dat")) << "a record was stored";
  // The finished board's help line, drawn only once the records have been looked at.
  EXPECT_GT(bright(shot(run, 2400), 100, 522, 610, 546), 300u);
}

// Esc asks whether to leave the game, and Esc in that box is its Cancel: the box goes and
// the board stays, without the same key asking again.
TEST(LocalGameRun, EscClosesTheLeaveThisGameBox) {
  std::ostringstream s;
  menusToSetUp(s, false);
  s << "440 mouse 645 580\n445 click left\n700 mouse 900 300\n"
    << "720 key 0x1B\n780 key 0x1B\n";
  const ProgramRun run =
      runDruvan("local-EscLeaveBox", std::string(kOptions) + twoSeatRows(""), s.str(), 900, "710,770,850");
  expectCleanLog(run);
  EXPECT_EQ(countOf(run.log, "GameMode:"), 1u) << run.log;
  const Picture before = shot(run, 710), asked = shot(run, 770), after = shot(run, 850);
  EXPECT_GT(differing(before, asked, 240, 300, 780, 500), 50000u);
  EXPECT_LT(differing(before, after, 240, 300, 780, 500), 2000u);
}

TEST(LocalGameRun, SetUpChecksShowTheirBoxesAndEachModeKeepsItsRows) {
  const std::string ini =
      std::string(kOptions) +
      "[Player1]\nName=Alice\nType=0\nDifficulty=1\n[Player2]\nType=2\n[Player3]\nType=2\n"
      "[Player4]\nType=2\n"
      "[Player1MV]\nName=Bob\nType=0\nDifficulty=0\n[Player2MV]\nName=x\nType=1\nDifficulty=2\n"
      "[Player3MV]\nType=2\n[Player4MV]\nName=y\nType=1\nDifficulty=3\n";
  std::ostringstream script;
  menusToSetUp(script, false);
  // Play with one seat in use, then Ok; rows 1 and 2 become computers; Play again, Ok.
  script << "460 mouse 645 580\n465 click left\n540 mouse 512 455\n545 click left\n"
         << "600 mouse 290 352\n605 click left\n620 mouse 290 394\n625 click left\n"
         << "640 mouse 290 394\n645 click left\n"
         << "660 mouse 645 580\n665 click left\n740 mouse 512 455\n745 click left\n"
         // Row 1 back to Human (Computer, None, Human), then Back to the play menu.
         << "780 mouse 290 352\n785 click left\n800 mouse 290 352\n805 click left\n"
         << "840 mouse 385 580\n845 click left\n850 mouse 1010 10\n"
         // The play menu's Moorvale item, then Play on the Moorvale rows.
         << "940 key 0x28\n945 key 0x28\n950 key 0x28\n955 key 0x28\n965 key 0x0D\n"
         << "1100 mouse 645 580\n1105 click left\n";
  const ProgramRun run = runDruvan("set-up", ini, script.str(), 1300, "450,520,720,830,1080,1299");
  expectCleanLog(run);

  const Picture classic = shot(run, 450), tooFew = shot(run, 520), noHuman = shot(run, 720);
  const Picture changed = shot(run, 830), moorvale = shot(run, 1080);
  // Each refused Play shows a box over the screen, each with its own message.
  EXPECT_GT(differing(classic, tooFew, 300, 300, 724, 480), 5000u);
  EXPECT_GT(differing(classic, noHuman, 300, 300, 724, 480), 5000u);
  EXPECT_GT(differing(tooFew, noHuman, 300, 300, 724, 420), 200u);
  // The rows changed on screen, and the Moorvale rows are other rows again.
  EXPECT_GT(differing(classic, changed, 250, 330, 900, 430), 500u);
  EXPECT_GT(differing(changed, moorvale, 250, 330, 900, 500), 500u);
  // The heading between the logo and the rows names the game: classic, then Moorvale.
  EXPECT_GT(bright(classic, 300, 237, 724, 290), 500u);
  EXPECT_GT(differing(classic, moorvale, 300, 237, 724, 290), 500u);

  // Only the last Play started a game: the Moorvale rows, in their rows' colours.
  EXPECT_EQ(linesStarting(run.log, "GameMode: ").size(), 1u) << run.log;
  EXPECT_NE(run.log.find("GameMode: 4\n"), std::string::npos) << run.log;
  EXPECT_NE(run.log.find("NumPlayers: 3\nPlayer 1: human \nPlayer 2: computer ("), std::string::npos)
      << run.log;

  // Entering the game wrote both line-ups, each in its own sections.
  const std::string saved = readFile(run.dir / "Druvan.ini");
  struct Row {
    const char* section;
    const char* type;
    const char* difficulty;
  } rows[] = {
      {"Player1", "0", "1"},   {"Player2", "1", "1"},   {"Player3", "2", "1"},   {"Player4", "2", "1"},
      {"Player1MV", "0", "0"}, {"Player2MV", "1", "2"}, {"Player3MV", "2", "1"}, {"Player4MV", "1", "3"},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(iniValue(saved, r.section, "Type"), r.type) << r.section << "\n" << saved;
    EXPECT_EQ(iniValue(saved, r.section, "Difficulty"), r.difficulty) << r.section;
  }
  EXPECT_EQ(iniValue(saved, "Player1", "Name"), "Alice");
  EXPECT_EQ(iniValue(saved, "Player1MV", "Name"), "Bob");
}

}  // namespace
