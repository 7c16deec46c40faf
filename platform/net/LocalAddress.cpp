/*
 * Finds the IPv4 address to show for this machine and works out broadcast addresses for its
 * interfaces. listInterfaces turns the system's linked list into plain entries, chooseInterface
 * ranks these by their flags alone, and findLocalAddress joins the two. The ranking and the
 * broadcast arithmetic make no system calls, so they can be run on made-up values. A failed
 * listing looks the same as an empty one and ends as an empty text.
 */
#include "platform/net/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/net/UdpSocket.h"

namespace localaddress {

namespace {

// The IPv4 address of a socket address in host order; false for none or another family.
bool hostOrderAddress(const sockaddr* socketAddress, uint32_t& address) {
  if (socketAddress == nullptr || socketAddress->sa_family != AF_INET) {
    return false;
  }
  address = ntohl(reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr.s_addr);
  return true;
}

}  // namespace

uint32_t directedBroadcast(uint32_t address, uint32_t netmask, bool reported, uint32_t reportedAddress) {
  const uint32_t network = address & netmask;
  if (reported && reportedAddress != address && (reportedAddress & netmask) == network) {
    return reportedAddress;
  }
  const uint32_t computed = address | ~netmask;
  return computed == address ? 0 : computed;
}

int chooseInterface(const std::vector<InterfaceEntry>& entries) {
  // The lambdas passed in must capture nothing, or they would not convert to this plain function
  // pointer.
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
    // An interface may be listed without an address, and it appears once per address, so one with
    // two IPv4 addresses gives two entries.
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
    uint32_t own = 0, netmask = 0, reported = 0;
    // On Linux ifa_broadaddr shares its storage with the point-to-point peer address, so it is
    // read only when the broadcast flag is set.
    if ((item->ifa_flags & IFF_BROADCAST) != 0 && hostOrderAddress(item->ifa_addr, own) &&
        hostOrderAddress(item->ifa_netmask, netmask)) {
      const bool hasReported = hostOrderAddress(item->ifa_broadaddr, reported);
      if (const uint32_t broadcast = directedBroadcast(own, netmask, hasReported, reported)) {
        entry.broadcastAddress = druvan::platform::formatIPv4(broadcast);
      }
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
