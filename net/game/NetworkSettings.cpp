/*
 * Turns the texts of the settings' keys into a NetworkSettings that starts out with its defaults.
 * Each text is checked as a whole and stored only when it passes, so a bad value leaves its own
 * field at the default and does not affect the others.
 */
#include "net/game/NetworkSettings.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool parseWhole(const std::string& text, long low, long high, long& out) {
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  // The number must run to the end of the text, so "29000x" fails, though strtol skips leading
  // blanks. A value too large for long is caught through errno, which is why it is cleared first.
  if (errno != 0 || end == text.c_str() || *end != '\0' || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

bool parsePort(const std::string& text, std::uint16_t& port) {
  long value = 0;
  if (!parseWhole(text, 1, 65535, value)) {
    return false;
  }
  port = static_cast<std::uint16_t>(value);
  return true;
}

bool isDottedAddress(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace

NetworkSettings readNetworkSettings(const std::function<std::string(const char* key)>& lookup) {
  NetworkSettings settings;
  parsePort(lookup(kTcpPortKey), settings.tcpPort);
  parsePort(lookup(kDiscoveryPortKey), settings.discoveryPort);
  std::string bind = lookup(kBindAddressKey);
  if (isDottedAddress(bind)) {
    settings.bindAddress = bind;
  }
  std::string broadcast = lookup(kBroadcastAddressKey);
  if (isDottedAddress(broadcast)) {
    settings.broadcastAddress = broadcast;
  }
  long hello = 0;
  if (parseWhole(lookup(kHelloSecondsKey), 1, static_cast<long>(NetworkSettings::kDefaultTimeoutSeconds),
                 hello)) {
    settings.helloSeconds = static_cast<double>(hello);
  }
  return settings;
}
