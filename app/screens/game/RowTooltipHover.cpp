/*
 * Follows which card row of which seat panel the mouse rests on and switches that panel's tooltip
 * on after a delay. Each update finds the hovered row afresh and compares it with the remembered
 * one: the same row gathers time, another row hides the old tooltip and starts from 0.
 */
#include "app/screens/game/RowTooltipHover.h"

#include "app/screens/game/GameScreenLayout.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"

namespace {

constexpr float TooltipDelay = 0.5f;

}  // namespace

void RowTooltipHover::reset() {
  timer_ = 0.0f;
  seat_ = -1;
  row_ = -1;
}

void RowTooltipHover::update(BoardView& view, int seats, bool campaign, float dt, float mx, float my) {
  int hoverSeat = -1;
  int hoverRow = -1;
  for (int s = 0; s < seats && s < 4; ++s) {
    const LayoutPoint panel = view.playerStatusPosition(s);
    const int row = rowTooltipAreaAt(panel.x, panel.y, campaign, mx, my);
    if (row >= 0) {
      hoverSeat = s;
      hoverRow = row;
    }
  }
  if (hoverSeat == seat_ && hoverRow == row_) {
    PlayerStatusPaintPiece* panel = seat_ >= 0 ? view.findPlayerStatus(seat_) : nullptr;
    if (panel != nullptr && row_ >= 0 && panel->isRowOverflowing(row_)) {
      // The timer stops growing once past the delay, while the tooltip is asked for again in each
      // further frame.
      if (timer_ <= TooltipDelay) timer_ += dt;
      if (timer_ > TooltipDelay) {
        panel->tooltipVisible = true;
        panel->tooltipRow = row_;
      }
    }
    return;
  }
  if (PlayerStatusPaintPiece* old = seat_ >= 0 ? view.findPlayerStatus(seat_) : nullptr)
    old->tooltipVisible = false;
  seat_ = hoverSeat;
  row_ = hoverRow;
  timer_ = 0.0f;
}
