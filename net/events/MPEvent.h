#pragma once

#include <cstdint>
#include <functional>
#include <string>

class QzMemorySerializer;

// The type ids of the LAN messages. 3, 6 and 7 have no class.
namespace MPEventId {
constexpr std::int32_t SetClientId = 0;
constexpr std::int32_t Ping = 1;
constexpr std::int32_t AckPing = 2;
constexpr std::int32_t Hello = 4;
constexpr std::int32_t DisconnectionReason = 5;
constexpr std::int32_t LobbyReady = 8;
constexpr std::int32_t ReportChat = 9;
constexpr std::int32_t Chat = 10;
constexpr std::int32_t OnPlayerDisconnected = 11;
constexpr std::int32_t PlayerInfo = 12;
constexpr std::int32_t StartMatch = 13;
constexpr std::int32_t SetSeed = 14;
constexpr std::int32_t RequestClientInput = 15;
constexpr std::int32_t TriggerBonusDiscardAnimation = 16;
constexpr std::int32_t MatchData = 17;
constexpr std::int32_t ClientTimeLimitOver = 18;
constexpr std::int32_t ClientPlayCard = 19;
constexpr std::int32_t ClientChoosePiece = 20;
constexpr std::int32_t ClientChooseNode = 21;
constexpr std::int32_t ClientChooseToUseKartenablageBonus = 22;
constexpr std::int32_t ClientChooseDiscardBonusCard = 23;
constexpr std::int32_t ClientChooseOverflowPiece = 24;
constexpr std::int32_t ClientBonusActPiece = 25;
constexpr std::int32_t ClientColorToMove = 26;
constexpr std::int32_t ClientCardToDraw = 27;
constexpr std::int32_t ClientCardToDrawAfterDiscardBonus = 28;
constexpr std::int32_t ClientBetweenDrawCards = 29;
constexpr std::int32_t Goodbye = 30;
constexpr std::int32_t Last = Goodbye;
}  // namespace MPEventId

// The base of every LAN message. A message is written as its int32 type id
// followed by its fields; nothing separates two messages, so serialize and
// deserialize of a class must list exactly the same fields.
class MPEvent {
 public:
  explicit MPEvent(std::int32_t typeId) : typeId(typeId) {}
  virtual ~MPEvent() = default;
  MPEvent(const MPEvent&) = delete;
  MPEvent& operator=(const MPEvent&) = delete;

  // The class name.
  virtual const char* getName() const = 0;
  // The receiving side's action. Reading the fields has no effect of its
  // own; everything a message does happens here, after the direction check.
  virtual void handle() {}
  // Writes the fields in wire order; true once they are written.
  virtual bool serialize(QzMemorySerializer& writer) {
    (void)writer;
    return false;
  }
  // Reads the fields back; false when any of them is not there in full.
  virtual bool deserialize(QzMemorySerializer& reader) {
    (void)reader;
    return false;
  }
  virtual bool isClientEvent() const { return false; }

  const std::int32_t typeId;
};

// The base of every message a client sends. The host stamps it with the
// player index of the connection it came from; the index never travels.
class MPClientEvent : public MPEvent {
 public:
  explicit MPClientEvent(std::int32_t typeId) : MPEvent(typeId) {}
  bool isClientEvent() const override { return true; }

  std::int32_t senderIndex = -1;
};

// A new message of the class for the id, its fields at their defaults; null
// for an id without a class. The caller owns it.
MPEvent* createMPEvent(std::int32_t typeId);

// Which end of the connection reads a frame: the host handles only client
// messages (from a connection with a player), a client only the others.
enum class EventSide { Host, Client };

// Told of every message that passes the direction check, just before its
// handle runs (tests and tools watch the dispatch through it).
class DispatchObserver {
 public:
  virtual void onHandle(const MPEvent& event) = 0;

 protected:
  ~DispatchObserver() = default;
};

// Reads and handles every message of one received frame. senderIndex is the
// player index of the connection the frame came from on the host (-1 when it
// has none); a client passes -1. An unknown id or a message cut short ends
// the frame; a message in the wrong direction is skipped. When heard is given, the frame
// ends as soon as it is false after a message was handled (the host has let the sender go:
// nothing more of that sender's is read).
void dispatchMPEvents(QzMemorySerializer& reader, std::int32_t senderIndex, EventSide side,
                      DispatchObserver* observer = nullptr, const std::function<bool()>& heard = nullptr);

// Reads a text field of a received message. The text is passed through
// formatText with "%s", so it ends at its first zero byte and one of 2048
// bytes or more arrives empty. False when the field is not there in full.
bool readNetworkText(QzMemorySerializer& reader, std::string& out);
// Reads a text field as it stands (cut only at a zero byte).
bool readRawText(QzMemorySerializer& reader, std::string& out);
