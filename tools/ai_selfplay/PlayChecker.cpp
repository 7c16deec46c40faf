/*
 * Takes a verdict on each hand card before a step, counts the plays reported during it and judges
 * them in disarm, while every event still reaches the base listener.
 */
#include "tools/ai_selfplay/PlayChecker.h"

#include "logic/rules/Player.h"

namespace xq::druvan::selfplay {

void PlayChecker::arm(Match& m, Player* seat) {
  seat_ = seat;
  plays_ = 0;
  illegal_ = false;
  hand_.clear();
  if (seat == nullptr) return;
  for (int i = 0; i < seat->hand.count; ++i) {
    Card* card = seat->hand.at(i);
    // The range check comes first because colour indexes the seat's rows.
    const bool layable = card != nullptr && card->colour >= 0 && card->colour < MaxColors &&
                         m.canPlayCard(card, seat->rows[card->colour]);
    hand_.emplace_back(card, layable);
  }
}

PlayChecker::Outcome PlayChecker::disarm() {
  const int plays = plays_;
  const bool illegal = illegal_;
  seat_ = nullptr;
  plays_ = 0;
  illegal_ = false;
  // Two discards are illegal by count alone, even if both cards were held.
  if (illegal || plays > 1) return Outcome::Illegal;
  return plays == 0 ? Outcome::Refused : Outcome::Fine;
}

void PlayChecker::onCardPlayed(Match* m, Player* p, Card* card, bool discarded) {
  soak::TranscriptListener::onCardPlayed(m, p, card, discarded);
  if (seat_ == nullptr || p != seat_) return;
  ++plays_;
  bool held = false;
  bool layable = false;
  for (const auto& [c, ok] : hand_) {
    if (c == card) {
      held = true;
      layable = ok;
    }
  }
  // A discard only has to come from the remembered hand; a laid card also needs its verdict from
  // arm, since the row may have changed by now.
  if (!held || (!discarded && !layable)) illegal_ = true;
}

}  // namespace xq::druvan::selfplay
