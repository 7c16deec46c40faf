// Feeds arbitrary frames to the message dispatch of both sides. The first
// byte picks the side, the sender index and how many bits of the last byte
// count; the rest is the frame.

#include <cstddef>
#include <cstdint>

#include "../game/FakeLanScreens.h"
#include "net/events/MPEvent.h"
#include "net/game/NetworkGame.h"
#include "net/serial/CBitStream.h"
#include "net/serial/QzMemorySerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  static FakeLanScreens screens;
  static NetworkGame game(NetworkSettings(), &screens);
  theNetworkGame = &game;
  screens.calls.clear();
  screens.listings.clear();
  screens.boxes.clear();
  screens.decisions.clear();
  screens.gameScreen = (data[0] & 0x40) != 0;

  CBitStream stream;
  std::size_t bytes = size - 1;
  if (bytes > 0) {
    stream.writeBytes(data + 1, static_cast<std::uint32_t>(bytes - 1));
    // The last byte gives 1 to 8 of its bits, so frames of every bit length occur.
    std::uint32_t lastBits = static_cast<std::uint32_t>(data[0] & 0x07) + 1;
    stream.writeUInt8(static_cast<std::uint8_t>(data[size - 1] >> (8 - lastBits)), lastBits);
  }
  RecordingObserver observer;
  std::int32_t sender = static_cast<std::int32_t>((data[0] >> 3) & 0x07) - 1;  // -1 to 6
  {
    QzMemorySerializer reader(stream);
    dispatchMPEvents(reader, sender, EventSide::Host, &observer);
  }
  {
    QzMemorySerializer reader(stream);
    dispatchMPEvents(reader, -1, EventSide::Client, &observer);
  }
  game.toClients.discardAll();
  game.toServer.discardAll();
  return 0;
}
