#pragma once
// The selectors of the set-up and option screens: a menu item that a click steps to the
// next value and that shows the value's text. The key tables two screens show live
// here, so that they change together.

#include <cstddef>

#include "presentation/profile/GameSettings.h"

class hgeGUIMenuItem;

// The solitaire difficulties and start levels, as the solitaire set-up and its
// highscore screen show them.
extern const char* const SolitaireDifficultyKeys[SolitaireDifficulties];
extern const char* const SolitaireStartLevelKeys[SolitaireStartLevels];

// Shows the text of keys[value] on the selector; a value outside the table (an edited
// profile) leaves the text as it was.
void showSelectorValue(hgeGUIMenuItem* item, const char* const* keys, std::size_t count, int value);

template <std::size_t N>
void showSelectorValue(hgeGUIMenuItem* item, const char* const (&keys)[N], int value) {
  showSelectorValue(item, keys, N, value);
}

// The time-limit choice after a click: none, then 30 s, 45 s, 1, 2, 3 and 5 minutes, and
// round to none again; any other stored value starts over at none.
int nextTimeLimit(int timeLimit);
// Shows the text of the profile's time-limit choice (-1 none, 0 to 5) on the selector;
// none without a profile.
void showProfileTimeLimit(hgeGUIMenuItem* item);
// A click on the selector: the profile takes the next choice, keeps it, and the selector
// shows it.
void chooseNextTimeLimit(hgeGUIMenuItem* item);
// A choice made on a set-up is written to the settings file at once, so that it is kept
// however the set-up is left (Back, or the program closed there), as the options are.
void keepSetUpChoice();
