/*
 * Decides where a new card goes in the sorted hand and whether a point lies on one of the
 * tutorial's click targets, keeping no state of its own. planHandRoom only plans: it returns the
 * slot and the slides, and leaves the hand it was given unchanged. The area tests read positions
 * and pick sizes from theLayout at each call and widen the sizes by kClickScale; all but the
 * hand's rectangle go through insideCircle. The two buttons get boxes built from their label's
 * measured size.
 */
#include "app/screens/tutorial/TutorialRules.h"

#include <algorithm>

#include "presentation/layout/LayoutData.h"

namespace {

// Click targets are half as large again as the board's own pick areas.
constexpr float kClickScale = 1.5f;

bool sortsAtOrBefore(const TutorialHandCard& card, int32_t colour, int32_t value) {
  return card.colour < colour || (card.colour == colour && card.value <= value);
}

bool holdsCard(const TutorialHandCard& card) { return card.shown && card.colour >= 0 && card.value >= 0; }

LayoutPoint buttonTop(int item) {
  const LayoutPoint& menu = theLayout.inGameMenuPosition;
  const LayoutPoint& offset = theLayout.inGameMenuItemOffsets[item];
  return {menu.x + offset.x, menu.y + offset.y};
}

}  // namespace

TutorialHandRoom planHandRoom(const TutorialHandCard (&hand)[TutorialHandSlots], int32_t colour,
                              int32_t value) {
  TutorialHandCard cards[TutorialHandSlots];
  std::copy(std::begin(hand), std::end(hand), cards);
  int32_t freeSlot = -1;
  int32_t target = -1;
  for (int32_t k = 0; k < TutorialHandSlots; ++k) {
    if (!holdsCard(cards[k])) freeSlot = k;
    // The last match wins, so a card equal to the new one stays to its left.
    if (holdsCard(cards[k]) && sortsAtOrBefore(cards[k], colour, value)) target = k;
  }
  TutorialHandRoom room;
  // A full hand has no place for the card; the caller then draws nothing.
  if (freeSlot < 0) return room;
  auto shift = [&](int32_t to, int32_t from) {
    room.shifts.push_back({to, from, cards[from].colour, cards[from].value});
    cards[to] = cards[from];
  };
  // The slides start beside the gap, so each card is read before its slot is overwritten. With
  // slot 2 free and target 7, cards 3 to 7 move down one and the new card takes 7.
  if (target > freeSlot) {
    for (int32_t j = freeSlot + 1; j <= target; ++j) shift(j - 1, j);
  } else if (target < freeSlot) {
    // With slot 7 free, 3/1 in slot 3 and 3/5 in slot 4, a new 3/2 gets slot 4 after the slides 6
    // to 7, 5 to 6 and 4 to 5. If no card sorts before it, target goes from -1 to 0.
    target = std::min(target + 1, TutorialHandSlots - 1);
    for (int32_t j = freeSlot - 1; j >= target; --j) shift(j + 1, j);
  }
  room.slot = target;
  return room;
}

void tutorialHandSlotCentre(int32_t slot, float* x, float* y) {
  const LayoutPoint& offset = theLayout.handSlotOffsets[std::clamp(slot, 0, TutorialHandSlots - 1)];
  *x = theLayout.handPanel.x + offset.x;
  *y = theLayout.handPanel.y + offset.y;
}

bool insideHandCardArea(int32_t slot, float x, float y) {
  // Refused here because tutorialHandSlotCentre clamps: slot -1 would otherwise answer for slot 0.
  if (slot < 0 || slot >= TutorialHandSlots) return false;
  float cx = 0, cy = 0;
  tutorialHandSlotCentre(slot, &cx, &cy);
  const float halfW = theLayout.handCardHalfSize.x * kClickScale;
  const float halfH = theLayout.handCardHalfSize.y * kClickScale;
  return x >= cx - halfW && x <= cx + halfW && y >= cy - halfH && y <= cy + halfH;
}

bool insideCircle(float centreX, float centreY, float radius, float x, float y) {
  const float dx = x - centreX;
  const float dy = y - centreY;
  return dx * dx + dy * dy < radius * radius;
}

bool insidePathArea(float x, float y) {
  const LayoutPoint& marker = theLayout.rowColorPositions[1];
  if (insideCircle(marker.x, marker.y, theLayout.markerPickRadius * kClickScale, x, y)) return true;
  for (const LayoutPoint& node : theLayout.boardNodes[1])
    if (insideCircle(node.x, node.y, theLayout.hoverRadius * kClickScale, x, y)) return true;
  return false;
}

bool insideDrawPileArea(float x, float y) {
  const LayoutPoint& pile = theLayout.drawPile;
  return insideCircle(pile.x, pile.y, theLayout.discardPilePickRadius * kClickScale, x, y);
}

bool insideDiscardPileArea(float x, float y) {
  const LayoutPoint& pile = theLayout.discardPilePositions[4];
  return insideCircle(pile.x, pile.y, theLayout.discardPilePickRadius * kClickScale, x, y);
}

bool insideFigureArea(float figureX, float figureY, float x, float y) {
  return insideCircle(figureX, figureY, theLayout.pickRadius * kClickScale, x, y);
}

TutorialButtonArea tutorialNextArea(float labelWidth, float fontHeight) {
  const LayoutPoint next = buttonTop(0);
  const LayoutPoint exit = buttonTop(1);
  // The bounds are inclusive, hence the -1. With tops at 663 and 703, a font height of 50 would
  // end at 712 and is cut to 702.
  return {next.x - labelWidth / 2, next.y, next.x + labelWidth / 2,
          std::min(next.y + fontHeight - 1, exit.y - 1)};
}

TutorialButtonArea tutorialExitArea(float labelWidth, float fontHeight) {
  const LayoutPoint exit = buttonTop(1);
  return {exit.x - labelWidth / 2, exit.y, exit.x + labelWidth / 2, exit.y + fontHeight - 1};
}
