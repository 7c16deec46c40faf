// The directed broadcast address an interface's search goes to.

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/net/LocalAddress.h"
#include "platform/net/UdpSocket.h"

namespace {

uint32_t ip(const char* text) {
  uint32_t address = 0;
  EXPECT_TRUE(druvan::platform::parseIPv4(text, address)) << text;
  return address;
}

// A reported broadcast address is kept while it belongs to the network; a missing one,
// the interface's own address (a hand-set address without a broadcast address) and one
// outside the network give address | ~netmask.
TEST(DirectedBroadcast, KeepsAFittingReportedAddressElseComputesIt) {
  const struct {
    const char* name;
    const char* address;
    const char* netmask;
    bool reported;
    const char* reportedAddress;
    const char* expected;  // empty for none
  } cases[] = {
      {"reported and fitting", "192.0.2.2", "255.255.255.0", true, "192.0.2.255", "192.0.2.255"},
      {"reported, another fitting one", "192.0.2.2", "255.255.255.0", true, "192.0.2.127", "192.0.2.127"},
      {"none reported", "192.0.2.2", "255.255.255.0", false, "0.0.0.0", "192.0.2.255"},
      {"the address itself", "10.77.0.2", "255.255.255.0", true, "10.77.0.2", "10.77.0.255"},
      {"outside the network", "198.51.100.7", "255.255.255.0", true, "198.51.101.255", "198.51.100.255"},
      {"zero (outside)", "198.51.100.7", "255.255.255.0", true, "0.0.0.0", "198.51.100.255"},
      {"a /16 network", "172.16.4.9", "255.255.0.0", true, "172.16.4.9", "172.16.255.255"},
      {"a /30 network", "203.0.113.5", "255.255.255.252", false, "0.0.0.0", "203.0.113.7"},
      {"a /32 network has none", "203.0.113.5", "255.255.255.255", true, "203.0.113.5", ""},
  };
  for (const auto& c : cases) {
    const uint32_t expected = *c.expected ? ip(c.expected) : 0;
    EXPECT_EQ(
        localaddress::directedBroadcast(ip(c.address), ip(c.netmask), c.reported, ip(c.reportedAddress)),
        expected)
        << c.name;
  }
}

}  // namespace
