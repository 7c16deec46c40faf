#pragma once

#include <cstdint>

#include "net/events/MPEvent.h"
#include "net/game/LanScreens.h"

// The match messages (type ids 14 to 29): the seed and board layout, input
// requests, the bonus-discard animation, the match state, and the clients'
// decisions.

// The bonus layout of the classic board, which has none.
constexpr std::int32_t kNoBonusLayout = -2;

// Host to all clients: the seed of the match, the Moorvale bonus layout
// (-2 everywhere on the classic board) and the state record.
class MPSetSeedEvent : public MPEvent {
 public:
  MPSetSeedEvent() : MPEvent(MPEventId::SetSeed) {}
  const char* getName() const override { return "MPSetSeedEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  // The classic board: the seed and no layout.
  void clearBonusLayout(float seed);
  // The Moorvale board: the seed and its bonus tiles' kinds, rows and columns.
  void setBonusLayout(float seed, const std::int32_t kinds[kLanBonusLayoutEntries],
                      const std::int32_t rows[kLanBonusLayoutEntries],
                      const std::int32_t columns[kLanBonusLayoutEntries]);
  void setRecord(const std::uint8_t record[kLanStateRecordBytes]);

  float seed = 0.0f;
  std::int32_t kinds[kLanBonusLayoutEntries] = {};
  std::int32_t rows[kLanBonusLayoutEntries] = {};
  std::int32_t columns[kLanBonusLayoutEntries] = {};
  std::uint8_t record[kLanStateRecordBytes] = {};
};

// Host to all clients: a seat and a number (ids 15 and 16 share the layout).
class MPSeatNumberEvent : public MPEvent {
 public:
  using MPEvent::MPEvent;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t playerIndex = 0;
  std::int32_t number = 0;
};

// Host to all clients: the seat's owner is asked for a decision of this kind.
class MPRequestClientInputEvent : public MPSeatNumberEvent {
 public:
  MPRequestClientInputEvent() : MPSeatNumberEvent(MPEventId::RequestClientInput) {}
  const char* getName() const override { return "MPRequestClientInputEvent"; }
  void handle() override;
  std::int32_t requestKind() const { return number; }
};

// Host to all clients: a seat put a row card of this colour away for the
// discard bonus.
class MPTriggerBonusDiscardAnimationEvent : public MPSeatNumberEvent {
 public:
  MPTriggerBonusDiscardAnimationEvent() : MPSeatNumberEvent(MPEventId::TriggerBonusDiscardAnimation) {}
  const char* getName() const override { return "MPTriggerBonusDiscardAnimationEvent"; }
  void handle() override;
  std::int32_t colour() const { return number; }
};

// Host to all clients: every seat's line and the state record. The host's
// values are read from the game screen when the message is written, so
// several queued in one frame carry the same, latest state; without a match
// the full layout is written with zeros, so the stream stays in step.
class MPMatchDataEvent : public MPEvent {
 public:
  MPMatchDataEvent() : MPEvent(MPEventId::MatchData) {}
  const char* getName() const override { return "MPMatchDataEvent"; }
  void handle() override;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  // What was read (on a client) or written (on the host).
  LanSeatData seats[kLanSeats];
  std::uint8_t record[kLanStateRecordBytes] = {};
};

// The base of the clients' decisions: the seat the answer is for and the
// client's decision time (seconds since the request arrived). Each class
// writes the time at its own place in its layout; the time-out message
// carries none, so there it stays 0. Each decision class names its own type
// id (TypeId), so the message factory and the game screen's decision rows
// can check at compile time that they pair an id with its class.
class MPClientDecisionEvent : public MPClientEvent {
 public:
  using MPClientEvent::MPClientEvent;
  // Every decision goes to the game screen, which checks it against its
  // pending request.
  void handle() override;

  std::int32_t playerIndex = 0;
  float decisionTime = 0.0f;
};

// Client to host: the local seat's thinking time ran out.
class MPClientTimeLimitOverEvent : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientTimeLimitOver;
  MPClientTimeLimitOverEvent() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientTimeLimitOverEvent"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;
};

class MPClientPlayCardEvent : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientPlayCard;
  MPClientPlayCardEvent() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientPlayCardEvent"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t handIndex = 0;
  bool discard = false;
};

class MPClientChoosePieceEvent : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientChoosePiece;
  MPClientChoosePieceEvent() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientChoosePieceEvent"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  bool choice = false;
  std::int32_t target = 0;
};

class MPClientChooseNodeEvent : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientChooseNode;
  MPClientChooseNodeEvent() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientChooseNodeEvent"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t x = 0;
  std::int32_t y = 0;
};

class MPClientChooseToUseKartenablageBonus : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientChooseToUseKartenablageBonus;
  MPClientChooseToUseKartenablageBonus() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientChooseToUseKartenablageBonus"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  bool use = false;
};

class MPClientChooseDiscardBonusCard : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientChooseDiscardBonusCard;
  MPClientChooseDiscardBonusCard() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientChooseDiscardBonusCard"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t source = 0;
  std::int32_t colour = 0;
  std::int32_t handIndex = 0;
};

// A decision of one number (ids 24 to 28 share the layout): a piece, a
// colour or a draw source.
class MPClientValueEvent : public MPClientDecisionEvent {
 public:
  using MPClientDecisionEvent::MPClientDecisionEvent;
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;

  std::int32_t value = 0;
};

class MPClientChooseOverflowPieceEvent : public MPClientValueEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientChooseOverflowPiece;
  MPClientChooseOverflowPieceEvent() : MPClientValueEvent(TypeId) {}
  const char* getName() const override { return "MPClientChooseOverflowPieceEvent"; }
};

class MPClientBonusActPieceEvent : public MPClientValueEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientBonusActPiece;
  MPClientBonusActPieceEvent() : MPClientValueEvent(TypeId) {}
  const char* getName() const override { return "MPClientBonusActPieceEvent"; }
};

class MPClientColorToMoveEvent : public MPClientValueEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientColorToMove;
  MPClientColorToMoveEvent() : MPClientValueEvent(TypeId) {}
  const char* getName() const override { return "MPClientColorToMoveEvent"; }
};

class MPClientCardToDrawEvent : public MPClientValueEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientCardToDraw;
  MPClientCardToDrawEvent() : MPClientValueEvent(TypeId) {}
  const char* getName() const override { return "MPClientCardToDrawEvent"; }
};

class MPClientCardToDrawAfterDiscardBonusEvent : public MPClientValueEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientCardToDrawAfterDiscardBonus;
  MPClientCardToDrawAfterDiscardBonusEvent() : MPClientValueEvent(TypeId) {}
  const char* getName() const override { return "MPClientCardToDrawAfterDiscardBonusEvent"; }
};

class MPClientBetweenDrawCardsEvent : public MPClientDecisionEvent {
 public:
  static constexpr std::int32_t TypeId = MPEventId::ClientBetweenDrawCards;
  MPClientBetweenDrawCardsEvent() : MPClientDecisionEvent(TypeId) {}
  const char* getName() const override { return "MPClientBetweenDrawCardsEvent"; }
  bool serialize(QzMemorySerializer& writer) override;
  bool deserialize(QzMemorySerializer& reader) override;
};
