#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Where the LAN game listens and sends: the [Network] section of Druvan.ini.
struct NetworkSettings {
  static constexpr std::uint16_t kDefaultTcpPort = 29000;
  static constexpr std::uint16_t kDefaultDiscoveryPort = 29001;
  // The longest silence a peer is kept through, in seconds of the network clock:
  // a cable pulled for up to half a minute and put back must not end the match, and
  // after it the connection needs a few seconds to move again.
  static constexpr double kDefaultTimeoutSeconds = 40.0;
  // How long a new connection may hold its seat before its hello: a player's program
  // says hello as soon as it is connected, so a few seconds are plenty.
  static constexpr double kDefaultHelloSeconds = 5.0;

  // The game protocol's TCP port; a client connects to this port of the host.
  std::uint16_t tcpPort = kDefaultTcpPort;
  // The UDP port of the LAN search, on which queries are sent and answered.
  std::uint16_t discoveryPort = kDefaultDiscoveryPort;
  // The local address the TCP and UDP sockets bind to (every address).
  std::string bindAddress = "0.0.0.0";
  // Where a LAN search is sent.
  std::string broadcastAddress = "255.255.255.255";
  // The no-contact limit; not a key of the section (only a test run shortens it).
  double timeoutSeconds = kDefaultTimeoutSeconds;
  // The hello's limit: a connection that has not said an accepted hello by then is
  // closed (never later than the no-contact limit).
  double helloSeconds = kDefaultHelloSeconds;
};

// The ini section and keys of the settings.
constexpr const char* kNetworkSection = "Network";
constexpr const char* kTcpPortKey = "TcpPort";
constexpr const char* kDiscoveryPortKey = "DiscoveryPort";
constexpr const char* kBindAddressKey = "BindAddress";
constexpr const char* kBroadcastAddressKey = "BroadcastAddress";
constexpr const char* kHelloSecondsKey = "HelloSeconds";

// Reads the settings through lookup, which gives the text of a key of the
// [Network] section, or an empty text when the key is missing. A missing
// key, a port outside 1 to 65535, an address that is not dotted decimal
// IPv4 and a hello limit that is not a whole number of seconds from 1 to 40
// keep their defaults.
NetworkSettings readNetworkSettings(const std::function<std::string(const char* key)>& lookup);
