/*
 * Runs one UDP socket that both searches for games and answers searches, driven wholly by the
 * caller's update calls. start opens and binds the socket and remembers the sink, and send stores
 * the query in the object before sending it. Each update first resends a search that is due, then
 * takes at most one datagram, checks and parses it, and hands it to the sink as a reply or a
 * query. Replies are matched by the query id that send set, and the answers to a query go straight
 * back to its sender. Dictionaries come from the shared pool and return to it.
 */
#include "net/discovery/CMatchMakingSystem.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/MatchMakingDatagram.h"

using druvan::platform::UdpEndpoint;
using druvan::platform::UdpSend;
using druvan::platform::UdpWait;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds of the monotonic clock, cut to 32 bits like a tick count.
uint32_t tickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch());
  // The cut value wraps after 2^32 ms, about 49.7 days; it only seeds rand, so the jump does no
  // harm.
  return static_cast<uint32_t>(ms.count());
}

// Returns a dictionary to its pool whichever way the datagram's handling ends.
struct PooledUrl {
  // Taken when the object is made and given back in its destructor, so each early return in update
  // releases it. Copying is deleted because two owners would release the same dictionary.
  CGenericUrl* url = genericUrlPool().acquire();
  PooledUrl() = default;
  PooledUrl(const PooledUrl&) = delete;
  PooledUrl& operator=(const PooledUrl&) = delete;
  ~PooledUrl() { genericUrlPool().release(url); }
};

constexpr uint32_t kLimitedBroadcast = 0xFFFFFFFFu;

// "call: error text" for the log.
std::string failureText(const std::string& what, int error) { return what + ": " + std::strerror(error); }

}  // namespace

std::vector<uint32_t> searchDestinations(uint32_t configured,
                                         const std::vector<localaddress::InterfaceEntry>& interfaces) {
  std::vector<uint32_t> destinations{configured};
  if (configured != kLimitedBroadcast) return destinations;
  for (const localaddress::InterfaceEntry& entry : interfaces) {
    uint32_t address = 0;
    // The order matters: parseIPv4 fills address, which the guard's check then reads.
    if (!entry.up || entry.loopback || !druvan::platform::parseIPv4(entry.broadcastAddress, address) ||
        !druvan::platform::isDestinationAllowed(address))
      continue;
    if (std::find(destinations.begin(), destinations.end(), address) == destinations.end())
      destinations.push_back(address);
  }
  return destinations;
}

CMatchMakingSystem::CMatchMakingSystem() {
  // Ticks per second: a clock that counts nanoseconds has the period 1/1000000000, which gives
  // 1000000000 here.
  frequency = static_cast<int64_t>(Clock::period::den / Clock::period::num);
  std::srand(tickCount());
  druvan::platform::parseIPv4(kDefaultBroadcastAddress, broadcastAddress);
  druvan::platform::parseIPv4(kDefaultDiscoveryBindAddress, bindAddress);
}

int64_t CMatchMakingSystem::counterNow() const {
  return static_cast<int64_t>(Clock::now().time_since_epoch().count());
}

bool CMatchMakingSystem::setBroadcastAddress(const std::string& address) {
  return druvan::platform::parseIPv4(address, broadcastAddress);
}

bool CMatchMakingSystem::setBindAddress(const std::string& address) {
  return druvan::platform::parseIPv4(address, bindAddress);
}

// Opens the socket, allows broadcasts and address reuse, and binds the port.
bool CMatchMakingSystem::start(uint16_t port, IMatchMakingSystemEventSink* eventSink, bool acceptAny) {
  if (!eventSink || port == 0) return false;
  // A second start while running succeeds but changes nothing: the first sink, port and acceptAny
  // setting stay in force.
  if (started) return true;
  started = true;
  acceptAnyReply = acceptAny;
  failure.clear();
  // Each step throws the name of its call, so one handler builds the failure text, closes the
  // socket and resets started. Address reuse has to be set before bind to count for it.
  try {
    if (!socket.open()) throw "socket";
    if (!socket.setBroadcast(true)) throw "setsockopt - SO_BROADCAST";
    if (!socket.setReuseAddress(true)) throw "setsockopt - SO_REUSEADDR";
    if (!socket.bind(bindAddress, port)) throw "bind";
  } catch (const char* what) {
    // The error is read before the close, which might replace it.
    failure = failureText(what, socket.lastError());
    socket.close();
    started = false;
    return false;
  }
  sink = eventSink;
  return true;
}

int CMatchMakingSystem::getSocket() { return socket.nativeHandle(); }

void CMatchMakingSystem::stop() {
  if (!started) return;
  started = false;
  socket.close();
  queryId = 0;
  queryTime = 0;
  // Without this, a search from before the stop could be repeated after the next start.
  repeatsLeft = 0;
}

bool CMatchMakingSystem::send(uint16_t port, IGenericUrl* query, const std::string& address,
                              bool keepQueryId) {
  if (!started) {
    if (failure.empty()) failure = "the discovery socket is not open";
    return false;
  }
  failure.clear();
  // A new send ends the repeats of the search before it, even when this call is then turned down.
  repeatsLeft = 0;
  if (port == 0 || !query) return false;
  std::string text;
  query->toString(text);
  if (text.empty() || text.size() > matchmaking::kMaxQueryText) return false;

  // A text that is not a dotted address fails here instead of turning into
  // a broadcast.
  std::vector<uint32_t> destinations(1);
  if (address.empty()) {
    std::vector<localaddress::InterfaceEntry> interfaces;
    if (broadcastAddress == kLimitedBroadcast) interfaces = localaddress::listInterfaces();
    destinations = searchDestinations(broadcastAddress, interfaces);
  } else if (!druvan::platform::parseIPv4(address, destinations[0])) {
    return false;
  }

  // Query ids lie in 0..32767, the range the protocol gives them (the C library's
  // rand may reach far beyond it).
  if (!keepQueryId) queryId = static_cast<uint16_t>(std::rand() % 32768);
  // Latency and the first repeat both count from here, before the datagrams go out.
  queryTime = counterNow();
  queryText = text;
  queryDestinations = destinations;
  queryPort = port;
  const bool sent = sendQueryDatagram(&failure);
  // Only a search is repeated, and only if at least one destination took it; a query to a given
  // address goes out once.
  repeatsLeft = sent && address.empty() ? kSearchRepeats : 0;
  // Ticks per second times milliseconds, divided by 1000: at 1000000000 ticks per second a gap of
  // 150 ms is 150000000 ticks.
  nextRepeat = queryTime + frequency * kSearchRepeatGapMs / 1000;
  if (sent) {
    failure.clear();
  } else if (address.empty() && broadcastAddress == kLimitedBroadcast && destinations.size() == 1 &&
             !druvan::platform::loopbackOnly()) {
    // (While the guard is on, it is what left the interfaces out.)
    failure += "; no network interface is up and can broadcast";
  }
  return sent;
}

// Works only from the stored query, so a repeat carries the same bytes and id as the first
// sending.
bool CMatchMakingSystem::sendQueryDatagram(std::string* why) {
  MatchMakingHeader header;
  header.queryId = queryId;
  // send let through at most 2047 bytes, so bit 15 stays clear and marks this as a query.
  header.lengthAndFlag = static_cast<uint16_t>(queryText.size());
  uint8_t head[matchmaking::kHeaderSize];
  matchmaking::writeHeader(header, head);
  // One datagram per destination, the same query and id; the search went out when
  // any of them was sent.
  bool sent = false;
  for (uint32_t destination : queryDestinations) {
    UdpEndpoint to;
    to.address = destination;
    to.port = queryPort;
    const UdpSend result = socket.sendTo(to, head, sizeof head, queryText.data(), queryText.size());
    if (result == UdpSend::Sent) {
      sent = true;
      continue;
    }
    // Repeats pass null, which leaves the failure text as send set it.
    if (why == nullptr) continue;
    const std::string where = druvan::platform::formatIPv4(destination);
    if (!why->empty()) *why += ", ";
    *why += result == UdpSend::Refused ? where + ": outside 127.0.0.0/8 while DRUVAN_LOOPBACK_ONLY is set"
                                       : failureText(where, socket.lastError());
  }
  return sent;
}

void CMatchMakingSystem::repeatSearch() {
  if (repeatsLeft <= 0 || counterNow() < nextRepeat) return;
  --repeatsLeft;
  // Counted from the due time, not from now. A search sent at 0 ms is due again at 150 and 300 ms;
  // if update first runs at 400 ms, it sends one repeat then and the other on its next call.
  nextRepeat += frequency * kSearchRepeatGapMs / 1000;
  sendQueryDatagram(nullptr);
}

bool CMatchMakingSystem::update() {
  if (!started) return false;
  repeatSearch();
  // A wait of zero only polls, so update does not block the caller's loop.
  switch (socket.waitReadable(0)) {
    case UdpWait::Error:
      return false;
    case UdpWait::Empty:
      return true;
    case UdpWait::Ready:
      break;
  }

  // One receive takes the whole datagram off the queue; its real length
  // tells oversized ones apart even though only the buffer's worth is copied.
  uint8_t buffer[matchmaking::kReceiveBufferSize];
  UdpEndpoint from;
  long received = socket.receiveFrom(buffer, sizeof buffer, from);
  if (received < 0) {
    int error = socket.lastError();
    // These errors only mean that nothing could be read this time, so update still reports
    // success.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
  }
  std::size_t available =
      static_cast<std::size_t>(received) < sizeof buffer ? static_cast<std::size_t>(received) : sizeof buffer;
  MatchMakingHeader header;
  if (matchmaking::readDatagram(buffer, available, static_cast<std::size_t>(received), header) !=
      matchmaking::Verdict::Accept)
    return true;

  PooledUrl url;
  std::string text(reinterpret_cast<const char*>(buffer) + matchmaking::kHeaderSize, header.textLength());
  if (!url.url->parse(text)) return true;

  std::string sender = druvan::platform::formatIPv4(from.address);
  if (header.isReply()) {
    if (header.queryId != queryId && !acceptAnyReply) return true;
    // Seconds since send, not since the latest repeat: a reply drawn by the first repeat includes
    // the gap of about 0.15 s.
    float latency =
        static_cast<float>(static_cast<double>(counterNow() - queryTime) / static_cast<double>(frequency));
    sink->onReply(sender, url.url, latency);
  } else {
    std::vector<IGenericUrl*> replies;
    sink->onQuery(sender, url.url, replies);
    // Called even if the sink stopped the discovery, because the replies must still be released.
    sendReplies(replies, header.queryId, from);
  }
  return true;
}

void CMatchMakingSystem::sendReplies(std::vector<IGenericUrl*>& replies, uint16_t id, const UdpEndpoint& to) {
  std::string text;
  for (auto it = replies.rbegin(); it != replies.rend(); ++it) {
    IGenericUrl* reply = *it;
    if (!reply) continue;
    reply->toString(text);
    // The sink may have stopped the discovery from inside its callback.
    if (started && !text.empty() && text.size() <= matchmaking::kMaxReplyText) {
      MatchMakingHeader header;
      header.queryId = id;
      // A text of 2048 bytes (0x0800) gives 0x8800: the length in the low 15 bits, the reply flag
      // above it.
      header.lengthAndFlag = static_cast<uint16_t>(text.size() | matchmaking::kReplyFlag);
      uint8_t head[matchmaking::kHeaderSize];
      matchmaking::writeHeader(header, head);
      socket.sendTo(to, head, sizeof head, text.data(), text.size());
    }
  }
  // Released only after the last send, so a dictionary appended twice is still whole when its
  // second turn comes.
  for (auto it = replies.rbegin(); it != replies.rend(); ++it) releaseGenericUrl(*it);
  replies.clear();
}
