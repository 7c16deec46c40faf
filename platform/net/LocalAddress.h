#pragma once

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
  // (dotted decimal); empty when it cannot or the system gives none.
  std::string broadcastAddress;
};

// The entry to show: the first that is up, point-to-point and not loopback;
// else the first that is up and not loopback; else the first that is up and
// loopback. -1 when none qualifies.
int chooseInterface(const std::vector<InterfaceEntry>& entries);

// The IPv4 interfaces of this machine (getifaddrs), in the system's order.
std::vector<InterfaceEntry> listInterfaces();

// The address of the chosen interface, or an empty text when there is none.
std::string findLocalAddress();

}  // namespace localaddress
