/*
 * Folds match events into one running 64-bit hash. Each handler counts the event, then mixes a
 * number of its own for the event kind, the seat and any details, in a fixed order. Pointers
 * become numbers built from game values, since addresses can differ between runs. Nothing here
 * resets the hash, so it depends on the order of all events so far.
 */
#include "tools/rules_soak/TranscriptListener.h"

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan::soak {

namespace {

int64_t seatOf(const Player* p) { return p != nullptr ? p->getIndex() : -1; }

// Deck 1, colour 2, value 3 gives (1 * 100 + 2) * 100 + 3 = 10203.
int64_t cardId(const Card* c) { return c != nullptr ? (c->deck * 100 + c->colour) * 100 + c->value : -1; }

// Kind 1 on path 2, position 3 gives 11 * 100000 + 203 = 1100203; with no step it gives 1099999.
int64_t pieceId(const Piece* piece) {
  if (piece == nullptr) return -1;
  const int64_t where = piece->step != nullptr ? piece->step->pathIndex * 100 + piece->step->position : -1;
  return (piece->kind + 10) * 100000 + where;
}

int64_t bonusId(const Bonus* b) { return b != nullptr ? b->kind : -100; }

}  // namespace

// Shifting takes the eight bytes from the lowest up, so the hash does not depend on the machine's
// byte order.
void TranscriptListener::mix(int64_t value) {
  auto v = static_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i) {
    hash ^= (v >> (8 * i)) & 0xffu;
    hash *= 1099511628211ull;
  }
}

void TranscriptListener::onPhaseChanged(Match*, Player* p, int oldPhase, int newPhase) {
  ++events;
  mix(0);
  mix(seatOf(p));
  mix(oldPhase);
  mix(newPhase);
}

void TranscriptListener::onCurrentPlayerChanged(Match*, Player* p) {
  ++events;
  mix(1);
  mix(seatOf(p));
}

void TranscriptListener::onCardPlayed(Match*, Player* p, Card* card, bool discarded) {
  ++events;
  mix(2);
  mix(seatOf(p));
  mix(cardId(card));
  mix(discarded ? 1 : 0);
}

void TranscriptListener::onCardDrawn(Match* m, Player* p, CardStack* source, Card* card) {
  ++events;
  mix(3);
  mix(seatOf(p));
  // Only the draw pile is told apart; every other source mixes 1.
  mix(m != nullptr && source == &m->drawPile ? -1 : 1);
  mix(cardId(card));
}

void TranscriptListener::onPieceChosen(Match*, Player* p, Card* card, Piece* piece) {
  ++events;
  mix(4);
  mix(seatOf(p));
  mix(cardId(card));
  mix(pieceId(piece));
}

void TranscriptListener::onBonusCollected(Match*, Player* p, Bonus* bonus) {
  ++events;
  mix(5);
  mix(seatOf(p));
  mix(bonusId(bonus));
}

void TranscriptListener::onBonusPieceChosen(Match*, Player* p, Bonus* bonus, Piece* piece) {
  ++events;
  mix(6);
  mix(seatOf(p));
  mix(bonusId(bonus));
  mix(pieceId(piece));
}

void TranscriptListener::onColorChosen(Match*, Player* p, Piece* piece, int colour) {
  ++events;
  mix(7);
  mix(seatOf(p));
  mix(pieceId(piece));
  mix(colour);
}

void TranscriptListener::onPathChosen(Match*, Player* p, Card* card, int* pieceIndex) {
  ++events;
  mix(8);
  mix(seatOf(p));
  mix(cardId(card));
  mix(pieceIndex != nullptr ? *pieceIndex : -1);
}

void TranscriptListener::onCardsRemoved(Match*, Player* p, int count) {
  ++events;
  mix(9);
  mix(seatOf(p));
  mix(count);
}

void TranscriptListener::onExtraCardsAdded(Match*, Player* p, int count) {
  ++events;
  mix(10);
  mix(seatOf(p));
  mix(count);
}

}  // namespace xq::druvan::soak
