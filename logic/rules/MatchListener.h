#pragma once
// The match's observer interface. Every seat hears the first nine events, then the
// match's own listener; the last two go to the match's listener only.

#include "logic/rules/Types.h"

namespace xq::druvan {

class MatchListener {
 public:
  virtual void onPhaseChanged(Match*, Player*, int /*oldPhase*/, int /*newPhase*/) {}
  virtual void onCurrentPlayerChanged(Match*, Player* /*newCurrent*/) {}
  virtual void onCardPlayed(Match*, Player*, Card*, bool /*discarded*/) {}
  virtual void onCardDrawn(Match*, Player*, CardStack* /*source*/, Card* /*card or null*/) {}
  virtual void onPieceChosen(Match*, Player*, Card* /*cardInPlay*/, Piece*) {}
  virtual void onBonusCollected(Match*, Player*, Bonus*) {}
  virtual void onBonusPieceChosen(Match*, Player*, Bonus*, Piece*) {}
  virtual void onColorChosen(Match*, Player*, Piece* /*entering*/, int /*colour*/) {}
  virtual void onPathChosen(Match*, Player*, Card* /*cardInPlay*/, int* /*pieceIndex*/) {}
  virtual void onCardsRemoved(Match*, Player*, int /*count*/) {}
  virtual void onExtraCardsAdded(Match*, Player*, int /*count*/) {}
  virtual ~MatchListener() = default;
};

}  // namespace xq::druvan
