#pragma once
// The shared resources every screen, control and board element draws with: the string
// table, the eleven fonts and the two cursors. Their handles live in theLayout.

#include "presentation/layout/LayoutData.h"

// Loads the string table, the fonts (each coloured once) and both cursors into theLayout.
// A missing file gives an empty table or font, or a cursor without a picture.
void loadResources();
// Deletes what loadResources made and nulls every handle.
void freeResources();

// The string table's text of the key; null without a table or when the key is missing.
const char* getText(const char* key);

// Where menu item index of count items stands in the text window, spaced by the line
// height of the big font (0 before the fonts are loaded).
LayoutPoint menuItemPosition(int index, int count);
