#pragma once
// The match's own extra listener: it records which kinds of change happened since the
// in-game screen last reset it, so that the screen knows when to refresh the board view
// and which sound or animation a change needs.

#include <cstdint>

#include "logic/rules/MatchListener.h"

class GameStageGame;

class DruvanMatchListener : public xq::druvan::MatchListener {
 public:
  GameStageGame* owner = nullptr;  // not owned
  bool changed = false;            // some event changed the model since the last reset
  bool cardDiscarded = false;      // a card went to a discard pile since the last reset
  bool drawnFromDeck = true;       // the last card drawn came from the draw pile
  int16_t removedCards = 0;        // sum of the cards removed since the last reset
  int16_t extraCards = 0;          // count of the last extra-cards event

  explicit DruvanMatchListener(GameStageGame* owner);
  ~DruvanMatchListener() override = default;
  DruvanMatchListener(const DruvanMatchListener&) = delete;
  DruvanMatchListener& operator=(const DruvanMatchListener&) = delete;

  void onPhaseChanged(xq::druvan::Match*, xq::druvan::Player*, int oldPhase, int newPhase) override;
  void onCurrentPlayerChanged(xq::druvan::Match*, xq::druvan::Player*) override;
  void onCardPlayed(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::Card*, bool discarded) override;
  void onCardDrawn(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::CardStack* source,
                   xq::druvan::Card*) override;
  void onPieceChosen(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::Card*, xq::druvan::Piece*) override;
  void onBonusCollected(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::Bonus*) override;
  void onBonusPieceChosen(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::Bonus*,
                          xq::druvan::Piece*) override;
  void onColorChosen(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::Piece*, int colour) override;
  void onPathChosen(xq::druvan::Match*, xq::druvan::Player*, xq::druvan::Card*, int* pieceIndex) override;
  void onCardsRemoved(xq::druvan::Match*, xq::druvan::Player*, int count) override;
  void onExtraCardsAdded(xq::druvan::Match*, xq::druvan::Player*, int count) override;

  // Clears the change marks; drawnFromDeck goes back to true.
  virtual void reset();

  // How a listener finds its screen's current match, whose draw pile tells a draw from
  // the deck: the in-game screen installs it (null: the event's own match is taken).
  using CurrentMatchLookup = xq::druvan::Match* (*)(const GameStageGame* owner);
  static void setCurrentMatchLookup(CurrentMatchLookup lookup);
};
