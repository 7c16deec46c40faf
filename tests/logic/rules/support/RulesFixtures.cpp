/*
 * Writes match events as "name:event" strings into a log the caller owns, and builds and
 * rearranges matches for the rules tests. Both builders start the match, seat its players and only
 * then begin it. The card and piece helpers edit the match's own objects in place, keeping an
 * object's record of where it lies in step with the container that lists it.
 */
#include "RulesFixtures.h"

namespace xq::druvan::rulestest {

void RecordingListener::add(const std::string& what) { log_->push_back(name_ + ":" + what); }

void RecordingListener::onPhaseChanged(Match*, Player*, int, int newPhase) {
  add("phase" + std::to_string(newPhase));
}

void RecordingListener::onCardPlayed(Match*, Player*, Card*, bool discarded) {
  add(discarded ? "discarded" : "played");
}

void RecordingListener::onCardDrawn(Match*, Player*, CardStack*, Card* card) {
  add(card != nullptr ? "drawn" : "drawn-none");
}

void RecordingListener::onBonusCollected(Match*, Player*, Bonus* b) {
  // A null bonus is logged as "bonus-1".
  add("bonus" + std::to_string(b != nullptr ? b->kind : -1));
}

void RecordingListener::onColorChosen(Match*, Player*, Piece*, int colour) {
  add("colour" + std::to_string(colour));
}

void RecordingListener::onCardsRemoved(Match*, Player*, int count) { add("removed" + std::to_string(count)); }

void RecordingListener::onExtraCardsAdded(Match*, Player*, int count) {
  add("extra" + std::to_string(count));
}

RecordingSeat::RecordingSeat(Match* m, int seat, EventLog* log, bool threaded)
    : Player(m, seat, threaded), rec_("seat" + std::to_string(seat), log) {}

std::unique_ptr<Match> classicMatch(int seats, float seed) {
  auto m = std::make_unique<Match>(MatchModeClassic, seed, -1, -1);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) m->addPlayer(s, new Player(m.get(), s, false));
  m->begin();
  return m;
}

std::unique_ptr<Match> campaignMatch(int way, int field, float seed) {
  auto m = std::make_unique<Match>(MatchModeCampaign, seed, way, field);
  m->startCampaign();
  m->addPlayer(0, new Player(m.get(), 0, false));
  m->begin();
  return m;
}

void placePiece(Piece& piece, PathStep& step) {
  // The old step must drop the piece while piece.step still names it.
  if (piece.step != nullptr) piece.step->removePiece(&piece);
  step.addPiece(&piece);
  piece.step = &step;
}

Card* cardOf(Match& m, int colour, int value) {
  // The slot is found by the card's own colour, so slot order does not matter; value is used as an
  // index and must be in range.
  for (int c = 0; c < MaxColorSlots; ++c) {
    if (m.cards[0][c][value].colour == colour) return &m.cards[0][c][value];
  }
  return nullptr;
}

void takeOut(Match& m, Card* card) {
  int at = 0;
  auto drop = [&](CardStack& s) {
    if (s.indexOf(card, at)) s.removeAt(at);
  };
  drop(m.drawPile);
  drop(m.reserve);
  for (CardStack& pile : m.discardPiles) drop(pile);
  for (Player* p : m.players) {
    // Seats without a player are null.
    if (p == nullptr) continue;
    drop(p->hand);
    for (CardStack& row : p->rows) drop(row);
  }
}

void giveCard(Match& m, Player& seat, Card* card) {
  // Taking the card out first keeps it from lying in two stacks.
  takeOut(m, card);
  seat.hand.push(card);
  card->setLocation(&m, {LocationHand, seat.getIndex()});
}

}  // namespace xq::druvan::rulestest
