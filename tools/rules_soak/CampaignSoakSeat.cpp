/*
 * Plays a campaign seat by random choice in two stages. requestDecision() marks the seat as
 * waiting when a phase needs an answer; answer() later works out the choice for that phase and
 * stores it in member fields, which chooseCard(), choosePiece() and the other overrides then hand
 * to the match. While the seat waits, isBlocked() reports it as blocked. useCampaignJoker() works
 * beside this, spending jokers once the first seat's hand is empty.
 */
#include "tools/rules_soak/CampaignSoakSeat.h"

#include <vector>

#include "logic/rules/Match.h"

namespace xq::druvan::soak {

CampaignSoakSeat::CampaignSoakSeat(Match* m, int seat, float seed) : Player(m, seat, false), own_(seed) {}

void CampaignSoakSeat::requestDecision(Match*, int, int newPhase) {
  switch (newPhase) {
    case PhaseNone:
    case PhaseIdle:
    case PhasePlayCard:
    case PhaseChoosePiece:
    case PhaseColorToMove:
    case PhaseChoosePathToMove:
    case PhaseBonusActPiece:
    case PhaseRepeatBonusActPiece:
      waiting_ = true;
      break;
    default:
      // Phases outside the list clear the flag, so a wait does not outlast the phase that caused
      // it.
      waiting_ = false;
      break;
  }
}

// Gives 0 to n - 1. For n of 0 or less it returns 0 without drawing a number, so callers must
// check for an empty list before indexing.
int CampaignSoakSeat::pick(int n) {
  return n > 0 ? static_cast<int>(own_.next() % static_cast<uint32_t>(n)) : 0;
}

bool CampaignSoakSeat::canMove(const Piece* piece) const {
  if (piece == nullptr || piece->kind < 0) return false;
  if (piece->step != nullptr) return !piece->isAtPathEnd();
  return countFreeColors() > 0 && findUnplacedPieceOfKinds(true, true, true) != nullptr;
}

void CampaignSoakSeat::answer(Match& m) {
  // Old choices are wiped first, so a phase that finds no option reports null or -1, not an
  // earlier answer. discard_ may stay, as it is read only with a playIndex_ set beside it.
  playIndex_ = -1;
  piece_ = nullptr;
  colour_ = nullptr;
  pathSlot_ = -1;
  pathColour_ = -1;
  switch (phase) {
    case PhaseNone:
    case PhaseIdle:
      if (hand.count == 0 && !hasUnfinishedPiece()) return;  // nothing left: keep waiting
      break;
    case PhasePlayCard: {
      // Returning here skips the end of the function, so the seat stays blocked;
      // useCampaignJoker() accepts this state.
      if (hand.count == 0) return;
      std::vector<int> playable;
      for (int i = 0; i < hand.count; ++i) {
        Card* card = hand.at(i);
        if (card != nullptr && m.canPlayCard(card, rows[card->colour])) playable.push_back(i);
      }
      // With playable cards in hand, one draw in twelve still discards, and then from the whole
      // hand. Otherwise the draw picks a place in the list: if cards 1 and 4 are playable, pick(2)
      // giving 1 plays card 4.
      discard_ = playable.empty() || pick(12) == 0;
      playIndex_ = discard_ ? pick(hand.count)
                            : playable[static_cast<size_t>(pick(static_cast<int>(playable.size())))];
      break;
    }
    case PhaseChoosePiece:
    case PhaseBonusActPiece:
    case PhaseRepeatBonusActPiece: {
      std::vector<Piece*> movable;
      for (int i = 0; i < pieceCount(); ++i) {
        if (canMove(pieces[i])) movable.push_back(pieces[i]);
      }
      if (!movable.empty()) piece_ = movable[static_cast<size_t>(pick(static_cast<int>(movable.size())))];
      break;
    }
    case PhaseColorToMove: {
      std::vector<Color*> free;
      const bool sixthPath = m.level() != nullptr && m.level()->hasSixthPath();
      for (int c = 0; c < MaxColors; ++c) {
        // Leaves out unused colour slots, colours without a campaign path (except the sixth when
        // the level has it) and colours that already have a piece.
        if (m.colors[c].index < 0) continue;
        if (m.campaignPathForColor(c) < 0 && !(c == SixthPath && sixthPath)) continue;
        if (pieceForColorInMatch(&m, c) == nullptr) free.push_back(&m.colors[c]);
      }
      colour_ =
          free.empty() ? firstFreeColor() : free[static_cast<size_t>(pick(static_cast<int>(free.size())))];
      break;
    }
    case PhaseChoosePathToMove: {
      const CampaignLevel* lv = m.level();
      const Card* card = m.cardInPlay;
      if (lv == nullptr || card == nullptr) break;
      struct Option {
        int slot;
        int colour;
      };
      std::vector<Option> options;
      for (int i = 0; i < pieceCount(); ++i) {
        const Piece* p = pieces[i];
        if (p == nullptr || p->kind < 0 || p->step == nullptr || p->isAtPathEnd()) continue;
        // A piece on the board may advance only if its next step shows the card's colour. The -1
        // marks a move that needs no new path colour.
        if (lv->stepColor(p->step->pathIndex, p->step->position + 1) == card->colour) {
          options.push_back({i, -1});
        }
      }
      Piece* spare = findUnplacedPieceOfKinds(true, true, true);
      if (spare != nullptr) {
        for (int p = 0; p < m.pathCount(); ++p) {
          if (lv->stepColor(p, 0) != card->colour) continue;
          // On a level with a sixth path the piece takes the path's number as its colour,
          // otherwise the card's. For card colour 2 and path 4 that is 4 or 2.
          const int colour = lv->hasSixthPath() ? p : card->colour;
          if (pieceForColorInMatch(&m, colour) == nullptr) options.push_back({pieceIndex(spare), colour});
        }
      }
      if (!options.empty()) {
        const Option& o = options[static_cast<size_t>(pick(static_cast<int>(options.size())))];
        pathSlot_ = o.slot;
        pathColour_ = o.colour;
      }
      break;
    }
    default:
      break;
  }
  waiting_ = false;
}

void CampaignSoakSeat::chooseCard(Match* m) {
  // The index is used up afterwards, so a second call without a new answer plays nothing.
  if (playIndex_ >= 0) m->playCard(this, playIndex_, discard_);
  playIndex_ = -1;
}

Piece* CampaignSoakSeat::choosePiece(Match*, Card*) { return piece_; }

Color* CampaignSoakSeat::chooseColorForPiece(Match*, Piece*) { return colour_; }

// Points into the seat itself, so the value behind it changes with the next answer().
int* CampaignSoakSeat::choosePathToMove(Match*, Card*) { return pathSlot_ >= 0 ? &pathSlot_ : nullptr; }

// Hands the colour out once; hasChosenPathColor() is false afterwards.
int CampaignSoakSeat::takeChosenPathColor() {
  const int c = pathColour_;
  pathColour_ = -1;
  return c;
}

Piece* CampaignSoakSeat::chooseBonusPiece(Match*, Bonus*) { return piece_; }

bool useCampaignJoker(Match& m) {
  Player* seat = m.players[0];
  if (m.mode != MatchModeCampaign || seat == nullptr || seat != m.currentPlayer) return false;
  if (seat->hand.count > 0) return false;
  if (seat->phase != PhaseIdle && seat->phase != PhasePlayCard) return false;
  // Points jokers go first; a repeat joker is spent only while a piece is unfinished.
  if (m.pointsJokers > 0) {
    --m.pointsJokers;
    m.applySolBonusPoints(seat);
    return true;
  }
  if (m.repeatJokers > 0 && seat->hasUnfinishedPiece()) {
    --m.repeatJokers;
    const int old = seat->phase;
    // The phase is set before the request because answer() chooses its case by it.
    seat->phase = PhaseRepeatBonusActPiece;
    seat->requestDecision(&m, old, PhaseRepeatBonusActPiece);
    m.notifyPhaseChanged(&m, seat, old, PhaseRepeatBonusActPiece);
    return true;
  }
  // Clearing the count reports true once; the next call finds no jokers and returns false.
  if (m.repeatJokers > 0) {
    m.repeatJokers = 0;  // nothing left to move: the joker is worthless
    return true;
  }
  return false;
}

}  // namespace xq::druvan::soak
