#pragma once
// A Moorvale seat for soak runs and tests: every answer is a random legal choice drawn
// from the match's own generator, so a run is repeatable from its seed.

#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan::soak {

class MoorvaleSoakSeat : public Player {
 public:
  MoorvaleSoakSeat(Match* m, int seat) : Player(m, seat, false) {}
  ~MoorvaleSoakSeat() override { waitForDecision(); }

  // Plays a random playable card (now and then discards instead); discards a random card
  // when none can be played.
  void chooseCard(Match* m) override {
    if (hand.count < 1) return;
    std::vector<int> playable;
    for (int i = 0; i < hand.count; ++i) {
      Card* card = hand.at(i);
      if (card && m->canPlayCard(card, rows[card->colour])) playable.push_back(i);
    }
    if (!playable.empty() && pick(m, 10) != 0) {
      m->playCard(this, playable[pick(m, static_cast<int>(playable.size()))], false);
      return;
    }
    m->playCard(this, pick(m, hand.count), true);
  }

  // A random piece that can move on the card's colour; its index becomes chosenPiece.
  Piece* choosePiece(Match* m, Card* card) override {
    std::vector<Piece*> movable;
    movablePiecesVariant(movable, card ? card->colour : -1);
    if (movable.empty()) return nullptr;
    Piece* piece = movable[pick(m, static_cast<int>(movable.size()))];
    chosenPiece = pieceIndex(piece);
    return piece;
  }

  // A random piece that is not on a path end.
  Piece* chooseBonusPiece(Match* m, Bonus*) override {
    std::vector<Piece*> movable;
    for (int i = 0; i < pieceCount(); ++i) {
      if (pieces[i] && pieces[i]->cell && !pieces[i]->cell->successors.empty()) movable.push_back(pieces[i]);
    }
    if (movable.empty()) return nullptr;
    return movable[pick(m, static_cast<int>(movable.size()))];
  }

  // A random target of the chosen piece: any successor for a clover's extra move (the
  // piece then awaits its cell), else a successor the played card's colour enters.
  MoorvaleCell* chooseNode() override {
    if (chosenPiece < 0 || chosenPiece >= pieceCount() || !pieces[chosenPiece]) return nullptr;
    Piece* piece = pieces[chosenPiece];
    std::vector<MoorvaleCell*> targets;
    if (match->pieceAwaitingColor == piece && piece->cell)
      targets = piece->cell->successors;
    else
      reachableCells(targets, -1);
    if (targets.empty()) return nullptr;
    return targets[pick(match, static_cast<int>(targets.size()))];
  }

  // A random hand card, or now and then the top card of a random non-empty row.
  Card* chooseDiscardBonusCard() override {
    std::vector<Card*> tops;
    for (int c = 0; c < match->colorCount(); ++c) {
      if (Card* top = rows[c].top()) tops.push_back(top);
    }
    if (!tops.empty() && (hand.count == 0 || pick(match, 4) == 0))
      chosenCard = tops[pick(match, static_cast<int>(tops.size()))];
    else
      chosenCard = hand.at(pick(match, hand.count));
    return chosenCard;
  }

  // The answer to the discard-card bonus question, which the game screen gives for a
  // human seat: mostly yes (phase 13), sometimes no (phase 6).
  static void answerDiscardBonus(Match& m) {
    Player* seat = m.currentPlayer;
    if (!seat || seat->phase != PhaseChooseToUseDiscardBonus) return;
    const bool use = seat->hand.count > 0 && pick(&m, 3) != 0;
    m.setPhase(seat, use ? PhaseChooseDiscardBonusCard : PhaseCardToDraw);
  }

 private:
  static int pick(Match* m, int n) {
    return n > 0 ? static_cast<int>(m->random.next() % static_cast<uint32_t>(n)) : 0;
  }
};

}  // namespace xq::druvan::soak
