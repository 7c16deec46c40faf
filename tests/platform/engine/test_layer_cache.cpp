// The kept picture of a screen's steady parts: every frame shows what drawing each part
// in order shows, a changing part drawn before a steady one keeps that one out of the
// picture, clipping carries over from part to part, and the picture is drawn again only
// when what it holds changes.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/engine/LayerCache.h"
#include "platform/engine/hgeSprite.h"
#include "tests/platform/engine/EngineRun.h"
#include "tests/platform/engine/PngRead.h"

namespace {

constexpr int Frames = 8;

struct Outcome {
  std::vector<Picture> frames;
  int rebuilds = 0;
  int cachedParts = 0;
};

HTEXTURE solid(uint32_t argb) {
  std::vector<uint32_t> px(4, argb);
  return theEngine->Texture_FromPixels(px.data(), 2, 2);
}

// One run of the frames; with a reset event, the renderer reports it before frame 4.
Outcome run(bool enabled, uint32_t resetEvent = 0) {
  const std::string dir = std::string("layers-") + (enabled ? "on-" : "off-") + std::to_string(resetEvent) +
                          "-" + std::to_string(::getpid());
  ::mkdir(dir.c_str(), 0755);
  std::string shots;
  for (int f = 1; f <= Frames; ++f) shots += std::to_string(f) + ",";
  HGE* e = startHeadless("", Frames, shots.c_str());
  e->System_SetState(HGE_SCREENSHOTDIR, dir.c_str());
  LayerCache cache;
  cache.enabled = enabled;
  HTEXTURE back = 0, red = 0, green = 0, white = 0, blue = 0;
  int owners[5];
  EngineRun loop;
  loop.onRender = [&] {
    const int frame = theEngine->Timer_GetFrame();
    if (resetEvent != 0 && frame == 3) {
      SDL_Event reset{};
      reset.type = resetEvent;
      SDL_PushEvent(&reset);
    }
    if (back == 0) {
      back = solid(0xFF203040);
      red = solid(0x80FF0000);
      green = solid(0x8000FF00);
      white = solid(0xFFFFFFFF);
      blue = solid(0xC00000FF);
    }
    const bool layered = cache.begin();
    hgeSprite(back, 0, 0, 2, 2).RenderEx(0, 0, 0, 512);
    LayerCache::mark(&owners[0], 0);  // moves under the next part
    hgeSprite(red, 0, 0, 2, 2).RenderEx(100.0f + 10.0f * frame, 100, 0, 25);
    LayerCache::mark(&owners[1], 0);  // steady, over the moving one
    hgeSprite(green, 0, 0, 2, 2).RenderEx(150, 80, 0, 50);
    LayerCache::mark(&owners[2], 0);  // steady but for one frame
    hgeSprite tint(white, 0, 0, 2, 2);
    tint.SetColor(frame == 6 ? 0xFFFF8000 : 0xFFFFFFFF);
    tint.RenderEx(600, 500, 0, 20);
    LayerCache::mark(&owners[3], 0);  // leaves its clipping to the next part
    theEngine->Gfx_SetClipping(700, 0, 50, 50);
    hgeSprite(blue, 0, 0, 2, 2).RenderEx(650, 0, 0, 100);
    LayerCache::mark(&owners[4], 0);
    hgeSprite(white, 0, 0, 2, 2).RenderEx(690, 10, 0, 50);
    theEngine->Gfx_SetClipping();
    if (layered) cache.finish();
  };
  EXPECT_TRUE(runEngine(e, loop));
  Outcome out;
  out.rebuilds = cache.rebuilds;
  out.cachedParts = cache.cachedParts;
  for (int f = 1; f <= Frames; ++f) {
    Picture p;
    EXPECT_TRUE(readPng(dir + "/frame-" + std::to_string(f) + ".png", &p)) << f;
    out.frames.push_back(p);
  }
  return out;
}

TEST(LayerCacheTest, EveryFrameShowsWhatDrawingEachPartInOrderShows) {
  const Outcome kept = run(true);
  const Outcome drawn = run(false);
  ASSERT_EQ(kept.frames.size(), drawn.frames.size());
  for (size_t f = 0; f < kept.frames.size(); ++f) {
    size_t off = 0;
    for (size_t i = 0; i < kept.frames[f].argb.size(); ++i)
      off += kept.frames[f].argb[i] != drawn.frames[f].argb[i];
    EXPECT_EQ(off, 0u) << "frame " << f + 1;
  }
  // The moving part shows under the steady one drawn after it, and the clipping of one
  // part holds for the next.
  const Picture& last = kept.frames.back();
  EXPECT_NE(last.at(200, 120), last.at(200, 170)) << "red under green only where red is";
  EXPECT_TRUE(near(last.at(720, 20), 0xFFFFFF, 0));
  EXPECT_TRUE(near(last.at(760, 20), 0x203040, 0)) << "outside the clipping";
  EXPECT_TRUE(near(last.at(610, 510), 0xFFFFFF, 0));
  EXPECT_TRUE(near(kept.frames[5].at(610, 510), 0xFF8000, 0));
  // Drawn on frame 2 (nothing is steady on frame 1), on frame 6 without the changed
  // part and on frame 7 with it again; the background and three parts in the end.
  EXPECT_EQ(kept.rebuilds, 3);
  EXPECT_EQ(kept.cachedParts, 4);
  EXPECT_EQ(drawn.rebuilds, 0);
}

// Either reset of the renderer takes what the targets held: the kept picture is drawn
// again in the next frame, which still shows what drawing each part shows.
TEST(LayerCacheTest, EitherRendererResetRebuildsTheKeptPicture) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  const Outcome drawn = run(false);
  for (uint32_t event : {uint32_t{SDL_RENDER_TARGETS_RESET}, uint32_t{SDL_RENDER_DEVICE_RESET}}) {
    SCOPED_TRACE(event == SDL_RENDER_TARGETS_RESET ? "targets reset" : "device reset");
    const Outcome kept = run(true, event);
    EXPECT_EQ(kept.rebuilds, 4) << "frames 2, 4, 6 and 7";
    ASSERT_EQ(kept.frames.size(), drawn.frames.size());
    for (size_t f = 0; f < kept.frames.size(); ++f)
      EXPECT_EQ(kept.frames[f].argb, drawn.frames[f].argb) << f + 1;
  }
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Part keys: one bit more in the owner's address or the part's number changes about half
// the key's bits, so no two nearby owners or numbers share a run of key bits.
TEST(LayerCacheTest, APartsKeyMixesEveryBitOfItsOwnerAndNumber) {
  int owners[64];
  int fewest = 64;
  for (int o = 0; o < 64; ++o)
    for (int part = 0; part < 16; ++part) {
      const uint64_t key = LayerCache::partId(&owners[o], part);
      for (int bit = 0; bit < 4; ++bit)
        fewest =
            std::min(fewest, __builtin_popcountll(key ^ LayerCache::partId(&owners[o], part ^ (1 << bit))));
      if (o + 1 < 64)
        fewest = std::min(fewest, __builtin_popcountll(key ^ LayerCache::partId(&owners[o + 1], part)));
    }
  EXPECT_GE(fewest, 10);
}

}  // namespace
