/*
 * Answers whatever question a waiting human seat is asking, using only the match and the seat
 * passed in. answerHuman picks a helper by the seat's phase; the helper scans cards, pieces, paths
 * or colours in index order and hands its choice to one of the seat's setters. Nothing is random
 * and no state is kept between calls, so equal positions get equal answers.
 */
#include "app/testmode/ScriptedUser.h"

#include <cstdlib>

#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Match.h"
#include "logic/rules/Records.h"
#include "presentation/HumanPlayer.h"

namespace scripteduser {

namespace {

using namespace xq::druvan;

// The hand card that lies closest to its row's last card (long rows come of it), or a
// discard of the first card when no row takes one.
void playCard(Match& m, HumanPlayer& s) {
  int best = -1;
  // Larger than the gaps expected between card values, so the first playable card replaces it.
  int bestGap = 1000;
  for (int i = 0; i < s.hand.count; ++i) {
    Card* card = s.hand.at(i);
    // The colour indexes the seat's rows below, so it must be in range first.
    if (card == nullptr || card->colour < 0 || card->colour >= MaxColors) continue;
    CardStack& row = s.rows[card->colour];
    if (!m.canPlayCard(card, row)) continue;
    const Card* last = row.top();
    // An empty row counts as a gap of 5: with a 3 on top of one row, a 5 for it (gap 2) is
    // preferred to opening a new row. On equal gaps the earlier hand card stays.
    const int gap = last != nullptr ? std::abs(card->value - last->value) : 5;
    if (gap < bestGap) {
      bestGap = gap;
      best = i;
    }
  }
  if (best >= 0) {
    s.setPlayCard(best, false, s.hand.at(best));
  } else if (s.hand.count > 0) {
    s.setPlayCard(0, true, s.hand.at(0));
  }
}

bool canMoveInCampaign(const Player& s, const Piece* piece) {
  if (piece == nullptr || piece->kind < 0) return false;
  // A piece already on a path can move until the path's end; one still waiting needs both a free
  // colour and an unplaced piece.
  if (piece->step != nullptr) return !piece->isAtPathEnd();
  return s.countFreeColors() > 0 && s.findUnplacedPieceOfKinds(true, true, true) != nullptr;
}

int firstMovingPiece(Match& m, HumanPlayer& s) {
  for (int i = 0; i < s.pieceCount(); ++i) {
    const Piece* p = s.pieces[i];
    if (m.mode == MatchModeCampaign ? canMoveInCampaign(s, p)
                                    : p != nullptr && (p->step == nullptr || !p->isAtPathEnd()))
      return i;
  }
  // With no movable piece the answer is still a valid-looking index, 0, not a negative marker.
  return 0;
}

void choosePieceKind(HumanPlayer& s) {
  for (int kind = 0; kind <= 2; ++kind) {
    // Exactly one flag is true on each pass, so kinds are tried in the order 0, 1, 2; -1 reports
    // that none is left.
    if (s.findUnplacedPieceOfKinds(kind == 0, kind == 1, kind == 2) != nullptr) {
      s.setChoosePieceKind(kind);
      return;
    }
  }
  s.setChoosePieceKind(-1);
}

// Campaign: a piece whose next field takes the card's colour, else a waiting piece that
// enters on a free path starting with that colour.
void choosePath(Match& m, HumanPlayer& s) {
  const CampaignLevel* lv = m.level();
  const Card* card = m.cardInPlay;
  if (lv == nullptr || card == nullptr) return;
  for (int i = 0; i < s.pieceCount(); ++i) {
    const Piece* p = s.pieces[i];
    if (p == nullptr || p->kind < 0 || p->step == nullptr || p->isAtPathEnd()) continue;
    // Positions count from 0, so a piece at position 2 is matched against the colour of step 3.
    if (lv->stepColor(p->step->pathIndex, p->step->position + 1) == card->colour) {
      s.setChoosePathToMoveSolitaire(i);
      return;
    }
  }
  if (Piece* spare = s.findUnplacedPieceOfKinds(true, true, true)) {
    for (int p = 0; p < m.pathCount(); ++p) {
      if (lv->stepColor(p, 0) != card->colour) continue;
      // In this one field the path's own index stands in for the colour, both in the occupancy
      // check and in the answer.
      const int colour = m.campaignWay == 3 && m.campaignField == 1 ? p : card->colour;
      if (s.pieceForColorInMatch(&m, colour) != nullptr) continue;
      s.setChosenPathColor(colour);
      s.setChoosePathToMoveSolitaire(s.pieceIndex(spare));
      return;
    }
  }
}

void chooseColor(Match& m, HumanPlayer& s) {
  int colour = -1;
  if (m.mode == MatchModeCampaign) {
    for (int c = 0; c < MaxColors && colour < 0; ++c) {
      if (m.campaignPathForColor(c) >= 0 && s.pieceForColorInMatch(&m, c) == nullptr) colour = c;
    }
  } else {
    for (int c = 0; c < m.colorCount() && colour < 0; ++c) {
      if (s.pieceOnColor(c) == nullptr) colour = c;
    }
  }
  if (colour < 0 && s.firstFreeColor() != nullptr) colour = s.firstFreeColor()->index;
  s.setBonusActPieceOnColor(&m.colors[colour < 0 ? 0 : colour]);
}

}  // namespace

bool answerHuman(Match& m, HumanPlayer& s) {
  switch (s.phase) {
    case PhasePlayCard:
      playCard(m, s);
      return true;
    case PhaseChoosePiece:
      // This must be tested before the mode, because one phase carries three different questions.
      if (m.isOverflowChoice(&s)) {
        s.setChooseOverflowPiece(firstMovingPiece(m, s));
      } else if (m.mode == MatchModeCampaign) {
        choosePieceKind(s);
      } else {
        int single = 0;
        int twice = 0;
        s.countUnplacedByWeight(&single, &twice);
        // True only when no single is left: counts of 0 and 1 give true, 1 and 2 give false.
        s.setChoosePiece(twice > 0 && single == 0);
      }
      return true;
    case PhaseChoosePathToMove:
      choosePath(m, s);
      return true;
    case PhaseColorToMove:
      chooseColor(m, s);
      return true;
    case PhaseBonusActPiece:
    case PhaseRepeatBonusActPiece:
      s.setBonusActPiece(firstMovingPiece(m, s));
      return true;
    case PhaseCardToDraw:
    case PhaseCardToDrawAfterDiscardBonus:
      s.setCardToDraw(-1);
      return true;
    default:
      return false;
  }
}

}  // namespace scripteduser
