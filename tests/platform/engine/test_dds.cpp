// Reading pictures: the DDS subset, and data paths found regardless of case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/engine/DdsReader.h"
#include "platform/engine/HGE.h"
#include "tests/platform/engine/DdsFixture.h"

namespace {

// Four ARGB pixels that fill the default 2 x 2 layout. The first has a different value in each
// colour byte, so a decoder that mixes up channels returns another number, and the alphas run from
// 0 to 0xFF, so lost or forced alpha shows too.
const std::vector<uint32_t> kPixels = {0xFF102030, 0x80FFFFFF, 0x00000000, 0x7F0A0B0C};

TEST(DdsTest, HeaderCases) {
  DdsLayout good;
  // With these masks makeDds stores 0xFF102030 as 0xFF302010, and the readers must give 0xFF102030
  // back. This proves that they follow the masks and not a fixed byte order.
  DdsLayout swapped;  // A8B8G8R8: red in the low byte
  swapped.masks[0] = 0x000000FF;
  swapped.masks[2] = 0x00FF0000;
  DdsLayout dxt;
  dxt.pfFlags = 0x4;
  dxt.fourCC = 0x31545844;  // "DXT1"
  // makeDds still writes four bytes a pixel here, so the file is long enough and the refusal has
  // to come from the bit count in the header.
  DdsLayout rgb24;
  rgb24.bits = 24;
  DdsLayout noAlpha;
  noAlpha.pfFlags = 0x40;
  DdsLayout halfBytes;
  halfBytes.masks[0] = 0x00F00000;
  DdsLayout shared;
  shared.masks[1] = 0x00FF0000;  // green and red in one byte
  DdsLayout zero;
  zero.width = 0;
  // The file holds four pixels, far too few for this width, yet BadSize is expected and not
  // Truncated: the dimensions must be judged before the data length.
  DdsLayout huge;
  huge.width = 100000;

  std::vector<uint8_t> goodBytes = makeDds(good, kPixels);
  std::vector<uint8_t> badMagic = goodBytes;
  badMagic[0] = 'X';
  std::vector<uint8_t> badSize = goodBytes;
  // The header size is the little-endian word at offset 4, so changing its low byte turns 124 into
  // 100.
  badSize[4] = 100;

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    DdsResult expected;
  } cases[] = {
      {"A8R8G8B8", goodBytes, DdsResult::Ok},
      {"A8B8G8R8", makeDds(swapped, kPixels), DdsResult::Ok},
      {"empty", {}, DdsResult::NotDds},
      {"magic only", {'D', 'D', 'S', ' '}, DdsResult::Truncated},
      {"header cut", std::vector<uint8_t>(goodBytes.begin(), goodBytes.begin() + 100), DdsResult::Truncated},
      {"last pixel cut", std::vector<uint8_t>(goodBytes.begin(), goodBytes.end() - 1), DdsResult::Truncated},
      {"wrong magic", badMagic, DdsResult::NotDds},
      {"wrong header size", badSize, DdsResult::NotDds},
      {"compressed", makeDds(dxt, kPixels), DdsResult::Unsupported},
      {"24 bit", makeDds(rgb24, kPixels), DdsResult::Unsupported},
      {"no alpha", makeDds(noAlpha, kPixels), DdsResult::Unsupported},
      {"4-bit mask", makeDds(halfBytes, kPixels), DdsResult::Unsupported},
      {"shared byte", makeDds(shared, kPixels), DdsResult::Unsupported},
      {"zero width", makeDds(zero, {}), DdsResult::BadSize},
      {"too wide", makeDds(huge, kPixels), DdsResult::BadSize},
  };
  // The bytes in memory, and the same bytes as a file, read whole or for their size only.
  const std::string file = "ddscases_" + std::to_string(::getpid()) + ".dds";
  // The same path is rewritten for each case. Opening it for output truncates it, so a short case
  // keeps no tail of a longer one before it.
  for (const Case& c : cases) {
    DdsImage img;
    EXPECT_EQ(decodeDds(c.bytes.data(), c.bytes.size(), &img), c.expected) << c.name;
    writeFile(file, c.bytes);
    DdsImage fromFile;
    EXPECT_EQ(readDdsFile(file, &fromFile), c.expected) << c.name;
    int width = 0;
    int height = 0;
    // A size query must also return Truncated for the file of 143 bytes instead of 144, although
    // it hands out no pixels.
    EXPECT_EQ(readDdsSize(file, &width, &height), c.expected) << c.name;
    if (c.expected == DdsResult::Ok) {
      for (const DdsImage* read : {&img, &fromFile}) {
        EXPECT_EQ(read->width, 2) << c.name;
        EXPECT_EQ(read->height, 2) << c.name;
        EXPECT_EQ(read->argb, kPixels) << c.name;
      }
      EXPECT_EQ(width, 2) << c.name;
      EXPECT_EQ(height, 2) << c.name;
    }
  }
  std::remove(file.c_str());
  DdsImage none;
  // A file that is gone is Unreadable, while an empty one that can be read is NotDds.
  EXPECT_EQ(readDdsFile(file, &none), DdsResult::Unreadable);
  EXPECT_EQ(readDdsFile(".", &none), DdsResult::Unreadable) << "a folder";
}

TEST(DdsTest, TextureLoadFindsPathsRegardlessOfCaseAndReportsTheSize) {
  ::mkdir("ddscase", 0755);
  ::mkdir("ddscase/data", 0755);
  ::mkdir("ddscase/data/gfx", 0755);
  DdsLayout s;
  // Unequal sides, so that swapped width and height would fail below.
  s.width = 3;
  s.height = 1;
  writeFile("ddscase/data/gfx/sf1_x2.dds", makeDds(s, {1, 2, 3}));
  writeFile("ddscase/data/gfx/broken.dds", {'D', 'D', 'S', ' ', 1});

  HGE* engine = hgeCreate(HGE_VERSION);
  HTEXTURE a = engine->Texture_Load("ddscase/data/Gfx/sf1_x2.dds");
  HTEXTURE b = engine->Texture_Load("ddscase/DATA/gfx/SF1_X2.DDS");
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(engine->Texture_GetWidth(a), 3);
  EXPECT_EQ(engine->Texture_GetHeight(a), 1);
  EXPECT_EQ(engine->Texture_Load("ddscase/data/gfx/missing.dds"), 0u);
  EXPECT_EQ(engine->Texture_Load("ddscase/data/gfx/broken.dds"), 0u);
  EXPECT_EQ(engine->Texture_Load(nullptr), 0u);
  engine->Texture_Free(a);
  // A freed handle reports width 0 instead of the old size.
  EXPECT_EQ(engine->Texture_GetWidth(a), 0);
  engine->Texture_Free(a);  // twice is harmless
  engine->Texture_Free(b);
  engine->Release();
}

}  // namespace
