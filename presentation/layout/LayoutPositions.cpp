/*
 * Turns seats, steps, slots and counts into places in design pixels, and converts campaign map
 * positions to way and field and back. The table lookups read theLayout on each call, so
 * initLayoutData must have run first. The campaign conversions rest on kWayStart alone, which must
 * agree with the field counts that the profile code keeps.
 */
#include "presentation/layout/LayoutPositions.h"

namespace {

LayoutPoint plus(LayoutPoint a, LayoutPoint b) { return LayoutPoint{a.x + b.x, a.y + b.y}; }

// First entry of each group size 2..8 in figureGroupOffsets.
constexpr int kGroupStart[7] = {0, 2, 5, 9, 14, 20, 27};

// Map position where each way starts.
constexpr int kWayStart[4] = {0, 4, 9, 14};

}  // namespace

LayoutPoint menuItemPositionForHeight(int index, int count, float fontHeight) {
  const LayoutRect& w = theLayout.textWindow;
  const float n = static_cast<float>(count);
  // The free height is shared equally above, between and below the items: four items of height 50
  // in a window 500 high leave gaps of 60, so item 1 stands 170 below the top. Items too tall for
  // the window make the gap negative and overlap.
  const float gap = (w.bottom - w.top - n * fontHeight) / (n + 1.0f);
  return LayoutPoint{(w.left + w.right) / 2.0f, w.top + gap + static_cast<float>(index) * (fontHeight + gap)};
}

LayoutPoint pathStepPosition(int path, int step, bool campaign, bool variant) {
  // Campaign is tested first, so variant has no effect when both are set.
  if (campaign) return plus(theLayout.boardNodes[path][step], theLayout.campaignOffset);
  if (variant) return theLayout.moorvaleNodes[path][step];
  return theLayout.boardNodes[path][step];
}

LayoutPoint startFieldPosition(int seat, bool lower, bool campaign, bool variant) {
  const int k = lower ? 1 : 0;
  if (campaign) return plus(theLayout.startFields[seat][k], theLayout.campaignOffset);
  if (variant) return theLayout.moorvaleStartFields[seat][k];
  return theLayout.startFields[seat][k];
}

LayoutPoint figureGroupOffset(int count, int member) {
  if (count < 2 || count > 8) return LayoutPoint{0, 0};
  // Count 4, member 1 reads entry 5 + 1 = 6; a member not below count would read past its group.
  return theLayout.figureGroupOffsets[kGroupStart[count - 2] + member];
}

LayoutPoint handCardSlotPosition(int slot, bool small) {
  return small ? theLayout.handSlotOffsetsSmall[slot] : theLayout.handSlotOffsets[slot];
}

LayoutPoint handPanelPosition(bool campaign) {
  return campaign ? theLayout.campaignHandPanel : theLayout.handPanel;
}

LayoutPoint drawPilePosition(bool solitaire) {
  return solitaire ? theLayout.solitaireDrawPile : theLayout.drawPile;
}

LayoutPoint panelCounterOffset(bool campaign) {
  return campaign ? theLayout.campaignCounterOffset : theLayout.counterOffset;
}

LayoutPoint symbolSlotOffset(int bonusKind) {
  switch (bonusKind) {
    case 21:
      return LayoutPoint{226, 78};
    case 22:
      return LayoutPoint{242, 110};
    case 23:
      return LayoutPoint{242, 46};
    case 24:
      return LayoutPoint{210, 110};
    case 25:
      return LayoutPoint{210, 46};
    default:
      return LayoutPoint{512, 386};
  }
}

int campaignPosition(int way, int field) {
  if (way < 0 || way > 3) return -1;
  return kWayStart[way] + field;
}

int campaignWayOf(int position) {
  if (position < 0) return -1;
  // Searching from the last way down finds the nearest start: position 6 gives way 1, field 2.
  // Position 20 gives way 3, field 6, for which no field record exists.
  for (int way = 3; way > 0; --way)
    if (position >= kWayStart[way]) return way;
  return 0;
}

int campaignFieldOf(int position) {
  const int way = campaignWayOf(position);
  return way < 0 ? -1 : position - kWayStart[way];
}

bool isCampaignWayStart(int position) {
  // Position 0 is left out because no field precedes it.
  return position == 4 || position == 9 || position == 14 || position == 20;
}
