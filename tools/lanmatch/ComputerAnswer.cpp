#include "tools/lanmatch/ComputerAnswer.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "app/screens/game/GameStageGame.h"
#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/ai/DruvanPlayerImpl_AI_v9.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MatchListener.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"

using xq::druvan::Card;
using xq::druvan::CardStack;
using xq::druvan::Match;
using xq::druvan::Piece;
using xq::druvan::Player;

namespace {

// The Moorvale levels of the game's three strengths.
constexpr int MoorvaleLevels[3] = {4, 2, 3};
constexpr int MoorvaleLevelMv3 = 3;

int strengthIndex(const std::string& strength) {
  if (strength == "easy") return 0;
  if (strength == "normal") return 1;
  return 2;
}

// What the turn machine reported while it ran the computer seat's handler once.
class AnswerCapture : public xq::druvan::MatchListener {
 public:
  void onCardDrawn(Match*, Player*, CardStack* from, Card*) override {
    drew = true;
    source = from;
  }
  void onPieceChosen(Match*, Player*, Card*, Piece* chosen) override { piece = chosen; }
  void onBonusPieceChosen(Match*, Player*, xq::druvan::Bonus*, Piece* chosen) override {
    bonusPiece = chosen;
  }
  void onColorChosen(Match*, Player*, Piece*, int chosen) override { colour = chosen; }

  bool drew = false;
  CardStack* source = nullptr;
  Piece* piece = nullptr;
  Piece* bonusPiece = nullptr;
  int colour = -1;
};

void recordOf(const Match& match, std::uint8_t record[xq::druvan::MatchStateRecordSize]) {
  std::memset(record, 0, xq::druvan::MatchStateRecordSize);
  match.writeState(record);
}

}  // namespace

ComputerAnswer::ComputerAnswer(std::string strength) : strength_(std::move(strength)) {}

ComputerAnswer::~ComputerAnswer() = default;

bool ComputerAnswer::playsMatch(const GameStageGame& screen) const {
  if (screen.match == nullptr) return false;
  return strength_ != "mv3" || screen.match->mode == xq::druvan::MatchModeMoorvale;
}

// Keeps the match of the last decision while its state is the client's; else builds a
// match as the client built its own (mode, seed, seats, bonus layout) and gives it the
// client's state record, with the computer player in the local seat.
bool ComputerAnswer::prepare(const GameStageGame& screen, int seat) {
  const Match& live = *screen.match;
  std::uint8_t wanted[xq::druvan::MatchStateRecordSize];
  recordOf(live, wanted);
  if (scratch_ != nullptr && seat_ == seat) {
    std::uint8_t kept[xq::druvan::MatchStateRecordSize];
    recordOf(*scratch_, kept);
    if (std::memcmp(kept, wanted, sizeof kept) == 0) {
      ++reused;
      return true;
    }
    // The Moorvale player carries its turn's plan from the card to the piece, the cell
    // and a clover's extra move, and what it learnt in earlier turns (its fruitless
    // searches, the positions it drew in) to the next turn: it keeps its match, which
    // takes the client's state, and analyses afresh only when a new card is asked for.
    if (live.mode == xq::druvan::MatchModeMoorvale && scratch_->readState(wanted)) {
      Player* computer = scratch_->players[seat];
      if (computer == nullptr) return false;
      if (computer->phase == xq::druvan::PhasePlayCard) computer->analysed = false;
      computer->handChanged = true;
      computer->requestDecision(scratch_.get(), xq::druvan::PhaseNone, computer->phase);
      computer->waitForDecision();
      ++followed;
      return true;
    }
  }
  scratch_.reset();
  seat_ = -1;
  const bool moorvale = live.mode == xq::druvan::MatchModeMoorvale;
  auto match = std::make_unique<Match>(live.mode, moorvale ? 0.0f : screen.seed, -1, -1);
  match->setSeed(screen.seed);
  match->start(live.mode, 0, 0);
  for (int i = 0; i < screen.playerCount && i < xq::druvan::MaxSeats; ++i) {
    Player* player = nullptr;
    if (i != seat) {
      player = new Player(match.get(), i, false);
    } else if (moorvale) {
      const int level = strength_ == "mv3" ? MoorvaleLevelMv3 : MoorvaleLevels[strengthIndex(strength_)];
      player = new xq::druvan::AI_MV::DruvanMoorvaleAI(match.get(), i, level);
    } else if (strength_ == "easy") {
      player = new xq::druvan::AI_v0::DruvanPlayerImpl_AI_ShortTerm4(match.get(), i);
    } else if (strength_ == "normal") {
      player = new xq::druvan::AI_v7::DruvanPlayerImpl_AI_v7(match.get(), i);
    } else {
      player = new xq::druvan::AI_v9::DruvanPlayerImpl_AI_v9(match.get(), i);
    }
    if (!match->addPlayer(i, player)) {
      delete player;
      return false;
    }
  }
  if (moorvale) {
    if (live.moorvaleBoard == nullptr || match->moorvaleBoard == nullptr) return false;
    match->moorvaleBoard->buildLayout();
    std::int32_t kinds[xq::druvan::MoorvaleTileCount];
    std::int32_t rows[xq::druvan::MoorvaleTileCount];
    std::int32_t columns[xq::druvan::MoorvaleTileCount];
    live.moorvaleBoard->exportBonusLayout(kinds, rows, columns);
    if (!match->moorvaleBoard->importBonusLayout(kinds, rows, columns)) return false;
  }
  match->begin();
  if (!match->readState(wanted)) return false;
  Player* computer = match->players[seat];
  if (computer == nullptr) return false;
  computer->analysed = false;
  computer->handChanged = true;
  // The seat has not seen this match yet: it takes it as a new one and thinks about
  // the question it is asked.
  computer->requestDecision(match.get(), xq::druvan::PhaseNone, computer->phase);
  computer->waitForDecision();
  scratch_ = std::move(match);
  seat_ = seat;
  ++rebuilt;
  return true;
}

bool ComputerAnswer::answer(GameStageGame& screen) {
  const int seat = screen.firstLocalPlayer();
  const int request = screen.clientRequest().remoteRequest();
  if (seat < 0 || seat >= xq::druvan::MaxSeats || screen.match == nullptr) return false;
  Player* own = screen.match->players[seat];
  if (own == nullptr || !prepare(screen, seat)) return false;
  Match& m = *scratch_;
  Player* computer = m.players[seat];
  if (m.currentPlayer != computer) return false;

  // What the handler needs of the move in progress that the state record does not
  // carry: the card in play and a piece waiting off the board for its colour.
  if (m.cardInPlay == nullptr) m.cardInPlay = m.lastCard;
  if (request == xq::druvan::PhaseColorToMove && m.pieceAwaitingColor == nullptr) {
    for (int i = 0; i < xq::druvan::MaxPieceSlots && m.pieceAwaitingColor == nullptr; ++i) {
      Piece* piece = computer->pieces[i];
      if (piece != nullptr && piece->kind >= 0 && piece->step == nullptr) m.pieceAwaitingColor = piece;
    }
  }
  if (request == xq::druvan::PhaseChooseNode) computer->chosenCell = nullptr;
  std::vector<Card*> hand;
  for (int i = 0; i < computer->hand.count; ++i) hand.push_back(computer->hand.at(i));
  Card* rowTops[xq::druvan::MaxColors] = {};
  for (int c = 0; c < xq::druvan::MaxColors; ++c) rowTops[c] = computer->rows[c].top();

  AnswerCapture capture;
  xq::druvan::MatchListener* listener = m.listener;
  m.listener = &capture;
  const int phaseBefore = computer->phase;
  if (request == xq::druvan::PhaseChooseNode) {
    // The cell is read off the seat before the move clears it.
    computer->chosenCell = computer->chooseNode();
  }
  xq::druvan::MoorvaleCell* cell = computer->chosenCell;
  m.update(false);
  computer->waitForDecision();
  m.listener = listener;

  auto handIndexOf = [&hand](const Card* card) {
    for (std::size_t i = 0; i < hand.size(); ++i) {
      if (hand[i] == card) return static_cast<int>(i);
    }
    return -1;
  };
  const bool moorvale = m.mode == xq::druvan::MatchModeMoorvale;
  switch (request) {
    case xq::druvan::PhasePlayCard: {
      const int at = m.lastCard != nullptr ? handIndexOf(m.lastCard) : -1;
      if (at < 0) return false;
      screen.applyPlayCard(at, own, nullptr, m.lastCardDiscarded);
      return true;
    }
    case xq::druvan::PhaseChoosePiece:
      if (capture.piece == nullptr) return false;
      if (moorvale) {
        screen.applyChoosePieceOnNode(computer->pieceIndex(capture.piece), own);
      } else {
        screen.applyChoosePiece(capture.piece->kind == xq::druvan::PieceDouble ? 1 : 0, own);
      }
      return true;
    case RequestChooseOverflowPiece:
      if (capture.piece == nullptr) return false;
      screen.applyChooseOverflowPiece(computer->pieceIndex(capture.piece), own);
      return true;
    case xq::druvan::PhaseColorToMove:
      if (capture.colour < 0) return false;
      screen.applyColorToMove(capture.colour, own);
      return true;
    case xq::druvan::PhaseBonusActPiece:
      if (capture.bonusPiece == nullptr) return false;
      screen.applyBonusActPiece(computer->pieceIndex(capture.bonusPiece), own);
      return true;
    case xq::druvan::PhaseCardToDraw:
    case xq::druvan::PhaseCardToDrawAfterDiscardBonus: {
      int source = -1;
      for (int c = 0; capture.drew && c < m.colorCount() && c < xq::druvan::MaxColorSlots; ++c) {
        if (capture.source == &m.discardPiles[c]) source = c;
      }
      screen.applyCardToDraw(source, own);
      return true;
    }
    case xq::druvan::PhaseChooseNode: {
      if (cell == nullptr || m.moorvaleBoard == nullptr) return false;
      if (cell == m.moorvaleBoard->startCell) {
        screen.applyChooseNode(-1, -1, own);
      } else {
        screen.applyChooseNode(cell->row, cell->column, own);
      }
      return true;
    }
    case xq::druvan::PhaseChooseToUseDiscardBonus: {
      const int next = computer->phase;
      if (next == phaseBefore) return false;
      screen.sendDiscardBonusChoice(next == xq::druvan::PhaseChooseDiscardBonusCard);
      screen.clientRequest().dropRemoteRequest();
      return true;
    }
    case xq::druvan::PhaseChooseDiscardBonusCard: {
      Card* chosen = computer->chosenCard;
      if (chosen == nullptr) return false;
      const int at = handIndexOf(chosen);
      if (at >= 0) {
        screen.applyDiscardBonusCard(own->hand.at(at), own, at);
        return true;
      }
      for (int c = 0; c < xq::druvan::MaxColors; ++c) {
        if (rowTops[c] == chosen) {
          screen.applyDiscardBonusCard(own->rows[c].top(), own, c);
          return true;
        }
      }
      return false;
    }
    default:
      return false;
  }
}
