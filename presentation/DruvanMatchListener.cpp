#include "presentation/DruvanMatchListener.h"

#include "logic/rules/Match.h"

using xq::druvan::Bonus;
using xq::druvan::Card;
using xq::druvan::CardStack;
using xq::druvan::Match;
using xq::druvan::Piece;
using xq::druvan::Player;

DruvanMatchListener::DruvanMatchListener(GameStageGame* screen) : owner(screen) {}

void DruvanMatchListener::onPhaseChanged(Match*, Player*, int, int) {}
void DruvanMatchListener::onColorChosen(Match*, Player*, Piece*, int) {}
void DruvanMatchListener::onPathChosen(Match*, Player*, Card*, int*) {}

void DruvanMatchListener::onCurrentPlayerChanged(Match*, Player*) { changed = true; }
void DruvanMatchListener::onPieceChosen(Match*, Player*, Card*, Piece*) { changed = true; }
void DruvanMatchListener::onBonusCollected(Match*, Player*, Bonus*) { changed = true; }
void DruvanMatchListener::onBonusPieceChosen(Match*, Player*, Bonus*, Piece*) { changed = true; }

void DruvanMatchListener::onCardPlayed(Match*, Player*, Card*, bool discarded) {
  changed = true;
  if (discarded) cardDiscarded = true;
}

// The event comes from the match this listener belongs to, which is the in-game screen's
// current match; its draw pile tells a draw from the deck from one off a discard pile.
void DruvanMatchListener::onCardDrawn(Match* match, Player*, CardStack* source, Card*) {
  changed = true;
  drawnFromDeck = match != nullptr && source == &match->drawPile;
}

void DruvanMatchListener::onCardsRemoved(Match*, Player*, int count) {
  removedCards = static_cast<int16_t>(removedCards + count);
  changed = true;
}

void DruvanMatchListener::onExtraCardsAdded(Match*, Player*, int count) {
  extraCards = static_cast<int16_t>(count);
  changed = true;
}

void DruvanMatchListener::reset() {
  changed = false;
  cardDiscarded = false;
  removedCards = 0;
  extraCards = 0;
  drawnFromDeck = true;
}
