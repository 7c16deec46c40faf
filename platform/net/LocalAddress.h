#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The machine's own IPv4 address, as the host shows it to its players.
namespace localaddress {

// One IPv4 interface as the system lists it.
struct InterfaceEntry {
  std::string address;  // dotted decimal
  bool up = false;
  bool pointToPoint = false;
  bool loopback = false;
  // The network's directed broadcast address when the interface can broadcast
  // (dotted decimal, by directedBroadcast); empty when it cannot or has none.
  std::string broadcastAddress;
};

// The directed broadcast address of the network of `address` with `netmask` (host
// order): the one the system reports when there is one that lies inside the network
// and is not the address itself, else address | ~netmask. A hand-set address without
// a broadcast address is reported with the address itself as its broadcast address.
// 0 when the network has no room for one (a /32 network).
uint32_t directedBroadcast(uint32_t address, uint32_t netmask, bool reported, uint32_t reportedAddress);

// The entry to show: the first that is up, point-to-point and not loopback;
// else the first that is up and not loopback; else the first that is up and
// loopback. -1 when none qualifies.
int chooseInterface(const std::vector<InterfaceEntry>& entries);

// The IPv4 interfaces of this machine (getifaddrs), in the system's order.
std::vector<InterfaceEntry> listInterfaces();

// The address of the chosen interface, or an empty text when there is none.
std::string findLocalAddress();

}  // namespace localaddress
