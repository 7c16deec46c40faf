/*
 * Checks the LAN messages on their way from an object to bits and back to a handler. createMPEvent
 * makes a message from its type id, serialize and deserialize move its fields through a bit
 * stream, EventQueue strings messages together into a frame, and dispatchMPEvents reads a frame
 * and handles what the receiving side may accept. Handlers and the match data work through the
 * global theNetworkGame, so tests that reach them first create a GameFixture. Messages follow each
 * other without padding or a length, so one wrong field size would shift whatever comes after it;
 * hence the exact bit counts.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../game/FakeLanScreens.h"
#include "net/events/EventQueue.h"
#include "net/events/LobbyEvents.h"
#include "net/events/MatchEvents.h"
#include "net/game/NetworkGame.h"
#include "net/serial/QzMemorySerializer.h"

namespace {

// The bit count is rounded up to whole bytes, so 33 bits give (33 + 7) / 8 = 5. The bytes lie in
// blocks of StreamBlock::kSize, which is why the index is split into a block and an offset. Unused
// bits of the last byte are compared too.
std::vector<std::uint8_t> storage(const IBitStream& stream) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t count = (stream.getLength() + 7) / 8;
  for (std::uint32_t i = 0; i < count; ++i) {
    bytes.push_back(stream.getBlocks()[i / StreamBlock::kSize]->bytes[i % StreamBlock::kSize]);
  }
  return bytes;
}

// Writes messages as a queue flush does (type id, then the fields).
void writeMessage(QzMemorySerializer& writer, MPEvent& event) {
  // No size goes with the id. A reader that does not know the id cannot tell where the next
  // message starts and has to give up the rest of the frame.
  writer.writeInt32(event.typeId);
  event.serialize(writer);
}

// A network game with fake screens installed as the program's one, for the
// handlers and for the match data written on the host.
struct GameFixture {
  // screens must be declared before game: the game is given its address, and members are destroyed
  // in reverse order, so the screens outlive the game.
  FakeLanScreens screens;
  NetworkGame game{NetworkSettings(), &screens};
  GameFixture() { theNetworkGame = &game; }
  // Runs before the members are destroyed, so the global pointer does not outlast the game it
  // points to.
  ~GameFixture() { theNetworkGame = nullptr; }
};

// Every message class with its fields set to values other than the defaults.
std::unique_ptr<MPEvent> sample(std::int32_t id) {
  // Gives nullptr for an id without a class. The casts below are separate ifs, not an else chain,
  // because one message can match several: a play-card message gets playerIndex from
  // MPClientDecisionEvent and then its own fields.
  std::unique_ptr<MPEvent> event(createMPEvent(id));
  if (!event) {
    return event;
  }
  if (auto* e = dynamic_cast<MPSetClientIdEvent*>(event.get())) e->playerIndex = 2;
  if (auto* e = dynamic_cast<MPPingEvent*>(event.get())) {
    e->hostTime = 17.0f;
    // Gives 7, 1007, 2007 and 3007, so two swapped entries would be noticed.
    for (int i = 0; i < 4; ++i) e->pings[i] = static_cast<std::uint16_t>(1000 * i + 7);
  }
  if (auto* e = dynamic_cast<MPAckPingEvent*>(event.get())) e->hostTime = 42.0f;
  if (auto* e = dynamic_cast<MPHelloEvent*>(event.get())) {
    e->name = "Ann";
    e->password = "pw";
    e->version = "v2.0";
  }
  if (auto* e = dynamic_cast<MPDisconnectionReasonEvent*>(event.get())) e->reason = "ID_WRONG_PASSWORD";
  if (auto* e = dynamic_cast<MPLobbyReadyEvent*>(event.get())) e->ready = true;
  if (auto* e = dynamic_cast<MPReportChatEvent*>(event.get())) {
    e->name = "Ann";
    e->text = "hi";
  }
  if (auto* e = dynamic_cast<MPChatEvent*>(event.get())) {
    e->name = "Ann";
    e->senderIndex = 3;
    e->text = "hi";
  }
  if (auto* e = dynamic_cast<MPOnPlayerDisconnectedEvent*>(event.get())) {
    e->messageKey = "ID_MULTIPLAY_LEAVE";
    e->playerIndex = 1;
  }
  if (auto* e = dynamic_cast<MPPlayerInfoEvent*>(event.get())) {
    e->serverName = "Druvan_Server";
    e->occupiedCount = 2;
    // The seats differ in their flags, index, type and level, and seat 0 alone has a name. On the
    // wire each seat takes 32 + 1 + 32 + 1 + 32 + 32 = 130 bits plus its name's bytes, here 24
    // bits for "Ann".
    for (int i = 0; i < 4; ++i) {
      e->seats[i].occupied = i < 2;
      e->seats[i].index = i;
      e->seats[i].ready = i == 1;
      e->seats[i].type = i < 2 ? 0 : 2;
      e->seats[i].aiLevel = i + 1;
    }
    e->seats[0].name = "Ann";
    e->maxPlayers = 3;
    e->timeLimitIndex = 4;
  }
  if (auto* e = dynamic_cast<MPStartMatchEvent*>(event.get())) {
    e->playerCount = 3;
    e->variant = true;
  }
  if (auto* e = dynamic_cast<MPSetSeedEvent*>(event.get())) {
    // Three different sequences, so kinds, rows and columns cannot be exchanged unnoticed. Entry 8
    // is kind 1, row 1, column 38.
    std::int32_t kinds[kLanBonusLayoutEntries], rows[kLanBonusLayoutEntries], columns[kLanBonusLayoutEntries];
    for (int i = 0; i < kLanBonusLayoutEntries; ++i) {
      kinds[i] = i % 7;
      rows[i] = i / 7;
      columns[i] = 46 - i;
    }
    e->setBonusLayout(0.625f, kinds, rows, columns);
    std::uint8_t record[kLanStateRecordBytes];
    // The cast keeps the low 8 bits: byte 9 is 279 - 256 = 23. As 31 is odd, values repeat only
    // after 256 bytes, so a shifted record would not match.
    for (int i = 0; i < kLanStateRecordBytes; ++i) record[i] = static_cast<std::uint8_t>(i * 31);
    e->setRecord(record);
  }
  if (auto* e = dynamic_cast<MPSeatNumberEvent*>(event.get())) {
    e->playerIndex = 2;
    e->number = 13;
  }
  if (auto* e = dynamic_cast<MPClientDecisionEvent*>(event.get())) e->playerIndex = 3;
  if (auto* e = dynamic_cast<MPClientPlayCardEvent*>(event.get())) {
    e->handIndex = 5;
    e->discard = true;
    e->decisionTime = 2.5f;
  }
  if (auto* e = dynamic_cast<MPClientChoosePieceEvent*>(event.get())) {
    e->choice = true;
    e->decisionTime = 1.5f;
    e->target = 4;
  }
  if (auto* e = dynamic_cast<MPClientChooseNodeEvent*>(event.get())) {
    e->x = 6;
    e->y = 9;
    e->decisionTime = 0.5f;
  }
  if (auto* e = dynamic_cast<MPClientChooseToUseKartenablageBonus*>(event.get())) {
    e->use = true;
    e->decisionTime = 3.0f;
  }
  if (auto* e = dynamic_cast<MPClientChooseDiscardBonusCard*>(event.get())) {
    e->source = 3;
    e->colour = 4;
    e->handIndex = 7;
    e->decisionTime = 4.25f;
  }
  if (auto* e = dynamic_cast<MPClientValueEvent*>(event.get())) {
    // A negative value checks that the sign survives the trip.
    e->value = -1;
    e->decisionTime = 8.0f;
  }
  if (auto* e = dynamic_cast<MPClientBetweenDrawCardsEvent*>(event.get())) e->decisionTime = 9.0f;
  return event;
}

TEST(MessageClasses, IdsWithoutAClassMakeNothing) {
  // 3, 6 and 7 are gaps inside the id range; the others lie outside it, on both sides.
  for (std::int32_t id : {3, 6, 7, -1, 31, 1000, INT32_MIN}) {
    EXPECT_EQ(createMPEvent(id), nullptr) << id;
  }
  // Written out by hand as a check on isClientEvent, since the host handles client messages alone.
  const std::vector<std::int32_t> clientIds = {2,  4,  8,  9,  18, 19, 20, 21, 22,
                                               23, 24, 25, 26, 27, 28, 29, 30};
  for (std::int32_t id = 0; id <= MPEventId::Last; ++id) {
    std::unique_ptr<MPEvent> event(createMPEvent(id));
    if (id == 3 || id == 6 || id == 7) {
      continue;
    }
    ASSERT_NE(event, nullptr) << id;
    EXPECT_EQ(event->typeId, id);
    bool client = std::find(clientIds.begin(), clientIds.end(), id) != clientIds.end();
    EXPECT_EQ(event->isClientEvent(), client) << event->getName();
    if (client) {
      // -1 is also what the dispatch is given for a connection without a player, so a fresh
      // message belongs to nobody.
      EXPECT_EQ(static_cast<MPClientEvent&>(*event).senderIndex, -1);
    }
  }
}

// Each message's size on the wire, its 32-bit type id included, and a round
// trip through the bytes: the fields read back write the same bits again.
TEST(MessageClasses, RoundTripWithExactBitCounts) {
  GameFixture fixture;
  // Match data is written from the game screen, not from the message's own fields. Without a match
  // it would go out as zeros, and the round trip would prove little.
  fixture.screens.hostHasMatch = true;
  for (int i = 0; i < kLanSeats; ++i) {
    fixture.screens.hostSeats[i] = LanSeatData{10 + i, 30.0f - i, 1.5f * i, i % 2 == 0};
  }
  for (int i = 0; i < kLanStateRecordBytes; ++i) fixture.screens.hostRecord[i] = static_cast<std::uint8_t>(i);

  // A bool takes one bit, and a text takes a 32-bit length plus 8 bits per byte. Match data adds
  // up as 32 for the id, 4 * 97 for the seats, 32 for the record's length and 1224 * 8 for the
  // record: 10244. A changed count means a changed wire format.
  const struct {
    std::int32_t id;
    const char* name;
    std::uint32_t bits;
  } cases[] = {
      {0, "MPSetClientIdEvent", 64},
      {1, "MPPingEvent", 128},
      {2, "MPAckPingEvent", 64},
      {4, "MPHelloEvent", 32 + 3 * 32 + (3 + 2 + 4) * 8},
      {5, "MPDisconnectionReasonEvent", 32 + 32 + 17 * 8},
      {8, "MPLobbyReadyEvent", 33},
      {9, "MPReportChatEvent", 32 + 32 + 24 + 32 + 16},
      {10, "MPChatEvent", 32 + 32 + 24 + 32 + 32 + 16},
      {11, "MPOnPlayerDisconnectedEvent", 32 + 32 + 18 * 8 + 32},
      {12, "MPPlayerInfoEvent", 32 + 32 + 13 * 8 + 32 + 4 * (32 + 1 + 32 + 1 + 32 + 32) + 24 + 32 + 32},
      {13, "MPStartMatchEvent", 65},
      {14, "MPSetSeedEvent", 14400},
      {15, "MPRequestClientInputEvent", 96},
      {16, "MPTriggerBonusDiscardAnimationEvent", 96},
      {17, "MPMatchDataEvent", 10244},
      {18, "MPClientTimeLimitOverEvent", 64},
      {19, "MPClientPlayCardEvent", 129},
      {20, "MPClientChoosePieceEvent", 129},
      {21, "MPClientChooseNodeEvent", 160},
      {22, "MPClientChooseToUseKartenablageBonus", 97},
      {23, "MPClientChooseDiscardBonusCard", 192},
      {24, "MPClientChooseOverflowPieceEvent", 128},
      {25, "MPClientBonusActPieceEvent", 128},
      {26, "MPClientColorToMoveEvent", 128},
      {27, "MPClientCardToDrawEvent", 128},
      {28, "MPClientCardToDrawAfterDiscardBonusEvent", 128},
      {29, "MPClientBetweenDrawCardsEvent", 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<MPEvent> event = sample(c.id);
    ASSERT_NE(event, nullptr);
    EXPECT_STREQ(event->getName(), c.name);
    QzMemorySerializer writer;
    writer.writeInt32(event->typeId);
    EXPECT_TRUE(event->serialize(writer));
    EXPECT_EQ(writer.bits(), c.bits);

    // Read it back the way dispatch does, then write what was read.
    QzMemorySerializer reader(*writer.getStream());
    std::int32_t id = -1;
    ASSERT_EQ(reader.readInt32(&id), 32u);
    EXPECT_EQ(id, c.id);
    std::unique_ptr<MPEvent> copy(createMPEvent(id));
    ASSERT_TRUE(copy->deserialize(reader));
    // On the host the match data comes from the game screen; let the copy's
    // write come from what it read instead.
    if (auto* data = dynamic_cast<MPMatchDataEvent*>(copy.get())) {
      for (int i = 0; i < kLanSeats; ++i) fixture.screens.hostSeats[i] = data->seats[i];
      for (int i = 0; i < kLanStateRecordBytes; ++i) fixture.screens.hostRecord[i] = data->record[i];
    }
    QzMemorySerializer again;
    again.writeInt32(copy->typeId);
    copy->serialize(again);
    // Comparing the written bytes covers the fields of each class without a comparison per class.
    EXPECT_EQ(storage(*again.getStream()), storage(*writer.getStream()));

    // One bit short of the whole message never reads.
    CBitStream cut;
    // The type id must still fit in what is left. The shortest message here has 33 bits, so its
    // cut leaves exactly the 32 of the id; a message that is an id alone could not go through this
    // step.
    cut.writeStream(writer.getStream(), c.bits - 1);
    QzMemorySerializer shortReader(cut);
    shortReader.readInt32(&id);
    std::unique_ptr<MPEvent> partial(createMPEvent(id));
    EXPECT_FALSE(partial->deserialize(shortReader));
  }
}

TEST(MessageClasses, GoldenBytes) {
  QzMemorySerializer ready;
  MPLobbyReadyEvent readyEvent(true);
  writeMessage(ready, readyEvent);
  EXPECT_EQ(ready.bits(), 33u);
  // The id 8 is stored low byte first, and the single bool bit lands in the top bit of the fifth
  // byte, giving 0x80.
  EXPECT_EQ(storage(*ready.getStream()), (std::vector<std::uint8_t>{0x08, 0x00, 0x00, 0x00, 0x80}));

  QzMemorySerializer id;
  MPSetClientIdEvent idEvent(1);
  writeMessage(id, idEvent);
  EXPECT_EQ(storage(*id.getStream()), (std::vector<std::uint8_t>{0, 0, 0, 0, 1, 0, 0, 0}));

  // The goodbye is its type id alone: a host that does not know the id stops there,
  // and nothing else stands in its frame to be lost.
  QzMemorySerializer goodbye;
  MPGoodbyeEvent goodbyeEvent;
  writeMessage(goodbye, goodbyeEvent);
  EXPECT_EQ(storage(*goodbye.getStream()), (std::vector<std::uint8_t>{30, 0, 0, 0}));
}

TEST(MessageClasses, SeedBuildersAndMatchDataWithoutAMatch) {
  MPSetSeedEvent seed;
  seed.clearBonusLayout(0.25f);
  EXPECT_EQ(seed.seed, 0.25f);
  for (int i = 0; i < kLanBonusLayoutEntries; ++i) {
    // Each entry is overwritten with -2, a value that sample() never uses for a layout.
    EXPECT_EQ(seed.kinds[i], -2);
    EXPECT_EQ(seed.rows[i], -2);
    EXPECT_EQ(seed.columns[i], -2);
  }

  // No game screen with a match: the whole layout goes out as zeros, so the
  // next message still starts where the receiver expects it.
  GameFixture fixture;
  QzMemorySerializer writer;
  MPMatchDataEvent data;
  // This 99 must not reach the wire, because the host writes what the screen gives and not what
  // the message holds.
  data.seats[2].cardsPlayed = 99;
  writeMessage(writer, data);
  MPStartMatchEvent start(2, false);
  writeMessage(writer, start);
  EXPECT_EQ(writer.bits(), 10244u + 65u);
  std::vector<std::uint8_t> bytes = storage(*writer.getStream());
  // Skips the 4 bytes of the type id. The seats take 4 * 97 = 388 bits, or 48 whole bytes, so
  // bytes 4 to 51 are checked; the 4 bits left over share byte 52 with the start of the record's
  // length.
  for (std::size_t i = 4; i < 4 + 4 * 97 / 8; ++i) {
    EXPECT_EQ(bytes[i], 0) << i;
  }
  RecordingObserver observer;
  QzMemorySerializer reader(*writer.getStream());
  dispatchMPEvents(reader, -1, EventSide::Client, &observer);
  // 10244 bits end in the middle of a byte, so finding message 13 shows that the reader stopped at
  // the exact bit.
  EXPECT_EQ(observer.handled, (std::vector<std::int32_t>{17, 13}));
}

// A message that counts its own deletion.
struct CountedEvent : MPPingEvent {
  // The message keeps the type id and the 128 bits of a ping. Messages read back come from
  // createMPEvent as plain pings, so dispatching them does not touch the counter.
  explicit CountedEvent(int& deleted, float time) : deleted(deleted) { hostTime = time; }
  ~CountedEvent() override { ++deleted; }
  int& deleted;
};

TEST(Queue, FlushWritesInPushOrderAndDeletes) {
  int deleted = 0;
  EventQueue queue;
  QzMemorySerializer empty;
  queue.flush(empty);
  EXPECT_EQ(empty.bits(), 0u);

  for (int i = 0; i < 10; ++i) {
    // The queue owns what is pushed: flush deletes each message, and the queue's destructor
    // deletes those never flushed.
    queue.push(new CountedEvent(deleted, static_cast<float>(i)));
  }
  // A null message is ignored, so the size stays at 10.
  queue.push(nullptr);
  EXPECT_EQ(queue.size(), 10);
  QzMemorySerializer writer;
  queue.flush(writer);
  EXPECT_EQ(deleted, 10);
  EXPECT_TRUE(queue.empty());
  EXPECT_EQ(writer.bits(), 10u * 128u);

  struct Times : DispatchObserver {
    std::vector<float> times;
    void onHandle(const MPEvent& event) override {
      // The cast holds because the frame contains nothing but pings.
      times.push_back(static_cast<const MPPingEvent&>(event).hostTime);
    }
  } times;
  QzMemorySerializer reader(*writer.getStream());
  dispatchMPEvents(reader, -1, EventSide::Client, &times);
  EXPECT_EQ(times.times, (std::vector<float>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

  {
    EventQueue dropped;
    dropped.push(new CountedEvent(deleted, 0));
    dropped.push(new CountedEvent(deleted, 1));
  }
  // The 10 flushed messages plus the 2 dropped with their queue.
  EXPECT_EQ(deleted, 12);
}

// Builds one frame from pieces.
struct FrameBuilder {
  QzMemorySerializer writer;
  // The message is written at once, so a temporary can be passed; returning the builder lets calls
  // be chained in frame order.
  FrameBuilder& add(MPEvent&& event) {
    writeMessage(writer, event);
    return *this;
  }
  FrameBuilder& id(std::int32_t typeId) {
    // Writes an id with no fields behind it, to stand for a message the reader does not know.
    writer.writeInt32(typeId);
    return *this;
  }
  FrameBuilder& bits(std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) writer.writeBool(true);
    return *this;
  }
  // The frame cut to its first `length` bits.
  CBitStream cut(std::uint32_t length) {
    CBitStream stream;
    stream.writeStream(writer.getStream(), length);
    return stream;
  }
};

// Returns the type ids of the handled messages in order; skipped or unreadable ones do not appear.
std::vector<std::int32_t> dispatched(const IBitStream& frame, std::int32_t sender, EventSide side) {
  RecordingObserver observer;
  QzMemorySerializer reader(frame);
  dispatchMPEvents(reader, sender, side, &observer);
  return observer.handled;
}

TEST(Dispatch, FramesAndDirections) {
  GameFixture fixture;
  auto full = [](FrameBuilder& b) { return b.cut(b.writer.bits()); };
  const std::vector<std::int32_t> none;

  FrameBuilder shortId;
  // One bit less than a type id needs.
  shortId.bits(31);
  EXPECT_EQ(dispatched(full(shortId), -1, EventSide::Client), none) << "31 bits";

  FrameBuilder unknownFirst;
  // The ping behind the unknown id is a good message, yet it must not be handled, as its start
  // cannot be known.
  unknownFirst.id(3).add(MPPingEvent());
  EXPECT_EQ(dispatched(full(unknownFirst), -1, EventSide::Client), none) << "id 3 first";

  FrameBuilder unknownAfter;
  unknownAfter.add(MPPingEvent()).id(7).add(MPPingEvent());
  EXPECT_EQ(dispatched(full(unknownAfter), -1, EventSide::Client), (std::vector<std::int32_t>{1}))
      << "valid, then id 7";

  FrameBuilder inOrder;
  inOrder.add(MPPingEvent()).add(MPPlayerInfoEvent());
  EXPECT_EQ(dispatched(full(inOrder), -1, EventSide::Client), (std::vector<std::int32_t>{1, 12}));

  FrameBuilder cutOff;
  cutOff.add(MPPingEvent()).add(MPPingEvent()).add(MPStartMatchEvent());
  // The first ping takes 128 bits. The second keeps its id and 68 of its 96 field bits, so it is
  // not handled, and the third message is not reached.
  EXPECT_EQ(dispatched(cutOff.cut(128 + 100), -1, EventSide::Client), (std::vector<std::int32_t>{1}))
      << "second message cut off";

  // Host: only client messages from a connection that has a player; a host
  // message in between is skipped and reading goes on.
  FrameBuilder mixed;
  // The same frame serves both directions: the host takes 8 and 2 and passes over 13, the client
  // takes 13 alone. Senders -1 and 4 lie just outside the seats 0 to 3.
  mixed.add(MPLobbyReadyEvent(true)).add(MPStartMatchEvent(2, false)).add(MPAckPingEvent(3.0f));
  EXPECT_EQ(dispatched(full(mixed), 2, EventSide::Host), (std::vector<std::int32_t>{8, 2}));
  EXPECT_EQ(dispatched(full(mixed), -1, EventSide::Host), none) << "no player";
  EXPECT_EQ(dispatched(full(mixed), 4, EventSide::Host), none) << "index 4";
  EXPECT_EQ(dispatched(full(mixed), -1, EventSide::Client), (std::vector<std::int32_t>{13}));
}

TEST(Dispatch, ClientMessagesCarryTheSenderStampedOnTheHost) {
  GameFixture fixture;
  FrameBuilder frame;
  MPClientPlayCardEvent play;
  play.playerIndex = 1;
  frame.add(std::move(play));
  QzMemorySerializer reader(frame.cut(frame.writer.bits()));
  dispatchMPEvents(reader, 1, EventSide::Host);
  // No observer is passed here; the handling shows in the fake screens, which note the decision's
  // type id.
  EXPECT_EQ(fixture.screens.decisions, (std::vector<std::int32_t>{19}));
}

TEST(Dispatch, MatchDataFromAClientNeverReachesTheHostsSeats) {
  GameFixture fixture;
  FrameBuilder frame;
  // The host still has to read the match data's fields to get past them, or it would not find the
  // ready message behind. There is no match in this fixture, so the data goes out as zeros at full
  // length.
  frame.add(MPMatchDataEvent()).add(MPLobbyReadyEvent(true));
  CBitStream stream = frame.cut(frame.writer.bits());
  EXPECT_EQ(dispatched(stream, 1, EventSide::Host), (std::vector<std::int32_t>{8}));
  EXPECT_EQ(fixture.screens.matchDataReceived, 0);
  EXPECT_EQ(dispatched(stream, -1, EventSide::Client), (std::vector<std::int32_t>{17}));
  EXPECT_EQ(fixture.screens.matchDataReceived, 1);
}

TEST(Dispatch, RecordBlocksOfAnotherLengthAreShort) {
  GameFixture fixture;
  // The record has 1224 bytes, so these are an empty block and the two lengths next to the right
  // one.
  for (std::int32_t length : {0, 1223, 1225}) {
    QzMemorySerializer writer;
    writer.writeInt32(MPEventId::MatchData);
    for (int i = 0; i < kLanSeats; ++i) {
      writer.writeInt32(0);
      writer.writeFloat(0);
      writer.writeFloat(0);
      writer.writeBool(false);
    }
    // One spare byte keeps data() pointing at real storage when length is 0.
    std::vector<std::uint8_t> block(static_cast<std::size_t>(length) + 1, 0);
    writer.writeBlock(block.data(), length);
    MPPingEvent after;
    writeMessage(writer, after);
    // A wrong length makes the whole message unreadable, and the ping behind it is lost as well.
    EXPECT_EQ(dispatched(*writer.getStream(), -1, EventSide::Client), std::vector<std::int32_t>()) << length;
  }
  EXPECT_EQ(fixture.screens.matchDataReceived, 0);
}

TEST(Dispatch, ReceivedTexts) {
  const struct {
    const char* name;
    std::string sent;
    std::string received;
  } cases[] = {
      {"2047 bytes arrive whole", std::string(2047, 'a'), std::string(2047, 'a')},
      {"3000 bytes arrive empty", std::string(3000, 'b'), ""},
      {"2048 bytes arrive empty", std::string(2048, 'c'), ""},
      {"a format stays text", "%s%n%x", "%s%n%x"},
  };
  for (const auto& c : cases) {
    // Name and text carry the same content, and the text stands behind the name. A name that is
    // too long must therefore be passed over by its full length, or the text would be read from
    // the wrong place.
    MPChatEvent chat;
    chat.name = c.sent;
    chat.text = c.sent;
    QzMemorySerializer writer;
    writeMessage(writer, chat);
    QzMemorySerializer reader(*writer.getStream());
    std::int32_t id = 0;
    // deserialize expects the type id to be consumed already, as it is in the dispatch.
    reader.readInt32(&id);
    MPChatEvent copy;
    ASSERT_TRUE(copy.deserialize(reader)) << c.name;
    EXPECT_EQ(copy.text, c.received) << c.name;
    EXPECT_EQ(copy.name, c.received) << c.name;
  }

  // A zero byte inside a received text ends it.
  QzMemorySerializer writer;
  writer.writeInt32(MPEventId::DisconnectionReason);
  // Sent as a block of 4 bytes, so the zero and the x do go over the wire and it is the receiver
  // that cuts the text to "ID".
  const char withZero[] = {'I', 'D', 0, 'x'};
  writer.writeBlock(withZero, 4);
  QzMemorySerializer reader(*writer.getStream());
  std::int32_t id = 0;
  reader.readInt32(&id);
  MPDisconnectionReasonEvent reason;
  ASSERT_TRUE(reason.deserialize(reader));
  EXPECT_EQ(reason.reason, "ID");
}

}  // namespace
