#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/discovery/DiscoveryPools.h"
#include "net/discovery/IMatchMakingSystem.h"
#include "platform/net/LocalAddress.h"
#include "platform/net/UdpSocket.h"

// The UDP port the game's discovery listens on and sends its queries to.
constexpr uint16_t kDefaultDiscoveryPort = 29001;
// Where a query without an address goes.
constexpr const char* kDefaultBroadcastAddress = "255.255.255.255";
// The address the discovery socket binds to (every local address).
constexpr const char* kDefaultDiscoveryBindAddress = "0.0.0.0";

// Where a search without an address goes. The limited broadcast address goes to
// itself and to the directed broadcast address of every interface that is up, not
// loopback and can broadcast: a LAN with no default route has no route for the
// limited address, and a machine on two networks sends it out on one of them only.
// Any other configured address is used as it stands. Each address appears once; an
// interface's address that the loopback guard forbids is left out, so it is never sent.
std::vector<uint32_t> searchDestinations(uint32_t configured,
                                         const std::vector<localaddress::InterfaceEntry>& interfaces);

// The LAN discovery over one UDP socket that both broadcasts queries and
// answers them.
class CMatchMakingSystem : public IMatchMakingSystem {
 public:
  CMatchMakingSystem();
  ~CMatchMakingSystem() override = default;

  bool start(uint16_t port, IMatchMakingSystemEventSink* sink, bool acceptAnyReply) override;
  int getSocket() override;
  void stop() override;
  // A search (no address) goes out again kSearchRepeats times, kSearchRepeatGapMs
  // apart, from update, with the same query id: one lost datagram does not hide a host.
  bool send(uint16_t port, IGenericUrl* query, const std::string& address, bool keepQueryId) override;
  bool update() override;

  static constexpr int kSearchRepeats = 2;
  static constexpr int kSearchRepeatGapMs = 150;

  // Settings. The broadcast address is used by the next send, the bind
  // address by the next start; false when the text is not a dotted IPv4 address.
  bool setBroadcastAddress(const std::string& address);
  bool setBindAddress(const std::string& address);

  uint16_t getQueryId() const { return queryId; }
  // Why the last start or send failed, for the log; empty after one that succeeded.
  const std::string& lastFailure() const { return failure; }

 private:
  // Sends the replies the sink appended, last appended first, and releases them.
  void sendReplies(std::vector<IGenericUrl*>& replies, uint16_t id, const druvan::platform::UdpEndpoint& to);
  // Sends the last query's datagram to each of its destinations; true when any went
  // out. Each one that failed is added to `why` when it is given.
  bool sendQueryDatagram(std::string* why);
  // Sends the search again when its next repeat is due.
  void repeatSearch();
  int64_t counterNow() const;

  druvan::platform::UdpSocket socket;
  IMatchMakingSystemEventSink* sink = nullptr;
  bool started = false;
  uint16_t queryId = 0;
  int64_t queryTime = 0;
  int64_t frequency = 0;
  bool acceptAnyReply = false;

  // The last query as it went out, for the repeats of a search.
  std::string queryText;
  std::vector<uint32_t> queryDestinations;
  uint16_t queryPort = 0;
  int repeatsLeft = 0;
  int64_t nextRepeat = 0;

  uint32_t broadcastAddress = 0xFFFFFFFFu;
  uint32_t bindAddress = 0;
  std::string failure;
};
