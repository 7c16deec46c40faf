// Large rotated and scaled pictures on the software renderer: cut into cells small enough
// for its interpolation, they draw their own pixels and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/QuadGrid.h"
#include "platform/engine/hgeSprite.h"
#include "tests/platform/engine/Capture.h"

namespace {

struct Placement {
  int width, height;  // of the picture
  float scale, rot;
};

// Picture sizes and placements that overflow the renderer when drawn as two triangles:
// card pictures of 1024 x 1408, and the others from the fault report.
const Placement kLarge[] = {
    {1024, 1408, 1.0f, 0.3f}, {1024, 1408, 0.6f, 2.0f}, {1024, 1024, 0.74f, 0.3f},
    {256, 256, 8.0f, 0.3f},   {3000, 3000, 0.3f, 0.3f}, {8192, 64, 0.5f, 0.3f},
};

TEST(QuadGridTest, EveryCellStaysWithinTheLoadAndTheCellsCoverTheQuad) {
  struct Quad {
    float x[4], y[4];
    int side;
  };
  std::vector<Quad> quads;
  for (const Placement& p : kLarge) {
    const float c = std::cos(p.rot), s = std::sin(p.rot);
    Quad q;
    const float lx[4] = {0, float(p.width), float(p.width), 0},
                ly[4] = {0, 0, float(p.height), float(p.height)};
    for (int i = 0; i < 4; ++i) {
      q.x[i] = 512 + p.scale * (lx[i] * c - ly[i] * s);
      q.y[i] = 384 + p.scale * (lx[i] * s + ly[i] * c);
    }
    q.side = std::max(p.width, p.height);
    quads.push_back(q);
  }
  quads.push_back(Quad{{0, 3000, 2000, 100}, {0, 100, 2500, 1400}, 2048});  // far from a parallelogram
  for (const Quad& q : quads) {
    const QuadGrid grid = quadGrid(q.x, q.y, q.side);
    EXPECT_GT(grid.columns * grid.rows, 1);
    double covered = 0;
    for (int r = 0; r < grid.rows; ++r)
      for (int c = 0; c < grid.columns; ++c) {
        float cx[4], cy[4];
        cellCorners(q.x, q.y, grid, c, r, cx, cy);
        EXPECT_LE(largerTriangleArea(cx, cy) * q.side, kTriangleLoadLimit) << c << "," << r;
        covered += std::fabs((cx[0] - cx[2]) * (cy[1] - cy[3]) - (cx[1] - cx[3]) * (cy[0] - cy[2])) / 2;
      }
    const double area =
        std::fabs((q.x[0] - q.x[2]) * (q.y[1] - q.y[3]) - (q.x[1] - q.x[3]) * (q.y[0] - q.y[2])) / 2;
    EXPECT_NEAR(covered, area, area * 1e-4);
  }
  const float x[4] = {0, 300, 300, 0}, y[4] = {0, 0, 200, 200};
  const QuadGrid small = quadGrid(x, y, 512);
  EXPECT_EQ(small.columns * small.rows, 1) << "a common sprite stays one quad";
}

// Whether (x, y) lies inside the drawn picture, `margin` pixels away from its edges
// (negative: outside by that much).
double insideBy(const Placement& p, double x, double y) {
  const double dx = x - 512, dy = y - 384, c = std::cos(p.rot), s = std::sin(p.rot);
  const double u = (dx * c + dy * s) / p.scale, v = (-dx * s + dy * c) / p.scale;  // picture pixels
  const double du = std::min(u, p.width - u), dv = std::min(v, p.height - v);
  return std::min(du, dv) * p.scale;
}

TEST(DrawingTest, LargeRotatedPicturesDrawOnlyTheirOwnPixels) {
  // Half transparent, so that a seam drawn twice (or left out) between cells shows.
  const uint32_t colour = 0x803080C0;
  for (const Placement& place : kLarge) {
    Picture pic = drawOnce([&] {
      std::vector<uint32_t> pixels(size_t(place.width) * place.height, colour);
      HTEXTURE tex = theEngine->Texture_FromPixels(pixels.data(), place.width, place.height);
      hgeSprite sprite(tex, 0, 0, float(place.width), float(place.height));
      sprite.RenderEx(512, 384, place.rot, place.scale);
      theEngine->Texture_Free(tex);
    });
    ASSERT_EQ(pic.width, 1024);
    // The colour over black where the picture is drawn once; every covered pixel has it.
    uint32_t inside = 0;
    for (int y = 0; y < pic.height && !inside; ++y)
      for (int x = 0; x < pic.width && !inside; ++x)
        if (insideBy(place, x + 0.5, y + 0.5) > 4) inside = pic.at(x, y) & 0xFFFFFF;
    EXPECT_TRUE(near(inside, 0x184060, 1)) << std::hex << inside;
    int wrong = 0, covered = 0;
    for (int y = 0; y < pic.height; y += 3)
      for (int x = 0; x < pic.width; x += 3) {
        const double in = insideBy(place, x + 0.5, y + 0.5);
        if (std::fabs(in) < 2) continue;  // edge pixels depend on the fill rule
        const uint32_t want = in > 0 ? inside : 0;
        if (in > 0) ++covered;
        if ((pic.at(x, y) & 0xFFFFFF) != want && ++wrong <= 3)
          ADD_FAILURE() << place.width << "x" << place.height << " at " << place.scale << ": pixel " << x
                        << "," << y << std::hex << " is " << pic.at(x, y);
      }
    EXPECT_EQ(wrong, 0) << place.width << "x" << place.height << " at " << place.scale;
    EXPECT_GT(covered, 1000);
  }
}

TEST(DrawingTest, WholeTurnsDrawLikeNoRotation) {
  // A checker of 4 x 4 pixels, scaled to edges that fall between pixels.
  std::vector<uint32_t> checker(16);
  for (int i = 0; i < 16; ++i) checker[size_t(i)] = ((i / 4 + i % 4) % 2) ? 0xFFFFFFFF : 0xFFFF0000;
  auto draw = [&](float rot) {
    return drawOnce([&] {
      HTEXTURE tex = theEngine->Texture_FromPixels(checker.data(), 4, 4);
      hgeSprite sprite(tex, 0, 0, 4, 4);
      sprite.SetHotSpot(2, 2);
      sprite.RenderEx(300.3f, 200.6f, rot, 37.3f);
      theEngine->Texture_Free(tex);
    });
  };
  const Picture plain = draw(0);
  for (float rot : {6.2831855f, -12.566371f, 31.415926f}) {
    const Picture turned = draw(rot);
    EXPECT_TRUE(turned.argb == plain.argb) << "rotation " << rot;
  }
}

}  // namespace
