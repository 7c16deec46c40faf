/*
 * Turns the events of a match into marks that stay until reset clears them. Handlers either raise
 * changed, some adding a count or the source of a drawn card, or leave no mark at all, as for
 * phase, colour and path events. The lookup from an owner to its current match is a single pointer
 * shared by all listeners, so installing one affects them all.
 */
#include "presentation/DruvanMatchListener.h"

#include "logic/rules/Match.h"

using xq::druvan::Bonus;
using xq::druvan::Card;
using xq::druvan::CardStack;
using xq::druvan::Match;
using xq::druvan::Piece;
using xq::druvan::Player;

namespace {
DruvanMatchListener::CurrentMatchLookup currentMatchLookup = nullptr;
}  // namespace

DruvanMatchListener::DruvanMatchListener(GameStageGame* screen) : owner(screen) {}

void DruvanMatchListener::setCurrentMatchLookup(CurrentMatchLookup lookup) { currentMatchLookup = lookup; }

void DruvanMatchListener::onPhaseChanged(Match*, Player*, int, int) {}
void DruvanMatchListener::onColorChosen(Match*, Player*, Piece*, int) {}
void DruvanMatchListener::onPathChosen(Match*, Player*, Card*, int*) {}

void DruvanMatchListener::onCurrentPlayerChanged(Match*, Player*) { changed = true; }
void DruvanMatchListener::onPieceChosen(Match*, Player*, Card*, Piece*) { changed = true; }
void DruvanMatchListener::onBonusCollected(Match*, Player*, Bonus*) { changed = true; }
void DruvanMatchListener::onBonusPieceChosen(Match*, Player*, Bonus*, Piece*) { changed = true; }

void DruvanMatchListener::onCardPlayed(Match*, Player*, Card*, bool discarded) {
  changed = true;
  // Set but not cleared here, so a later card played without a discard keeps the mark of an
  // earlier one.
  if (discarded) cardDiscarded = true;
}

// The draw pile of the owner's current match tells a draw from the deck from one off a
// discard pile; without an owner or a lookup the event's own match stands for it.
void DruvanMatchListener::onCardDrawn(Match* match, Player*, CardStack* source, Card*) {
  changed = true;
  const Match* current =
      owner != nullptr && currentMatchLookup != nullptr ? currentMatchLookup(owner) : match;
  // Piles are compared by address, so a draw pile of another match object, or a lookup that yields
  // null, counts as not the deck.
  drawnFromDeck = current != nullptr && source == &current->drawPile;
}

void DruvanMatchListener::onCardsRemoved(Match*, Player*, int count) {
  // Adds up over events, unlike extraCards below: counts of 2 and then 3 give 5 here but leave 3
  // there.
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
  // Same starting value as in a new listener; owner and the shared lookup are kept.
  drawnFromDeck = true;
}
