#pragma once
// The decisions a LAN client sends for its seat (type ids 18 to 28), one row per kind:
// the message's type id, the request the decision answers, the host's check of its values
// against what the seat's own input could have given, how the host applies it, and how a
// client builds it from its seat's answer. The host's side of the rows is defined with the
// LAN match flow (GameStageGameLan.cpp), which finds a row by the type id it received. The
// seat and the decision time are stamped on every message by
// GameStageGame::sendClientDecision.

#include <cstdint>

#include "net/events/MPEvent.h"
#include "net/events/MatchEvents.h"

class GameStageGame;

namespace xq::druvan {
class Player;
}  // namespace xq::druvan

namespace clientdecision {

using Player = xq::druvan::Player;

// How the host goes on once a client's answer has been applied.
enum class AfterAnswer {
  SeatTimedOut,           // the seat's time is up: it leaves the match and the turn passes
  Complete,               // the decision is taken
  CompleteUnlessRefused,  // taken, unless the seat's setter refused the value and it still waits
};

// One row as the host dispatches a received decision.
struct Row {
  std::int32_t typeId;
  int request;  // the request the decision answers
  bool (*isLegal)(GameStageGame& game, const MPClientDecisionEvent& decision, Player& player);
  AfterAnswer (*apply)(GameStageGame& game, const MPClientDecisionEvent& decision, Player& player);
};

// The row of a type id; null for an id that answers no request this program asks (29 is
// meant for a request that is never asked) and for every other id.
const Row* find(std::int32_t typeId);

// The kinds. Message is the class the host reads; build makes the message a client sends.
struct TimeLimitOver {
  static constexpr std::int32_t typeId = MPEventId::ClientTimeLimitOver;
  using Message = MPClientTimeLimitOverEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static Message* build();
};

struct PlayCard {
  static constexpr std::int32_t typeId = MPEventId::ClientPlayCard;
  using Message = MPClientPlayCardEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static Message* build(int handIndex, bool discard);
};

// choice: the double piece (classic board); target: the piece index (Moorvale board).
struct ChoosePiece {
  static constexpr std::int32_t typeId = MPEventId::ClientChoosePiece;
  using Message = MPClientChoosePieceEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static Message* build(bool choice, int target);
};

// The Moorvale cell's row and column; (-1, -1) is the start cell.
struct ChooseNode {
  static constexpr std::int32_t typeId = MPEventId::ClientChooseNode;
  using Message = MPClientChooseNodeEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static Message* build(int row, int column);
};

// Whether the seat takes the discard-card bonus.
struct ChooseToUseKartenablageBonus {
  static constexpr std::int32_t typeId = MPEventId::ClientChooseToUseKartenablageBonus;
  using Message = MPClientChooseToUseKartenablageBonus;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static Message* build(bool use);
};

// The card put away for the bonus: where it lies (2 hand, 3 top of a colour row), its
// colour and its hand index.
struct ChooseDiscardBonusCard {
  static constexpr std::int32_t typeId = MPEventId::ClientChooseDiscardBonusCard;
  using Message = MPClientChooseDiscardBonusCard;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static Message* build(int source, int colour, int handIndex);
};

// The kinds of one number share the host's reading of that layout.
struct ChooseOverflowPiece {
  static constexpr std::int32_t typeId = MPEventId::ClientChooseOverflowPiece;
  using Message = MPClientValueEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static MPClientChooseOverflowPieceEvent* build(int pieceIndex);
};

struct BonusActPiece {
  static constexpr std::int32_t typeId = MPEventId::ClientBonusActPiece;
  using Message = MPClientValueEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static MPClientBonusActPieceEvent* build(int pieceIndex);
};

struct ColorToMove {
  static constexpr std::int32_t typeId = MPEventId::ClientColorToMove;
  using Message = MPClientValueEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static MPClientColorToMoveEvent* build(int colour);
};

// The draw source: -1 the draw pile, else a colour's discard pile.
struct CardToDraw {
  static constexpr std::int32_t typeId = MPEventId::ClientCardToDraw;
  using Message = MPClientValueEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static MPClientCardToDrawEvent* build(int source);
};

struct CardToDrawAfterDiscardBonus {
  static constexpr std::int32_t typeId = MPEventId::ClientCardToDrawAfterDiscardBonus;
  using Message = MPClientValueEvent;
  static const int request;
  static bool isLegal(GameStageGame& game, const Message& decision, Player& player);
  static AfterAnswer apply(GameStageGame& game, const Message& decision, Player& player);
  static MPClientCardToDrawAfterDiscardBonusEvent* build(int source);
};

}  // namespace clientdecision
