// The frame loop in test mode: scripted input edges, keys, clocks, exit, error boxes and
// the frames drawn.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/FrameStep.h"
#include "platform/engine/InputScript.h"
#include "platform/engine/WinCompat.h"
#include "tests/platform/engine/EngineRun.h"
#include "tests/platform/engine/PngRead.h"

namespace {

TEST(LoopTest, ScriptedClickIsAReleaseInItsFrameOnly) {
  HGE* e = startHeadless("10 mouse 200 300\n10 click left\n20 down right\n22 up right\n", 25);
  std::set<int> lUp, lDown, rUp, rDown;
  EngineRun run;
  run.onFrame = [&] {
    int f = theEngine->Timer_GetFrame();
    if (theEngine->Input_KeyUp(HGEK_LBUTTON)) lUp.insert(f);
    if (theEngine->Input_KeyDown(HGEK_LBUTTON)) lDown.insert(f);
    if (theEngine->Input_KeyUp(HGEK_RBUTTON)) rUp.insert(f);
    if (theEngine->Input_KeyDown(HGEK_RBUTTON)) rDown.insert(f);
    return false;
  };
  ASSERT_TRUE(runEngine(e, run));
  EXPECT_EQ(lUp, std::set<int>{10});
  EXPECT_EQ(lDown, std::set<int>{10}) << "press and release in one frame both count";
  EXPECT_EQ(rDown, std::set<int>{20});
  EXPECT_EQ(rUp, std::set<int>{22});
}

TEST(LoopTest, MousePositionOverWindowAndWheel) {
  HGE* e = startHeadless("3 mouse 1023 767.5\n5 wheel -2\n5 wheel 3\n7 leave\n", 8);
  std::map<int, bool> over;
  std::map<int, int> wheel;
  float x = 0, y = 0;
  EngineRun run;
  run.onFrame = [&] {
    int f = theEngine->Timer_GetFrame();
    over[f] = theEngine->Input_IsMouseOver();
    wheel[f] = theEngine->Input_GetMouseWheel();
    if (f == 4) theEngine->Input_GetMousePos(x, y);
    return false;
  };
  ASSERT_TRUE(runEngine(e, run));
  EXPECT_FALSE(over[2]) << "no mouse before the script places it";
  EXPECT_TRUE(over[3]);
  EXPECT_TRUE(over[6]);
  EXPECT_FALSE(over[7]);
  EXPECT_FLOAT_EQ(x, 1023);
  EXPECT_FLOAT_EQ(y, 767.5f);
  EXPECT_EQ(wheel[5], 1);
  EXPECT_EQ(wheel[4], 0);
  EXPECT_EQ(wheel[6], 0);
}

TEST(LoopTest, OneKeyPerFrameWithItsCharacter) {
  // Three keys in frame 2 arrive in frames 2, 3 and 4; Enter carries its control character.
  HGE* e = startHeadless("2 key 0x41 97\n2 key 0 0xE4\n2 key 0x0D\n6 key 0x26\n", 7);
  std::vector<std::pair<int, int>> keys;
  EngineRun run;
  run.onFrame = [&] {
    keys.push_back({theEngine->Input_GetKey(), theEngine->Input_GetChar()});
    return false;
  };
  ASSERT_TRUE(runEngine(e, run));
  std::vector<std::pair<int, int>> expected = {{0, 0}, {0x41, 'a'}, {0, 0xE4}, {0x0D, 0x0D},
                                               {0, 0}, {0x26, 0},   {0, 0}};
  EXPECT_EQ(keys, expected);
}

TEST(InputScriptTest, NumbersAreDecimalOrHexNeverOctal) {
  struct Case {
    const char* line;
    bool ok;
    int frame, key, chr, notches;
  } cases[] = {
      {"010 key 065 0x41", true, 10, 65, 65, 0}, {"9 key 08", true, 9, 8, 0, 0},
      {"0x0A wheel -03", true, 10, 0, 0, -3},    {"2 wheel -0x2", true, 2, 0, 0, -2},
      {"2 key 0x", false, 0, 0, 0, 0},           {"2 key +5", false, 0, 0, 0, 0},
      {"2 key 256", false, 0, 0, 0, 0},          {"0 key 5", false, 0, 0, 0, 0},
      {"3 key 0 0x151", true, 3, 0, 0x151, 0},   {"3 key 0 0x10FFFF", true, 3, 0, 0x10FFFF, 0},
      {"3 key 0 0x110000", false, 0, 0, 0, 0},   {"3 key 0 0xD800", false, 0, 0, 0, 0},
      {"2 wheel --1", false, 0, 0, 0, 0},        {"99999999999999999999 leave", false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<ScriptEvent> events;
    std::string error;
    ASSERT_EQ(parseInputScript(c.line, &events, &error), c.ok) << c.line << ": " << error;
    if (!c.ok) continue;
    ASSERT_EQ(events.size(), 1u) << c.line;
    EXPECT_EQ(events[0].frame, c.frame) << c.line;
    EXPECT_EQ(events[0].key, c.key) << c.line;
    EXPECT_EQ(events[0].chr, c.chr) << c.line;
    EXPECT_EQ(events[0].notches, c.notches) << c.line;
  }
}

TEST(LoopTest, VirtualClockDrivesEveryTimer) {
  HGE* e = startHeadless("", 100);
  int frames = 0;
  bool consistent = true;
  EngineRun run;
  run.onFrame = [&] {
    ++frames;
    double expectedTime = frames * 0.02;
    consistent = consistent && theEngine->Timer_GetDelta() == 0.02f &&
                 std::abs(theEngine->Timer_GetTime() - expectedTime) < 1e-4 &&
                 GetTickCount() == uint32_t(frames * 20);
    return false;
  };
  ASSERT_TRUE(runEngine(e, run));
  EXPECT_EQ(frames, 100) << "the loop ends after the set frame count";
  EXPECT_TRUE(consistent);
}

TEST(LoopTest, FrameFunctionEndsTheLoop) {
  HGE* e = startHeadless("", 0);
  int frames = 0;
  EngineRun run;
  run.onFrame = [&] { return ++frames == 5; };
  ASSERT_TRUE(runEngine(e, run));
  EXPECT_EQ(frames, 5);
}

TEST(LoopTest, ErrorBoxIsLoggedAndRecordedWithoutBlocking) {
  HGE* e = startHeadless("", 1);
  e->System_SetState(HGE_LOGFILE, "errorbox_log.txt");
  ASSERT_TRUE(e->System_Initiate());
  e->System_ErrorBox("Can't load 'data/UI/missing.dds'");
  e->System_ErrorBox("Can't load chat");
  EXPECT_EQ(e->System_GetErrorBoxes(),
            (std::vector<std::string>{"Can't load 'data/UI/missing.dds'", "Can't load chat"}));
  e->System_Shutdown();
  e->Release();
  std::ifstream in("errorbox_log.txt");
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find("Can't load 'data/UI/missing.dds'"), std::string::npos);
}

TEST(LoopTest, BadScriptFailsTheStartWithItsLine) {
  struct Case {
    const char* script;
    const char* line;
  } cases[] = {
      {"1 mouse 10\n", "line 1"}, {"# comment\n\n3 click both\n", "line 3"},
      {"x key 13\n", "line 1"},   {"2 key 300\n", "line 1"},
      {"2 jump\n", "line 1"},     {"2 mouse nan 3\n", "line 1"},
  };
  for (const Case& c : cases) {
    HGE* e = startHeadless(c.script, 1);
    EXPECT_FALSE(e->System_Initiate()) << c.script;
    EXPECT_NE(std::string(e->System_GetErrorMessage()).find(c.line), std::string::npos)
        << c.script << ": " << e->System_GetErrorMessage();
    e->Release();
  }
}

TEST(LoopTest, CreationAndStartPreconditions) {
  EXPECT_EQ(hgeCreate(0x170), nullptr) << "another interface version";
  HGE* e = hgeCreate(HGE_VERSION);
  EXPECT_EQ(theEngine, e);
  EXPECT_EQ(hgeCreate(HGE_VERSION), e) << "one interface";
  e->Release();
  EXPECT_EQ(theEngine, e) << "still held once";
  e->System_SetState(HGE_FRAMEFUNC, &EngineRun::frameFunc);
  EXPECT_FALSE(e->System_Start()) << "not initiated";
  EXPECT_STRNE(e->System_GetErrorMessage(), "");
  e->Release();
  EXPECT_EQ(theEngine, nullptr);
}

TEST(LoopTest, EnvironmentChoosesTestSettings) {
  ::setenv("DRUVAN_EXIT_AFTER", "4", 1);
  ::setenv("DRUVAN_FIXED_DT", "0.5", 1);
  HGE* e = hgeCreate(HGE_VERSION);
  e->System_SetState(HGE_HEADLESS, true);
  e->System_SetState(HGE_FRAMEFUNC, &EngineRun::frameFunc);
  int frames = 0;
  float time = 0;
  EngineRun run;
  run.onFrame = [&] {
    ++frames;
    time = theEngine->Timer_GetTime();
    return false;
  };
  bool ok = runEngine(e, run);
  ::unsetenv("DRUVAN_EXIT_AFTER");
  ::unsetenv("DRUVAN_FIXED_DT");
  ASSERT_TRUE(ok);
  EXPECT_EQ(frames, 4);
  EXPECT_FLOAT_EQ(time, 2.0f);
}

}  // namespace

namespace {

// With DRUVAN_DRAW=shots a headless run puts pixels only into the frames it takes
// pictures of; the drawing code still runs in every frame, so what it carries from frame
// to frame (as a font keeps its colour) gives the same pictures as every frame drawn.
TEST(LoopTest, DrawShotsPutsPixelsOnlyIntoTheScreenshotFrames) {
  const std::string dir = "drawshots_" + std::to_string(::getpid());
  struct Case {
    const char* draw;  // the environment value, or null for none
  };
  const Case cases[] = {{nullptr}, {"shots"}, {"all"}};
  std::vector<std::vector<uint32_t>> pictures;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw != nullptr ? c.draw : "unset");
    if (c.draw != nullptr) ::setenv("DRUVAN_DRAW", c.draw, 1);
    ::mkdir(dir.c_str(), 0755);
    HGE* e = startHeadless("", 6, "2,5");
    e->System_SetState(HGE_SCREENSHOTDIR, dir.c_str());
    int frame = 0;
    std::vector<int> rendered;
    EngineRun run;
    run.onFrame = [&] {
      ++frame;
      return false;
    };
    // What is drawn depends on the frame and on what the drawing of the frames before left.
    uint32_t carried = 0;
    run.onRender = [&] {
      rendered.push_back(frame);
      carried = (carried * 3 + static_cast<uint32_t>(frame)) & 0xFFu;
      theEngine->Gfx_Clear(0xFF000000u | carried << 8 | static_cast<uint32_t>(frame * 40));
    };
    ASSERT_TRUE(runEngine(e, run));
    ::unsetenv("DRUVAN_DRAW");
    EXPECT_EQ(rendered, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    for (int shot : {2, 5}) {
      Picture p;
      ASSERT_TRUE(readPng(dir + "/frame-" + std::to_string(shot) + ".png", &p)) << shot;
      pictures.push_back(p.argb);
      std::remove((dir + "/frame-" + std::to_string(shot) + ".png").c_str());
    }
  }
  ::rmdir(dir.c_str());
  for (size_t i = 2; i < pictures.size(); ++i) EXPECT_EQ(pictures[i], pictures[i % 2]) << "picture " << i;
}

}  // namespace

namespace {

// A wait-file holds the script until its file exists: the loop goes on (the program
// keeps answering), but the frames it waits are not counted, get no input and take no
// screenshot; a file that never comes ends the wait after its frame count.
TEST(LoopTest, WaitFileHoldsTheScriptUntilTheFileExistsOrItsFramesRunOut) {
  const std::string file = "waitfile_" + std::to_string(::getpid());
  std::remove(file.c_str());
  struct Case {
    const char* what;
    int createdInLoopFrame;  // 0: never
    int maxFrames;
    std::vector<int> counted;  // the frame number in each loop frame
  };
  const Case cases[] = {
      {"the file comes", 4, 50, {1, 1, 1, 1, 2, 3, 4}},
      {"the file never comes", 0, 3, {1, 1, 1, 1, 2, 3, 4}},
      {"the file is there", -1, 50, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.createdInLoopFrame < 0) std::ofstream(file) << "";
    HGE* e =
        startHeadless("2 wait-file " + std::to_string(c.maxFrames) + " " + file + "\n2 key 0x41 65\n", 4);
    int loop = 0;
    std::vector<int> counted;
    std::vector<int> keyFrames;
    EngineRun run;
    run.onFrame = [&] {
      ++loop;
      counted.push_back(theEngine->Timer_GetFrame());
      if (theEngine->Input_GetKey() == HGEK_A) keyFrames.push_back(loop);
      if (loop == c.createdInLoopFrame) std::ofstream(file) << "";
      return false;
    };
    ASSERT_TRUE(runEngine(e, run));
    std::remove(file.c_str());
    EXPECT_EQ(counted, c.counted);
    // The key of the waiting frame comes with it, once the wait is over.
    const int keyLoop = c.createdInLoopFrame < 0 ? 2 : 5;
    EXPECT_EQ(keyFrames, std::vector<int>{keyLoop});
  }
}

// Two copies side by side (here two threads): neither runs more than a few frames ahead
// of the other, one that begins later starts at the other's count, and one that ends
// no longer holds the other back.
TEST(FrameStepTest, TwoCopiesKeepInStepAndAnEndedOneHoldsNothing) {
  const std::string a = "framestep_a_" + std::to_string(::getpid());
  const std::string b = "framestep_b_" + std::to_string(::getpid());
  std::remove(b.c_str());
  FrameStep first, second;
  std::string error;
  ASSERT_TRUE(first.open(a, b, &error)) << error;
  for (int i = 0; i < 50; ++i) first.nextFrame(nullptr);  // alone: nothing to wait for
  ASSERT_TRUE(second.open(b, a, &error)) << error;
  std::atomic<uint64_t> worstLead{0};
  auto runCopy = [&](FrameStep& step, const FrameStep& other, int frames) {
    for (int i = 0; i < frames; ++i) {
      step.nextFrame(nullptr);
      const uint64_t now = step.published(), seen = other.published();
      if (seen != 0 && seen != FrameStep::Ended && now > seen) {
        uint64_t lead = now - seen, worst = worstLead.load();
        while (lead > worst && !worstLead.compare_exchange_weak(worst, lead)) {
        }
      }
    }
    step.end();
  };
  // The second copy begins at the first's count and ends early; the first goes on.
  std::thread one([&] { runCopy(first, second, 2000); });
  std::thread two([&] { runCopy(second, first, 1000); });
  one.join();
  two.join();
  EXPECT_LE(worstLead.load(), FrameStep::Lead + 1);
  EXPECT_EQ(first.published(), FrameStep::Ended);
  std::remove(a.c_str());
  std::remove(b.c_str());
}

// A copy kept in step with two counts (the other copy's and a wall clock's) waits for
// the one furthest behind, each measured from where it stood when the copy began, and
// for neither once both have ended.
TEST(FrameStepTest, ACopyPacedByTwoCountsWaitsForTheOneFurthestBehind) {
  const std::string pid = std::to_string(::getpid());
  const std::string a = "framestep_pa_" + pid, b = "framestep_pb_" + pid, c = "framestep_pc_" + pid;
  FrameStep first, second, paced;
  std::string error;
  ASSERT_TRUE(first.open(a, "", &error)) << error;
  ASSERT_TRUE(second.open(b, "", &error)) << error;
  for (int i = 0; i < 100; ++i) first.nextFrame(nullptr);
  for (int i = 0; i < 10; ++i) second.nextFrame(nullptr);
  ASSERT_TRUE(paced.open(c, a + ":" + b, &error)) << error;
  EXPECT_EQ(paced.published(), 100u);  // on the first count's time line
  std::thread run([&] {
    for (int i = 0; i < 50; ++i) paced.nextFrame(nullptr);
  });
  // The paced copy comes to the count and stays there.
  auto holdsAt = [&](uint64_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (paced.published() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    return paced.published();
  };
  // It publishes the frame before which it waits.
  const uint64_t ahead = FrameStep::Lead + 1;
  EXPECT_EQ(holdsAt(100 + ahead), 100 + ahead);
  for (int i = 0; i < 30; ++i) first.nextFrame(nullptr);  // the second still holds it
  EXPECT_EQ(holdsAt(100 + ahead), 100 + ahead);
  for (int i = 0; i < 20; ++i) second.nextFrame(nullptr);
  EXPECT_EQ(holdsAt(120 + ahead), 120 + ahead);
  second.end();  // now the first holds it
  EXPECT_EQ(holdsAt(130 + ahead), 130 + ahead);
  first.end();
  run.join();
  EXPECT_EQ(paced.published(), 150u);
  for (const std::string& f : {a, b, c}) std::remove(f.c_str());
}

}  // namespace
