// The screenshot list of a test run, and the lines a run logs when a screenshot cannot
// be written or a wait-file never comes: tests and their readers match those lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/PngWriter.h"
#include "platform/engine/ScreenshotList.h"
#include "tests/platform/engine/EngineRun.h"
#include "tests/platform/engine/PngRead.h"

namespace {

TEST(ScreenshotListTest, FrameListTakesPositiveNumbersUpToItsFirstOtherWord) {
  struct Case {
    const char* list;
    std::set<int> frames;
  };
  const Case cases[] = {
      {"1,10 20", {1, 10, 20}}, {"", {}}, {"3,,3, 4", {3, 4}}, {"0,-2,5", {5}},
      {"2147483648,7", {7}},  // beyond the frame counter: left out
      {"6 x 8", {6}},         // the list ends at a word that is not a number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    ScreenshotList shots;
    shots.setFrames("99");
    shots.setFrames(c.list);  // replaces the list before
    std::set<int> listed;
    for (int f = 0; f <= 100; ++f)
      if (shots.listed(f)) listed.insert(f);
    if (shots.listed(2147483647)) listed.insert(2147483647);
    EXPECT_EQ(listed, c.frames);
  }
}

TEST(ScreenshotListTest, AShotThatCannotBeWrittenAndAWaitThatRunsOutAreLogged) {
  const std::string tag = std::to_string(::getpid());
  const std::string log = "shotlog_" + tag + ".log", missing = "nowhere_" + tag, file = "never_" + tag;
  HGE* e = startHeadless("1 wait-file 2 " + file + "\n", 3, "2");
  e->System_SetState(HGE_SCREENSHOTDIR, missing.c_str());
  e->System_SetState(HGE_LOGFILE, log.c_str());
  EngineRun run;
  ASSERT_TRUE(runEngine(e, run));
  std::stringstream text;
  text << std::ifstream(log).rdbuf();
  std::remove(log.c_str());
  EXPECT_EQ(text.str(), "input script: waited 2 frames for '" + file + "'; going on\n" +
                            "Error: cannot write the screenshot '" + missing + "/frame-2.png'\n");
}

// A reader (the tests' own and libpng) gets the very words back, with every byte value in
// every channel, at sizes of one pixel and more: written on their own, and one after
// another by one writer that keeps its buffers, smaller after larger, and makes them anew
// once it has given them back.
TEST(ScreenshotListTest, AWrittenPictureReadsBackWordForWord) {
  const std::string path = "roundtrip_" + std::to_string(::getpid()) + ".png";
  PngWriter kept;
  const std::pair<int, int> sizes[] = {{1, 1}, {1, 5}, {7, 3}, {300, 200}, {7, 3}, {300, 200}, {1, 5}};
  for (size_t i = 0; i < std::size(sizes) * 2; ++i) {
    const auto& size = sizes[i % std::size(sizes)];
    const bool byKept = i >= std::size(sizes);
    if (byKept && i % std::size(sizes) == 5) kept.release();
    SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second) +
                 (byKept ? " by the kept writer" : ""));
    std::vector<uint32_t> argb(size_t(size.first) * size.second);
    uint32_t v = 0x12345678u;
    for (uint32_t& p : argb) p = v = v * 1664525u + 1013904223u;  // every byte value, in no order
    argb[0] = 0xFF000000u;
    argb.back() = 0x00FFFFFFu;
    ASSERT_TRUE(byKept ? kept.write(path, argb.data(), size.first, size.second)
                       : writePng(path, argb.data(), size.first, size.second));
    Picture back;
    ASSERT_TRUE(readPng(path, &back));
    EXPECT_EQ(back.width, size.first);
    EXPECT_EQ(back.height, size.second);
    EXPECT_TRUE(back.argb == argb);
    Picture throughLibpng;
    ASSERT_TRUE(readPngWithLibpng(path, &throughLibpng));
    EXPECT_EQ(throughLibpng.width, size.first);
    EXPECT_EQ(throughLibpng.height, size.second);
    EXPECT_TRUE(throughLibpng.argb == argb);
  }
  std::remove(path.c_str());
  const uint32_t one = 0;
  EXPECT_FALSE(writePng("nowhere_" + std::to_string(::getpid()) + "/x.png", &one, 1, 1));
}

}  // namespace
