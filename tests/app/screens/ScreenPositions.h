// Where a player clicks on the screens: the centres of the items, in design pixels.
#pragma once

#include "tests/support/ProgramTest.h"

namespace programtest {

// Frames for a menu's items to fade out and the next screen's items to fade in.
constexpr int kMenuStep = 70;

namespace mainMenu {
inline At play() { return menuItem(0, 6); }
inline At highscores() { return menuItem(1, 6); }
inline At help() { return menuItem(2, 6); }
inline At options() { return menuItem(3, 6); }
inline At credits() { return menuItem(4, 6); }
inline At exit() { return menuItem(5, 6); }
}  // namespace mainMenu

namespace options {
const At fullscreen{475, 354}, sfxOn{475, 404}, sfxVolume{720, 404}, musicOn{475, 454}, musicVolume{720, 454},
    gameSpeed{475, 504}, resetCampaign{475, 554}, cancel{385, 601}, accept{645, 601};
}  // namespace options

// The small box's Cancel (left) and Ok (right).
const At boxCancel{385, 461}, boxOk{645, 461};

namespace tables {
const At difficulty{390, 341}, startLevel{650, 341}, back{512, 611};
}  // namespace tables

namespace rules {
const At prev{447, 666}, next{582, 666}, back{260, 659};
}  // namespace rules

namespace solitaire {
const At nameBox{600, 378}, startLevel{475, 434}, difficulty{475, 494}, back{385, 601}, play{645, 601};
}  // namespace solitaire

}  // namespace programtest
