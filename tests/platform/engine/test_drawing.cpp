// Drawing on the headless backend: clipping, clearing, sprite regions and the filter state.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/engine/hgeSprite.h"
#include "tests/platform/engine/Capture.h"
#include "tests/platform/engine/DdsFixture.h"

namespace {

// The lambda runs once, between the scene's begin and end, and the checks read the saved frame
// after the engine has shut down. The clip of 290 x 108 at (48, 640) covers columns 48 to 337 and
// rows 640 to 747, so the cases probe the last pixel inside and the first one outside on each
// side. Texture 0 gives a plain quad in the sprite's colour.
TEST(DrawingTest, ClippingLimitsLaterDrawsUntilSwitchedOff) {
  Picture p = drawOnce([] {
    hgeSprite white(0, 0, 0, 1024, 768);
    theEngine->Gfx_SetClipping(48, 640, 290, 108);
    white.Render(0, 0);
    // Without arguments the clip is lifted. The red square lies wholly outside the old clip, so it
    // appears only if this works.
    theEngine->Gfx_SetClipping();
    hgeSprite red(0, 0, 0, 10, 10);
    red.SetColor(0xFFFF0000);
    red.Render(0, 0);
  });
  struct Case {
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {48, 640, 0xFFFFFF}, {337, 747, 0xFFFFFF}, {47, 700, 0},     {338, 700, 0},
      {100, 639, 0},       {100, 748, 0},        {5, 5, 0xFF0000},
  };
  for (const Case& c : cases) EXPECT_TRUE(near(p.at(c.x, c.y), c.rgb, 0)) << c.x << "," << c.y;
}

TEST(DrawingTest, ClearRegionBeyondTextureAndHotSpot) {
  Picture p = drawOnce([] {
    // A background that is not black lets the checks tell a pixel left alone from one painted
    // black.
    theEngine->Gfx_Clear(0xFF000040);
    const uint32_t red[4] = {0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000};
    HTEXTURE tex = theEngine->Texture_FromPixels(red, 2, 2);
    // Only the 2 x 2 corner at (100, 100) has picture behind it. The other pixels of the region
    // must neither repeat nor stretch the edge, so (105, 105) keeps the background.
    hgeSprite beyond(tex, 0, 0, 8, 8);  // a region larger than the picture
    beyond.Render(100, 100);
    hgeSprite centred(tex, 0, 0, 2, 2);
    centred.SetHotSpot(1, 1);
    // The hot spot is scaled with the picture: the left edge is 200 - 1 * 4 = 196 and the last
    // column 203, hence the checks at 196 and 203 inside and at 195 and 205 outside.
    centred.RenderEx(200, 200, 0, 4);  // 8 x 8 around (200, 200)
    // Freeing the texture after the draws, but inside the same frame, must not take them out of
    // the picture.
    theEngine->Texture_Free(tex);
  });
  EXPECT_TRUE(near(p.at(10, 10), 0x000040, 0)) << "cleared colour";
  EXPECT_TRUE(near(p.at(101, 101), 0xFF0000, 0));
  EXPECT_TRUE(near(p.at(105, 105), 0x000040, 0)) << "outside the picture draws transparent";
  EXPECT_TRUE(near(p.at(196, 196), 0xFF0000, 0));
  EXPECT_TRUE(near(p.at(203, 203), 0xFF0000, 0));
  EXPECT_TRUE(near(p.at(195, 200), 0x000040, 0));
  EXPECT_TRUE(near(p.at(205, 200), 0x000040, 0));
}

// A picture file's pixels are read when it is first drawn: one that is still there then
// draws as it is; one taken away after it was loaded, or replaced by a smaller picture
// (whose pixels would not fill the texture), draws nothing and is logged.
TEST(DrawingTest, APictureFileIsReadWhenItIsFirstDrawn) {
  // The process id keeps test programs that run in parallel from changing each other's files.
  const std::string tag = std::to_string(::getpid());
  const std::string kept = "kept_" + tag + ".dds", gone = "gone_" + tag + ".dds",
                    shrunk = "shrunk_" + tag + ".dds", log = "late_" + tag + ".log";
  DdsLayout one;
  one.width = 1;
  one.height = 1;
  DdsLayout four;
  four.width = 4;
  four.height = 4;
  writeFile(kept, makeDds(one, {0xFF00FF00}));
  writeFile(gone, makeDds(one, {0xFFFF0000}));
  writeFile(shrunk, makeDds(four, std::vector<uint32_t>(16, 0xFF0000FF)));
  HTEXTURE keptTexture = 0;
  HTEXTURE goneTexture = 0;
  HTEXTURE shrunkTexture = 0;
  // The handles are captured by reference because they are assigned during the frame but checked
  // after the engine is gone.
  const Picture p = drawOnce(
      [&] {
        keptTexture = theEngine->Texture_Load(kept.c_str());
        goneTexture = theEngine->Texture_Load(gone.c_str());
        shrunkTexture = theEngine->Texture_Load(shrunk.c_str());
        // The removal and the rewrite must stand between the loads and the first draws, since that
        // gap is what the test is about.
        std::remove(gone.c_str());
        writeFile(shrunk, makeDds(one, {0xFF0000FF}));
        hgeSprite(keptTexture, 0, 0, 1, 1).RenderEx(0, 0, 0, 10);
        hgeSprite(goneTexture, 0, 0, 1, 1).RenderEx(20, 0, 0, 10);
        // The sprite covers 40 to 79 across and 0 to 39 down. (45, 5) falls on its first source
        // pixel and (75, 35) on its last, so a partial copy of the 1 x 1 replacement would show at
        // the first point.
        hgeSprite(shrunkTexture, 0, 0, 4, 4).RenderEx(40, 0, 0, 10);
        theEngine->Texture_Free(keptTexture);
        theEngine->Texture_Free(goneTexture);
        theEngine->Texture_Free(shrunkTexture);
      },
      log);
  EXPECT_NE(keptTexture, 0u);
  // Loading succeeds for the vanished file, so a valid handle does not promise that a later draw
  // has pixels.
  EXPECT_NE(goneTexture, 0u) << "checked when loaded, still there then";
  EXPECT_NE(shrunkTexture, 0u);
  // Stops here when the frame was not read, because at() does no bounds check.
  ASSERT_FALSE(p.argb.empty());
  EXPECT_TRUE(near(p.at(5, 5), 0x00FF00, 0));
  EXPECT_TRUE(near(p.at(25, 5), 0x000000, 0));
  EXPECT_TRUE(near(p.at(45, 5), 0x000000, 0));
  EXPECT_TRUE(near(p.at(75, 35), 0x000000, 0));
  std::stringstream text;
  // The log is read after drawOnce has returned, when the engine is shut down and released.
  text << std::ifstream(log).rdbuf();
  std::remove(log.c_str());
  std::remove(kept.c_str());
  std::remove(shrunk.c_str());
  for (const std::string& changed : {gone, shrunk})
    EXPECT_NE(text.str().find("Error: the picture '" + changed + "' cannot be read any more"),
              std::string::npos)
        << changed << "\n"
        << text.str();
}

TEST(DrawingTest, EachSpriteKeepsItsOwnTint) {
  // Unrotated and rotated draws of one sprite with changing tints, over white.
  Picture p = drawOnce([] {
    theEngine->Gfx_Clear(0xFFFFFFFF);
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    HTEXTURE tex = theEngine->Texture_FromPixels(white, 2, 2);
    hgeSprite s(tex, 0, 0, 2, 2);
    const uint32_t tints[] = {0x80FF0000, 0xFF00FF00, 0x00000000, 0x400000FF};
    for (int i = 0; i < 4; ++i) {
      // Each draw must take the tint set at its own call: were the colour looked up at the end of
      // the frame, all the squares would share the last one.
      s.SetColor(tints[i]);
      s.RenderEx(float(10 + 20 * i), 10, 0, 5);
      s.RenderEx(float(10 + 20 * i), 40, 0.3f, 5);
    }
    theEngine->Texture_Free(tex);
  });
  // Source alpha over white: 0x80 red leaves 255 - 128 = 127, or 0x7F, in green and blue; 0x40
  // blue leaves 255 - 64 = 191, or 0xBF, in red and green. Zero alpha leaves white.
  const uint32_t expected[] = {0xFF7F7F, 0x00FF00, 0xFFFFFF, 0xBFBFFF};
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(near(p.at(15 + 20 * i, 15), expected[i], 2))
        << "unrotated " << i << std::hex << " " << p.at(15 + 20 * i, 15);
    // A turn of 0.3 about the square's top-left corner still covers the point 5 right and 5 down
    // of it, so the same offsets serve both rows.
    EXPECT_TRUE(near(p.at(15 + 20 * i, 45), expected[i], 2))
        << "rotated " << i << std::hex << " " << p.at(15 + 20 * i, 45);
  }
}

TEST(DrawingTest, CornerColoursBlendAcrossTheQuad) {
  Picture p = drawOnce([] {
    hgeSprite s(0, 0, 0, 100, 100);
    // Without an index the colour goes to all four corners, so this must come before the two calls
    // that set single corners.
    s.SetColor(0xFF000000);
    s.SetColor(0xFFFF0000, 0);  // top-left red
    s.SetColor(0xFF0000FF, 2);  // bottom-right blue
    s.Render(0, 0);
  });
  EXPECT_GT((p.at(2, 2) >> 16) & 0xFF, 0xE0u);
  EXPECT_LT(p.at(2, 2) & 0xFF, 0x20u);
  EXPECT_GT(p.at(97, 97) & 0xFF, 0xE0u);
  EXPECT_LT((p.at(97, 97) >> 16) & 0xFF, 0x20u);
  // Half red and half blue requires the quad to blend straight from corner 0 to corner 2. An even
  // mix of all four corners would give about 0x400040, outside the tolerance.
  EXPECT_TRUE(near(p.at(50, 50), 0x800080, 0x20)) << "halfway along the diagonal";
}

TEST(DrawingTest, FreedTextureDrawsNothing) {
  Picture p = drawOnce([] {
    const uint32_t white = 0xFFFFFFFF;
    HTEXTURE tex = theEngine->Texture_FromPixels(&white, 1, 1);
    hgeSprite s(tex, 0, 0, 1, 1);
    theEngine->Texture_Free(tex);
    // The sprite still holds the freed handle. It must not fall back to the plain quad that
    // texture 0 gives, which would turn (10, 10) white.
    s.RenderEx(0, 0, 0, 50);
  });
  EXPECT_TRUE(near(p.at(10, 10), 0, 0));
}

}  // namespace

namespace {

// One texture is drawn twice with the state changed in between, so the filter has to be taken at
// each draw and not fixed when the texture is made. Two texels at scale 100 meet at x 100; with
// linear filtering their centres lie at 50 and 150, which makes x 90 about 40% white and x 110
// about 60%.
TEST(DrawingTest, FilterStateAppliesToLaterDrawsOfLoadedTextures) {
  Picture p = drawOnce([] {
    const uint32_t px[2] = {0xFF000000, 0xFFFFFFFF};
    HTEXTURE tex = theEngine->Texture_FromPixels(px, 2, 1);
    hgeSprite s(tex, 0, 0, 2, 1);
    theEngine->System_SetState(HGE_TEXTUREFILTER, false);
    s.RenderEx(0, 0, 0, 100);  // rows 0-99
    theEngine->System_SetState(HGE_TEXTUREFILTER, true);
    s.RenderEx(0, 100, 0, 100);  // rows 100-199
    theEngine->System_SetState(HGE_TEXTUREFILTER, false);
    theEngine->Texture_Free(tex);
  });
  EXPECT_TRUE(near(p.at(90, 50), 0x000000, 0)) << "unfiltered: sharp edge";
  EXPECT_TRUE(near(p.at(110, 50), 0xFFFFFF, 0));
  for (int x : {90, 110}) {
    uint32_t g = p.at(x, 150) & 0xFF;
    EXPECT_GT(g, 0x20u) << "filtered: blended at " << x;
    EXPECT_LT(g, 0xE0u) << "filtered: blended at " << x;
  }
}

}  // namespace
