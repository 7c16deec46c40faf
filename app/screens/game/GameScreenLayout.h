#pragma once
// The in-game screen's hit rules for its menu and the row tooltips, in screen pixels.

// The in-game menu item under the point: 0 New, 1 Exit, -1 none. The items' text stands
// centred below their points; the New item ends above the Exit item.
int inGameMenuItemAt(float x, float y);

// The card row 0-5 of the panel at (panelX, panelY) whose tooltip area holds the point,
// -1 none. The areas are 30 x 165 pixels, one per row 33 pixels apart.
int rowTooltipAreaAt(float panelX, float panelY, bool campaign, float x, float y);

// True when the point lies on the thinking-time clock of the panel at (panelX, panelY): the
// clock's text stands centred below its point of the layout.
bool panelClockAt(float panelX, float panelY, float x, float y);
