#pragma once
// The decisions a LAN client sends for its seat (type ids 18 to 28), one kind per decision:
// the message's type id and class, the request the decision answers, the host's check of
// its values against what the seat's own input could have given, how the host applies it,
// and how a client builds it from its seat's answer. A kind is one line here (the DecisionKind
// template carries what every kind declares) and listed once in Kinds; the host's rows are
// made from that list, and a row whose type id and message class do not belong together
// does not compile, so the host's read of a received decision as its kind's class always
// meets a message of that class. The behaviour of the kinds is defined with the LAN match
// flow (GameStageGameLan.cpp). The seat and the decision time are stamped on every message
// by GameStageGame::sendClientDecision.

#include <array>
#include <cstdint>
#include <type_traits>

#include "app/screens/game/RequestType.h"
#include "logic/rules/Types.h"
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

// A kind: the type id a client sends it under, the message class the host reads, the
// request it answers and what its build takes. Its host check (isLegal), how the host
// applies it (apply) and how a client builds it (build) are defined for each kind with
// the LAN match flow.
template <std::int32_t TypeId, typename MessageClass, int Request, typename... BuildArguments>
struct DecisionKind {
  static constexpr std::int32_t typeId = TypeId;
  using Message = MessageClass;
  static constexpr int request = Request;
  // The three operations' types, so that each kind's own definitions can be declared
  // below in one line: (game, decision, player) for the host's check and apply, the
  // build's arguments for the message a client sends.
  using IsLegal = bool(GameStageGame& game, const Message& decision, Player& player);
  using Apply = AfterAnswer(GameStageGame& game, const Message& decision, Player& player);
  using Build = Message*(BuildArguments... arguments);
  static IsLegal isLegal;
  static Apply apply;
  static Build build;
};

// A kind's name for its DecisionKind, with its own definitions of the three operations
// declared, so that every file that calls them knows they are that kind's own.
#define CLIENT_DECISION_KIND(Name, ...)   \
  using Name = DecisionKind<__VA_ARGS__>; \
  template <>                             \
  Name::IsLegal Name::isLegal;            \
  template <>                             \
  Name::Apply Name::apply;                \
  template <>                             \
  Name::Build Name::build

using xq::druvan::PhaseBonusActPiece;
using xq::druvan::PhaseCardToDraw;
using xq::druvan::PhaseCardToDrawAfterDiscardBonus;
using xq::druvan::PhaseChooseDiscardBonusCard;
using xq::druvan::PhaseChooseNode;
using xq::druvan::PhaseChoosePiece;
using xq::druvan::PhaseChooseToUseDiscardBonus;
using xq::druvan::PhaseColorToMove;
using xq::druvan::PhasePlayCard;

// The kinds; a build's arguments:
// - PlayCard: the hand index and whether the card is discarded;
// - ChoosePiece: choice, the double piece (classic board); target, the piece index (Moorvale board);
// - ChooseNode: the Moorvale cell's row and column; (-1, -1) is the start cell;
// - ChooseToUseKartenablageBonus: whether the seat takes the discard-card bonus;
// - ChooseDiscardBonusCard: the card put away for the bonus: where it lies (2 hand, 3 top
//   of a colour row), its colour and its hand index;
// - ChooseOverflowPiece, BonusActPiece: the piece index; ColorToMove: the colour;
// - CardToDraw, CardToDrawAfterDiscardBonus: the draw source, -1 the draw pile, else a
//   colour's discard pile.
// The kinds of one number (ids 24 to 28) share the layout of MPClientValueEvent.
CLIENT_DECISION_KIND(TimeLimitOver, MPEventId::ClientTimeLimitOver, MPClientTimeLimitOverEvent,
                     PhasePlayCard);
CLIENT_DECISION_KIND(PlayCard, MPEventId::ClientPlayCard, MPClientPlayCardEvent, PhasePlayCard, int, bool);
CLIENT_DECISION_KIND(ChoosePiece, MPEventId::ClientChoosePiece, MPClientChoosePieceEvent, PhaseChoosePiece,
                     bool, int);
CLIENT_DECISION_KIND(ChooseNode, MPEventId::ClientChooseNode, MPClientChooseNodeEvent, PhaseChooseNode, int,
                     int);
CLIENT_DECISION_KIND(ChooseToUseKartenablageBonus, MPEventId::ClientChooseToUseKartenablageBonus,
                     MPClientChooseToUseKartenablageBonus, PhaseChooseToUseDiscardBonus, bool);
CLIENT_DECISION_KIND(ChooseDiscardBonusCard, MPEventId::ClientChooseDiscardBonusCard,
                     MPClientChooseDiscardBonusCard, PhaseChooseDiscardBonusCard, int, int, int);
CLIENT_DECISION_KIND(ChooseOverflowPiece, MPEventId::ClientChooseOverflowPiece,
                     MPClientChooseOverflowPieceEvent, RequestChooseOverflowPiece, int);
CLIENT_DECISION_KIND(BonusActPiece, MPEventId::ClientBonusActPiece, MPClientBonusActPieceEvent,
                     PhaseBonusActPiece, int);
CLIENT_DECISION_KIND(ColorToMove, MPEventId::ClientColorToMove, MPClientColorToMoveEvent, PhaseColorToMove,
                     int);
CLIENT_DECISION_KIND(CardToDraw, MPEventId::ClientCardToDraw, MPClientCardToDrawEvent, PhaseCardToDraw, int);
CLIENT_DECISION_KIND(CardToDrawAfterDiscardBonus, MPEventId::ClientCardToDrawAfterDiscardBonus,
                     MPClientCardToDrawAfterDiscardBonusEvent, PhaseCardToDrawAfterDiscardBonus, int);
#undef CLIENT_DECISION_KIND

// Every kind, once.
template <typename... Kind>
struct KindList {};
using Kinds = KindList<TimeLimitOver, PlayCard, ChoosePiece, ChooseNode, ChooseToUseKartenablageBonus,
                       ChooseDiscardBonusCard, ChooseOverflowPiece, BonusActPiece, ColorToMove, CardToDraw,
                       CardToDrawAfterDiscardBonus>;

// The result type of a function's pointer: what a kind's build makes.
template <typename Function>
struct ResultOf;
template <typename Result, typename... Arguments>
struct ResultOf<Result (*)(Arguments...)> {
  using type = Result;
};

// The row of a kind. The host finds a row by the type id it received, and the message
// factory makes the class of that id (MPClientDecisionEvent's subclasses name their own
// TypeId), so the row may read the message as its kind's class once the pair is checked.
template <typename Kind>
Row rowOf() {
  using Message = typename Kind::Message;
  static_assert(std::is_base_of<MPClientDecisionEvent, Message>::value,
                "a client decision row reads a client decision message");
  static_assert(Kind::typeId == Message::TypeId,
                "a client decision row pairs a type id with the message class of that id");
  static_assert(std::is_same<typename ResultOf<decltype(&Kind::build)>::type, Message*>::value,
                "a client decision kind builds the message class of its row");
  return {Kind::typeId, Kind::request,
          [](GameStageGame& game, const MPClientDecisionEvent& decision, Player& player) {
            return Kind::isLegal(game, static_cast<const Message&>(decision), player);
          },
          [](GameStageGame& game, const MPClientDecisionEvent& decision, Player& player) {
            return Kind::apply(game, static_cast<const Message&>(decision), player);
          }};
}

// The rows of the listed kinds, in list order.
template <typename... Kind>
std::array<Row, sizeof...(Kind)> rowsOf(KindList<Kind...>) {
  return {rowOf<Kind>()...};
}

// The row of a type id; null for an id that answers no request this program asks (29 is
// meant for a request that is never asked) and for every other id.
const Row* find(std::int32_t typeId);

}  // namespace clientdecision
