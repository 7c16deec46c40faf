#pragma once

// Loopback helpers for the lobby tests: free ports, recording screens, raw
// TCP peers that speak the frame layout, and a pump that runs games until a
// condition holds.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/CMatchMakingSystem.h"
#include "net/events/MPEvent.h"
#include "net/game/LanScreens.h"
#include "net/game/NetworkGame.h"
#include "net/serial/QzMemorySerializer.h"
#include "platform/net/FrameAssembler.h"
#include "tests/support/FreePort.h"

namespace lobbytest {

inline const bool loopbackGuardOn = [] {
  setenv("DRUVAN_LOOPBACK_ONLY", "1", 1);
  return true;
}();

constexpr const char* kBroadcast = "127.255.255.255";

inline sockaddr_in loopback(std::uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// A port free for both TCP and UDP a moment ago.
inline std::uint16_t freePort() { return testports::freePort(); }

// Loopback settings on free ports. The sockets bind 127.0.0.1, or every
// address when the game must hear broadcast searches.
inline NetworkSettings loopbackSettings(bool searchable = false) {
  NetworkSettings settings;
  settings.tcpPort = freePort();
  do {
    settings.discoveryPort = freePort();
  } while (settings.discoveryPort == settings.tcpPort);
  settings.bindAddress = searchable ? "0.0.0.0" : "127.0.0.1";
  settings.broadcastAddress = kBroadcast;
  return settings;
}

// Records every call the network game makes on the screens, one text each.
struct RecordingScreens : LanScreens {
  LanScreen current = LanScreen::Lobby;
  bool overlay = false;               // a box or page lies over the current screen
  NetworkGame* clientGame = nullptr;  // set to enter ClientInLobby on connect
  std::vector<std::string> calls;
  std::vector<LanMatchListing> listings;

  bool saw(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  int count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }

  LanScreen currentScreen() const override { return overlay ? LanScreen::Other : current; }
  LanScreen screenUnderOverlays() const override { return current; }
  std::string text(const char* key) const override { return key; }
  void showConnectionLost(const std::string& message) override { calls.push_back("box " + message); }
  void enterGameScreen() override { calls.push_back("enterGame"); }
  void addMatch(const LanMatchListing& listing) override { listings.push_back(listing); }
  void onConnectResult(bool ok) override {
    calls.push_back(ok ? "connected" : "connectFailed");
    if (ok && clientGame != nullptr) {
      clientGame->state = NetworkGameState::ClientInLobby;
    }
  }
  void onLobbyPlayerConnected(int playerIndex, const std::string& name) override {
    calls.push_back("joined " + std::to_string(playerIndex) + " " + name);
  }
  void onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) override {
    calls.push_back((how == LanDeparture::Left ? "left " : "lost ") + std::to_string(playerIndex) + " " +
                    name);
  }
  void addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) override {
    calls.push_back("chat " + std::to_string(senderIndex) + " " + name + ": " + text);
  }
  bool hasGameScreen() const override { return false; }
  void onGamePlayerDisconnected(int playerIndex) override {
    calls.push_back("gameLeft " + std::to_string(playerIndex));
  }
  void onPlayerDeparted(int playerIndex, const std::string& name, LanDeparture how) override {
    calls.push_back("departed " + std::to_string(playerIndex) + " " + name +
                    (how == LanDeparture::Left ? " left" : " lost"));
  }
  void addGameChatLine(const std::string& name, int senderIndex, const std::string& text) override {
    calls.push_back("gameChat " + std::to_string(senderIndex) + " " + name + ": " + text);
  }
  void setPlayerSlot(int, const std::string&, bool, bool, int, int) override {}
  void prepareClientMatch(bool variant, int playerCount, int) override {
    calls.push_back("start " + std::to_string(playerCount) + (variant ? " moorvale" : " classic"));
  }
  void setupClientMatch(float) override {}
  void importBonusLayout(const std::int32_t*, const std::int32_t*, const std::int32_t*) override {}
  void storeReceivedState(const std::uint8_t*) override {}
  void receiveMatchData(const LanSeatData*, const std::uint8_t*) override {}
  bool isLocalSeat(int) const override { return false; }
  void setRemoteRequest(int) override {}
  void startBonusDiscardAnimation(int, int) override {}
  bool readMatchData(LanSeatData*, std::uint8_t*) override { return false; }
  void onClientDecision(const MPClientDecisionEvent&) override {}
};

// Counts the messages that dispatch hands to their handlers, by type id.
struct HandledCounter : DispatchObserver {
  std::vector<std::int32_t> ids;
  void onHandle(const MPEvent& event) override { ids.push_back(event.typeId); }
  int count(std::int32_t id) const { return static_cast<int>(std::count(ids.begin(), ids.end(), id)); }
};

// Polls and flushes the games until done holds or five seconds pass.
inline bool pumpUntil(std::initializer_list<NetworkGame*> games, const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    for (NetworkGame* game : games) {
      game->poll();
      game->flush();
    }
    if (done()) {
      return true;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Runs the games for a while (for checks that something does not happen).
inline void pumpFor(std::initializer_list<NetworkGame*> games, std::chrono::milliseconds span) {
  pumpUntil(
      games, [] { return false; }, span);
}

// The seats of a host as the server set-up opens them: the host's seat and
// open human seats up to the match size.
inline void openSeats(NetworkGame& host, int seats) {
  host.maxPlayers = seats;
  for (int i = 0; i < NetworkGame::kSlots; ++i) {
    host.slots[i].type = i < seats ? NetworkPlayerType::Human : NetworkPlayerType::None;
  }
}

// The bytes of a writer's stream and its length in bits.
struct Payload {
  std::vector<std::uint8_t> bytes;
  std::uint32_t bits = 0;
};

inline Payload payloadOf(QzMemorySerializer& writer) {
  Payload payload;
  const IBitStream* stream = writer.getStream();
  payload.bits = stream->getLength();
  for (std::uint32_t i = 0; i < (payload.bits + 7) / 8; ++i) {
    payload.bytes.push_back(stream->getBlocks()[i / 32]->bytes[i % 32]);
  }
  return payload;
}

// A whole frame on the wire: header, then the payload bytes.
inline std::vector<std::uint8_t> frameOf(const Payload& payload, std::uint32_t sequence = 1) {
  std::vector<std::uint8_t> bytes(FrameHeader::kSize);
  FrameHeader{sequence, payload.bits}.encode(bytes.data());
  bytes.insert(bytes.end(), payload.bytes.begin(), payload.bytes.end());
  return bytes;
}

// The frame that carries the messages, each written as type id and fields.
inline std::vector<std::uint8_t> frameOfEvents(std::initializer_list<MPEvent*> events,
                                               std::uint32_t sequence = 1) {
  QzMemorySerializer writer;
  for (MPEvent* event : events) {
    writer.writeInt32(event->typeId);
    event->serialize(writer);
    delete event;
  }
  Payload payload = payloadOf(writer);
  return frameOf(payload, sequence);
}

// Broadcasts a search for this game on the discovery port and returns the
// text of the first reply, as it came off the wire (empty when none came
// within three seconds). step runs between reads (to poll a host in this
// process).
inline std::string searchReplyText(
    std::uint16_t discoveryPort, const std::function<void()>& step = [] {}) {
  struct Sink : IMatchMakingSystemEventSink {
    std::vector<std::string> replies;
    void onReply(const std::string&, IGenericUrl* reply, float) override {
      std::string text;
      reply->toString(text);
      replies.push_back(text);
    }
    void onQuery(const std::string&, IGenericUrl*, std::vector<IGenericUrl*>&) override {}
  } sink;
  CMatchMakingSystem search;
  search.setBroadcastAddress(kBroadcast);
  CGenericUrl ask;
  if (!search.start(discoveryPort, &sink, false) || !ask.parse("game=DRUVANMARK") ||
      !search.send(discoveryPort, &ask, "", false)) {
    return "";
  }
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (sink.replies.empty() && std::chrono::steady_clock::now() < deadline) {
    step();
    search.update();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  search.stop();
  return sink.replies.empty() ? "" : sink.replies[0];
}

// The reply of a classic two-seat match with both seats taken, no access
// code and no time limit, whose host listens on the port.
inline std::string twoSeatReply(std::uint16_t tcpPort) {
  return "maxpl=2;moorvale=0;numpl=2;pwd_protect=0;server_name=Druvan_Server;server_port=" +
         std::to_string(tcpPort) + ";timelimit=-1";
}

// A raw TCP peer of the host.
class RawPeer {
 public:
  explicit RawPeer(std::uint16_t port) {
    m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }
  ~RawPeer() { close(); }
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool connected() const { return m_fd >= 0; }
  void close() {
    if (m_fd >= 0) {
      ::close(m_fd);
      m_fd = -1;
    }
  }

  bool send(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
      ssize_t n = ::send(m_fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
      if (n <= 0) {
        return false;
      }
      at += static_cast<std::size_t>(n);
    }
    return true;
  }

  // Takes what has arrived without waiting; false once the host has closed.
  bool drain() {
    for (;;) {
      pollfd entry{m_fd, POLLIN, 0};
      if (::poll(&entry, 1, 0) <= 0) {
        return !m_ended;
      }
      std::uint8_t buffer[4096];
      ssize_t n = ::recv(m_fd, buffer, sizeof(buffer), 0);
      if (n <= 0) {
        m_ended = true;
        return false;
      }
      m_received.insert(m_received.end(), buffer, buffer + n);
    }
  }

  bool ended() const { return m_ended; }
  // True when the bytes received so far contain the text.
  bool heard(const std::string& text) const {
    return std::search(m_received.begin(), m_received.end(), text.begin(), text.end()) != m_received.end();
  }

 private:
  int m_fd = -1;
  bool m_ended = false;
  std::vector<std::uint8_t> m_received;
};

}  // namespace lobbytest
