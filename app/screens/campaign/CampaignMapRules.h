#pragma once
// The rules of the campaign map that do not need a screen: map positions and their way
// and field, which fields may be chosen, when starting one would throw away the progress
// inside a way, and the counting of the way-end panel.

#include <cstdint>

class GameSettings;
struct GamefieldEntry;

namespace campaignmap {

constexpr int FieldPositions = 20;  // positions 0-19 are fields
constexpr int GoalPosition = 20;    // the goal, stored as way 4
constexpr int GoalWay = 4;
constexpr int ResultLines = 7;
constexpr int CountStepPoints = 4;

// The map position of (way, field): way 4 gives the goal, a way outside 0-4 or a field
// outside its way gives -1.
int positionOf(int way, int field);
// The way and field of a position: 20 or more gives way 4, field 0; a negative one -1.
int wayOf(int position);
int fieldOf(int position);
// The first fields of the four ways: 0, 4, 9 and 14; they use the big pictures.
bool isWayStart(int position);

// The record of the field at a position, or null for the goal or a position off the map.
GamefieldEntry* entryAt(GameSettings& settings, int position);

// A click on field position p is taken when p is a way's first field or the stored one,
// and no further than the highest reachable position.
bool choiceAccepted(int position, int storedPosition, int highestPosition);

// True when starting the selected field drops the won fields of the stored way: the
// campaign stands inside a way, another field is chosen, and the way has never been
// finished (the next way's first field, or for the last way its last field, never won).
bool wouldLoseWayProgress(GameSettings& settings, int storedPosition, int selectedPosition);

// The result line counted at step 0-6: double and symbol pieces, repeat and points
// jokers, the end bonus, the coins, the cards.
int lineOfStep(int step);

// One tick of a line's counting: at most four points move from the line to the shown
// total.
struct CountTick {
  int32_t moved;
  int32_t remaining;
};
CountTick countTick(int32_t remaining);

}  // namespace campaignmap
