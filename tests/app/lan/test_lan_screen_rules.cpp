// The rules of the LAN screens as tables: the seats a hosted game gets, the type and
// strength cycles, where Start leads on the games list, the seat rows of the lobby, the
// chat colours, the checks and masks of the texts, and where a connection result acts.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/GameStageMessageBox.h"
#include "app/screens/Selector.h"
#include "app/screens/TextFormat.h"
#include "app/screens/lan/GameStageNetworkClientMenu.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "app/screens/lan/GameStageNetworkServerMenu.h"
#include "app/screens/lan/LanScreenText.h"
#include "net/game/NetworkGame.h"
#include "net/game/NetworkPlayerSlot.h"
#include "net/game/NetworkSettings.h"
#include "platform/engine/hgeFont.h"
#include "presentation/gui/hgeGUIChatWindow.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/resources/Resources.h"
#include "tests/app/FakeStage.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

TEST(LanScreenRules, TheConfigurableRowsGiveTheSeatsInOrderWithoutGaps) {
  const struct {
    int32_t row0, row1;
    int count;
    int seat2Row, seat3Row;
  } cases[] = {
      {2, 2, 2, -1, -1},  // both closed: host and one client
      {2, 1, 3, 1, -1},   // row 0 closed, row 1 a computer: it takes seat 2
      {0, 2, 3, 0, -1},  {1, 0, 4, 0, 1},
      {0, 0, 4, 0, 1},   {7, 1, 3, 1, -1},  // a stored type outside the table counts as closed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row0) + "," + std::to_string(c.row1));
    const int32_t types[2] = {c.row0, c.row1};
    const LanSeatPlan plan = planLanSeats(types);
    EXPECT_EQ(plan.count, c.count);
    EXPECT_EQ(plan.rowOfSeat[2], c.seat2Row);
    EXPECT_EQ(plan.rowOfSeat[3], c.seat3Row);
  }
}

TEST(LanScreenRules, TypeAndStrengthItemsCycle) {
  EXPECT_EQ(nextLanSlotType(0), 1);
  EXPECT_EQ(nextLanSlotType(1), 2);
  EXPECT_EQ(nextLanSlotType(2), 0);
  EXPECT_EQ(nextLanSlotType(-3), 0);
  EXPECT_EQ(nextLanSlotDifficulty(0), 1);
  EXPECT_EQ(nextLanSlotDifficulty(1), 2);
  EXPECT_EQ(nextLanSlotDifficulty(2), 0);
  EXPECT_EQ(nextLanSlotDifficulty(3), 3);  // VeryHard from the profile stays
  EXPECT_EQ(nextLanSlotDifficulty(-1), -1);
}

TEST(LanScreenRules, StartOnTheGamesListLeadsToTheTypedAddressOrTheChosenRow) {
  const struct {
    const char* what;
    const char* typed;
    int selected, rows;
    bool rowPassword;
    int players, maxPlayers;
    bool found, full, password;
    const char* address;
  } cases[] = {
      {"nothing chosen", "", -1, 2, false, 1, 4, false, false, false, ""},
      {"a row past the list", "", 2, 2, false, 1, 4, false, false, false, ""},
      {"an open row", "", 1, 2, false, 1, 4, true, false, false, "10.0.0.5"},
      {"a row with a password", "", 1, 2, true, 1, 4, true, false, true, "10.0.0.5"},
      {"a full row", "", 0, 2, true, 4, 4, true, true, true, "10.0.0.5"},
      // A typed address wins; it may lead to a protected game, so the password is asked.
      {"a typed address over a row", "10.0.0.9", 0, 2, false, 4, 4, true, false, true, "10.0.0.9"},
      {"a typed address, no list", "10.0.0.9", -1, 0, false, 0, 0, true, false, true, "10.0.0.9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LanJoinTarget t =
        resolveLanJoinTarget(c.typed, c.selected, c.rows, "10.0.0.5", c.rowPassword, c.players, c.maxPlayers);
    EXPECT_EQ(t.found, c.found);
    EXPECT_EQ(t.full, c.full);
    EXPECT_EQ(t.passwordNeeded, c.password);
    EXPECT_EQ(t.address, c.address);
  }
}

TEST(LanScreenRules, LobbyRowsShowTheSlotAndCountOnlyShownSeats) {
  NetworkPlayerSlot human;
  human.type = NetworkPlayerType::Human;
  human.name = "Ann";
  NetworkPlayerSlot readyHuman = human;
  readyHuman.ready = true;
  NetworkPlayerSlot computer;
  computer.type = NetworkPlayerType::Computer;
  computer.aiLevel = 3;  // VeryHard has no text in the lobby
  computer.ready = true;
  NetworkPlayerSlot closed;

  LobbySeatRow row = lobbySeatRow(human, 1, 0);
  EXPECT_STREQ(row.typeKey, "NetworkLobbySeatPlayer");
  EXPECT_EQ(row.name, "Ann");
  EXPECT_TRUE(row.counted);
  EXPECT_FALSE(row.ready);
  EXPECT_EQ(row.picture, "data/UI/sf2_wegstein.dds");
  EXPECT_EQ(lobbySeatRow(readyHuman, 1, 0).picture, "data/UI/sf2_wegstein_glow.dds");

  row = lobbySeatRow(computer, 3, 0);
  EXPECT_STREQ(row.typeKey, "PlayerTypeLANComputer");
  EXPECT_EQ(row.name, "");
  EXPECT_TRUE(row.ready);
  EXPECT_EQ(row.picture, "data/UI/sf4_wegstein_glow.dds");

  row = lobbySeatRow(closed, 2, 0);
  EXPECT_EQ(row.typeKey, nullptr);
  EXPECT_FALSE(row.counted);
  EXPECT_EQ(row.picture, "");

  // The player's own seat, the host's on the host and a client's on that client.
  EXPECT_STREQ(lobbySeatRow(human, 0, 0).typeKey, "PlayerTypeLANHuman");
  EXPECT_STREQ(lobbySeatRow(human, 1, 1).typeKey, "PlayerTypeLANHuman");
  // The host's seat on a client's lobby names the host; another client's is a player,
  // and a seat still without one waits for a network player.
  EXPECT_STREQ(lobbySeatRow(human, 0, 1).typeKey, "ChatServerConnectionMessageSender");
  EXPECT_STREQ(lobbySeatRow(human, 2, 1).typeKey, "NetworkLobbySeatPlayer");
  NetworkPlayerSlot open;
  open.type = NetworkPlayerType::Human;
  EXPECT_STREQ(lobbySeatRow(open, 2, 1).typeKey, "PlayerTypeLANHumanNetwork");
  EXPECT_STREQ(lobbySeatRow(open, 1, 0).typeKey, "PlayerTypeLANHumanNetwork");
}

TEST(LanScreenRules, ChatColoursBySenderAndTimeLimits) {
  const uint32_t colors[] = {0xFFFF6B6B, 0xFFFFAD3F, 0xFF8F8FFF, 0xFF79FFFD};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lobbyChatColor(i), colors[i]);
  EXPECT_EQ(lobbyChatColor(-1), 0xFFF0E2B8u);
  EXPECT_EQ(lobbyChatColor(4), 0xFFF0E2B8u);
  const struct {
    int index;
    float seconds;
  } limits[] = {{-1, -1}, {0, 30}, {1, 45}, {2, 60}, {3, 120}, {4, 180}, {5, 300}, {6, -1}, {-7, -1}};
  for (const auto& l : limits) EXPECT_EQ(lobbyTimeLimitSeconds(l.index), l.seconds) << l.index;
}

TEST(LanScreenRules, StringTableFormatsAreCheckedBeforeUse) {
  const struct {
    const char* format;
    const char* kinds;
    bool ok;
  } cases[] = {
      {"%s's game", "s", true},   {"%d / %d", "dd", true},       {"%i of %3d", "dd", true},
      {"100%% %s", "s", true},    {"%s %s", "s", false},         {"%n", "s", false},
      {"%d / %s", "dd", false},   {"no conversion", "s", false}, {"%s", "", false},
      {"trailing %", "s", false}, {"%-5.2s", "s", true},
  };
  for (const auto& c : cases) EXPECT_EQ(formatMatches(c.format, c.kinds), c.ok) << c.format;
}

TEST(LanScreenRules, PasswordsAreShownAsStars) {
  EXPECT_EQ(maskedPassword("druid"), "*****");
  EXPECT_EQ(maskedPassword(""), "");
  char out[8];
  maskText("druid_", true, out, sizeof out);  // editing: the cursor stays
  EXPECT_STREQ(out, "*****_");
  maskText("dru_id", false, out, sizeof out);  // a typed '_' is not the cursor
  EXPECT_STREQ(out, "******");
  maskText("abcdefghij", false, out, sizeof out);
  EXPECT_STREQ(out, "*******");
  // One star per character, however many bytes it takes.
  EXPECT_EQ(maskedPassword("dr\xC3\xBC"
                           "id"),
            "*****");
  maskText("\xC5\x91\xE2\x98\x83_", true, out, sizeof out);
  EXPECT_STREQ(out, "**_");
}

}  // namespace

namespace {

// The address a hosted game shows is the one its sockets bind when [Network] BindAddress
// names one; bound to every address, it is this machine's address.
TEST(LanScreenRules, TheShownHostAddressFollowsTheBoundAddress) {
  const struct {
    const char* bind;
    const char* shown;
  } cases[] = {{"0.0.0.0", "192.168.1.20"},
               {"", "192.168.1.20"},
               {"127.0.0.2", "127.0.0.2"},
               {"10.0.0.7", "10.0.0.7"}};
  for (const auto& c : cases) EXPECT_EQ(hostShownAddress(c.bind, "192.168.1.20"), c.shown) << c.bind;
}

// A started engine and an empty stage manager that the screens of a test are given to.
class ManagerTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    start("", 1);
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
  }
  void TearDown() override {
    theStageManager = nullptr;
    manager.reset();
    GuiTest::TearDown();
  }
  std::unique_ptr<GameStageManager> manager;
};

// The host set-up's seat rows: the first two seats are fixed (the host's own, the first
// client's), and the help line over each says who plays it; the two rows that offer a
// choice name what they offer.
TEST_F(ManagerTest, EachSeatRowsHelpLineSaysWhatTheSeatOffers) {
  GameStageNetworkServerMenu setUp;
  const struct {
    int id;  // the seat rows' controls, host seat first
    const char* key;
  } rows[] = {
      {15, "NetworkServerMenuHostSeatHelptext"},
      {16, "NetworkServerMenuClientSeatHelptext"},
      {17, "NetworkServerMenuPlayerTypeHelptext"},
      {18, "NetworkServerMenuPlayerTypeHelptext"},
  };
  for (const auto& row : rows) EXPECT_STREQ(setUp.helpKeyOf(row.id), row.key) << row.id;
}

class HostAddressTest : public ManagerTest {
 protected:
  void TearDown() override {
    theNetworkGame = nullptr;
    game.reset();
    ManagerTest::TearDown();
  }
  std::unique_ptr<NetworkGame> game;
};

TEST_F(HostAddressTest, TheSetUpAndTheLobbyShowTheBoundAddress) {
  NetworkSettings settings;
  settings.bindAddress = "127.0.0.3";
  game = std::make_unique<NetworkGame>(settings);
  game->localAddress = "192.168.1.20";
  theNetworkGame = game.get();
  auto* setUp = new GameStageNetworkServerMenu();
  manager->registerStage(Stage::NetworkServerMenu, setUp);
  auto* lobby = new GameStageNetworkLobby();
  manager->registerStage(Stage::NetworkLobby, lobby);
  manager->changeStage(Stage::NetworkServerMenu);
  EXPECT_STREQ(setUp->addressText, "127.0.0.3");
  lobby->setup(true);
  EXPECT_STREQ(lobby->addressText, "127.0.0.3");

  // Bound to every address, both show this machine's address.
  auto everyAddress = std::make_unique<NetworkGame>();
  everyAddress->localAddress = "192.168.1.21";
  theNetworkGame = everyAddress.get();
  manager->changeStage(Stage::NetworkLobby);
  manager->changeStage(Stage::NetworkServerMenu);
  EXPECT_STREQ(setUp->addressText, "192.168.1.21");
  lobby->setup(true);
  EXPECT_STREQ(lobby->addressText, "192.168.1.21");
  theNetworkGame = nullptr;
}

// A connection result acts on the games list only while its connecting box lies over it.
class ConnectResultTest : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    menu = new GameStageNetworkClientMenu();
    manager->registerStage(Stage::NetworkClientMenu, menu);
    box = new GameStageMessageBoxSmall();
    box->init();
    manager->registerStage(Stage::MessageBoxSmall, box);
    other = new FakeStage("other");
    manager->registerStage(Stage::MainMenu, other);
  }
  GameStageNetworkClientMenu* menu = nullptr;
  GameStageMessageBoxSmall* box = nullptr;
  FakeStage* other = nullptr;
};

TEST_F(ConnectResultTest, AFailureOverTheConnectingBoxShowsTheFailureBoxForTheList) {
  manager->changeStage(Stage::NetworkClientMenu);
  manager->showSmallMessageBox(MessageBoxTag::Connecting, menu, "connecting", MessageBoxType::Cancel);
  menu->onConnectResult(false);
  EXPECT_TRUE(manager->overlayOpen);
  EXPECT_EQ(manager->previousId, Stage::NetworkClientMenu);
  EXPECT_EQ(box->tag, MessageBoxTag::ConnectFailed);
  EXPECT_EQ(box->type, MessageBoxType::Ok);
  EXPECT_EQ(box->requester, menu);
}

TEST_F(ConnectResultTest, AResultThatFindsAnotherScreenLeavesItAlone) {
  manager->changeStage(Stage::MainMenu);
  manager->showSmallMessageBox(7, other, "another question", MessageBoxType::NoYes);
  for (bool ok : {false, true}) {
    menu->onConnectResult(ok);
    EXPECT_TRUE(manager->overlayOpen);
    EXPECT_EQ(manager->currentId, Stage::MessageBoxSmall);
    EXPECT_EQ(manager->previousId, Stage::MainMenu);
    EXPECT_EQ(box->tag, 7);
    EXPECT_EQ(box->requester, other);
  }
  manager->closeOverlay(true);
  menu->onConnectResult(true);
  EXPECT_FALSE(manager->overlayOpen);
  EXPECT_EQ(manager->currentId, Stage::MainMenu);
}

}  // namespace

namespace {

// The lobby's texts from the program's own string table source.
void writeLobbyStrings() {
  std::ifstream in(LAN_STRINGS_SOURCE);
  std::ofstream out("data/Text/strings.tbl");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("NetworkLobby", 0) == 0 || line.rfind("LanNo", 0) == 0) out << line << "\n";
}

class LobbyHelpTest : public guitest::GuiTest {};

// A client's Ready item and its help line: the line says what a click on the item
// does now, in either state.
TEST_F(LobbyHelpTest, TheReadyItemsHelpLineSaysWhatAClickDoes) {
  writeLobbyStrings();
  start("", 1);
  GameStageNetworkLobby lobby;
  lobby.setup(false);
  const struct {
    bool ready;
    const char* item;
    const char* help;
  } cases[] = {{false, "Ready", "Tell the host you are ready"},
               {true, "Not ready", "Tell the host you need a moment"}};
  for (const auto& c : cases) {
    lobby.setReady(c.ready);
    ASSERT_NE(lobby.startItem->text, nullptr);
    EXPECT_STREQ(lobby.startItem->text, c.item);
    const char* help = getText(lobby.helpKeyOf(29));
    ASSERT_NE(help, nullptr);
    EXPECT_STREQ(help, c.help) << "while the item reads " << c.item;
  }
}

// The host's lines about a player who came and how one went come from the string table,
// the seats numbered as the roster does, from 1; without a text that takes the seat and
// the name there is no line.
TEST_F(LobbyHelpTest, TheConnectionLinesSayWhoCameAndHowOneWent) {
  writeLobbyStrings();
  start("", 1);
  EXPECT_EQ(lobbyConnectionLine(1, "Gast"), "Player 2 connected (Gast)");
  EXPECT_EQ(lobbyDepartureLine(1, "Bert", LanDeparture::Left), "Player 2 left the game (Bert)");
  EXPECT_EQ(lobbyDepartureLine(3, "%s%n", LanDeparture::Lost), "Connection to player 4 lost (%s%n)");
  std::ofstream("data/Text/strings.tbl") << "NetworkLobbyPlayerLeft=%s left\n";
  start("", 1);
  EXPECT_EQ(lobbyDepartureLine(1, "Bert", LanDeparture::Left), "");
  EXPECT_EQ(lobbyDepartureLine(1, "Bert", LanDeparture::Lost), "");
  EXPECT_EQ(lobbyConnectionLine(1, "Bert"), "");
}

// The line about a silent peer: the host names the accepted client silent longest past
// the notice time (a computer, a seat not yet accepted and a short gap are no silence);
// a client names the host once it is connected. Contact again takes the line away.
TEST_F(LobbyHelpTest, TheSilenceLineNamesWhoIsSilentAndForHowLong) {
  writeLobbyStrings();
  start("", 1);
  std::int64_t millis = 100000;
  NetworkGame net;
  net.setClock([&millis] { return millis; });
  net.state = NetworkGameState::ServerInMatch;
  const struct {
    const char* name;
    NetworkPlayerType type;
    double heard;                                        // network seconds
  } seats[] = {{"Host", NetworkPlayerType::Human, 0.0},  // the host's own seat
               {"Bert", NetworkPlayerType::Human, 88.0},
               {"Ann", NetworkPlayerType::Human, 96.0},
               {"", NetworkPlayerType::Human, 50.0}};  // not accepted yet
  for (int i = 0; i < 4; ++i) {
    NetworkPlayerSlot& slot = net.slots[i];
    slot.occupied = true;
    slot.type = seats[i].type;
    slot.name = seats[i].name;
    slot.lastContact = seats[i].heard;
    slot.connectionIndex = i;  // each seat's client has its connection
  }
  // Bert has been silent 12 s, Ann only 4.
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "No answer from Bert for 12 s");
  net.slots[1].lastContact = 99.0;
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "");
  net.slots[2].lastContact = 95.0;
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "No answer from Ann for 5 s");
  net.slots[2].lastContact = 99.0;
  net.slots[3].name = "CPU";
  net.slots[3].type = NetworkPlayerType::Computer;
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "");

  net.state = NetworkGameState::ClientInMatch;
  net.lastReceiveTime = 88.0;
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "No contact with the host for 12 s");
  net.state = NetworkGameState::ClientInLobby;
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "No contact with the host for 12 s");
  net.lastReceiveTime = 97.0;
  EXPECT_EQ(lanSilenceLine(lanSilence(net)), "");
  // A connect still under way is no silence of a host; Idle has no peer.
  net.lastReceiveTime = 50.0;
  for (NetworkGameState state : {NetworkGameState::ClientConnecting, NetworkGameState::Idle}) {
    net.state = state;
    EXPECT_EQ(lanSilenceLine(lanSilence(net)), "");
  }
}

}  // namespace

namespace {

NetworkPlayerSlot seatOf(NetworkPlayerType type, const char* name, bool ready) {
  NetworkPlayerSlot slot;
  slot.type = type;
  slot.name = name;
  slot.ready = ready;
  return slot;
}

// What holds the host's start, seat by seat in order: a seat still waiting for a
// client, a player not ready, a ready player silent for more than a few pings.
TEST(LanScreenRules, TheStartIsHeldByTheFirstOpenUnreadyOrSilentSeat) {
  const NetworkPlayerSlot host = seatOf(NetworkPlayerType::Human, "Host", true);
  const NetworkPlayerSlot open = seatOf(NetworkPlayerType::Human, "", false);
  const NetworkPlayerSlot bert = seatOf(NetworkPlayerType::Human, "Bert", true);
  const NetworkPlayerSlot anna = seatOf(NetworkPlayerType::Human, "Anna", false);
  const NetworkPlayerSlot computer = seatOf(NetworkPlayerType::Computer, "Computer", true);
  const NetworkPlayerSlot closed;
  const struct {
    const char* what;
    NetworkPlayerSlot slots[4];
    double silence[4];
    LobbyHoldKind kind;
    int seat;
    const char* name;
  } cases[] = {
      {"all ready", {host, bert, computer, closed}, {-1, 1, -1, -1}, LobbyHoldKind::None, -1, ""},
      {"a seat waits", {host, bert, open, closed}, {-1, 0, -1, -1}, LobbyHoldKind::SeatOpen, 2, ""},
      {"a player is not ready",
       {host, anna, closed, closed},
       {-1, 0, -1, -1},
       LobbyHoldKind::NotReady,
       1,
       "Anna"},
      {"the first seat in order",
       {host, anna, open, closed},
       {-1, 0, -1, -1},
       LobbyHoldKind::NotReady,
       1,
       "Anna"},
      {"a ready player silent",
       {host, bert, computer, closed},
       {-1, 6, -1, -1},
       LobbyHoldKind::Silent,
       1,
       "Bert"},
      {"a few pings late is still heard",
       {host, bert, closed, closed},
       {-1, 4, -1, -1},
       LobbyHoldKind::None,
       -1,
       ""},
      {"silent before the open seat",
       {host, bert, open, closed},
       {-1, 9, -1, -1},
       LobbyHoldKind::Silent,
       1,
       "Bert"},
      {"a not-ready player is named as such, silent or not",
       {host, anna, closed, closed},
       {-1, 30, -1, -1},
       LobbyHoldKind::NotReady,
       1,
       "Anna"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LobbyStartHold hold = lobbyStartHold(c.slots, c.silence);
    EXPECT_EQ(hold.kind, c.kind);
    EXPECT_EQ(hold.seat, c.seat);
    EXPECT_EQ(hold.name, c.name);
  }
}

class LobbyStartTextTest : public guitest::GuiTest {};

// The box names the seat as the lobby numbers it, from 1, or the player; a table text
// whose conversions do not match what is passed gives no text rather than a bad format.
TEST_F(LobbyStartTextTest, TheBoxNamesTheSeatOrThePlayer) {
  writeLobbyStrings();
  start("", 1);
  LobbyStartHold hold;
  hold.kind = LobbyHoldKind::SeatOpen;
  hold.seat = 2;
  EXPECT_EQ(lobbyHoldText(hold), "Seat 3 still waits\nfor a player.");
  hold.kind = LobbyHoldKind::NotReady;
  hold.name = "Anna %s";
  EXPECT_EQ(lobbyHoldText(hold), "Anna %s has not\nsaid ready yet.");
  hold.kind = LobbyHoldKind::Silent;
  hold.name = "Bert";
  hold.silentSeconds = 7;
  EXPECT_EQ(lobbyHoldText(hold), "No answer from Bert\nfor 7 seconds.");
  hold.kind = LobbyHoldKind::None;
  EXPECT_EQ(lobbyHoldText(hold), "");
}

// A name of the 1023 characters a player may give is cut with "..." in every line of the
// lobby that carries one: in its seat's row (Galahad28, 7 px a letter, 250 px) and the
// match's name (230 px); in the chat window's lines (Arial12, 5 px a letter: the name in
// half the 230 px input line), which are the player's chat, the host's lines about the
// arrival and each kind of departure; in the sentences of the boxes and the help line
// about a player who is not ready or silent (240 px of Galahad28). So what stands around
// the name stays in sight, each line ends as it should, and the chat window keeps every
// line inside its width.
TEST_F(LobbyStartTextTest, ALongNameIsCutInEveryLineThatCarriesIt) {
  writeLobbyStrings();
  std::ofstream("data/Text/strings.tbl", std::ios::app) << "ChatServerConnectionMessageSender=Host\n";
  start("", 1);
  const std::string name(1023, 'W');
  const std::string inSentence = std::string(31, 'W') + "...";
  const std::string inChat = std::string(20, 'W') + "...";
  LobbyStartHold hold;
  hold.kind = LobbyHoldKind::NotReady;
  hold.name = name;
  EXPECT_EQ(lobbyHoldText(hold), inSentence + " has not\nsaid ready yet.");
  hold.kind = LobbyHoldKind::Silent;
  hold.silentSeconds = 7;
  EXPECT_EQ(lobbyHoldText(hold), "No answer from " + inSentence + "\nfor 7 seconds.");
  LanSilence silence;
  silence.name = name;
  silence.seconds = 12;
  EXPECT_EQ(lanSilenceLine(silence), "No answer from " + inSentence + " for 12 s");

  EXPECT_EQ(lobbyConnectionLine(1, name), "Player 2 connected (" + inChat + ")");
  EXPECT_EQ(lobbyDepartureLine(1, name, LanDeparture::Left), "Player 2 left the game (" + inChat + ")");
  EXPECT_EQ(lobbyDepartureLine(1, name, LanDeparture::Lost), "Connection to player 2 lost (" + inChat + ")");

  GameStageNetworkLobby lobby;
  lobby.showSeatName(1, name);
  EXPECT_EQ(std::string(lobby.seatNames[1]), std::string(32, 'W') + "...");
  lobby.showMatchName(name + "'s game");  // the match's name names its host by default
  EXPECT_EQ(std::string(lobby.matchNameText), std::string(29, 'W') + "...");

  lobby.onPlayerConnected(1, name);
  lobby.addChatLine(name, "hello", 1);
  lobby.addChatLine(name, std::string(300, 'x'), 1);  // a message longer than a line
  lobby.onPlayerDisconnected(1, name, LanDeparture::Left);
  lobby.onPlayerDisconnected(1, name, LanDeparture::Lost);
  std::string shown;
  for (auto line = lobby.chatWindow->lines.rbegin(); line != lobby.chatWindow->lines.rend(); ++line) {
    EXPECT_LE(lobby.chatWindow->font->GetStringWidth(line->text.c_str()), lobby.chatWindow->lineWidth())
        << line->text;
    shown += line->text + " ";
  }
  // Oldest first, the rows of a wrapped line joined again at their spaces.
  for (const std::string& line :
       {"Host: Player 2 connected (" + inChat + ") ", inChat + ": hello ",
        inChat + ": " + std::string(20, 'x'), "Host: Player 2 left the game (" + inChat + ") ",
        "Host: Connection to player 2 lost (" + inChat + ") "})
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
  lobby.chatWindow->addLine(0xFFFFFFFF, "Ann", "hello");
  EXPECT_EQ(lobby.chatWindow->lines.front().text, "Ann: hello") << "a short name stays whole";
}

// The lobby shows the limit its matches are played with: the host's from the start, a
// client's once the roster has told it; an index outside the table plays without one.
TEST_F(LobbyStartTextTest, TheLobbyShowsTheTimeLimitOfItsMatches) {
  std::ofstream("data/Text/strings.tbl") << "LocalgameMenuTimeLimitNone=No time limit\n"
                                            "LocalgameMenuTimeLimit1Minute=1 minute\n"
                                            "LocalgameMenuTimeLimit5Minutes=5 minutes\n";
  start("", 1);
  NetworkGame game;
  game.timeLimitIndex = 2;
  EXPECT_EQ(lobbyTimeLimitText(game), "") << "no roster yet";
  game.slots[0].type = NetworkPlayerType::Human;
  const struct {
    int32_t index;
    const char* text;
  } cases[] = {
      {-1, "No time limit"}, {2, "1 minute"}, {5, "5 minutes"}, {6, "No time limit"}, {-7, "No time limit"}};
  for (const auto& c : cases) {
    game.timeLimitIndex = c.index;
    EXPECT_EQ(lobbyTimeLimitText(game), c.text) << c.index;
    EXPECT_EQ(lobbyTimeLimitSeconds(c.index) < 0, std::string(c.text) == "No time limit") << c.index;
  }
}

// The set-up's match name follows the host's name while it is the default one, and
// keeps a name the player typed.
TEST_F(LobbyStartTextTest, TheDefaultMatchNameFollowsTheHostsName) {
  std::ofstream("data/Text/strings.tbl") << "MultiplayerDefaultGameName=%s's game\nPlayerNameHuman=Player\n";
  start("", 1);
  const struct {
    const char* match;
    const char* before;
    const char* after;
    const char* now;
  } cases[] = {
      {"Player's game", "Player", "Bert", "Bert's game"},
      {"Bert's game", "Bert", "", "Player's game"},  // an empty name plays as "Player"
      {"Player's game", "", "Anna", "Anna's game"},
      {"Druids only", "Player", "Bert", "Druids only"},
      {"Anna's game", "Player", "Bert", "Anna's game"},
      {"", "Player", "Bert", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(followingMatchName(c.match, c.before, c.after), c.now) << c.match << ", " << c.after;
}

TEST(LanScreenRules, TheTimeLimitCyclesFromNoneToFiveMinutesAndRound) {
  const int after[][2] = {{-1, 0}, {0, 1}, {4, 5}, {5, -1}, {9, -1}, {-4, -1}};
  for (const auto& a : after) EXPECT_EQ(nextTimeLimit(a[0]), a[1]) << a[0];
}

}  // namespace
