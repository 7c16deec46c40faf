// Pictures turned once for the tilted paths: the direction and the pixels of a turn,
// and which bank pictures carry turned copies.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "presentation/board/PaintPieceSprite.h"
#include "presentation/board/TurnedPicture.h"
#include "presentation/layout/LayoutData.h"
#include "support/BoardViewFixture.h"

using boardtest::BoardViewTest;

namespace {

PicturePixels picture(int width, int height, std::vector<uint32_t> argb) {
  PicturePixels p;
  p.width = width;
  p.height = height;
  p.argb = std::move(argb);
  return p;
}

// A quarter turn goes clockwise on screen, as the engine turns a sprite by a positive
// angle, and moves every pixel whole.
TEST(TurnedPicture, QuarterTurnsAreClockwiseAndExact) {
  struct Case {
    const char* name;
    PicturePixels source;
    float angle;
    int width, height;
    std::vector<uint32_t> argb;
  };
  const float quarter = static_cast<float>(M_PI / 2);
  const Case cases[] = {
      {"square", picture(2, 2, {1, 2, 3, 4}), quarter, 2, 2, {3, 1, 4, 2}},
      {"wide", picture(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}), quarter, 2, 4, {5, 1, 6, 2, 7, 3, 8, 4}},
      {"back", picture(4, 2, {1, 2, 3, 4, 5, 6, 7, 8}), -quarter, 2, 4, {4, 8, 3, 7, 2, 6, 1, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PicturePixels turned = turnPicture(c.source, c.angle);
    EXPECT_EQ(turned.width, c.width);
    EXPECT_EQ(turned.height, c.height);
    EXPECT_EQ(turned.argb, c.argb);
  }
}

// A path's tilt: the turned picture holds the whole tile, keeps the centre's place
// within its pixel (same parity), leaves the corners clear and keeps the middle.
TEST(TurnedPicture, TiltedTileFitsAndKeepsItsMiddle) {
  for (int size : {40, 41}) {
    SCOPED_TRACE(size);
    PicturePixels tile = picture(size, size, std::vector<uint32_t>(size * size, 0xFF123456u));
    tile.argb[(size / 2) * size + size / 2] = 0xFFABCDEFu;
    for (int path = 0; path < 5; ++path) {
      const float angle = theLayout.tileRotations[path];
      if (angle == 0.0f) continue;
      const PicturePixels turned = turnPicture(tile, angle);
      const double needed = size * (std::fabs(std::cos(angle)) + std::fabs(std::sin(angle)));
      EXPECT_GE(turned.width, needed);
      EXPECT_LT(turned.width, needed + 2);
      EXPECT_EQ(turned.width % 2, size % 2);
      EXPECT_EQ(turned.height, turned.width);
      EXPECT_EQ(turned.argb.front(), 0u) << "corner outside the tile";
      EXPECT_EQ(turned.argb[(turned.height / 2) * turned.width + turned.width / 2], 0xFFABCDEFu);
      size_t covered = 0;
      for (uint32_t p : turned.argb) covered += p != 0;
      EXPECT_NEAR(static_cast<double>(covered), size * size, 2.0 * size) << "the tile's area";
    }
  }
}

// The pictures of bonus tiles on the classic paths have a turned copy for each tilted
// path; the other pictures draw as they always did.
TEST_F(BoardViewTest, TilePicturesCarryTurnsForTheTiltedPaths) {
  int tilted = 0;
  for (float angle : theLayout.tileRotations) tilted += angle != 0.0f;
  ASSERT_EQ(tilted, 4);
  const BoardSpriteBank& bank = *view_;
  for (const PaintPieceSprite* tile :
       {bank.pointTileSprites[0], bank.pointTileSprites[2], bank.cardTileSprite, bank.cardTileSprite2,
        bank.extraCardTileSprites[1], bank.cloverTileSprite, bank.wishStoneTileSprite, bank.coinSprite})
    EXPECT_EQ(tile->turnCount(), tilted);
  for (const PaintPieceSprite* other : {bank.figureSprites[0], bank.cardSprites[3], bank.panelSprites[0],
                                        bank.skullTileSprite, bank.campaignPointTileSprites[0]})
    EXPECT_EQ(other->turnCount(), 0);
}

}  // namespace
