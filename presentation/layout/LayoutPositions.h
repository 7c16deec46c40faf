#pragma once
// Position functions over the layout tables. Indices are trusted: callers pass seats 0-3,
// paths and rows 0-5, steps 0-8 (classic) or 0-9 (Moorvale), slots 0-7.

#include "presentation/layout/LayoutData.h"

// The anchor of menu item index of count items stacked in the text window, for items of
// line height fontHeight (menuItemPosition of the resources reads the big font's height).
LayoutPoint menuItemPositionForHeight(int index, int count, float fontHeight);

// The board node of (path, step); in a campaign the classic table plus campaignOffset,
// on the Moorvale board (variant) the grid entry of row path, column step.
LayoutPoint pathStepPosition(int path, int step, bool campaign, bool variant);

// A seat's waiting place; lower selects the second of its pair.
LayoutPoint startFieldPosition(int seat, bool lower, bool campaign, bool variant);

// The offset of member of a group of count figures on one node; (0, 0) outside 2..8.
LayoutPoint figureGroupOffset(int count, int member);

// A hand slot's offset from the hand panel; small for the LAN modes' small hand.
LayoutPoint handCardSlotPosition(int slot, bool small);

LayoutPoint handPanelPosition(bool campaign);
LayoutPoint drawPilePosition(bool solitaire);
LayoutPoint panelCounterOffset(bool campaign);

// Where a collected Moorvale colour symbol (kinds 21-25) stands inside a player panel.
LayoutPoint symbolSlotOffset(int bonusKind);

// Campaign map positions 0-20: field plus 0, 4, 9 or 14 by way.
int campaignPosition(int way, int field);
int campaignWayOf(int position);
int campaignFieldOf(int position);
// True for the first positions after a way's last field: 4, 9, 14 and 20.
bool isCampaignWayStart(int position);
