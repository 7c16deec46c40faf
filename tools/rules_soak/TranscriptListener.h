#pragma once
// A listener that folds every event of a match into one hash, so two runs of the same
// seeds can be compared.

#include <cstdint>

#include "logic/rules/MatchListener.h"

namespace xq::druvan::soak {

class TranscriptListener : public MatchListener {
 public:
  uint64_t hash = 1469598103934665603ull;  // FNV-1a offset basis
  uint64_t events = 0;

  void onPhaseChanged(Match*, Player* p, int oldPhase, int newPhase) override;
  void onCurrentPlayerChanged(Match*, Player* p) override;
  void onCardPlayed(Match*, Player* p, Card* card, bool discarded) override;
  void onCardDrawn(Match* m, Player* p, CardStack* source, Card* card) override;
  void onPieceChosen(Match*, Player* p, Card* card, Piece* piece) override;
  void onBonusCollected(Match*, Player* p, Bonus* bonus) override;
  void onBonusPieceChosen(Match*, Player* p, Bonus* bonus, Piece* piece) override;
  void onColorChosen(Match*, Player* p, Piece* piece, int colour) override;
  void onPathChosen(Match*, Player* p, Card* card, int* pieceIndex) override;
  void onCardsRemoved(Match*, Player* p, int count) override;
  void onExtraCardsAdded(Match*, Player* p, int count) override;

  void mix(int64_t value);
};

}  // namespace xq::druvan::soak
