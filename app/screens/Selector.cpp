/*
 * Turns stored choices into selector texts and steps the time limit, which lives in the profile
 * and not in the menu item.
 */
#include "app/screens/Selector.h"

#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

const char* const SolitaireDifficultyKeys[SolitaireDifficulties] = {
    "SolitaireDifficultyNormal", "SolitaireDifficultyHard", "SolitaireDifficultyVeryHard"};
const char* const SolitaireStartLevelKeys[SolitaireStartLevels] = {
    "SolitaireStartLevel1", "SolitaireStartLevel2", "SolitaireStartLevel3", "SolitaireStartLevel4"};

void showSelectorValue(hgeGUIMenuItem* item, const char* const* keys, std::size_t count, int value) {
  // The sign is tested before the cast, so only values from 0 to count - 1 index the table.
  if (item == nullptr || value < 0 || static_cast<std::size_t>(value) >= count) return;
  item->setText(getText(keys[value]));
}

// For example, -1 gives 0 and 4 gives 5, while 5 and a stray 9 both give -1.
int nextTimeLimit(int timeLimit) { return timeLimit >= -1 && timeLimit < 5 ? timeLimit + 1 : -1; }

void showProfileTimeLimit(hgeGUIMenuItem* item) {
  const char* text = getTimeLimitText(theSettings != nullptr ? theSettings->timeLimit : -1);
  if (item != nullptr) item->setText(text != nullptr ? text : "");
}

void chooseNextTimeLimit(hgeGUIMenuItem* item) {
  if (theSettings == nullptr) return;
  theSettings->timeLimit = nextTimeLimit(theSettings->timeLimit);
  // The text is read back from the profile, so the new value must be stored first.
  showProfileTimeLimit(item);
  keepSetUpChoice();
}

void keepSetUpChoice() {
  if (theSettings != nullptr) theSettings->saveOptions();
}
