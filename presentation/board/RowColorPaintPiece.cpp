/*
 * Puts the sign of one of six colours at its fixed screen place, read from the Moorvale table in
 * that mode and from the standard table otherwise, also when the match is null.
 */
#include "presentation/board/RowColorPaintPiece.h"

#include "logic/rules/Match.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr int32_t SignCount = 6;

}  // namespace

RowColorPaintPiece::RowColorPaintPiece(PaintPieceSprite* picture, int32_t colour)
    : BasePaintPiece(PaintPieceRowColor, picture), colorIndex(colour) {}

void RowColorPaintPiece::setup(xq::druvan::Match* match, BoardView*) {
  // A colour outside 0 to 5 has no table entry: the sign keeps its position but is still shown.
  if (colorIndex >= 0 && colorIndex < SignCount) {
    const bool moorvale = match != nullptr && match->mode == xq::druvan::MatchModeMoorvale;
    const LayoutPoint place =
        moorvale ? theLayout.moorvaleRowColorPositions[colorIndex] : theLayout.rowColorPositions[colorIndex];
    setPosition(place.x, place.y);
  }
  visible = true;
  active = true;
}

void RowColorPaintPiece::tutorialShow(BoardView*) {
  if (colorIndex >= 0 && colorIndex < SignCount)
    setPosition(theLayout.rowColorPositions[colorIndex].x, theLayout.rowColorPositions[colorIndex].y);
  visible = true;
  active = true;
}
