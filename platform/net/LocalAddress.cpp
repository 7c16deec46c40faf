#include "platform/net/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace localaddress {

int chooseInterface(const std::vector<InterfaceEntry>& entries) {
  auto first = [&entries](bool (*fits)(const InterfaceEntry&)) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (fits(entries[i])) {
        return static_cast<int>(i);
      }
    }
    return -1;
  };
  int chosen = first([](const InterfaceEntry& e) { return e.up && e.pointToPoint && !e.loopback; });
  if (chosen < 0) {
    chosen = first([](const InterfaceEntry& e) { return e.up && !e.loopback; });
  }
  if (chosen < 0) {
    chosen = first([](const InterfaceEntry& e) { return e.up && e.loopback; });
  }
  return chosen;
}

std::vector<InterfaceEntry> listInterfaces() {
  std::vector<InterfaceEntry> entries;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) {
    return entries;
  }
  for (ifaddrs* item = list; item != nullptr; item = item->ifa_next) {
    if (item->ifa_addr == nullptr || item->ifa_addr->sa_family != AF_INET) {
      continue;
    }
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(item->ifa_addr);
    if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof(text)) == nullptr) {
      continue;
    }
    InterfaceEntry entry;
    entry.address = text;
    entry.up = (item->ifa_flags & IFF_UP) != 0;
    entry.pointToPoint = (item->ifa_flags & IFF_POINTOPOINT) != 0;
    entry.loopback = (item->ifa_flags & IFF_LOOPBACK) != 0;
    const bool canBroadcast = (item->ifa_flags & IFF_BROADCAST) != 0;
    const sockaddr* broadcast = item->ifa_broadaddr;
    if (canBroadcast && broadcast != nullptr && broadcast->sa_family == AF_INET &&
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(broadcast)->sin_addr, text,
                    sizeof(text)) != nullptr) {
      entry.broadcastAddress = text;
    }
    entries.push_back(entry);
  }
  ::freeifaddrs(list);
  return entries;
}

std::string findLocalAddress() {
  std::vector<InterfaceEntry> entries = listInterfaces();
  int chosen = chooseInterface(entries);
  return chosen < 0 ? std::string() : entries[static_cast<std::size_t>(chosen)].address;
}

}  // namespace localaddress
