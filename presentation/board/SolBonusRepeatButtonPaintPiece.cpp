/*
 * Feeds the shared joker button with the match's repeatJokers count, its layout place and its
 * sound; a missing match counts as 0 at setup and leaves the button unchanged on a later sync.
 */
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"

#include "audio/AudioFileNames.h"
#include "logic/rules/Match.h"

SolBonusRepeatButtonPaintPiece::SolBonusRepeatButtonPaintPiece(PaintPieceSprite* picture)
    : SolBonusButtonPaintPiece(PaintPieceSolBonusRepeatButton, picture) {}

void SolBonusRepeatButtonPaintPiece::setup(xq::druvan::Match* match, BoardView*) {
  setupButton(match != nullptr ? match->repeatJokers : 0, theLayout.bonusRepeatButton);
}

void SolBonusRepeatButtonPaintPiece::sync(xq::druvan::Match* match, BoardView*) {
  if (match != nullptr) syncButton(match->repeatJokers, SFX_BONUS_SMALL);
}

void SolBonusRepeatButtonPaintPiece::render(xq::druvan::Match* m, BoardView* v) { renderButton(m, v); }
