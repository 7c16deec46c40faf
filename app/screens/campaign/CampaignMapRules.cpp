/*
 * Converts between map positions and way and field pairs, and answers from them which fields may
 * be chosen and what a choice costs. The functions keep no state, so callers pass in the stored
 * and highest positions. The last two functions drive the counting of result lines.
 */
#include "app/screens/campaign/CampaignMapRules.h"

#include "presentation/layout/LayoutPositions.h"
#include "presentation/profile/GameSettings.h"

namespace campaignmap {

namespace {
// The sizes add up to the 20 field positions, and their running sums 4, 9 and 14 are the starts in
// isWayStart().
const int kFieldCount[4] = {4, 5, 5, 6};
}  // namespace

int positionOf(int way, int field) {
  if (way == GoalWay) return GoalPosition;
  if (way < 0 || way > 3 || field < 0 || field >= kFieldCount[way]) return -1;
  return campaignPosition(way, field);
}

int wayOf(int position) { return position >= GoalPosition ? GoalWay : campaignWayOf(position); }

int fieldOf(int position) { return position >= GoalPosition ? 0 : campaignFieldOf(position); }

bool isWayStart(int position) { return position == 0 || position == 4 || position == 9 || position == 14; }

GamefieldEntry* entryAt(GameSettings& settings, int position) {
  if (position < 0 || position >= FieldPositions) return nullptr;
  return settings.getGamefieldEntry(static_cast<int8_t>(wayOf(position)),
                                    static_cast<int8_t>(fieldOf(position)));
}

bool choiceAccepted(int position, int storedPosition, int highestPosition) {
  if (position < 0 || position >= FieldPositions) return false;
  return (isWayStart(position) || position == storedPosition) && position <= highestPosition;
}

bool wouldLoseWayProgress(GameSettings& settings, int storedPosition, int selectedPosition) {
  if (storedPosition < 0 || storedPosition >= FieldPositions || isWayStart(storedPosition)) return false;
  if (selectedPosition == storedPosition) return false;
  const int way = wayOf(storedPosition);
  // Ways 0 to 2 count as finished once the next way's first field is enabled. Way 3 has no next
  // way, so its own last field is asked.
  const GamefieldEntry* finished = way < 3 ? settings.getGamefieldEntry(static_cast<int8_t>(way + 1), 0)
                                           : settings.getGamefieldEntry(3, 5);
  return finished == nullptr || !finished->enabled;
}

int lineOfStep(int step) {
  static const int kLine[ResultLines] = {0, 1, 2, 3, 6, 4, 5};
  return step >= 0 && step < ResultLines ? kLine[step] : 0;
}

CountTick countTick(int32_t remaining) {
  CountTick tick{CountStepPoints, remaining - CountStepPoints};
  // From 10 the ticks move 4, 4 and 2: the last gets -2 here, which becomes moved 2 and remaining
  // 0.
  if (tick.remaining < 0) {
    tick.moved = tick.remaining + CountStepPoints;
    tick.remaining = 0;
  }
  return tick;
}

}  // namespace campaignmap
