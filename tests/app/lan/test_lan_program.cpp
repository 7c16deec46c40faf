// A LAN game as two players make it: two copies of the real program on this machine,
// one hosting and one joining, each with its own working directory, profile and loopback
// network settings, both driven by input scripts and seen through their screenshots.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "net/game/QzGameServer.h"
#include "tests/app/lan/LanPeers.h"

namespace {

using namespace lantest;
using programtest::countOf;

// Positions on the screens.
const At kBoxOk{512, 461};           // the small box's centred Ok
const At kBoxEdit{512, 400};         // the big box's text entry
const At kBoxContinue{645, 521};     // the big box's Continue
const At kRecordContinue{512, 529};  // a new record's Continue at the end of a match
const At kMatchNameBox{558, 360};    // host set-up
const At kPasswordBox{788, 360};
const At kHostNameBox{623, 438};
const At kRowType[2] = {{320, 502}, {320, 537}};
const At kHostStart{645, 600};
const At kLobbyStart{675, 600};  // Start on the host, Ready / Not ready on a client
const At kLobbyChat{739, 556};
const At kLobbySend{910, 548};  // the arrow beside the chat line
const At kFirstGame{400, 392};  // the games list's first row
const At kJoin{645, 600};
const At kClientNameBox{285, 545};
const At kTimeLimit{740, 537};  // host set-up, under the password

// The chat colours of the host (player 0) and the first client (player 1).
const uint32_t kHostColor = 0xFFFF6B6B, kClientColor = 0xFFFFAD3F;
// The host's lines about players who join and leave.
const uint32_t kConnectionColor = 0xFFF0E2B8;

constexpr int kMenuStep = 70;
constexpr int kNetworkWait = 300;  // frames for an answer; the games list searches again after 500
constexpr int kHeldSlack = 3000;   // frames a held copy may run while the other acts briefly
constexpr int kLongSlack = 4000;
constexpr int kMatchFrames = 20000;  // a match of two discarding players ends well before   // the same while
                                     // the other goes through several screens
constexpr int kSettle = 40;          // frames for the other copy's last step to show after a hold

// Waits until the text read contains the text; false when it did not in time.
bool waitForText(const std::function<std::string()>& read, const std::string& text, double seconds = 120.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (read().find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return read().find(text) != std::string::npos;
}

// Waits until the copy's log holds the text; false when it did not in time.
bool loggedInTime(const Peer& peer, const std::string& text, double seconds = 20.0) {
  return waitForText([&peer] { return peer.log(); }, text, seconds);
}

NetworkIni loopbackNetwork() {
  NetworkIni net;
  net.tcpPort = freePort(SOCK_STREAM);
  net.discoveryPort = freePort(SOCK_DGRAM);
  return net;
}

// The joining copy binds an address of its own, so that the host's answer to its search
// reaches its socket and not the host's, which shares the port on every address.
NetworkIni clientSide(NetworkIni net) {
  net.bind = "127.0.0.2";
  return net;
}

// From the main menu to the LAN game menu.
Script& toNetworkMenu(Script& s) {
  return s.click(menuItem(0, 6), kMenuStep).click(menuItem(1, 3), kMenuStep);
}

// Share of pixels that differ between two pictures, in a rectangle.
double differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1) {
  return programtest::differingShare(a, b, x0, y0, x1, y1, 24);
}

// Bright text pixels in a rectangle (the list's grid lines are dim); -1, with a failed
// check, when the picture does not cover it.
long ink(const Picture& p, int x0, int y0, int x1, int y1) {
  return programtest::countPixels(
      p, x0, y0, x1, y1, [](uint32_t c) { return ((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0; });
}

void expectCleanRun(const Peer& peer) {
  EXPECT_EQ(peer.exitCode(), 0) << peer.name() << "\n" << peer.readFile("run.out");
  const std::string log = peer.log();
  // Every run logs as it starts: no log at all means the run folder went away under it.
  EXPECT_FALSE(log.empty()) << peer.name() << ": no logfile.txt in " << peer.dir();
  for (const char* bad : {"Error: ", "exception", "no screen"})
    EXPECT_EQ(log.find(bad), std::string::npos) << peer.name() << ": " << bad << " in\n" << log;
}

TEST(LanProgram, HostAndClientMeetInTheLobbyAndStartTheMatch) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));

  Script h;
  toNetworkMenu(h.start())
      .click(menuItem(0, 3), 90)
      .click(kMatchNameBox, 5)
      .type("LAN Test", 5)
      .click(kPasswordBox, 5)
      .type("druid", 5)
      .click(kHostNameBox, 5)
      .type("Hosta", 5)
      .click(kRowType[0], 5)   // network player -> computer
      .click(kRowType[1], 5)   // network player -> computer
      .click(kRowType[1], 20)  // computer -> closed
      .shot("setup")
      .click(kHostStart, 90)
      .shot("lobby-open")
      .click(kLobbyStart, 40)  // nobody has joined yet
      .shot("refused-alone")
      .click(kBoxOk, 40)
      .shot("wait-client")
      .wait(kSettle)
      .click(kLobbyChat, 5)
      .type("Hi from host", 30)
      .click(kLobbyStart, 40)  // the client is not ready
      .shot("refused-not-ready")
      .click(kBoxOk, 40)
      .shot("wait-ready")
      .wait(40)
      .shot("lobby")
      .click(kLobbyStart, 150)
      .shot("game")
      .wait(kSettle);

  Script c;
  toNetworkMenu(c.start())
      .leaveWindow()
      .shot("network-menu")
      .click(menuItem(1, 3), kNetworkWait)
      .shot("browser")
      .click(kClientNameBox, 5)
      .type("Clienta", 5)
      .click(kFirstGame, 5)
      .click(kJoin, 40)
      .click(kBoxEdit, 5)
      .type("wrong", 5)
      // The host's script waits at this point; the host itself answers meanwhile.
      .click(kBoxContinue, 3 * kNetworkWait)
      .shot("wrong-password")
      .click(kBoxOk, kMenuStep)
      .leaveWindow()
      .shot("back-in-network-menu")
      .click(menuItem(1, 3), kNetworkWait)
      .click(kFirstGame, 5)
      .click(kJoin, 40)
      .click(kBoxEdit, 5)
      .type("druid", 5)
      .click(kBoxContinue, kNetworkWait)
      .click(kLobbyChat, 5)
      .type("Hi from client", 40)
      .click(kLobbyStart, 40)  // ready
      .click(kLobbyStart, 40)  // not ready again
      .shot("not-ready")
      .wait(20)
      .shot("lobby")
      .click(kLobbyStart, 40)  // ready
      .shot("ready")
      .wait(150)
      .shot("game");

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client}, {
                                          {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                                          {Rule::HoldUntil, &host, "wait-client", &client, "not-ready"},
                                          {Rule::HoldUntil, &client, "not-ready", &host, "refused-not-ready"},
                                          {Rule::HoldUntil, &host, "wait-ready", &client, "ready"},
                                          {Rule::HoldUntil, &client, "ready", &host, "game"},
                                          {Rule::HoldUntil, &host, "game", &client, "game"},
                                      }));
  expectCleanRun(host);
  expectCleanRun(client);

  // The browser lists the hosted game after its first search.
  EXPECT_GT(ink(client.shot("browser"), 120, 380, 920, 405), 300) << "no game listed";
  // A wrong password: the box, then the LAN game menu.
  EXPECT_LT(differing(client.shot("back-in-network-menu"), client.shot("network-menu"), 0, 280, 1024, 768),
            0.01);
  EXPECT_GT(differing(client.shot("wrong-password"), client.shot("network-menu"), 300, 300, 724, 480), 0.05);

  // Chat lines in their senders' colours on both machines.
  for (const Peer* peer : {&host, &client}) {
    SCOPED_TRACE(peer->name());
    const Picture lobby = peer->shot("lobby");
    EXPECT_GT(countNear(lobby, 610, 395, 895, 530, kHostColor, 40), 20);
    EXPECT_GT(countNear(lobby, 610, 395, 895, 530, kClientColor, 40), 20);
  }
  // The host sees the client's seat not ready, then ready (its marker glows).
  EXPECT_GT(differing(host.shot("refused-not-ready"), host.shot("lobby"), 80, 402, 135, 437), 0.05);
  // Both machines leave the lobby for the match.
  EXPECT_GT(differing(host.shot("game"), host.shot("lobby"), 0, 0, 1024, 768), 0.3);
  EXPECT_GT(differing(client.shot("game"), client.shot("lobby"), 0, 0, 1024, 768), 0.3);
}

// From the main menu into the first game of the games list, which has no password.
Script& joinFirstListedGame(Script& c) {
  return toNetworkMenu(c.start())
      .click(menuItem(1, 3), kNetworkWait)
      .click(kFirstGame, 5)
      .click(kJoin, kNetworkWait);
}

// On the host set-up: the third and fourth seat's rows stepped on to nobody (a network
// player, the computer, nobody).
Script& closeBothRows(Script& s) {
  return s.click(kRowType[0], 5).click(kRowType[0], 5).click(kRowType[1], 5).click(kRowType[1], 20);
}

// An open game without a password, both rows closed: host and one client.
Script& hostOpenGame(Script& s) {
  return closeBothRows(toNetworkMenu(s.start()).click(menuItem(0, 3), 90))
      .click(kHostStart, 90)
      .shot("lobby-open");
}

// The host opens a game with the set-up's seats as they are (open to network players)
// and takes the pointer out of the window, so that no help line stands in the shot.
Script& hostWithSeatsAsSet(Script& s, const char* shot) {
  return toNetworkMenu(s.start()).click(menuItem(0, 3), 90).click(kHostStart, 90).leaveWindow().shot(shot);
}

TEST(LanProgram, AClientWhoseHostDisappearsInTheLobbyIsToldAndReturnsToTheNetworkMenu) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));

  Script h;
  hostOpenGame(h).wait(20000);  // killed long before

  Script c;
  toNetworkMenu(c.start())
      .leaveWindow()
      .shot("network-menu")
      .click(menuItem(1, 3), kNetworkWait)
      .click(kFirstGame, 5)
      .click(kJoin, kNetworkWait)  // no password: straight to the lobby
      .shot("lobby")
      .waitForFile(host.dir() / "killed", kWaitFrames)
      .wait(kNetworkWait)
      .shot("lost")
      .click(kBoxOk, kMenuStep)
      .leaveWindow()
      .shot("network-menu-again");

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client}, {
                                          {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                                          {Rule::KillOther, &client, "lobby", &host, ""},
                                      }));
  expectCleanRun(client);
  // In the lobby, then the box over it, then the LAN game menu again.
  const Picture lobby = client.shot("lobby");
  EXPECT_GT(differing(client.shot("lost"), lobby, 300, 300, 724, 480), 0.05);
  EXPECT_LT(differing(client.shot("network-menu-again"), client.shot("network-menu"), 0, 280, 1024, 700),
            0.01);
  EXPECT_GT(differing(lobby, client.shot("network-menu"), 0, 280, 1024, 700), 0.05);
}

TEST(LanProgram, LeaveTakesAClientBackToTheListAndCloseGameSendsItAway) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));
  const At lobbyBack{355, 600};

  Script h;
  hostOpenGame(h)
      .shot("wait-client")
      .wait(kSettle)
      .leaveWindow()
      .shot("lobby")
      .click(lobbyBack, 90)
      .shot("setup");
  h.wait(kSettle);

  Script c;
  toNetworkMenu(c.start())
      .leaveWindow()
      .shot("network-menu")
      .click(menuItem(1, 3), kNetworkWait)
      .click(kFirstGame, 5)
      .click(kJoin, kNetworkWait)
      .click(lobbyBack, kNetworkWait)  // Leave: back to the list, which finds the game again
      .leaveWindow()
      .shot("list")
      // The list's search may be answered before the host has taken the leave in, and
      // then the game still reads as full: once the host's log has the leave, F5 (a
      // player's new search) lists it with its free seat.
      .waitForFile(client.dir() / "leave.seen", kWaitFrames)
      .key(0x74, 0, kNetworkWait)
      .click(kFirstGame, 5)
      .click(kJoin, kNetworkWait)
      .shot("joined-again")
      .wait(kNetworkWait)  // after the host has closed the game
      .shot("closed")
      .click(kBoxOk, kMenuStep)
      .leaveWindow()
      .shot("network-menu-again");

  ASSERT_TRUE(host.spawn(h));
  std::thread leaveSeen([&] {
    if (loggedInTime(host, "network: P1 Player leaves the lobby", 120.0))
      programtest::writeFile(client.dir() / "leave.seen", "");
  });
  const bool driven =
      drive({&host, &client}, {
                                  {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                                  {Rule::HoldUntil, &host, "wait-client", &client, "joined-again"},
                                  {Rule::HoldUntil, &client, "joined-again", &host, "setup"},
                                  {Rule::HoldUntil, &host, "setup", &client, "network-menu-again"},
                              });
  leaveSeen.join();
  ASSERT_TRUE(driven);
  expectCleanRun(host);
  expectCleanRun(client);
  // After Leave the list shows the game again.
  EXPECT_GT(ink(client.shot("list"), 120, 380, 920, 405), 300);
  // The host's lobby lists the client's two visits; Close game leads to the set-up.
  const Picture lobby = host.shot("lobby");
  EXPECT_GT(countNear(lobby, 610, 395, 895, 530, kConnectionColor, 40), 40);
  EXPECT_GT(differing(host.shot("setup"), lobby, 0, 280, 1024, 700), 0.05);
  // The client is told with a box and returns to the LAN game menu.
  EXPECT_GT(differing(client.shot("closed"), client.shot("joined-again"), 300, 300, 724, 480), 0.05);
  EXPECT_LT(differing(client.shot("network-menu-again"), client.shot("network-menu"), 0, 280, 1024, 700),
            0.01);
}

TEST(LanProgram, AHostWhosePortIsTakenIsToldAndStaysOnTheSetUp) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  // Another program holds the game's port.
  const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(net.tcpPort));
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(taken, 1), 0);

  Peer host("host", net);
  Script h;
  toNetworkMenu(h.start())
      .click(menuItem(0, 3), 90)
      .shot("setup")
      .click(kHostStart, 90)
      .shot("refused")
      .click(kBoxOk, 60)
      .shot("setup-again")
      .click({385, 600}, kMenuStep)  // Back works: the controls are there again
      .shot("network-menu");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host}, {}));
  ::close(taken);
  expectCleanRun(host);
  EXPECT_NE(host.log().find("cannot listen"), std::string::npos) << host.log();
  EXPECT_GT(differing(host.shot("refused"), host.shot("setup"), 300, 300, 724, 480), 0.05);
  EXPECT_LT(differing(host.shot("setup-again"), host.shot("setup"), 0, 280, 1024, 700), 0.01);
  EXPECT_GT(differing(host.shot("network-menu"), host.shot("setup"), 0, 280, 1024, 700), 0.05);
}

// On the host's set-up a click into the name box draws the name as selected until a key
// decides (End keeps it for editing); the help line follows the mouse meanwhile, to the
// control it is over and to nothing over empty space, though the box keeps the focus.
TEST(LanProgram, TheSetUpShowsTheSelectedNameAndTheHelpLineFollowsTheMouse) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  Peer host("host", net);
  Script h;
  toNetworkMenu(h.start())
      .click(menuItem(0, 3), 90)
      .click(kHostNameBox, 5)
      .shot("selected")
      .key(0x23, 0, 5)  // End
      .shot("kept");
  h.line(h.frame(), "mouse 645 600");  // over Start
  h.wait(5).shot("over-start");
  h.line(h.frame(), "mouse 900 250");
  h.wait(5).shot("over-nothing").typeWithoutEnter("a", 5).shot("typed");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  const Picture selected = host.shot("selected"), kept = host.shot("kept");
  // The highlight behind the name, gone once End keeps the name for editing.
  EXPECT_GT(differing(selected, kept, 455, 420, 790, 456), 0.05);
  // The help line under the name box's text, Start's, and none over empty space.
  EXPECT_GT(ink(selected, 0, 705, 1024, 740), 100);
  EXPECT_GT(differing(host.shot("over-start"), selected, 0, 705, 1024, 740), 0.01);
  EXPECT_GT(ink(host.shot("over-start"), 0, 705, 1024, 740), 100);
  EXPECT_EQ(ink(host.shot("over-nothing"), 0, 705, 1024, 740), 0);
  // The box edited all along: the key went in behind the kept name.
  EXPECT_GT(differing(host.shot("typed"), kept, 455, 420, 790, 456), 0.002);
}

// On the host's set-up a click beside the name box ends its editing and keeps the typed
// name, as Enter does: the game's default name follows it at once, not only after Enter.
TEST(LanProgram, AClickBesideTheNameBoxKeepsTheNameAndTheGameNameFollows) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  Peer host("host", net);
  Script h;
  toNetworkMenu(h.start()).click(menuItem(0, 3), 90).leaveWindow().shot("setup");
  h.click(kHostNameBox, 5).typeWithoutEnter("Zoe", 5).leaveWindow().shot("typed");
  h.click(900, 250, 5).leaveWindow().shot("beside");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  const Picture setup = host.shot("setup"), typed = host.shot("typed"), beside = host.shot("beside");
  // The game name waits while the name is typed, and follows it after the click.
  EXPECT_LT(differing(typed, setup, 455, 342, 661, 378), 0.001);
  EXPECT_GT(differing(beside, typed, 455, 342, 661, 378), 0.02);
  // The name box shows the kept name without the edit cursor: not as it was while typed.
  EXPECT_GT(differing(beside, typed, 455, 420, 790, 456), 0.002);
}

// The lobby's chat field is framed where a click starts typing into it, and a line typed
// there after the click is sent: the host sees it in its chat window in its colour.
TEST(LanProgram, TheLobbyChatFieldIsFramedAndTakesALineAfterAClick) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  Peer host("host", net);
  Script h;
  hostWithSeatsAsSet(h, "lobby").click(kLobbyChat, 5).type("Hello", 30).leaveWindow().shot("sent");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  const Picture lobby = host.shot("lobby");
  // The frame's gold line runs along all four edges of the field (624, 536) to (854, 576).
  const uint32_t kFrameLine = 0xFFE2C16B;
  EXPECT_GT(countNear(lobby, 624, 536, 854, 538, kFrameLine, 40), 300);
  EXPECT_GT(countNear(lobby, 624, 574, 854, 576, kFrameLine, 40), 300);
  EXPECT_GT(countNear(lobby, 624, 536, 626, 576, kFrameLine, 40), 50);
  EXPECT_GT(countNear(lobby, 852, 536, 854, 576, kFrameLine, 40), 50);
  EXPECT_GT(countNear(host.shot("sent"), 610, 395, 895, 530, kHostColor, 40), 20);
}

// A chat line longer than the field, with letters beyond ASCII, is typed whole: the field
// shows its end while it is typed, and the chat window shows all of it on two lines.
TEST(LanProgram, ALongChatLineBeyondAsciiIsTypedWholeAndShownOnTwoLines) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  Peer host("host", net);
  const std::string line =
      "Gr\xC3\xBC\xC3\x9F"
      "e aus Gy\xC5\x91r und \xC3\x96rebro, wir spielen heute Abend noch eine Runde";
  Script h;
  hostWithSeatsAsSet(h, "lobby")
      .click(kLobbyChat, 5)
      .typeWithoutEnter(line, 5)
      .shot("typing")
      .key(0x0D, 13, 30)
      .shot("sent");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  const Picture lobby = host.shot("lobby"), typing = host.shot("typing"), sent = host.shot("sent");
  // The field (624, 536) to (854, 576): the text fills it, and nothing is drawn right of it.
  EXPECT_GT(differing(typing, lobby, 780, 540, 850, 572), 0.02) << "the end of the line shows";
  EXPECT_LT(differing(typing, lobby, 856, 540, 1000, 572), 0.001);
  // The window's newest line stands at 395 + 121, the one before it 15 px higher.
  EXPECT_GT(countNear(sent, 610, 516, 895, 530, kHostColor, 40), 20) << "the line's end";
  EXPECT_GT(countNear(sent, 610, 501, 895, 515, kHostColor, 40), 20) << "the line's beginning";
  EXPECT_EQ(countNear(sent, 895, 395, 1024, 530, kHostColor, 40), 0) << "nothing beyond the window";
}

TEST(LanProgram, ATypedAddressAsksForThePasswordAndAFailedConnectLeavesTheListUsable) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  Peer client("client", clientSide(net));
  Script c;
  toNetworkMenu(c.start())
      .click(menuItem(1, 3), 100)
      .shot("browser")
      .click({755, 545}, 5)
      .type("127.0.0.1", 5)  // nobody listens on the game's port there
      .click(kJoin, 40)
      .leaveWindow()
      .shot("password-open")
      .click({512, 400}, 5)  // into the box's field, which starts the typing
      .type("druid", 5)
      .shot("password")
      .click(kBoxContinue, kNetworkWait)
      .shot("failed")
      .click(kBoxOk, 60)
      .shot("browser-again")
      .click({385, 600}, kMenuStep)
      .shot("network-menu");
  ASSERT_TRUE(client.spawn(c));
  ASSERT_TRUE(drive({&client}, {}));
  expectCleanRun(client);
  const Picture browser = client.shot("browser");
  EXPECT_GT(differing(client.shot("password"), browser, 300, 300, 724, 480), 0.05);
  // The typed password shows as stars in the box's field.
  EXPECT_GT(differing(client.shot("password"), client.shot("password-open"), 342, 380, 682, 420), 0.01);
  EXPECT_GT(differing(client.shot("failed"), client.shot("password"), 300, 300, 724, 480), 0.02);
  // Back in the list with its controls (the typed address kept), and Back leaves it.
  EXPECT_LT(differing(client.shot("browser-again"), browser, 0, 280, 580, 700), 0.01);
  EXPECT_GT(differing(client.shot("network-menu"), browser, 0, 280, 1024, 700), 0.05);
}

// The name a client types is kept as the host's is: joining writes it into Druvan.ini
// (here a typed address where nobody listens, so the attempt fails), and the program
// started again shows it in the games list's name box.
TEST(LanProgram, TheClientsTypedNameIsKeptAfterARestart) {
  const NetworkIni net = clientSide(loopbackNetwork());
  Peer first("client", net);
  Script c;
  toNetworkMenu(c.start())
      .click(menuItem(1, 3), 100)
      .leaveWindow()
      .shot("browser")
      .click(kClientNameBox, 5)
      .type("Guest", 5)
      .click({755, 545}, 5)
      .type("127.0.0.1", 5)
      .leaveWindow()
      .shot("typed")
      .click(kJoin, 40)
      .key(0x0D, 13, 40);  // the password box's Continue: the attempt starts
  ASSERT_TRUE(first.spawn(c));
  ASSERT_TRUE(drive({&first}, {}));
  expectCleanRun(first);
  const std::string saved = first.readFile("Druvan.ini");
  EXPECT_EQ(programtest::iniValue(saved, "Player1", "Name"), "Guest") << saved;

  Peer again("again", net);
  programtest::writeFile(again.dir() / "Druvan.ini", saved);
  Script a;
  toNetworkMenu(a.start()).click(menuItem(1, 3), 100).leaveWindow().shot("browser");
  ASSERT_TRUE(again.spawn(a));
  ASSERT_TRUE(drive({&again}, {}));
  expectCleanRun(again);
  // The name box (115, 525) to (455, 565): the typed name, not the one of the first start.
  const Picture before = first.shot("browser"), typed = first.shot("typed"),
                restarted = again.shot("browser");
  EXPECT_GT(differing(typed, before, 115, 525, 455, 565), 0.02);
  EXPECT_LT(differing(restarted, typed, 115, 525, 455, 565), 0.002);
}

// A search that cannot be sent anywhere (here the loopback guard refuses the default
// limited broadcast, as a network without a route for it does): the games list's help
// line tells the player to type the host's address, and the log says why.
TEST(LanProgram, TheGamesListSaysToTypeTheAddressWhenNoSearchCouldBeSent) {
  NetworkIni unsent = loopbackNetwork();
  unsent.broadcast = "255.255.255.255";
  Peer blocked("blocked", clientSide(unsent));
  Peer searching("searching", clientSide(loopbackNetwork()));
  for (Peer* peer : {&blocked, &searching}) {
    Script s;
    toNetworkMenu(s.start()).click(menuItem(1, 3), 100).leaveWindow().shot("browser");
    ASSERT_TRUE(peer->spawn(s));
  }
  ASSERT_TRUE(drive({&blocked, &searching}, {}));
  expectCleanRun(blocked);
  expectCleanRun(searching);
  // The help line sits below Back and Join; with nothing focused only the failed
  // search writes there.
  EXPECT_GT(ink(blocked.shot("browser"), 0, 705, 1024, 740), 200);
  EXPECT_EQ(ink(searching.shot("browser"), 0, 705, 1024, 740), 0);
  EXPECT_LT(differing(blocked.shot("browser"), searching.shot("browser"), 0, 0, 1024, 700), 0.01);
  const std::string search = "network: no LAN search could be sent: 255.255.255.255";
  EXPECT_EQ(countOf(blocked.log(), search), 1) << blocked.log();
  EXPECT_EQ(countOf(searching.log(), "no LAN search"), 0) << searching.log();
}

// Join with no game chosen and no address typed says what it needs in a box; its Ok
// leaves the games list as it was, ready for a choice.
TEST(LanProgram, JoinWithNoGameChosenSaysWhatItNeeds) {
  Peer client("client", clientSide(loopbackNetwork()));
  Script c;
  toNetworkMenu(c.start())
      .click(menuItem(1, 3), 100)
      .leaveWindow()
      .shot("list")
      .click(kJoin, 40)
      .leaveWindow()
      .shot("told")
      .click(kBoxOk, 60)
      .leaveWindow()
      .shot("list-again");
  ASSERT_TRUE(client.spawn(c));
  ASSERT_TRUE(drive({&client}, {}));
  expectCleanRun(client);
  const Picture list = client.shot("list");
  EXPECT_GT(differing(client.shot("told"), list, 300, 300, 724, 480), 0.05) << "no box";
  EXPECT_LT(differing(client.shot("list-again"), list, 0, 0, 1024, 768), 0.005);
}

// A player who discards the first hand card whenever asked and draws from the pile.
Script& discardFor(Script& s, int frames) {
  const At firstCard{90, 593};
  for (int f = 0; f < frames; f += 8) s.rightClick(firstCard, 7);
  return s;
}

// The joining player's board tells it what to do while the host asks for its seat: the
// help line above the hand, as a player at a local game sees it.
TEST(LanProgram, TheClientsBoardShowsTheHelpLineWhileItsSeatIsAsked) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));

  Script h;
  hostOpenGame(h).shot("wait-ready").wait(kLongSlack).click(kLobbyStart, 100).shot("started");
  discardFor(h, 600).shot("host-done").wait(kHeldSlack);

  Script c;
  joinFirstListedGame(c)
      .click(kLobbyStart, 40)  // ready
      .shot("ready")
      .wait(kHeldSlack)
      .leaveWindow()
      .shot("before-asked")
      .wait(200)
      .shot("asked");

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client}, {
                                          {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                                          {Rule::HoldUntil, &host, "wait-ready", &client, "ready"},
                                          {Rule::HoldUntil, &client, "ready", &host, "started"},
                                          {Rule::HoldUntil, &client, "before-asked", &host, "host-done"},
                                          {Rule::HoldUntil, &host, "host-done", &client, "asked"},
                                      }));
  expectCleanRun(client);
  // The host played its turn by then (or the client's seat began): the client's seat is
  // asked for a card, and the line stands centred on (355, 526) in the light help colour.
  EXPECT_GT(ink(client.shot("asked"), 205, 520, 505, 545), 150);
}

// In the match the chat's send arrow takes a short tap, its press and release in one
// frame, as the lobby's arrow does: the host's typed line stands in its chat log.
TEST(LanProgram, TheMatchChatsArrowSendsOnAQuickTap) {
  const At panel{100, 700}, sendArrow{345, 736};
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));

  Script h;
  hostOpenGame(h).shot("wait-ready").wait(kLongSlack).click(kLobbyStart, 100).leaveWindow().shot("started");
  // The script's click is a press and its release in the same frame.
  h.click(panel, 5);
  // Characters without keys of their own (as a keyboard layout composes "ő"), a line
  // wider than the panel.
  h.typeWithoutEnter(
      "Gr\xC3\xBC\xC3\x9F"
      "e aus Gy\xC5\x91r, noch eine Runde heute Abend bitte sehr gern",
      1);
  h.wait(5).leaveWindow().shot("typed");
  h.click(sendArrow, 20).leaveWindow().shot("sent").wait(kSettle);

  Script c;
  joinFirstListedGame(c)
      .click(kLobbyStart, 40)
      .shot("ready")
      .wait(kHeldSlack)
      .shot("wait-sent")
      .wait(kSettle);

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client}, {
                                          {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                                          {Rule::HoldUntil, &host, "wait-ready", &client, "ready"},
                                          {Rule::HoldUntil, &client, "ready", &host, "started"},
                                          {Rule::HoldUntil, &client, "wait-sent", &host, "sent"},
                                      }));
  expectCleanRun(host);
  // The chat panel at (48, 640), 290 x 108: the line in the host's colour only once sent,
  // and the input line back to its cursor.
  const Picture started = host.shot("started"), typed = host.shot("typed"), sent = host.shot("sent");
  EXPECT_EQ(countNear(started, 48, 640, 338, 748, kHostColor, 40), 0);
  EXPECT_EQ(countNear(typed, 48, 640, 338, 748, kHostColor, 40), 0);
  EXPECT_GT(countNear(sent, 48, 640, 338, 748, kHostColor, 40), 20) << "the line is in the log";
  // The log's lowest line stands at 640 + 10 + 4 x 14, the one before it 14 px higher: the
  // long line takes both.
  EXPECT_GT(countNear(sent, 48, 706, 338, 720, kHostColor, 40), 20) << "the line's end";
  EXPECT_GT(countNear(sent, 48, 692, 338, 705, kHostColor, 40), 20) << "the line's beginning";
  EXPECT_GT(differing(typed, started, 60, 720, 300, 745), 0.02) << "the typed line";
  EXPECT_LT(differing(sent, started, 60, 720, 300, 745), differing(typed, started, 60, 720, 300, 745));
}

TEST(LanProgram, AMatchIsPlayedToItsEndByDiscardingOnBothMachines) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));

  Script h;
  hostOpenGame(h).shot("wait-ready").wait(kSettle).click(kLobbyStart, 100).shot("started");
  discardFor(h, kMatchFrames).shot("end").wait(200).shot("end-later").wait(kSettle);

  Script c;
  joinFirstListedGame(c)
      .click(kLobbyStart, 40)  // ready
      .shot("ready")
      .wait(100);
  discardFor(c, 2000).shot("mid");
  discardFor(c, kMatchFrames - 2000).shot("end").wait(200).shot("end-later");

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client},
                    {
                        {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                        {Rule::HoldUntil, &host, "wait-ready", &client, "ready"},
                        {Rule::HoldUntil, &client, "ready", &host, "started"},
                        {Rule::HoldUntil, &host, "end-later", &client, "end-later"},
                    },
                    270.0));
  expectCleanRun(host);
  expectCleanRun(client);
  for (const Peer* peer : {&host, &client}) {
    SCOPED_TRACE(peer->name());
    const std::string log = peer->log();
    EXPECT_EQ(log.find("refused"), std::string::npos) << log;
    // The match ended: nothing moves any more on the board.
    EXPECT_LT(differing(peer->shot("end"), peer->shot("end-later"), 0, 0, 1024, 768), 0.001);
    EXPECT_EQ(peer->log().find("LAN: "), std::string::npos) << peer->log();
  }
  // The host applied both seats' discards, turn about, until the pile ran out.
  const int hostSeat = countOf(host.log(), "P0 discardCard");
  const int clientSeat = countOf(host.log(), "P1 discardCard");
  EXPECT_GT(hostSeat, 30);
  EXPECT_NEAR(hostSeat, clientSeat, 1);
  EXPECT_GT(differing(client.shot("mid"), client.shot("end"), 0, 0, 1024, 768), 0.01);
}

// The holder's name of an achievement record in a scores.dat: the records stand from byte
// 61700 on, each a name of 1024 bytes ending in a zero and a 4-byte value.
std::string recordHolder(const std::string& scores, int id) {
  const size_t at = 61700 + 1028 * static_cast<size_t>(id);
  if (scores.size() < at + 1028) return "(no record)";
  return std::string(scores.c_str() + at);
}

// Two players who only put cards away end the match in a tie, both ranked first with the
// same low score, which is a record on each machine. Each machine keeps the record for
// the player at it: Anna's for Anna on the host, Bert's for Bert on the client. Then the
// client's finished board says that the host starts the next game, and the host's New
// starts it on both machines.
TEST(LanProgram, AMatchPlayedToItsEndInATieIsEachMachinesOwnRecord) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net, "[Player1]\nName=Anna\n");
  Peer client("client", clientSide(net), "[Player1]\nName=Bert\n");
  const At newGame{856, 676};

  Script h;
  hostOpenGame(h).shot("wait-ready").wait(kSettle).click(kLobbyStart, 100).shot("started");
  discardFor(h, kMatchFrames).click(kBoxOk, 60).leaveWindow().shot("record");
  h.click(kRecordContinue, 60).shot("finished").click(newGame, 200).shot("next").wait(kSettle);

  Script c;
  joinFirstListedGame(c).click(kLobbyStart, 40).shot("ready").wait(100);
  discardFor(c, kMatchFrames).click(kBoxOk, 60).leaveWindow().shot("record");
  c.click(kRecordContinue, 60).leaveWindow().shot("finished").wait(60).shot("next");

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client},
                    {
                        {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                        {Rule::HoldUntil, &host, "wait-ready", &client, "ready"},
                        {Rule::HoldUntil, &client, "ready", &host, "started"},
                        {Rule::HoldUntil, &host, "finished", &client, "finished"},
                        {Rule::HoldUntil, &client, "finished", &host, "next"},
                        {Rule::HoldUntil, &host, "next", &client, "next"},
                    },
                    270.0));
  expectCleanRun(host);
  expectCleanRun(client);
  const int lowestScore = 1;
  EXPECT_EQ(recordHolder(host.readFile("scores.dat"), lowestScore), "Anna");
  EXPECT_EQ(recordHolder(client.readFile("scores.dat"), lowestScore), "Bert");
  // The record's box greets another name on each machine.
  EXPECT_GT(differing(host.shot("record"), client.shot("record"), 300, 245, 724, 290), 0.02);
  // The client's help line at (355, 526) names the way on; the host's New deals anew.
  const Picture finished = client.shot("finished");
  EXPECT_GT(ink(finished, 100, 522, 610, 546), 200);
  EXPECT_EQ(countOf(host.log(), "GameMode: 5"), 2) << host.log();
  EXPECT_EQ(countOf(client.log(), "Seed: "), 2) << client.log();
  EXPECT_GT(differing(client.shot("next"), finished, 0, 0, 1024, 768), 0.05);
}

// A line typed into the lobby's chat box and sent with the arrow (no Enter) reaches the
// host's chat window, comes back into the client's own, and leaves the box empty.
TEST(LanProgram, TheArrowSendsTheTypedChatLineAsEnterDoes) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Peer client("client", clientSide(net));

  Script h;
  hostOpenGame(h).leaveWindow().shot("wait-line").wait(kSettle).shot("heard").wait(kSettle);

  Script c;
  joinFirstListedGame(c)  // no password: straight to the lobby
      .leaveWindow()
      .shot("lobby")
      .click(kLobbyChat, 5)
      .typeWithoutEnter("Hello there", 5)
      .leaveWindow()
      .shot("typed")
      .click(kLobbySend, kSettle)
      .leaveWindow()
      .shot("sent");

  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(drive({&host, &client}, {
                                          {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                                          {Rule::HoldUntil, &host, "wait-line", &client, "sent"},
                                          {Rule::HoldUntil, &client, "sent", &host, "heard"},
                                      }));
  expectCleanRun(host);
  expectCleanRun(client);
  const Picture lobby = client.shot("lobby"), typed = client.shot("typed"), sent = client.shot("sent");
  EXPECT_EQ(countNear(lobby, 610, 395, 895, 530, kClientColor, 40), 0);
  EXPECT_GT(countNear(sent, 610, 395, 895, 530, kClientColor, 40), 20) << "the line is in the chat window";
  EXPECT_EQ(countNear(host.shot("wait-line"), 610, 395, 895, 530, kClientColor, 40), 0);
  EXPECT_GT(countNear(host.shot("heard"), 610, 395, 895, 530, kClientColor, 40), 20)
      << "the host has the line";
  // The box held the typed line, and is empty again once it is sent.
  EXPECT_GT(differing(typed, lobby, 626, 538, 852, 574), 0.02);
  EXPECT_LT(differing(sent, lobby, 626, 538, 852, 574), 0.005);
}

#ifdef LANMATCH_PROGRAM
// lanmatch as the other machine: its output lines in a file of the peer's folder.
class LanTool {
 public:
  LanTool(const Peer& beside, const std::string& name, const std::vector<std::string>& args)
      : out_(beside.dir() / (name + ".out")) {
    process_.start(LANMATCH_PROGRAM, args, beside.dir(), {"DRUVAN_LOOPBACK_ONLY=1"}, name + ".out");
  }
  int wait() { return process_.wait(); }
  std::string output() const { return programtest::readFile(out_); }
  // The tool gets no turn of the machine until resumed: silent, its connection kept.
  void pause() { process_.signal(SIGSTOP); }
  void resume() { process_.signal(SIGCONT); }
  // The tool dies at once (kill -9): its connection closes without a word.
  void kill() { process_.signal(SIGKILL); }
  // Waits until the tool has printed the text; false when it did not in time.
  bool waitFor(const std::string& text, double seconds = 120.0) const {
    return waitForText([this] { return output(); }, text, seconds);
  }

 private:
  fs::path out_;
  programtest::Process process_;  // killed when the tool is dropped while it runs
};

// Waits until the copy reaches the mark or ends; false when it did neither in time.
bool reachedInTime(Peer& peer, const std::string& mark, double seconds = 60.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!peer.reached(mark) && peer.running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return peer.reached(mark);
}

// lanmatch hosting a game of two seats for the copy, on the copy's loopback settings.
// lanmatch joining the copy's game on loopback as `name`, from an address of its own,
// discarding for `seconds`; `extra` follows (e.g. "--ready").
std::vector<std::string> joinAs(const NetworkIni& net, const char* name, const char* seconds,
                                std::vector<std::string> extra = {}) {
  std::vector<std::string> args = {
      "join",    "--address", "127.0.0.1", "--port",    std::to_string(net.tcpPort),
      "--name",  name,        "--bind",    "127.0.0.2", "--play",
      "discard", "--seconds", seconds};
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

std::vector<std::string> twoSeatHost(const NetworkIni& net) {
  return {"host",
          "--port",
          std::to_string(net.tcpPort),
          "--discovery-port",
          std::to_string(net.discoveryPort),
          "--broadcast",
          "127.255.255.255",
          "--max-players",
          "2",
          "--seconds",
          "60"};
}

// The host listens and answers searches before the copy looks for games.
void waitUntilHosting(LanTool& host) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (host.output().find("hosting") == std::string::npos && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Frames a frame time of a copy beside lanmatch, which answers on its own clock: the copy
// runs its frames in step with that clock and waits as long as the network. The tool
// hosts before the copy starts and answers at once on the loopback network, so that two
// thirds of a second of its clock (100 frames, kToolWait) are ample for each answer.
constexpr double kToolPace = 3.0;
constexpr int kToolWait = 100;

// From the main menu into the tool's game as "Guest", the name typed with Enter or (the
// box still editing when Join is chosen) without.
Script& joinToolHostAsGuest(Script& c, bool enterAfterName) {
  toNetworkMenu(c.start()).click(menuItem(1, 3), kToolWait).click(kClientNameBox, 5);
  if (enterAfterName)
    c.type("Guest", 5);
  else
    c.typeWithoutEnter("Guest", 5);
  return c.click(kFirstGame, 5).click(kJoin, kToolWait).leaveWindow().shot("lobby");
}

// The name typed into the games list's name box, with or without Enter, is the name the
// host's lobby and the client's own lobby show.
TEST(LanProgram, TheTypedClientNameReachesBothLobbies) {
  for (const bool enter : {true, false}) {
    SCOPED_TRACE(enter ? "with Enter" : "without Enter");
    const NetworkIni net = loopbackNetwork();
    Peer client("client", clientSide(net));
    LanTool host(client, "host", twoSeatHost(net));
    client.paceWithClock(kToolPace);
    Script c;
    joinToolHostAsGuest(c, enter);
    waitUntilHosting(host);
    ASSERT_TRUE(client.spawn(c));
    ASSERT_TRUE(drive({&client}, {}));
    expectCleanRun(client);
    const std::string hostLines = host.output();
    EXPECT_NE(hostLines.find("joined 1 Guest"), std::string::npos) << hostLines;
    EXPECT_NE(hostLines.find("name=Guest"), std::string::npos) << "the roster every lobby shows\n"
                                                               << hostLines;
    // The client's lobby shows the seat's name beside its type.
    EXPECT_GT(ink(client.shot("lobby"), 350, 450, 600, 475), 200);
  }
}

// The password box answers the keyboard: Esc is its Back (the games list again, and the
// key does not also act on the list), and Enter after the typed password is its Continue,
// which joins the game.
TEST(LanProgram, EscAndEnterAnswerThePasswordBox) {
  const NetworkIni net = loopbackNetwork();
  Peer client("client", clientSide(net));
  std::vector<std::string> args = twoSeatHost(net);
  args.insert(args.end(), {"--password", "druid"});
  LanTool host(client, "host", args);
  client.paceWithClock(kToolPace);
  Script c;
  toNetworkMenu(c.start())
      .click(menuItem(1, 3), kToolWait)
      .click(kClientNameBox, 5)
      .type("Guest", 5)
      .click(kFirstGame, 5)
      .leaveWindow()
      .shot("list")
      .click(kJoin, 40)
      .leaveWindow()
      .shot("asked")
      .typeWithoutEnter("dr", 5)
      .key(0x1B, 0, 40)  // Esc: Back
      .leaveWindow()
      .shot("back")
      .click(kJoin, 40)
      .type("druid", kToolWait)  // Enter: Continue
      .leaveWindow()
      .shot("lobby");
  waitUntilHosting(host);
  ASSERT_TRUE(client.spawn(c));
  ASSERT_TRUE(drive({&client}, {}));
  expectCleanRun(client);
  const Picture list = client.shot("list");
  EXPECT_GT(differing(client.shot("asked"), list, 300, 300, 724, 480), 0.05);
  EXPECT_LT(differing(client.shot("back"), list, 0, 280, 1024, 700), 0.01);
  EXPECT_GT(differing(client.shot("lobby"), list, 0, 280, 1024, 700), 0.05);
  EXPECT_NE(host.output().find("joined 1 Guest"), std::string::npos) << host.output();
}

// After a line is sent, by Enter or by the arrow, the chat box goes on editing, empty:
// the next lines typed at once, without a click into the box, are sent as well.
TEST(LanProgram, TheChatBoxKeepsTheKeyboardAfterALineIsSent) {
  const NetworkIni net = loopbackNetwork();
  Peer client("client", clientSide(net));
  LanTool host(client, "host", twoSeatHost(net));
  client.paceWithClock(kToolPace);
  Script c;
  joinToolHostAsGuest(c, true)
      .click(kLobbyChat, 5)
      .type("One", 5)
      .typeWithoutEnter("Two", 5)
      .click(kLobbySend, 5)
      .type("Three", kNetworkWait)
      .leaveWindow()
      .shot("sent");
  waitUntilHosting(host);
  ASSERT_TRUE(client.spawn(c));
  ASSERT_TRUE(drive({&client}, {}));
  expectCleanRun(client);
  const std::string hostLines = host.output();
  for (const char* line : {"chat 1 Guest: One", "chat 1 Guest: Two", "chat 1 Guest: Three"})
    EXPECT_NE(hostLines.find(line), std::string::npos) << line << "\n" << hostLines;
}

// A connection that is refused or never says hello leaves no line in the host's lobby;
// a player who joins and leaves does.
TEST(LanProgram, OnlyAcceptedPlayersAreReportedInTheHostsLobby) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  Script h;
  closeBothRows(toNetworkMenu(h.start()).click(menuItem(0, 3), 90).click(kPasswordBox, 5).type("druid", 5))
      .click(kHostStart, 90)
      .leaveWindow()
      .shot("lobby-open")
      .waitForFile(host.dir() / "refused.done", kWaitFrames)
      .wait(30)
      .shot("refused")
      .waitForFile(host.dir() / "visitor.done", kWaitFrames)
      .wait(30)
      .shot("left");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(reachedInTime(host, "lobby-open"));
  const std::vector<std::string> join = {
      "join",   "--address", "127.0.0.1", "--port",   std::to_string(net.tcpPort),
      "--name", "Mallory",   "--bind",    "127.0.0.2"};
  {
    // A bare connect that closes at once: the host takes it in before the refused one.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(net.tcpPort));
    EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    std::vector<std::string> wrong = join;
    wrong.insert(wrong.end(), {"--password", "wrong", "--seconds", "5"});
    LanTool refused(host, "refused", wrong);
    EXPECT_EQ(refused.wait(), 2) << refused.output();
    EXPECT_NE(refused.output().find("ID_WRONG_PASSWORD"), std::string::npos) << refused.output();
  }
  // The host's script waits in its lobby until each step here is done.
  programtest::writeFile(host.dir() / "refused.done", "");
  ASSERT_TRUE(reachedInTime(host, "refused"));
  {
    std::vector<std::string> right = join;
    right.insert(right.end(), {"--password", "druid", "--seconds", "2"});
    LanTool visitor(host, "visitor", right);
    visitor.wait();
    // Accepted, then gone: by its own leaving, or by the host's time-out, whose clock is
    // the host's frames and runs ahead of the visitor's while the host waits.
    EXPECT_NE(visitor.output().find("joined 1 Mallory"), std::string::npos) << visitor.output();
  }
  programtest::writeFile(host.dir() / "visitor.done", "");
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  // The connection lines stand in the lobby's chat window in their own light colour.
  EXPECT_LT(countNear(host.shot("refused"), 610, 395, 895, 530, kConnectionColor, 40), 5);
  EXPECT_GT(countNear(host.shot("left"), 610, 395, 895, 530, kConnectionColor, 40), 40);
}
// A connection to the game's port on the loopback address, from the source address when
// one is given; -1 when it fails.
int connectToGame(const NetworkIni& net, const char* source = nullptr) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (source != nullptr) {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, source, &local.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
      ::close(fd);
      return -1;
    }
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(net.tcpPort));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Thirty connections that never say hello, more than the host keeps waiting from one
// address, hold no seat of a four-seat game: a player who joins meanwhile is seated at
// once, not told that the game is full. The host lets the oldest go as newer ones come and
// closes those still waiting at the hello's limit ([Network] HelloSeconds, 1 s here) with
// their reason and a log line that counts them.
TEST(LanProgram, ConnectionsThatNeverSayHelloKeepNoPlayerOut) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net, "HelloSeconds=1\n");
  host.paceWithClock(kToolPace);
  Script h;
  hostWithSeatsAsSet(h, "lobby-open")
      .waitForFile(host.dir() / "joined.done", kWaitFrames)
      .wait(30)
      .shot("joined");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(reachedInTime(host, "lobby-open"));
  std::vector<int> silent;
  for (int i = 0; i < 30; ++i) {
    const int fd = connectToGame(net, "127.0.0.3");
    ASSERT_GE(fd, 0);
    const timeval limit{10, 0};  // the reads below never wait longer
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    silent.push_back(fd);
  }
  // How many connections the host's log says it closed at the hello's limit.
  const auto closedAtLimit = [](const std::string& log) {
    int logged = countOf(log, "network: a connection said no accepted hello within 1 s and is closed");
    for (std::size_t at = log.find("network: "); at != std::string::npos;
         at = log.find("network: ", at + 1)) {
      int count = 0;
      char tail[64] = {};
      if (std::sscanf(log.c_str() + at, "network: %d connections said no accepted hello within 1 %63s",
                      &count, tail) == 2)
        logged += count;
    }
    return logged;
  };
  {
    LanTool bert(host, "bert", joinAs(net, "Bert", "60"));
    EXPECT_TRUE(bert.waitFor("joined 1 Bert", 30)) << bert.output();
    EXPECT_EQ(bert.output().find("reason"), std::string::npos) << bert.output();
    // The newest from the silent ones' address wait on until the limit.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (closedAtLimit(host.log()) < QzGameServer::kMaxWaitingPerPeer &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    programtest::writeFile(host.dir() / "joined.done", "");
    EXPECT_TRUE(reachedInTime(host, "joined"));
  }
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  int toldBroken = 0;
  for (int fd : silent) {
    std::string heard;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) heard.append(buffer, static_cast<std::size_t>(n));
    EXPECT_EQ(n, 0) << "the host closed every one of them";
    toldBroken += heard.find("ID_MULTIPLAYER_CONNECTION_BROKEN") != std::string::npos ? 1 : 0;
    ::close(fd);
  }
  // Those still waiting at the limit, each told why and counted in the log.
  EXPECT_EQ(toldBroken, QzGameServer::kMaxWaitingPerPeer);
  EXPECT_EQ(closedAtLimit(host.log()), toldBroken) << host.log();
  // Bert's arrival stands in the lobby's chat window, his name in his seat's line.
  const Picture joined = host.shot("joined");
  EXPECT_GT(countNear(joined, 610, 395, 895, 530, kConnectionColor, 40), 20);
  EXPECT_GT(differing(joined, host.shot("lobby-open"), 340, 445, 600, 480), 0.02);
}

// Peers that open connections and reset them at once, hundreds a second, neither fill the
// host's listen queue nor reach a player's lobby: a player who joins during the flood is
// seated while it goes on, and hears of no one coming or going.
TEST(LanProgram, AConnectAndResetFloodKeepsNoPlayerOut) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  host.paceWithClock(kToolPace);
  Script h;
  hostWithSeatsAsSet(h, "lobby-open").waitForFile(host.dir() / "joined.done", kWaitFrames);
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(reachedInTime(host, "lobby-open"));
  // At most this many connections, about 400 a second, until Bert is seated.
  constexpr int kFloodLimit = 8000;
  std::atomic<bool> seated{false};
  std::atomic<int> opened{0};
  std::thread flood([&] {
    while (!seated && opened < kFloodLimit) {
      const int fd = connectToGame(net);
      if (fd >= 0) {
        const linger reset{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(fd);
      }
      ++opened;
      std::this_thread::sleep_for(std::chrono::microseconds(2500));
    }
  });
  // More than the old one-a-frame taking in could keep up with.
  while (opened < 1000 && flood.joinable()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  {
    LanTool bert(host, "bert", joinAs(net, "Bert", "30"));
    const bool joined = bert.waitFor("joined 1 Bert", 60);
    seated = true;
    const int openedWhenSeated = opened;
    flood.join();
    EXPECT_TRUE(joined) << bert.output();
    EXPECT_LT(openedWhenSeated, kFloodLimit) << "seated while the flood went on";
    const std::string lines = bert.output();
    EXPECT_EQ(lines.find("reason"), std::string::npos) << lines;
    EXPECT_EQ(countOf("\n" + lines, "\nleft "), 0) << lines;
    EXPECT_LE(countOf(lines, "roster"), 2) << "only his own arrival's";
    programtest::writeFile(host.dir() / "joined.done", "");
  }
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
}

// The host offers two network seats with a time limit chosen on its set-up. Start names
// what holds it: the seat that still waits for a player, then, once Bert is ready but his
// link has gone silent (the program stopped, as a cut cable), Bert, although his seat
// still glows as ready. When Bert is heard again the match starts, with the time limit.
TEST(LanProgram, TheStartBoxNamesTheOpenSeatOrTheSilentPlayer) {
  NetworkIni net = loopbackNetwork();
  net.bind = "127.0.0.1";
  Peer host("host", net);
  host.paceWithClock(kToolPace);
  Script h;
  toNetworkMenu(h.start())
      .click(menuItem(0, 3), 90)
      .click(kTimeLimit, 5)   // no limit -> 30 seconds
      .click(kTimeLimit, 20)  // -> 45 seconds; the mouse rests on it
      .shot("setup")
      .click(kRowType[1], 5)  // network player -> computer
      .click(kRowType[1], 5)  // computer -> closed
      .click(kHostStart, 90)
      .leaveWindow()
      .shot("lobby-open")
      .click(kLobbyStart, 40)
      .shot("seat-open")
      .click(kBoxOk, 40)
      .waitForFile(host.dir() / "bert.joined", kWaitFrames)
      .wait(60)
      .click(kLobbyStart, 40)
      .shot("third-seat-open")
      .click(kBoxOk, 40)
      .waitForFile(host.dir() / "silent.check", kWaitFrames)
      .click(kLobbyStart, 40)
      .leaveWindow()
      .shot("silent")
      .click(kBoxOk, 40)
      .waitForFile(host.dir() / "resumed", kWaitFrames)
      .click(kLobbyStart, 150)
      .shot("game")
      .wait(100);
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(reachedInTime(host, "seat-open"));
  LanTool bert(host, "bert", joinAs(net, "Bert", "60"));
  ASSERT_TRUE(bert.waitFor("ready=1,type=0,name=Bert", 20.0)) << bert.output();
  programtest::writeFile(host.dir() / "bert.joined", "");
  ASSERT_TRUE(reachedInTime(host, "third-seat-open"));
  bert.pause();
  const auto stopped = std::chrono::steady_clock::now();
  LanTool anna(host, "anna", joinAs(net, "Anna", "60"));
  ASSERT_TRUE(anna.waitFor("ready=1,type=0,name=Anna", 20.0)) << anna.output();
  // Six seconds of silence: some six of the host's pings unanswered.
  std::this_thread::sleep_until(stopped + std::chrono::seconds(6));
  programtest::writeFile(host.dir() / "silent.check", "");
  ASSERT_TRUE(reachedInTime(host, "silent"));
  bert.resume();
  std::this_thread::sleep_for(std::chrono::seconds(3));
  programtest::writeFile(host.dir() / "resumed", "");
  ASSERT_TRUE(drive({&host}, {}));
  expectCleanRun(host);
  EXPECT_TRUE(bert.waitFor("start players=3 moorvale=0 timelimit=45", 20.0)) << bert.output();
  EXPECT_NE(programtest::readFile(host.dir() / "Druvan.ini").find("Timelimit=1"), std::string::npos);

  // The time limit's help line under the set-up, each box over the lobby, and a third
  // text for the silent player; the match left the lobby.
  EXPECT_GT(ink(host.shot("setup"), 0, 705, 1024, 740), 100);
  const Picture open = host.shot("lobby-open");
  for (const char* box : {"seat-open", "third-seat-open", "silent"})
    EXPECT_GT(differing(host.shot(box), open, 300, 300, 724, 420), 0.05) << box;
  EXPECT_GT(differing(host.shot("seat-open"), host.shot("third-seat-open"), 340, 300, 690, 380), 0.001);
  EXPECT_GT(differing(host.shot("silent"), host.shot("third-seat-open"), 340, 300, 690, 380), 0.01);
  EXPECT_GT(differing(host.shot("game"), open, 0, 0, 1024, 768), 0.3);
}

// lanmatch hosting a match of its hard computer and the copy's seat, on a fixed seed.
std::vector<std::string> matchHost(const NetworkIni& net, std::vector<std::string> extra = {}) {
  std::vector<std::string> args = twoSeatHost(net);
  args.back() = "240";
  for (const char* a : {"--seats", "remote,hard", "--seed", "0.3721"}) args.push_back(a);
  args.insert(args.end(), extra.begin(), extra.end());
  return args;
}

// A client's lobby shows the game's time limit, as the host's roster gives it, in the
// column right of the address: "1 minute" for the tool's index 2, "No time limit" for none.
TEST(LanProgram, TheClientsLobbyShowsTheHostsTimeLimit) {
  Picture lobby[2];
  for (const bool limited : {true, false}) {
    SCOPED_TRACE(limited ? "1 minute" : "no limit");
    const NetworkIni net = loopbackNetwork();
    Peer client("client", clientSide(net));
    LanTool host(
        client, "host",
        matchHost(net, limited ? std::vector<std::string>{"--time-limit", "2"} : std::vector<std::string>{}));
    client.paceWithClock(kToolPace);
    Script c;
    joinToolHostAsGuest(c, true).wait(20);
    waitUntilHosting(host);
    ASSERT_TRUE(client.spawn(c));
    ASSERT_TRUE(drive({&client}, {}));
    expectCleanRun(client);
    lobby[limited ? 0 : 1] = client.shot("lobby");
    ASSERT_EQ(lobby[limited ? 0 : 1].width, 1024) << client.log();
    EXPECT_GT(ink(lobby[limited ? 0 : 1], 780, 312, 945, 335), 200) << "the heading";
    EXPECT_GT(ink(lobby[limited ? 0 : 1], 780, 352, 945, 375), 200) << "the limit";
  }
  EXPECT_GT(differing(lobby[0], lobby[1], 780, 352, 945, 375), 0.05) << "the limits read alike";
  EXPECT_LT(differing(lobby[0], lobby[1], 780, 312, 945, 335), 0.001) << "one heading";
}

// Runs the watch beside the driver: each time the copy reaches the next mark, the
// action of that mark is done and the file "<mark>.done" written into the copy's folder.
// Only the driver starts the copy.
class MarkWatch {
 public:
  MarkWatch(Peer& peer, std::vector<std::pair<std::string, std::function<void()>>> steps)
      : thread_([&peer, steps = std::move(steps), this] {
          for (const auto& [mark, action] : steps) {
            while (!done_ && !peer.shows(mark)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (done_) return;
            action();
            programtest::writeFile(peer.dir() / (mark + ".done"), "");
          }
        }) {}
  ~MarkWatch() {
    done_ = true;
    thread_.join();
  }
  MarkWatch(const MarkWatch&) = delete;
  MarkWatch& operator=(const MarkWatch&) = delete;

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// The copy, in step with the wall clock, behind on its animations: lanmatch plays its
// computer's turns at once, ends the match and closes 0.3 s later, while the copy stands
// still. The copy holds the final record then: it plays the end to the result before it
// says that the host closed the game, and Ok takes it to the LAN menu. (The tool's host
// seat wins, but its computer lays no card as a player does, so it sets no record.)
TEST(LanProgram, AClientWhoseHostClosesRightAfterTheEndPlaysTheEndFirst) {
  const NetworkIni net = loopbackNetwork();
  Peer client("client", clientSide(net));
  LanTool host(client, "host", matchHost(net));
  // The lobby at three times the clock's pace, the match at 25 times: either leaves
  // lanmatch, which answers at once, many frames for each answer.
  client.paceWithClock(kToolPace);
  Script c;
  joinToolHostAsGuest(c, true).click(kLobbyStart, 100);
  // The copy discards until the host has closed (far fewer frames than given here), then
  // plays the end as fast as it can; the result's Continue leads to the box about the host.
  constexpr int kEndFrames = 1500;  // frames a finished match's end takes to come to its result
  discardFor(c, 20000).waitForFile(client.dir() / "lobby.done", kWaitFrames).wait(kEndFrames);
  c.leaveWindow().shot("result").click(kBoxOk, 60);
  c.leaveWindow().shot("host-gone").click(kBoxOk, kMenuStep).leaveWindow().shot("menu");
  waitUntilHosting(host);
  ASSERT_TRUE(client.spawn(c));
  {
    MarkWatch watch(client, {{"lobby", [&] {
                                client.setClockSpeed(25.0);
                                EXPECT_TRUE(host.waitFor("summary", 200.0)) << host.output();
                                client.setClockSpeed(0.0);
                                EXPECT_TRUE(host.waitFor("stopped", 20.0)) << host.output();
                                client.setClockSpeed(kUnpaced);
                              }}});
    ASSERT_TRUE(drive({&client}, {}, 280.0));
  }
  expectCleanRun(client);
  EXPECT_EQ(countOf(client.log(), "the end of the match plays first"), 1) << client.log();
  // The result, a box of its own over the finished board; then the small box; its Ok
  // leaves for the LAN menu.
  const Picture result = client.shot("result"), gone = client.shot("host-gone");
  EXPECT_GT(differing(gone, result, 176, 216, 848, 560), 0.01);
  EXPECT_GT(differing(client.shot("menu"), gone, 0, 0, 1024, 768), 0.3);
}

// The help line of the board, centred on (355, 526), and of the menus, at the foot.
long boardHelpInk(const Picture& p) { return ink(p, 105, 518, 605, 545); }
long menuHelpInk(const Picture& p) { return ink(p, 0, 705, 1024, 740); }

// The wall clock since a peer was stopped: a silence of its own length, whatever the
// copy's frames take.
class Silence {
 public:
  void begin() { began_ = std::chrono::steady_clock::now(); }
  // Returns once the silence has lasted the seconds.
  void until(int seconds) const { std::this_thread::sleep_until(began_ + std::chrono::seconds(seconds)); }

 private:
  std::chrono::steady_clock::time_point began_ = std::chrono::steady_clock::now();
};

// Seconds of silence at the two shots of a silence: both past the 4 s notice, in whole
// seconds of the network clock apart, and far within the 40 s limit.
constexpr int kSilentEarly = 6, kSilentLate = 8;

// From the mark `from` on, each shot waits for the test's mark that the silence has
// lasted so long: "<in>early", "<in>late", and once contact is back "<in>after".
template <typename Done>
Script& shotsOfASilence(Script& s, Done done, const std::string& from, const std::string& in = "") {
  return s.waitForFile(done(from), kWaitFrames)
      .shot(in + "early")
      .waitForFile(done(in + "early"), kWaitFrames)
      .shot(in + "late")
      .waitForFile(done(in + "late"), kWaitFrames)
      .wait(100)
      .shot(in + "after");
}

// The watch's steps for those shots: at `from` the silence lasts to its early shot, then
// to its late one, after which the peer is heard again.
using WatchSteps = std::vector<std::pair<std::string, std::function<void()>>>;
void watchASilence(WatchSteps& steps, const Silence& silence, const std::string& from, const std::string& in,
                   const std::function<void()>& resume) {
  steps.push_back({from, [&silence] { silence.until(kSilentEarly); }});
  steps.push_back({in + "early", [&silence] { silence.until(kSilentLate); }});
  steps.push_back({in + "late", resume});
}

// The host falls silent (stopped, its connection kept) for some seconds, in the lobby and
// again in the match. The client's help line counts the seconds without contact, in the
// lobby and on the board, and is gone once contact returns; a Ready clicked during the
// silence shows on the seat only once the host has it.
TEST(LanProgram, AClientSaysHowLongTheHostHasBeenSilent) {
  const NetworkIni net = loopbackNetwork();
  Peer client("client", clientSide(net));
  LanTool host(client, "host", matchHost(net));
  client.paceWithClock(kToolPace);
  auto done = [&client](const std::string& mark) { return client.dir() / (mark + ".done"); };
  Script c;
  joinToolHostAsGuest(c, true)
      .waitForFile(done("lobby"), kWaitFrames)
      .click(kLobbyStart, 5)  // ready, into the silence
      .leaveWindow()
      .shot("ready");
  shotsOfASilence(c, done, "ready", "lobby-");
  discardFor(c, 400).leaveWindow().shot("match").waitForFile(done("match"), kWaitFrames).shot("silent");
  shotsOfASilence(c, done, "silent");
  waitUntilHosting(host);
  ASSERT_TRUE(client.spawn(c));
  Silence silence;
  {
    auto falls = [&] {
      host.pause();
      silence.begin();
    };
    auto resumes = [&] { host.resume(); };
    WatchSteps steps = {{"lobby", falls}};
    watchASilence(steps, silence, "ready", "lobby-", resumes);
    steps.push_back({"match", falls});
    watchASilence(steps, silence, "silent", "", resumes);
    MarkWatch watch(client, std::move(steps));
    ASSERT_TRUE(drive({&client}, {}, 200.0));
  }
  expectCleanRun(client);
  // The lobby: the line stands through the silence; the own seat's marker does not
  // light before the host has the Ready, which it takes once contact returns (it then
  // starts the match at once).
  const Picture lobby = client.shot("lobby"), during = client.shot("lobby-late");
  EXPECT_GT(menuHelpInk(client.shot("lobby-early")), 100);
  EXPECT_GT(differing(client.shot("lobby-early"), during, 0, 705, 1024, 740), 0.001) << "the seconds count";
  EXPECT_LT(differing(during, lobby, 80, 402, 135, 437), 0.01) << "not ready before the host has it";
  EXPECT_GT(differing(client.shot("lobby-after"), lobby, 0, 0, 1024, 768), 0.3) << "the match began";
  // The board: the same, on the help line above the hand.
  const Picture early = client.shot("early"), late = client.shot("late");
  EXPECT_GT(boardHelpInk(early), 100);
  EXPECT_GT(differing(early, late, 105, 518, 605, 545), 0.001) << "the seconds count";
  EXPECT_LT(differing(early, late, 0, 0, 1024, 500), 0.01) << "the board stands still";
  EXPECT_GT(differing(client.shot("after"), late, 105, 518, 605, 545), 0.001);
  EXPECT_TRUE(host.waitFor("stopped", 200.0)) << host.output();
}

// The copy hosts, waits for the test's mark that its guest has joined, starts and
// discards into the match, where it shots "match" and waits for the mark of that shot.
template <typename Done>
Script& hostStartsWithAGuest(Script& h, Done done) {
  hostOpenGame(h).waitForFile(done("lobby-open"), kWaitFrames).wait(100).click(kLobbyStart, 100);
  return discardFor(h, 400).leaveWindow().shot("match").waitForFile(done("match"), kWaitFrames);
}

// A client falls silent for some seconds in the match: the host's help line names it and
// counts the seconds, and is gone once the client answers again.
TEST(LanProgram, AHostNamesTheClientThatHasBeenSilent) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  host.paceWithClock(kToolPace);
  auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
  Script h;
  // The host plays on into the silence: its own question stands on the line until the
  // board waits for the silent client.
  hostStartsWithAGuest(h, done);
  discardFor(h, 400).leaveWindow().shot("asked");
  shotsOfASilence(h, done, "asked");
  ASSERT_TRUE(host.spawn(h));
  std::unique_ptr<LanTool> bert;
  Silence silence;
  {
    WatchSteps steps = {{"lobby-open",
                         [&] {
                           bert = std::make_unique<LanTool>(host, "bert",
                                                            joinAs(net, "Bert", "200", {"--ready"}));
                           bert->waitFor("joined");
                         }},
                        {"match", [&] {
                           bert->pause();
                           silence.begin();
                         }}};
    watchASilence(steps, silence, "asked", "", [&] { bert->resume(); });
    MarkWatch watch(host, std::move(steps));
    ASSERT_TRUE(drive({&host}, {}, 200.0));
  }
  expectCleanRun(host);
  const Picture early = host.shot("early"), late = host.shot("late");
  EXPECT_GT(boardHelpInk(early), 100);
  EXPECT_GT(differing(early, late, 105, 518, 605, 545), 0.001) << "the seconds count";
  EXPECT_GT(differing(host.shot("after"), late, 105, 518, 605, 545), 0.001);
  EXPECT_EQ(countOf(host.log(), "gave no sign"), 0) << "within the limit\n" << host.log();
}

// A client who leaves the match is told as a leave, one silent past the limit (shortened
// for the run) as a lost connection: on the seat's panel, in the chat (the game's own
// light colour) and, for the silence, in the log.
TEST(LanProgram, AHostTellsALeaveFromALostConnection) {
  constexpr int kLimit = 6;
  for (const bool leaves : {true, false}) {
    SCOPED_TRACE(leaves ? "leaves" : "falls silent");
    const NetworkIni net = loopbackNetwork();
    Peer host("host", net);
    host.paceWithClock(5.0);  // faster still: Bert answers at once, and the run waits for his going
    host.addSetting("DRUVAN_LAN_TIMEOUT_SECONDS=" + std::to_string(kLimit));
    auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
    Script h;
    // The host plays on; once Bert has gone (his connection closed, or given up by the
    // host), it looks at the board.
    hostStartsWithAGuest(h, done);
    discardFor(h, 800)
        .leaveWindow()
        .shot("played")
        .waitForFile(done("played"), kWaitFrames)
        .wait(100)
        .shot("gone");
    ASSERT_TRUE(host.spawn(h));
    std::vector<std::string> join = joinAs(net, "Bert", "200", {"--ready"});
    if (leaves) join.insert(join.end(), {"--leave-after", "6"});
    const std::string given =
        "network: P1 Bert gave no sign for " + std::to_string(kLimit) + " s and leaves the match";
    std::unique_ptr<LanTool> bert;
    {
      MarkWatch watch(host, {{"lobby-open",
                              [&] {
                                bert = std::make_unique<LanTool>(host, "bert", join);
                                bert->waitFor("joined");
                              }},
                             {"match",
                              [&] {
                                if (!leaves) bert->pause();
                              }},
                             {"played", [&] {
                                if (leaves)
                                  EXPECT_TRUE(bert->waitFor("stopped")) << bert->output();
                                else
                                  EXPECT_TRUE(waitForText([&] { return host.log(); }, given)) << host.log();
                              }}});
      ASSERT_TRUE(drive({&host}, {}, 200.0));
    }
    expectCleanRun(host);
    const Picture gone = host.shot("gone");
    EXPECT_GT(countNear(gone, 50, 642, 335, 720, kConnectionColor, 40), 20) << "the chat says so";
    EXPECT_EQ(countNear(host.shot("match"), 50, 642, 335, 720, kConnectionColor, 40), 0);
    const std::string log = host.log();
    EXPECT_EQ(countOf(log, given), leaves ? 0 : 1) << log;
    if (!leaves && bert) bert->resume();
  }
}

// A game whose every seat is taken says so, whether it is picked from the games list
// (which shows it as 2 / 2) or joined by its typed address (the host refuses the
// connection as full): the same box with its Cancel, over the games list, to which it
// goes back with the typed address kept.
TEST(LanProgram, AFullGameSaysEverySeatIsTakenFromTheListAndByItsAddress) {
  const NetworkIni net = loopbackNetwork();
  Peer client("client", clientSide(net));
  LanTool host(client, "host", twoSeatHost(net));
  waitUntilHosting(host);
  LanTool bob(client, "bob",
              {"join", "--address", "127.0.0.1", "--port", std::to_string(net.tcpPort), "--name", "Bob",
               "--bind", "127.0.0.3", "--seconds", "60"});
  ASSERT_TRUE(host.waitFor("joined 1 Bob", 20)) << host.output();
  client.paceWithClock(kToolPace);
  constexpr int kToolWait = 100;
  Script c;
  toNetworkMenu(c.start())
      .click(menuItem(1, 3), kToolWait)
      .click(kFirstGame, 5)
      .leaveWindow()
      .shot("list")
      .click(kJoin, 40)
      .leaveWindow()
      .shot("full-listed")
      .click(kBoxOk, 60)  // the box's Cancel
      .leaveWindow()
      .shot("listed-back")
      .click({755, 545}, 5)
      .type("127.0.0.1", 5)
      .leaveWindow()
      .shot("typed")
      .click(kJoin, 40)
      .click(kBoxContinue, kToolWait)  // no password
      .leaveWindow()
      .shot("full-typed")
      .click(kBoxOk, 60)
      .leaveWindow()
      .shot("typed-back");
  ASSERT_TRUE(client.spawn(c));
  ASSERT_TRUE(drive({&client}, {}));
  expectCleanRun(client);
  const Picture list = client.shot("list");
  const Picture listed = client.shot("full-listed"), typed = client.shot("full-typed");
  EXPECT_GT(differing(listed, list, 300, 300, 724, 480), 0.05) << "no box over the list";
  EXPECT_GT(differing(typed, list, 300, 300, 724, 480), 0.05) << "no box after the refused join";
  // The same box, text and Cancel, over the games list's own controls (not over an
  // empty panel); the list's rows come back with the search the list makes as it opens.
  EXPECT_LT(differing(listed, typed, 233, 287, 790, 503), 0.005);
  EXPECT_LT(differing(listed, typed, 115, 490, 455, 640), 0.005) << "the name box and Back";
  // Cancel leaves the games list as it was: the list itself, and the typed address.
  EXPECT_LT(differing(client.shot("listed-back"), list, 0, 280, 1024, 700), 0.01);
  EXPECT_LT(differing(client.shot("typed-back"), client.shot("typed"), 0, 280, 1024, 700), 0.01);
}

// A client whose connection the host has taken but not seated yet (here a listener that
// answers nothing) sees that it waits for a seat: the lobby says so where the seats
// stand, and shows no game name, no time limit and no Ready until it has one.
TEST(LanProgram, AClientWithoutASeatSeesThatItWaitsForOne) {
  NetworkIni net = loopbackNetwork();
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(net.tcpPort));
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(::listen(listener, 4), 0);
  Peer client("client", clientSide(net));
  client.paceWithClock(kToolPace);
  Script c;
  toNetworkMenu(c.start())
      .click(menuItem(1, 3), kToolWait)
      .click({755, 545}, 5)
      .type("127.0.0.1", 5)
      .click(kJoin, 40)
      .click(kBoxContinue, kToolWait)  // no password
      .leaveWindow()
      .wait(20)
      .shot("waiting");
  ASSERT_TRUE(client.spawn(c));
  ASSERT_TRUE(drive({&client}, {}));
  expectCleanRun(client);
  ::close(listener);
  const Picture waiting = client.shot("waiting");
  EXPECT_GT(ink(waiting, 170, 400, 600, 440), 100) << "the waiting line";
  EXPECT_EQ(ink(waiting, 600, 585, 760, 625), 0) << "no Ready";
  EXPECT_EQ(ink(waiting, 130, 340, 360, 380), 0) << "no game name";
  EXPECT_EQ(ink(waiting, 780, 340, 940, 380), 0) << "no time limit";
}

// A box over the host's lobby keeps no arrival or departure from its chat: Bert comes,
// the host's Start opens its box, Bert's program dies under it, and once the box is put
// away the chat tells that his connection was lost; his coming again is told once more.
TEST(LanProgram, TheHostsLobbyChatTellsADepartureUnderABox) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  host.paceWithClock(kToolPace);
  auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
  Script h;
  hostWithSeatsAsSet(h, "lobby-open")
      .waitForFile(done("joined"), kWaitFrames)
      .wait(30)
      .shot("joined")
      .click(kLobbyStart, 40)
      .shot("box")
      .waitForFile(done("gone"), kWaitFrames)
      .wait(30)
      .click(kBoxOk, 40)
      .leaveWindow()
      .shot("gone")
      .waitForFile(done("again"), kWaitFrames)
      .wait(30)
      .shot("again");
  ASSERT_TRUE(host.spawn(h));
  ASSERT_TRUE(reachedInTime(host, "lobby-open"));
  {
    LanTool bert(host, "bert", joinAs(net, "Bert", "60"));
    ASSERT_TRUE(bert.waitFor("joined 1 Bert", 30)) << bert.output();
    programtest::writeFile(done("joined"), "");
    ASSERT_TRUE(reachedInTime(host, "box"));
    bert.kill();
    EXPECT_TRUE(loggedInTime(host, "P1 Bert's connection closed without a goodbye; lost to the lobby"));
    programtest::writeFile(done("gone"), "");
    ASSERT_TRUE(reachedInTime(host, "gone"));
  }
  {
    LanTool bert(host, "bert-again", joinAs(net, "Bert", "60"));
    ASSERT_TRUE(bert.waitFor("joined 1 Bert", 30)) << bert.output();
    programtest::writeFile(done("again"), "");
    ASSERT_TRUE(drive({&host}, {}));
  }
  expectCleanRun(host);
  EXPECT_GT(differing(host.shot("box"), host.shot("joined"), 300, 300, 724, 420), 0.05) << "the box was open";
  // One line, two, three: each in the connection lines' own colour.
  const long one = countNear(host.shot("joined"), 610, 395, 895, 530, kConnectionColor, 40);
  const long two = countNear(host.shot("gone"), 610, 395, 895, 530, kConnectionColor, 40);
  const long three = countNear(host.shot("again"), 610, 395, 895, 530, kConnectionColor, 40);
  EXPECT_GT(one, 20);
  EXPECT_GT(two, one + 20) << "the departure under the box";
  EXPECT_GT(three, two + 20) << "the second arrival";
}

// The watch's action that starts lanmatch beside the copy with the arguments (its output
// in "<name>.out") and returns once the tool has joined.
std::function<void()> joinsBeside(const Peer& host, std::unique_ptr<LanTool>& tool, const std::string& name,
                                  std::vector<std::string> args) {
  return [&host, &tool, name, args = std::move(args)] {
    tool = std::make_unique<LanTool>(host, name, args);
    tool->waitFor("joined");
  };
}

// A player named with the 1023 characters a name may have joins the host's lobby, says a
// line and is killed. Every line that names the player keeps to its room: the seat row
// ends short of the chat window, and no chat line runs past the window's text room under
// its scroll buttons, not the arrival, the chat line (wrapped) or the lost connection. The
// seat's type and the name read as two columns. The host typed its own name in the set-up:
// the game is named after it.
TEST(LanProgram, ALongNameKeepsToItsRoomInTheHostsLobby) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  host.paceWithClock(kToolPace);
  auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
  const std::string name(1023, 'W');
  Script h;
  closeBothRows(toNetworkMenu(h.start()).click(menuItem(0, 3), 90).click(kHostNameBox, 5).type("Bert", 5))
      .leaveWindow()
      .shot("setup")
      .click(kHostStart, 90)
      .shot("lobby-open")
      .waitForFile(done("lobby-open"), kWaitFrames)
      .wait(30)
      .leaveWindow()
      .shot("seated")
      .waitForFile(done("seated"), kWaitFrames)
      .wait(60)
      .shot("gone");
  ASSERT_TRUE(host.spawn(h));
  std::unique_ptr<LanTool> guest;
  {
    MarkWatch watch(
        host, {{"lobby-open",
                [&] {
                  joinsBeside(host, guest, "guest",
                              joinAs(net, name.c_str(), "200",
                                     {"--chat",
                                      "Hello to all of you from a name that is far too long for a line"}))();
                  // The host has shown the line once it relays it.
                  guest->waitFor("chat 1 ");
                }},
               {"seated", [&] {
                  guest->kill();
                  loggedInTime(host, "lost to the lobby");
                  host.runAhead();
                }}});
    ASSERT_TRUE(drive({&host}, {}, 200.0));
  }
  expectCleanRun(host);
  ASSERT_TRUE(guest) << "no guest joined: the host never showed its open lobby in " << host.dir();
  EXPECT_NE(guest->output().find("roster server=Bert's game"), std::string::npos) << guest->output();
  const Picture seated = host.shot("seated"), gone = host.shot("gone"), open = host.shot("lobby-open");
  for (const Picture* shot : {&seated, &gone, &open}) ASSERT_EQ(shot->width, 1024) << host.log();
  // Seat 2's row: "Player", a clear gap, the cut name, nothing at the chat window's edge.
  EXPECT_GT(ink(seated, 170, 452, 250, 474), 100);
  EXPECT_EQ(ink(seated, 250, 452, 348, 474), 0) << "the type runs into the name";
  EXPECT_GT(ink(seated, 350, 452, 600, 474), 500);
  EXPECT_EQ(ink(seated, 600, 452, 610, 474), 0) << "the name runs into the chat window";
  // The chat lines: the arrival and the chat (on several lines) while seated, the loss
  // after; none past the text room, which ends 14 px inside the window's right edge.
  EXPECT_GT(countNear(seated, 610, 395, 895, 530, kConnectionColor, 40), 40);
  EXPECT_GT(countNear(seated, 610, 395, 895, 530, kClientColor, 40), 100);
  EXPECT_GT(countNear(gone, 610, 395, 895, 530, kConnectionColor, 40),
            countNear(seated, 610, 395, 895, 530, kConnectionColor, 40) + 40);
  // Right of the text room the window's frame and its buttons stand as in the empty lobby.
  for (const Picture* shot : {&seated, &gone}) EXPECT_LT(differing(*shot, open, 882, 395, 1024, 530), 0.001);
}

// A client killed in the match (kill -9: its connection closes without a goodbye) is
// told as a lost connection, as a silence past the limit is, not as a leave: on the
// seat's panel, in the chat and in the log.
TEST(LanProgram, AHostTellsAKilledClientAsALostConnection) {
  const NetworkIni net = loopbackNetwork();
  Peer host("host", net);
  host.paceWithClock(kToolPace);
  auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
  Script h;
  hostStartsWithAGuest(h, done);
  discardFor(h, 100).leaveWindow().wait(50).shot("gone");
  ASSERT_TRUE(host.spawn(h));
  std::unique_ptr<LanTool> bert;
  {
    MarkWatch watch(host,
                    {{"lobby-open", joinsBeside(host, bert, "bert", joinAs(net, "Bert", "200", {"--ready"}))},
                     {"match", [&] {
                        bert->kill();
                        // Bert is gone: the host has nothing more to keep in step with.
                        loggedInTime(host, "P1 Bert");
                        host.runAhead();
                      }}});
    ASSERT_TRUE(drive({&host}, {}, 200.0));
  }
  expectCleanRun(host);
  const std::string log = host.log();
  EXPECT_EQ(countOf(log, "network: P1 Bert's connection closed without a goodbye; lost to the match"), 1)
      << log;
  EXPECT_EQ(countOf(log, "P1 Bert"), 1) << "one line for one departure\n" << log;
  EXPECT_GT(countNear(host.shot("gone"), 50, 642, 335, 720, kConnectionColor, 40), 20) << "the chat says so";
}

// How a player goes from the host's lobby: leaving (lanmatch's time is up and it says
// goodbye), killed (kill -9: the connection closes without a word), or silent past the
// limit (stopped; the limit, shortened for the run, counts on the wall clock). The chat
// and the log say which; a kill and a silence are both a lost connection and read alike
// in the chat, a leave reads otherwise.
TEST(LanProgram, TheHostsLobbyTellsALeaveFromALostConnection) {
  enum class Going { Leaves, Killed, FallsSilent };
  constexpr int kLimit = 6;
  const struct {
    Going going;
    const char* name;
    const char* logLine;
  } cases[] = {
      {Going::Leaves, "leaves", "network: P1 Bert leaves the lobby"},
      {Going::Killed, "killed", "network: P1 Bert's connection closed without a goodbye; lost to the lobby"},
      {Going::FallsSilent, "falls silent", "network: P1 Bert gave no sign for 6 s and leaves the lobby"},
  };
  Picture chat[3];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NetworkIni net = loopbackNetwork();
    Peer host("host", net);
    host.paceWithClock(kToolPace);
    host.addSetting("DRUVAN_LAN_TIMEOUT_SECONDS=" + std::to_string(kLimit));
    auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
    Script h;
    hostOpenGame(h).waitForFile(done("lobby-open"), kWaitFrames).wait(60).leaveWindow().shot("gone");
    ASSERT_TRUE(host.spawn(h));
    std::unique_ptr<LanTool> bert;
    {
      MarkWatch watch(host, {{"lobby-open", [&] {
                                joinsBeside(host, bert, "bert",
                                            joinAs(net, "Bert", c.going == Going::Leaves ? "2" : "200"))();
                                if (c.going == Going::FallsSilent) bert->pause();
                                if (c.going == Going::Killed) bert->kill();
                                // Bert is gone: the host has nothing more to keep in step with.
                                loggedInTime(host, "P1 Bert", 2.0 * kLimit + 20.0);
                                host.runAhead();
                              }}});
      ASSERT_TRUE(drive({&host}, {}, 200.0));
    }
    expectCleanRun(host);
    const std::string log = host.log();
    EXPECT_EQ(countOf(log, c.logLine), 1) << log;
    EXPECT_EQ(countOf(log, "P1 Bert"), 1) << "one line for one departure\n" << log;
    const Picture gone = host.shot("gone");
    EXPECT_GT(countNear(gone, 610, 395, 895, 530, kConnectionColor, 40), 40) << "joined and gone";
    chat[static_cast<int>(c.going)] = gone;
    if (c.going == Going::FallsSilent && bert) bert->resume();
  }
  EXPECT_GT(differing(chat[0], chat[1], 610, 395, 895, 530), 0.002) << "a leave reads otherwise";
  EXPECT_LT(differing(chat[1], chat[2], 610, 395, 895, 530), 0.0005) << "both a lost connection";
}

// A program whose window is closed (the loop ends without Exit) leaves the LAN game as
// Exit does: a host's client hears that the host closed the game, a client's host that
// the player left, not that a connection broke.
TEST(LanProgram, ClosingTheWindowEndsTheLanGameAsExitDoes) {
  for (const bool inMatch : {false, true}) {
    SCOPED_TRACE(inMatch ? "host in the match" : "host in the lobby");
    const NetworkIni net = loopbackNetwork();
    Peer host("host", net);
    host.paceWithClock(kToolPace);
    auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
    Script h;
    if (inMatch)
      hostStartsWithAGuest(h, done);
    else
      hostOpenGame(h).waitForFile(done("lobby-open"), kWaitFrames);
    h.wait(30);  // then the window closes
    ASSERT_TRUE(host.spawn(h));
    std::unique_ptr<LanTool> anna;
    {
      MarkWatch watch(
          host, {{"lobby-open", joinsBeside(host, anna, "anna", joinAs(net, "Anna", "60", {"--ready"}))},
                 {"match", [] {}}});
      ASSERT_TRUE(drive({&host}, {}, 100.0));
    }
    expectCleanRun(host);
    ASSERT_TRUE(anna) << "Anna never joined: the host never showed its open lobby in " << host.dir();
    ASSERT_TRUE(anna->waitFor("stopped", 20.0)) << anna->output();
    EXPECT_NE(anna->output().find("reason ID_MULTIPLAYER_SERVERCLOSED"), std::string::npos) << anna->output();
    EXPECT_NE(anna->output().find("kicked HostClosedGameMessage"), std::string::npos) << anna->output();
  }
  {
    const NetworkIni net = loopbackNetwork();
    Peer client("client", clientSide(net));
    LanTool host(client, "host", twoSeatHost(net));
    client.paceWithClock(kToolPace);
    Script c;
    joinToolHostAsGuest(c, true).wait(30);  // then the window closes
    waitUntilHosting(host);
    ASSERT_TRUE(client.spawn(c));
    ASSERT_TRUE(drive({&client}, {}, 100.0));
    expectCleanRun(client);
    EXPECT_TRUE(host.waitFor("left 1 Guest\n", 20.0)) << host.output();
    EXPECT_EQ(host.output().find("left 1 Guest lost"), std::string::npos) << host.output();
  }
}

// The client copy is ended from outside by `end` in the match, during the host's turn,
// once it has its "match" shot. It ends as a closed window does: the log says why, the
// program ends cleanly, and the host hears that the player left the match, not that its
// connection broke.
void endedInTheMatch(const NetworkIni& net, Peer& client, const std::function<void()>& end,
                     const std::string& why) {
  Peer host("host", net);
  Script h;
  hostOpenGame(h).shot("wait-ready").wait(kSettle).click(kLobbyStart, 100).shot("started");
  h.waitForFile(client.dir() / "match.done", kWaitFrames).leaveWindow().shot("gone");
  Script c;
  joinFirstListedGame(c).click(kLobbyStart, 40).shot("ready").wait(200).leaveWindow().shot("match");
  c.wait(kWaitFrames);
  ASSERT_TRUE(host.spawn(h));
  {
    MarkWatch watch(client, {{"match", [&] {
                                end();
                                loggedInTime(host, "P1 Player", 30.0);
                              }}});
    ASSERT_TRUE(drive({&host, &client},
                      {
                          {Rule::StartOther, &host, "lobby-open", &client, "", &c},
                          {Rule::HoldUntil, &host, "wait-ready", &client, "ready"},
                          {Rule::HoldUntil, &client, "ready", &host, "started"},
                      },
                      120.0));
  }
  EXPECT_EQ(client.exitCode(), 0) << client.readFile("run.out");
  expectCleanRun(client);
  expectCleanRun(host);
  EXPECT_EQ(countOf(client.log(), why), 1) << client.log();
  EXPECT_EQ(countOf(host.log(), "network: P1 Player leaves the match"), 1) << host.log();
  EXPECT_EQ(countOf(host.log(), "P1 Player"), 1) << host.log();
}

// The host copy is ended from outside by `end` in its open lobby, once Anna has joined
// it; Anna is told that the game was closed. The caller checks how the host ended.
void endedInTheLobby(const NetworkIni& net, Peer& host, const std::function<void()>& end) {
  host.paceWithClock(kToolPace);
  auto done = [&host](const std::string& mark) { return host.dir() / (mark + ".done"); };
  Script h;
  hostOpenGame(h).waitForFile(done("lobby-open"), kWaitFrames).leaveWindow().shot("joined").wait(kWaitFrames);
  ASSERT_TRUE(host.spawn(h));
  std::unique_ptr<LanTool> anna;
  {
    MarkWatch watch(
        host, {{"lobby-open", joinsBeside(host, anna, "anna", joinAs(net, "Anna", "60"))}, {"joined", end}});
    ASSERT_TRUE(drive({&host}, {}, 100.0));
  }
  ASSERT_TRUE(anna) << "Anna never joined: the host never showed its open lobby in " << host.dir();
  ASSERT_TRUE(anna->waitFor("stopped", 20.0)) << anna->output();
  EXPECT_NE(anna->output().find("reason ID_MULTIPLAYER_SERVERCLOSED"), std::string::npos) << anna->output();
}

// SIGTERM or SIGINT ends the headless program as a closed window does: a guest leaves
// the match with a goodbye, a host closes its game and its guest is told so.
TEST(LanProgram, ASignalFromOutsideEndsTheProgramAsAClose) {
  {
    SCOPED_TRACE("SIGTERM to a guest in the match");
    const NetworkIni net = loopbackNetwork();
    Peer client("client", clientSide(net));
    endedInTheMatch(
        net, client, [&client] { client.signal(SIGTERM); },
        "Signal 15 (SIGTERM) received; the program ends as when it is closed");
  }
  {
    SCOPED_TRACE("SIGINT to a host in the lobby");
    const NetworkIni net = loopbackNetwork();
    Peer host("host", net);
    endedInTheLobby(net, host, [&host] { host.signal(SIGINT); });
    EXPECT_EQ(host.exitCode(), 0) << host.readFile("run.out");
    expectCleanRun(host);
    EXPECT_EQ(countOf(host.log(), "Signal 2 (SIGINT) received; the program ends as when it is closed"), 1)
        << host.log();
  }
  // A second signal ends the program at once, whichever of the two came first: the copy
  // is held (SIGSTOP) while both are sent, so that both are there when it goes on.
  for (const auto& [first, second] : {std::pair{SIGINT, SIGTERM}, std::pair{SIGTERM, SIGINT}}) {
    SCOPED_TRACE("signal " + std::to_string(first) + ", then " + std::to_string(second));
    Peer copy("copy", loopbackNetwork());
    Script s;
    s.start().wait(kMenuStep).shot("at").wait(kWaitFrames);
    ASSERT_TRUE(copy.spawn(s));
    {
      MarkWatch watch(copy, {{"at", [&copy, first = first, second = second] {
                                copy.pause();
                                copy.signal(first);
                                copy.signal(second);
                                copy.resume();
                              }}});
      ASSERT_TRUE(drive({&copy}, {}, 100.0));
    }
    EXPECT_TRUE(copy.endSignal() == SIGINT || copy.endSignal() == SIGTERM)
        << "exit " << copy.exitCode() << ", signal " << copy.endSignal() << "\n"
        << copy.log();
  }
}

// The copy's window on the display, as xdotool finds it by the program's process and
// title; empty when it is not (yet) there.
std::string windowOf(const Peer& peer) {
  const std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(peer.pid()) +
                              " --name '^Druvan$' 2>/dev/null";
  std::string found;
  if (FILE* out = ::popen(command.c_str(), "r")) {
    char line[64] = {};
    if (std::fgets(line, sizeof line, out) != nullptr) found = line;
    ::pclose(out);
  }
  found.erase(std::remove_if(found.begin(), found.end(), [](char ch) { return ch < '0' || ch > '9'; }),
              found.end());
  return found;
}

// How long a copy whose window was destroyed may take to end before it counts as hung
// (and is killed, so that the run goes on); it ends within a second or two.
constexpr double kHungSeconds = 30.0;

// Destroys the copy's window from outside (xdotool windowclose destroys it; it is not the
// window manager's close) and waits until the copy has ended; the seconds it took from
// the close, or -1 when it still ran after kHungSeconds (it is killed then).
double destroyWindowOf(const Peer& peer) {
  std::string window;
  for (int i = 0; i < 2000 && window.empty(); ++i) {
    window = windowOf(peer);
    if (window.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_FALSE(window.empty()) << "the copy's window";
  if (window.empty()) return -1;
  const pid_t pid = peer.pid();
  EXPECT_EQ(std::system(("xdotool windowclose " + window).c_str()), 0);
  const auto closed = std::chrono::steady_clock::now();
  auto seconds = [&closed] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - closed).count();
  };
  // The driver reaps the copy as soon as it has ended; until then it still answers.
  while (pid > 0 && ::kill(pid, 0) == 0) {
    if (seconds() > kHungSeconds) {
      ::kill(pid, SIGKILL);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return seconds();
}

constexpr const char* kDestroyedLine =
    "The window was destroyed from outside; the program ends as when it is closed";

// A copy shown in a window under a window manager (openbox, as on a desktop), its window
// destroyed by another client of the display, ends as a closed window does, wherever it
// stands: the log says why, the program ends cleanly and at once, and in a LAN game the
// other side hears a goodbye. Run on a display of its own with openbox on it; skipped
// without a display or xdotool.
TEST(LanProgram, AWindowDestroyedFromOutsideEndsTheProgramAsAClose) {
  if (std::getenv("DISPLAY") == nullptr || std::system("command -v xdotool > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no X display or no xdotool";
  auto expectEnded = [](const Peer& peer, double seconds) {
    EXPECT_GE(seconds, 0.0) << peer.name() << " still ran " << kHungSeconds << " s after its window went";
    std::cout << "[ ended    ] " << peer.name() << " " << seconds << " s after its window was destroyed\n";
    expectCleanRun(peer);
    EXPECT_EQ(countOf(peer.log(), std::string(kDestroyedLine) + "\n"), 1) << peer.log();
  };
  for (const bool gamesList : {false, true}) {
    SCOPED_TRACE(gamesList ? "on the games list" : "in the main menu");
    const NetworkIni net = loopbackNetwork();
    Peer copy("copy", clientSide(net));
    copy.showWindow();
    Script s;
    if (gamesList)
      toNetworkMenu(s.start()).click(menuItem(1, 3), kNetworkWait);
    else
      s.start().wait(kMenuStep);
    s.leaveWindow().shot("at").wait(kWaitFrames);
    ASSERT_TRUE(copy.spawn(s));
    double seconds = -1;
    {
      MarkWatch watch(copy, {{"at", [&] { seconds = destroyWindowOf(copy); }}});
      ASSERT_TRUE(drive({&copy}, {}, 100.0));
    }
    expectEnded(copy, seconds);
  }
  {
    SCOPED_TRACE("a guest in the lobby");
    const NetworkIni net = loopbackNetwork();
    Peer client("guest", clientSide(net));
    client.showWindow();
    LanTool host(client, "host", twoSeatHost(net));
    client.paceWithClock(kToolPace);
    Script c;
    joinToolHostAsGuest(c, true).wait(kWaitFrames);
    waitUntilHosting(host);
    ASSERT_TRUE(client.spawn(c));
    double seconds = -1;
    {
      MarkWatch watch(client, {{"lobby", [&] { seconds = destroyWindowOf(client); }}});
      ASSERT_TRUE(drive({&client}, {}, 100.0));
    }
    expectEnded(client, seconds);
    EXPECT_TRUE(host.waitFor("left 1 Guest\n", 20.0)) << host.output();
    EXPECT_EQ(host.output().find("left 1 Guest lost"), std::string::npos) << host.output();
  }
  {
    SCOPED_TRACE("a guest in the match");
    const NetworkIni net = loopbackNetwork();
    Peer client("client", clientSide(net));
    client.showWindow();
    double seconds = -1;
    endedInTheMatch(
        net, client, [&] { seconds = destroyWindowOf(client); }, kDestroyedLine);
    EXPECT_GE(seconds, 0.0) << "the guest still ran " << kHungSeconds << " s after its window went";
    std::cout << "[ ended    ] guest in the match " << seconds << " s after its window was destroyed\n";
  }
  {
    SCOPED_TRACE("a host in the lobby");
    const NetworkIni net = loopbackNetwork();
    Peer host("host", net);
    host.showWindow();
    double seconds = -1;
    endedInTheLobby(net, host, [&] { seconds = destroyWindowOf(host); });
    expectEnded(host, seconds);
  }
}
#endif  // LANMATCH_PROGRAM

}  // namespace
