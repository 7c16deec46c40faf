// The network game's small rules: settings, seats, states, time limits and
// the choice of the shown local address.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "net/game/NetworkGame.h"
#include "net/game/NetworkSettings.h"
#include "platform/net/LocalAddress.h"

namespace {

// Runs each row through the reader and compares all five settings, so a row that changes one key
// also shows that the other four keep their defaults.
TEST(NetworkSettingsTest, ReadsTheNetworkSection) {
  // The rows probe the edges of the accepted ranges. Ports 0 and 65536 lie just outside what 16
  // bits can hold as a usable port, and hello limits of 1 and 40 are taken while 0, 41 and 2.5
  // fall back to the default.
  const struct {
    const char* name;
    std::map<std::string, std::string> ini;
    std::uint16_t tcp;
    std::uint16_t discovery;
    const char* bind;
    const char* broadcast;
    // Rows that leave out this last value expect the default limit, which is how the rejected
    // hello limits are checked.
    double hello = NetworkSettings::kDefaultHelloSeconds;
  } cases[] = {
      {"defaults", {}, 29000, 29001, "0.0.0.0", "255.255.255.255"},
      {"loopback test values",
       {{"TcpPort", "40123"},
        {"DiscoveryPort", "40124"},
        {"BindAddress", "127.0.0.1"},
        {"BroadcastAddress", "127.255.255.255"},
        {"HelloSeconds", "12"}},
       40123,
       40124,
       "127.0.0.1",
       "127.255.255.255",
       12.0},
      {"the hello's limit from 1 to 40 s",
       {{"HelloSeconds", "1"}},
       29000,
       29001,
       "0.0.0.0",
       "255.255.255.255",
       1.0},
      {"a hello limit of 40 s", {{"HelloSeconds", "40"}}, 29000, 29001, "0.0.0.0", "255.255.255.255", 40.0},
      {"bad values keep the defaults",
       {{"TcpPort", "0"},
        {"DiscoveryPort", "65536"},
        {"BindAddress", "localhost"},
        {"BroadcastAddress", "1.2.3"},
        {"HelloSeconds", "0"}},
       29000,
       29001,
       "0.0.0.0",
       "255.255.255.255"},
      {"hello limits past the no-contact limit or not whole",
       {{"HelloSeconds", "41"}},
       29000,
       29001,
       "0.0.0.0",
       "255.255.255.255"},
      {"a hello limit with a fraction",
       {{"HelloSeconds", "2.5"}},
       29000,
       29001,
       "0.0.0.0",
       "255.255.255.255"},
      {"trailing text is no port",
       {{"TcpPort", "2900x"}, {"DiscoveryPort", "-5"}},
       29000,
       29001,
       "0.0.0.0",
       "255.255.255.255"},
  };
  for (const auto& c : cases) {
    // The reader gets its values only through this lookup. A missing key comes back as an empty
    // string, so the row with no entries checks that empty text leaves every default in place.
    NetworkSettings s = readNetworkSettings([&c](const char* key) {
      auto it = c.ini.find(key);
      return it == c.ini.end() ? std::string() : it->second;
    });
    EXPECT_EQ(s.tcpPort, c.tcp) << c.name;
    EXPECT_EQ(s.discoveryPort, c.discovery) << c.name;
    EXPECT_EQ(s.bindAddress, c.bind) << c.name;
    EXPECT_EQ(s.broadcastAddress, c.broadcast) << c.name;
    // Exact comparison of doubles is fine here because the limits written in the rows are small
    // whole numbers.
    EXPECT_EQ(s.helloSeconds, c.hello) << c.name;
  }
}

TEST(NetworkStateTest, ServerAndClientStates) {
  // Plain numbers pin the enumerator values, so reordering the enum fails here. 0 and 10 must
  // count as neither server nor client.
  for (int value = 0; value <= 10; ++value) {
    auto state = static_cast<NetworkGameState>(value);
    bool server = value == 1 || value == 2 || value == 3 || value == 7 || value == 8;
    bool client = value == 4 || value == 5 || value == 6 || value == 9;
    EXPECT_EQ(isServerState(state), server) << value;
    EXPECT_EQ(isClientState(state), client) << value;
  }
}

TEST(NetworkStateTest, TimeLimits) {
  // Each pair is a choice and its seconds. Choices 0 to 5 have a limit; -1 and 6, the neighbours
  // just outside, must give -1.
  const int expected[][2] = {{-1, -1}, {0, 30},  {1, 45}, {2, 60}, {3, 120},
                             {4, 180}, {5, 300}, {6, -1}, {-7, -1}};
  for (const auto& e : expected) {
    EXPECT_EQ(timeLimitSeconds(e[0]), e[1]) << e[0];
  }
}

TEST(NetworkSlotTest, ResetKeepsTheConfigurationUnlessFull) {
  NetworkPlayerSlot slot;
  EXPECT_EQ(slot.type, NetworkPlayerType::None);
  EXPECT_EQ(slot.aiLevel, 1);
  EXPECT_EQ(slot.playerIndex, -1);
  slot = NetworkPlayerSlot();
  // Fields get values that differ from their defaults, so one that reset forgets to clear shows up
  // below.
  slot.occupied = slot.ready = true;
  slot.pingMs = 1000;
  slot.lastContact = 5;
  slot.connectionIndex = 1;
  slot.playerIndex = 2;
  slot.name = "Ann";
  slot.type = NetworkPlayerType::Computer;
  slot.aiLevel = 3;
  slot.reset(false);
  EXPECT_FALSE(slot.occupied || slot.ready);
  EXPECT_EQ(slot.pingMs, 0.0f);
  EXPECT_EQ(slot.lastContact, 0.0);
  EXPECT_EQ(slot.connectionIndex, -1);
  EXPECT_EQ(slot.playerIndex, -1);
  EXPECT_TRUE(slot.name.empty());
  EXPECT_EQ(slot.type, NetworkPlayerType::Computer);
  EXPECT_EQ(slot.aiLevel, 3);
  // The rest is already cleared, so this call shows the one difference the flag makes: type and
  // level go back to their defaults too.
  slot.reset(true);
  EXPECT_EQ(slot.type, NetworkPlayerType::None);
  EXPECT_EQ(slot.aiLevel, 1);
}

TEST(LocalAddressTest, ChoosesByFlags) {
  using localaddress::InterfaceEntry;
  const InterfaceEntry lo{"127.0.0.1", true, false, true, ""};
  const InterfaceEntry eth{"192.168.1.5", true, false, false, "192.168.1.255"};
  const InterfaceEntry ppp{"10.8.0.2", true, true, false, ""};
  // Marked point-to-point but not up, so it would win if the up flag were not checked first.
  const InterfaceEntry down{"10.0.0.9", false, true, false, ""};
  const struct {
    const char* name;
    std::vector<InterfaceEntry> entries;
    int chosen;
  } cases[] = {
      {"point-to-point first", {lo, eth, ppp}, 2},
      {"else the first up and not loopback", {lo, down, eth}, 2},
      {"else loopback", {down, lo}, 1},
      {"nothing up", {down}, -1},
      {"empty", {}, -1},
  };
  for (const auto& c : cases) {
    // The result is an index into the row's list, or -1 for none. With {lo, down, eth} the choice
    // passes over 0 and 1 and gives 2.
    EXPECT_EQ(localaddress::chooseInterface(c.entries), c.chosen) << c.name;
  }
  // The machine has at least its loopback interface.
  EXPECT_FALSE(localaddress::findLocalAddress().empty());
  // The address must be filled by construction alone, before any other call on the game.
  NetworkGame game;
  EXPECT_FALSE(game.localAddress.empty());
}

}  // namespace
