// The end of a match through the real program, headless, as a player meets it: two
// computer seats play a classic match; the game-over picture is held until a key ends
// it, the winners box is closed with Continue, New starts another match, and Exit with
// Ok leaves for the set-up screen. A first run finds the frame the hold begins in, the
// second one times the input by it. The achievement viewers are entered directly and
// shown with the stored defaults.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ProgramTest.h"

namespace {

using namespace programtest;

struct ProgramRun {
  int exitCode = -1;
  std::vector<std::string> out;  // endrun's own lines
  std::string log;               // logfile.txt
  fs::path dir;
  // The first frame endrun reports for the event ("endState 4", "stage 26", "new match")
  // at or after frame from; -1 when none.
  int frameOf(const std::string& event, int from = 0) const {
    for (const std::string& line : out) {
      int frame = 0;
      char rest[64] = {};
      if (std::sscanf(line.c_str(), "endrun: frame %d %63[^\n]", &frame, rest) == 2 && event == rest &&
          frame >= from)
        return frame;
    }
    return -1;
  }
};

// `audio` names OpenAL's driver: "none" (no device, so no jingle) or "null" (a device
// that plays in real time and is heard by nobody).
ProgramRun runEndrun(const std::string& name, const std::string& args, const std::string& script,
                     int exitAfter, const std::string& shots, const std::string& audio = "none") {
  ProgramRun run;
  const RunFolder folder(fs::path("runs") / name);
  run.dir = folder.path();
  folder.write("input.script", script);
  std::vector<std::string> env = scriptEnvironment(run.dir, "input.script", shots, exitAfter);
  env.insert(env.end(), {"ALSOFT_DRIVERS=" + audio, "ALSOFT_LOGLEVEL=0"});
  std::vector<std::string> words;
  std::istringstream split(args);
  for (std::string word; split >> word;) words.push_back(word);
  run.exitCode = runProgram(ENDRUN_PATH, words, run.dir, env);
  for (const std::string& line : lines(folder.read("run.out")))
    if (line.rfind("endrun:", 0) == 0) run.out.push_back(line);
  run.log = folder.read("logfile.txt");
  return run;
}

Picture shot(const ProgramRun& run, int frame) { return readShot(run.dir, frame); }

// Pixels of the region that differ between two pictures by more than a little.
int differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  return static_cast<int>(programtest::differing(a, b, x0, y0, x1, y1, 24));
}

// Light text pixels of a region (the pale box and menu texts).
int textPixels(const Picture& p, int x0, int y0, int x1, int y1) {
  if (p.argb.empty()) return -1;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = p.at(x, y);
      if (((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0 && (c & 0xFF) > 0x60) ++n;
    }
  return n;
}

int count(const std::string& text, const std::string& what) { return countOf(text, what); }

// The playing time of a RIFF WAVE file in seconds: its data chunk's size over its fmt
// chunk's bytes per second; 0 when it has neither.
double waveSeconds(const fs::path& path) {
  const std::string bytes = readFile(path);
  const auto word = [&](size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  uint32_t perSecond = 0, data = 0;
  for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + ((word(at + 4, 4) + 1) & ~1u)) {
    const std::string id = bytes.substr(at, 4);
    if (id == "fmt " && at + 16 <= bytes.size()) perSecond = word(at + 16, 4);
    if (id == "data") data = word(at + 4, 4);
  }
  return perSecond > 0 ? double(data) / perSecond : 0;
}

TEST(EndRun, AWholeEndOfAMatchToNewAndExit) {
  // First run: the frame the hold of the game-over picture begins in.
  const ProgramRun probe = runEndrun("probe", "--mode 3 --seats 2 --quit-on-state 4", "", 20000, "");
  ASSERT_EQ(probe.exitCode, 0);
  const int handOver = probe.frameOf("endState 1");
  const int hold = probe.frameOf("endState 4");
  ASSERT_GT(handOver, 0);
  ASSERT_GT(hold, handOver);
  // One second of pause after the ranking, then the picture fades in over 0.2 s.
  EXPECT_EQ(probe.frameOf("endState 2"), handOver + 61);
  EXPECT_EQ(hold, handOver + 74);

  // Second run: a key one second into the hold, Continue on the winners box, New, then
  // Exit and Ok. The key ends the hold with four seconds left, so the picture goes in
  // the next frame and the winners box opens two frames later.
  const int key = hold + 60;
  const int box = key + 3;
  const int cont = box + 60, newGame = box + 150, exitItem = box + 300, ok = box + 360;
  std::ostringstream script;
  script << "1 mouse 1010 10\n"
         << key << " key 0x20 0x20\n"
         << cont - 5 << " mouse 512 455\n"
         << cont << " click left\n"
         << newGame - 5 << " mouse 856 676\n"
         << newGame << " click left\n"
         << exitItem - 5 << " mouse 856 716\n"
         << exitItem << " click left\n"
         << ok - 5 << " mouse 665 455\n"
         << ok << " click left\n";
  const int beforePicture = handOver + 30, picture = hold + 20, afterKey = key + 1, winners = box + 40,
            finished = box + 120, exitBox = exitItem + 40;
  std::ostringstream shots;
  shots << beforePicture << "," << picture << "," << afterKey << "," << winners << "," << finished << ","
        << exitBox;
  const ProgramRun run = runEndrun("whole", "--mode 3 --seats 2", script.str(), ok + 90, shots.str());
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frameOf("endState 1"), handOver);
  EXPECT_EQ(run.frameOf("endState 5"), key);
  EXPECT_EQ(run.frameOf("endState 6"), key + 1);
  EXPECT_EQ(run.frameOf("endState 15"), box);
  EXPECT_EQ(run.frameOf("stage 26"), box);
  // Continue closes the box; the checks find no human winner and the board stays.
  const int closed = run.frameOf("stage 31", box);
  EXPECT_GT(closed, cont);
  EXPECT_EQ(run.frameOf("endState 22"), closed);
  // New starts the next match at once; Exit asks, and Ok leaves for the set-up screen.
  EXPECT_EQ(run.frameOf("endState 0", closed), newGame);
  EXPECT_EQ(run.frameOf("new match", closed), newGame);
  EXPECT_EQ(count(run.log, "GameMode: 3"), 2);
  EXPECT_EQ(run.frameOf("stage 26", newGame), exitItem);
  EXPECT_GT(run.frameOf("stage 10", exitItem), exitItem) << "Ok leads to the local set-up";

  // The pictures: the game-over picture in the middle during the hold and gone in the
  // frame after the key; the winners box with its text; the finished board; the exit box.
  const Picture board = shot(run, beforePicture), held = shot(run, picture), gone = shot(run, afterKey);
  EXPECT_GT(differing(board, held, 300, 340, 724, 430), 20000);
  EXPECT_LT(differing(board, gone, 300, 340, 724, 430), 200);
  const Picture box1 = shot(run, winners), done = shot(run, finished), asked = shot(run, exitBox);
  EXPECT_GT(textPixels(box1, 400, 315, 624, 350), 300);  // "Computer 2 wins!"
  EXPECT_GT(textPixels(box1, 420, 440, 604, 480), 300);  // Continue
  // The box has gone.
  EXPECT_GT(textPixels(box1, 400, 315, 624, 350), textPixels(done, 400, 315, 624, 350) + 200);
  EXPECT_GT(textPixels(asked, 600, 440, 700, 480), 200);  // OK
}

// With a sound device the lost jingle (no human seat won) plays from the ranking on, and the
// game-over picture's hold waits for it; on the fixed frame time that wait is counted in
// frames, however fast the runs go, so every run reaches the fade-out and the winners box in
// the very same frame, with the same box. A first run finds the frames; two more, side by
// side, take a picture of the box.
TEST(EndRun, WithTheJinglePlayingEveryRunEndsInTheSameFrame) {
  if (std::string(END_TEST_AUDIO) == "none") GTEST_SKIP() << "this build's tests have no sound device";
  const double jingle = waveSeconds(fs::path(DRUVAN_DATA_ROOT) / "data/sfx/game_lost.wav");
  ASSERT_GT(jingle, 1.3) << "the jingle outlasts the pause and the fade-in";
  const ProgramRun probe =
      runEndrun("jingle-probe", "--mode 3 --seats 2 --quit-on-state 15", "", 20000, "", "null");
  ASSERT_EQ(probe.exitCode, 0);
  const int handOver = probe.frameOf("endState 1"), hold = probe.frameOf("endState 4");
  const int fadeOut = probe.frameOf("endState 5"), box = probe.frameOf("endState 15");
  ASSERT_GT(handOver, 0);
  EXPECT_EQ(hold, handOver + 74);
  // The hold's five seconds begin once the jingle's length has passed (60 frames a second).
  EXPECT_NEAR(fadeOut, handOver + 60 * jingle + 300, 3);
  ASSERT_GT(box, fadeOut);

  const int shown = box + 10;
  ProgramRun runs[2];
  std::thread other([&] {
    runs[1] = runEndrun("jingle-2", "--mode 3 --seats 2", "", shown + 2, std::to_string(shown), "null");
  });
  runs[0] = runEndrun("jingle-1", "--mode 3 --seats 2", "", shown + 2, std::to_string(shown), "null");
  other.join();
  for (const ProgramRun& run : runs) {
    EXPECT_EQ(run.exitCode, 0);
    for (const char* event : {"endState 1", "endState 4", "endState 5", "endState 15", "stage 26"})
      EXPECT_EQ(run.frameOf(event), probe.frameOf(event)) << event;
  }
  const Picture first = shot(runs[0], shown), second = shot(runs[1], shown);
  EXPECT_GT(textPixels(first, 400, 315, 624, 350), 300) << "the winners box";
  EXPECT_EQ(differing(first, second, 0, 0, 1024, 768), 0);
}

// Three computer seats all called "Computer": the winners box says which of them won by
// its seat's colour on a second line, as the log's "Winners:" line shows.
TEST(EndRun, TheWinnersBoxSaysWhichOfTheSameNamedSeatsWon) {
  const ProgramRun probe =
      runEndrun("probe-names", "--mode 3 --seats 3 --name Computer --quit-on-state 4", "", 20000, "");
  ASSERT_EQ(probe.exitCode, 0);
  const int hold = probe.frameOf("endState 4");
  ASSERT_GT(hold, 0);
  const int key = hold + 60, box = key + 3, shown = box + 40;
  std::ostringstream script;
  script << "1 mouse 1010 10\n" << key << " key 0x20 0x20\n";
  const ProgramRun run = runEndrun("names", "--mode 3 --seats 3 --name Computer", script.str(), shown + 5,
                                   std::to_string(shown));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.frameOf("stage 26"), box);
  std::string winners;
  for (const std::string& l : lines(run.log))
    if (l.rfind("Winners: ", 0) == 0) winners = l;
  const bool one =
      winners.find(" wins! (the ") != std::string::npos && winners.find(" seat)") != std::string::npos;
  const bool more =
      winners.find(" win! (") != std::string::npos && winners.find(" seats)") != std::string::npos;
  EXPECT_TRUE(one || more) << winners;
  // The box's two lines: the names, and the seats' colours under them.
  const Picture box1 = shot(run, shown);
  EXPECT_GT(textPixels(box1, 300, 300, 724, 335), 300);
  EXPECT_GT(textPixels(box1, 300, 335, 724, 370), 300);
}

// Once the match is over there is nothing left to lose: Exit and Esc on the finished
// board leave for the set-up screen without asking "Leave this game?".
TEST(EndRun, ExitAfterTheEndOfAMatchLeavesWithoutAsking) {
  const ProgramRun probe = runEndrun("probe-exit", "--mode 3 --seats 2 --quit-on-state 4", "", 20000, "");
  ASSERT_EQ(probe.exitCode, 0);
  const int hold = probe.frameOf("endState 4");
  ASSERT_GT(hold, 0);
  const int key = hold + 60, box = key + 3, cont = box + 60, exitItem = box + 200;
  for (const bool byEsc : {false, true}) {
    SCOPED_TRACE(byEsc ? "Esc" : "Exit");
    std::ostringstream script;
    script << "1 mouse 1010 10\n"
           << key << " key 0x20 0x20\n"
           << cont - 5 << " mouse 512 455\n"
           << cont << " click left\n"
           << exitItem - 5 << " mouse 856 716\n";
    if (byEsc)
      script << exitItem << " key 0x1B 27\n";
    else
      script << exitItem << " click left\n";
    const ProgramRun run =
        runEndrun(byEsc ? "exit-esc" : "exit-item", "--mode 3 --seats 2", script.str(), exitItem + 90, "");
    EXPECT_EQ(run.exitCode, 0);
    const int finished = run.frameOf("endState 22");
    ASSERT_GT(finished, cont);
    ASSERT_LT(finished, exitItem);
    EXPECT_EQ(run.frameOf("stage 26", finished), -1) << "no question";
    EXPECT_EQ(run.frameOf("stage 10", finished), exitItem);
  }
}

TEST(EndRun, TheAchievementViewersShowTheStoredDefaults) {
  // Classic viewer: enter, step through all five records to the first again, then Back.
  std::ostringstream script;
  script << "1 mouse 1010 10\n";
  for (int i = 0; i < 5; ++i) script << 300 + 20 * i << " mouse 512 335\n" << 305 + 20 * i << " click left\n";
  script << "415 mouse 512 595\n420 click left\n";
  const ProgramRun classic = runEndrun("classic", "--stage 17", script.str(), 480, "260,330,400");
  EXPECT_EQ(classic.exitCode, 0);
  EXPECT_EQ(classic.frameOf("stage 17"), 200);
  EXPECT_GT(classic.frameOf("stage 16"), 420) << "Back leads to the highscore chooser";
  const ProgramRun moorvale = runEndrun("moorvale", "--stage 20", "1 mouse 1010 10\n", 300, "260");
  EXPECT_EQ(moorvale.exitCode, 0);
  EXPECT_EQ(moorvale.frameOf("stage 20"), 200);

  // The first record, the second one after a click, and the Moorvale viewer's first.
  const Picture first = shot(classic, 260), second = shot(classic, 330), mv = shot(moorvale, 260);
  for (const Picture* p : {&first, &second, &mv}) {
    EXPECT_GT(textPixels(*p, 380, 315, 644, 355), 300);  // the selector
    EXPECT_GT(textPixels(*p, 380, 400, 644, 430), 100);  // the record's name
    EXPECT_GT(textPixels(*p, 380, 460, 644, 500), 200);  // the holder
    EXPECT_GT(textPixels(*p, 380, 505, 644, 545), 200);  // the value
  }
  EXPECT_GT(differing(first, second, 300, 390, 724, 545), 300);
  // With the mouse on no control the way on is shown all the same: the selector has the
  // focus as the viewer opens, and its help line tells what a click on it does.
  EXPECT_GT(textPixels(mv, 300, 708, 724, 738), 100);
  // Five steps lead round to the first record again.
  const Picture wrapped = shot(classic, 400);
  EXPECT_LT(differing(first, wrapped, 300, 390, 724, 545), 50);
}

}  // namespace
