// The program tests' own reading of screenshots: a screenshot that is missing or smaller
// than the rectangle asked for is a failed check, never pixels read from beyond it.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "tests/support/ProgramTest.h"

namespace {

namespace fs = std::filesystem;

Picture filled(int width, int height, uint32_t argb) {
  Picture p;
  p.width = width;
  p.height = height;
  p.argb.assign(size_t(width) * height, argb);
  return p;
}

long whitePixels(const Picture& p, int x0, int y0, int x1, int y1) {
  return programtest::countPixels(p, x0, y0, x1, y1, [](uint32_t c) { return c == 0xFFFFFFFF; });
}

TEST(ProgramTestPictures, ARectangleWithinThePictureIsCounted) {
  Picture p = filled(8, 6, 0xFF000000);
  p.argb[size_t(5) * 8 + 7] = 0xFFFFFFFF;  // the last pixel
  EXPECT_EQ(whitePixels(p, 0, 0, 8, 6), 1);
  EXPECT_EQ(whitePixels(p, 7, 5, 8, 6), 1);
  EXPECT_EQ(whitePixels(p, 0, 0, 7, 6), 0);
  EXPECT_EQ(whitePixels(p, 3, 3, 3, 3), 0) << "an empty rectangle";
}

TEST(ProgramTestPictures, APictureThatDoesNotCoverTheRectangleIsAFailedCheck) {
  const Picture notRead;  // what a screenshot that could not be read gives
  const Picture small = filled(8, 6, 0xFFFFFFFF);
  const struct {
    const char* what;
    const Picture* picture;
    int x0, y0, x1, y1;
  } cases[] = {
      {"not read", &notRead, 0, 0, 1, 1},   {"not read, a whole screen", &notRead, 0, 0, 1024, 768},
      {"too narrow", &small, 0, 0, 9, 6},   {"too low", &small, 0, 0, 8, 7},
      {"left of it", &small, -1, 0, 4, 4},  {"above it", &small, 0, -1, 4, 4},
      {"turned round", &small, 4, 0, 2, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    long n = 0;
    EXPECT_NONFATAL_FAILURE(n = whitePixels(*c.picture, c.x0, c.y0, c.x1, c.y1), "does not cover");
    EXPECT_EQ(n, -1);
  }
}

// A run folder whose screenshot never came (the copy ended early, or its folder was
// removed under it): reading it fails, and so does every count over it.
TEST(ProgramTestPictures, AMissingScreenshotFailsTheChecksOverIt) {
  const programtest::RunFolder folder = programtest::RunFolder::temporary("druvan-support");
  Picture shot = filled(1, 1, 0);
  EXPECT_NONFATAL_FAILURE(shot = folder.shot(7), "frame 7");
  long n = 0;
  EXPECT_NONFATAL_FAILURE(n = whitePixels(shot, 0, 0, 1024, 768), "a picture of 0x0");
  EXPECT_EQ(n, -1);
  fs::remove_all(folder.path());
  EXPECT_NONFATAL_FAILURE(shot = folder.shot(7), "frame 7");
}

}  // namespace
