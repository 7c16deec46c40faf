// The frame's clear left out under an opaque full-frame picture, render targets and
// captured drawing played back later.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/hgeSprite.h"
#include "tests/platform/engine/Capture.h"

namespace {

// Draws two frames and reads back the second: the first leaves red everywhere, so a
// clear left out where it was needed shows as red.
Picture secondFrameAfterRed(const std::function<void()>& draw) {
  // The process id in the folder's name keeps test processes that run side by side from reading
  // each other's frame-2.png.
  std::string dir = "shots2-" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0755);
  HGE* e = startHeadless("", 2, "2");
  e->System_SetState(HGE_SCREENSHOTDIR, dir.c_str());
  EngineRun run;
  HTEXTURE red = 0;
  run.onRender = [&] {
    // The red is laid down in frame 1 only: one texel scaled 1024 times makes 1024 x 1024, more
    // than the 1024 x 768 frame. From frame 2 on the case under test draws instead.
    if (theEngine->Timer_GetFrame() == 1) {
      const uint32_t px = 0xFFFF0000;
      red = theEngine->Texture_FromPixels(&px, 1, 1);
      hgeSprite s(red, 0, 0, 1, 1);
      s.RenderEx(0, 0, 0, 1024);
    } else {
      draw();
    }
  };
  EXPECT_TRUE(runEngine(e, run));
  Picture p;
  EXPECT_TRUE(readPng(dir + "/frame-2.png", &p));
  return p;
}

HTEXTURE solid(uint32_t argb) {
  // Two texels a side, so a sprite of the whole texture at scale 512 measures 1024 x 1024 and
  // covers the frame, while an unscaled one stays a 2 x 2 dot.
  std::vector<uint32_t> px(4, argb);
  return theEngine->Texture_FromPixels(px.data(), 2, 2);
}

// Each case is probed at one pixel where a clear wrongly left out would let frame 1's red through:
// beside a small picture, under a translucent one, outside the clipping or in the row left open.
// The last case is the one in which the clear may be left out.
TEST(TargetTest, TheFrameStartsBlackUnlessAnOpaquePictureCoversItFirst) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {"nothing drawn", [] {}, 500, 400, 0x000000},
      {"a small picture first",
       [] {
         hgeSprite s(solid(0xFF00FF00), 0, 0, 2, 2);
         s.Render(10, 10);
       },
       500, 400, 0x000000},
      {"a translucent picture over the whole frame",
       [] {
         // Alpha 0x80 over black gives about half the green, 0x008000. Over the red left by frame
         // 1 the same pixel would come out near 0x7F8000.
         hgeSprite s(solid(0x8000FF00), 0, 0, 2, 2);
         s.RenderEx(0, 0, 0, 512);
       },
       500, 400, 0x008000},
      {"an opaque picture tinted translucent",
       [] {
         hgeSprite s(solid(0xFF00FF00), 0, 0, 2, 2);
         // The texture itself is opaque; only the sprite's colour brings alpha 0x80. A check of
         // the texture alone would take this picture for a covering one.
         s.SetColor(0x80FFFFFF);
         s.RenderEx(0, 0, 0, 512);
       },
       500, 400, 0x008000},
      {"an opaque picture while clipping",
       [] {
         // The picture would cover the frame, but the clipping cuts it to 100 x 100, so the probe
         // at 500,400 has to show the cleared black.
         theEngine->Gfx_SetClipping(0, 0, 100, 100);
         hgeSprite s(solid(0xFF00FF00), 0, 0, 2, 2);
         s.RenderEx(0, 0, 0, 512);
         theEngine->Gfx_SetClipping();
       },
       500, 400, 0x000000},
      {"an opaque picture over all but a row",
       [] {
         hgeSprite s(solid(0xFF00FF00), 0, 0, 2, 2);
         s.RenderEx(0, 1, 0, 512);
       },
       500, 0, 0x000000},
      {"an opaque picture over the whole frame",
       [] {
         hgeSprite s(solid(0xFF0000FF), 0, 0, 2, 2);
         s.RenderEx(0, 0, 0, 512);
         // Half-transparent white on the blue, covering 10..11 both ways: red and green rise to
         // about 0x7F and blue stays 0xFF. The probe at 11,11 shows that later drawing still
         // blends over the covering picture.
         hgeSprite t(solid(0x80FFFFFF), 0, 0, 2, 2);
         t.Render(10, 10);
       },
       11, 11, 0x7F7FFF},
  };
  for (const Case& c : cases) {
    const Picture p = secondFrameAfterRed(c.draw);
    // The tolerance of 3 a channel takes up rounding in the blend, such as 0x7F against 0x80.
    EXPECT_TRUE(near(p.at(c.x, c.y), c.rgb, 3)) << c.what << std::hex << ": " << (p.at(c.x, c.y) & 0xFFFFFF);
  }
}

TEST(TargetTest, ATargetTakesTheDrawingBetweenItsBeginAndEnd) {
  bool outsideRefused = false;
  bool nestedRefused = false;
  HTARGET target = 0;
  Picture p = drawOnce([&] {
    EXPECT_TRUE(theEngine->Gfx_IsUnscaled()) << "the off-screen frame is the design's size";
    target = theEngine->Target_Create(1024, 768, false);
    ASSERT_NE(target, 0u);
    const HTEXTURE picture = theEngine->Target_GetTexture(target);
    ASSERT_NE(picture, 0u);
    EXPECT_EQ(theEngine->Texture_GetWidth(picture), 1024);
    theEngine->Gfx_SetClipping(0, 0, 600, 768);  // the frame's clipping, kept while the target draws
    ASSERT_TRUE(theEngine->Gfx_BeginScene(target));
    nestedRefused = !theEngine->Gfx_BeginScene(target);
    hgeSprite green(solid(0xFF00FF00), 0, 0, 2, 2);
    green.RenderEx(100, 100, 0, 50);  // 100 x 100, beyond the frame's clipping too
    hgeSprite half(solid(0x80FFFFFF), 0, 0, 2, 2);
    // Lands at x 700..799 of the target. When the target's picture is drawn to the frame, that
    // part lies right of the clipping's edge at 600, so the probe at 750,350 stays black.
    half.RenderEx(700, 100, 0, 50);
    theEngine->Gfx_EndScene();
    theEngine->Texture_Free(picture);  // the target's own: stays
    hgeSprite whole(picture, 0, 0, 1024, 768);
    whole.Render(0, 200);  // drawn 200 lower, through the frame's clipping
    theEngine->Gfx_SetClipping();
    // The target goes while the frame is still being drawn, yet the picture just drawn from it
    // must show in the result.
    theEngine->Target_Free(target);
  });
  // The green square fills rows 100..199 of the target and so rows 300..399 of the frame: 150,350
  // is green. At 150,150 it would show only if it had been drawn straight into the frame. At
  // 550,250 the target's picture is inside the clipping but empty.
  struct Case {
    int x, y;
    uint32_t rgb;
  } cases[] = {
      {150, 350, 0x00FF00},
      {150, 150, 0x000000},
      {750, 350, 0x000000},
      {550, 250, 0x000000},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(near(p.at(c.x, c.y), c.rgb, 1)) << c.x << "," << c.y << std::hex << ": " << p.at(c.x, c.y);
  EXPECT_TRUE(nestedRefused);
  // Without a frame's scene there is nothing to draw into.
  HGE* e = startHeadless("", 1);
  EngineRun run;
  run.onFrame = [&] {
    HTARGET t = theEngine->Target_Create(64, 64, false);
    // The test for t != 0 keeps a failed creation from passing as a refused scene.
    outsideRefused = t != 0 && !theEngine->Gfx_BeginScene(t);
    theEngine->Target_Free(t);
    return false;
  };
  EXPECT_TRUE(runEngine(e, run));
  EXPECT_TRUE(outsideRefused);
}

TEST(TargetTest, CapturedDrawingIsNotDrawnAndPlaysBackAsDrawn) {
  const auto scene = [] {
    // Black beside white: stretched with filtering it is a gradient, without it a hard edge, so a
    // replay that mixed up the filter setting would change pixels.
    const uint32_t px[2] = {0xFF000000, 0xFFFFFFFF};
    const HTEXTURE ramp = theEngine->Texture_FromPixels(px, 2, 1);
    hgeSprite s(ramp, 0, 0, 2, 1);
    theEngine->System_SetState(HGE_TEXTUREFILTER, true);
    s.RenderEx(0, 0, 0, 100);
    theEngine->System_SetState(HGE_TEXTUREFILTER, false);
    s.RenderEx(0, 100, 0, 100);
    theEngine->Gfx_SetClipping(0, 300, 50, 50);
    hgeSprite white(0, 0, 0, 200, 200);
    white.Render(0, 250);
    theEngine->Gfx_SetClipping();
  };
  const Picture direct = drawOnce(scene);
  std::vector<hgeCommand> list;
  const Picture captured = drawOnce([&] {
    theEngine->Gfx_BeginCapture(&list);
    scene();
    theEngine->Gfx_EndCapture();
  });
  EXPECT_EQ(inkBox(captured, 0, 0, 1024, 768), InkBox()) << "nothing drawn while capturing";
  // The two ramps, the clipping set, the white sprite and the clipping lifted. The filter setting
  // makes no command of its own; it travels with each picture as its smooth flag.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[0].smooth);
  EXPECT_FALSE(list[1].smooth);
  EXPECT_EQ(list[2].kind, hgeCommand::Clip);
  EXPECT_EQ(list[4].kind, hgeCommand::ClipOff);
  // The scene creates its texture each time it runs, so it is captured again here and replayed
  // within the same frame, while the handles in the list are valid.
  const Picture replayed = drawOnce([&] {
    std::vector<hgeCommand> again;
    theEngine->Gfx_BeginCapture(&again);
    scene();
    theEngine->Gfx_EndCapture();
    theEngine->Gfx_Replay(again.data(), again.size());
  });
  ASSERT_EQ(direct.argb.size(), replayed.argb.size());
  EXPECT_TRUE(direct.argb == replayed.argb);
  // The search starts at row 250, below the ramps, which end at row 199. The white sprite spans
  // 0..199 by 250..449 and the clipping leaves 0..49 by 300..349; the box's edges are inclusive.
  EXPECT_EQ(inkBox(replayed, 0, 250, 1024, 768), (InkBox{0, 300, 49, 349}));
}

}  // namespace
