/*
 * Carries the settings of a match between the set-up record and the in-game screen. enterMatch
 * looks up the game screen, lets applyMatchSetup write the seats and then the match fields into
 * it, and changes the stage last, so the screen is already filled when the change is asked for.
 * The setters for one seat write straight into the screen's seat records and ignore a seat outside
 * 0 to 3.
 */
#include "app/screens/game/MatchSetup.h"

#include "app/GameStageManager.h"
#include "app/StageIds.h"
#include "app/screens/game/GameStageGame.h"

void MatchSetup::addSeat(const char* name, bool isHuman, bool isLocal, int32_t aiDifficulty,
                         int32_t colorIndex) {
  // With four seats filled, a fifth call leaves the set-up as it was; a negative count is refused
  // too, since it would index before the array.
  if (seatCount < 0 || seatCount >= MaxSeats) return;
  SeatSetup& seat = seats[seatCount++];
  seat.name = name != nullptr ? std::optional<std::string>(name) : std::nullopt;
  seat.isHuman = isHuman;
  seat.isLocal = isLocal;
  seat.aiDifficulty = aiDifficulty;
  seat.colorIndex = colorIndex;
}

void applyMatchSetup(GameStageGame& game, const MatchSetup& setup) {
  for (int s = 0; s < setup.seatCount && s < MatchSetup::MaxSeats; ++s) {
    const SeatSetup& seat = setup.seats[s];
    game.setPlayerSlot(s, seat.name ? seat.name->c_str() : nullptr, seat.isHuman, seat.isLocal,
                       seat.aiDifficulty, seat.colorIndex);
  }
  game.mode = setup.mode;
  game.playerCount = setup.playerCount;
  game.timeLimit = setup.timeLimit;
  game.soloLevel = setup.soloLevel;
  game.campaignWay = setup.campaignWay;
  game.campaignField = setup.campaignField;
}

// No seat is copied, so seatCount stays 0 and applying the result writes the match fields without
// touching a seat.
MatchSetup GameStageGame::matchSetup() const {
  MatchSetup setup;
  setup.mode = mode;
  setup.playerCount = playerCount;
  setup.timeLimit = timeLimit;
  setup.soloLevel = soloLevel;
  setup.campaignWay = campaignWay;
  setup.campaignField = campaignField;
  return setup;
}

void GameStageGame::setSeatLocal(int seat, bool isLocal) {
  if (seat >= 0 && seat < MatchSetup::MaxSeats) players[seat].isLocal = isLocal;
}

void GameStageGame::setSeatClock(int seat, float timeLeft, float timeUsed) {
  if (seat < 0 || seat >= MatchSetup::MaxSeats) return;
  players[seat].timeLeft = timeLeft;
  players[seat].timeUsed = timeUsed;
}

void GameStageGame::setSeatCardsPlayed(int seat, int count) {
  if (seat >= 0 && seat < MatchSetup::MaxSeats) players[seat].cardsPlayed = count;
}

bool enterMatch(const MatchSetup& setup) {
  GameStageGame* game = theStageManager != nullptr ? theStageManager->gameStage : nullptr;
  if (game == nullptr) return false;
  applyMatchSetup(*game, setup);
  theStageManager->changeStage(Stage::Game);
  return true;
}
