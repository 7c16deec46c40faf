#pragma once
// The card-row tooltips of the seat panels, shared by the in-game screen and the
// tutorial: a panel shows only the last eight cards of a row, and the mouse resting on a
// longer row for half a second shows all of them beside it.

#include <cstdint>

class BoardView;

class RowTooltipHover {
 public:
  // No row is hovered and no tooltip is asked for.
  void reset();
  // One frame of dt seconds with the mouse at (mx, my) over the panels of the seats 0 to
  // seats - 1 (campaign: the campaign panel's row places); the panel under the mouse is
  // asked for its tooltip once the mouse has rested on one overflowing row long enough.
  void update(BoardView& view, int seats, bool campaign, float dt, float mx, float my);

 private:
  float timer_ = 0.0f;  // seconds the mouse rested on one row area
  int32_t seat_ = -1;   // seat of that panel, -1 none
  int32_t row_ = -1;    // colour row 0-5 of that area, -1 none
};
