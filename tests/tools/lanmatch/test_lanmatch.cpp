// lanmatch processes against each other over loopback: the search, joining,
// refusals, the closing reason, chat, readiness and a client killed outright.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "net/events/LobbyEvents.h"
#include "net/events/MatchEvents.h"
#include "tests/net/lobby/LobbyTestSupport.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// One lanmatch process with its output read line by line.
class LanMatch {
 public:
  // dir: the working directory of the process (empty: this one's).
  // errorsToo: the standard error (the network layers' "log: " lines) is read too.
  explicit LanMatch(std::vector<std::string> args, const std::string& dir = "", bool errorsToo = false) {
    int out[2];
    if (::pipe(out) != 0) {
      return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
      if (!dir.empty() && ::chdir(dir.c_str()) != 0) {
        ::_exit(126);
      }
      ::dup2(out[1], STDOUT_FILENO);
      if (errorsToo) ::dup2(out[1], STDERR_FILENO);
      ::close(out[0]);
      ::close(out[1]);
      std::vector<char*> argv;
      static std::string program = LANMATCH_PATH;
      argv.push_back(program.data());
      for (std::string& arg : args) {
        argv.push_back(arg.data());
      }
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    m_out = out[0];
    ::fcntl(m_out, F_SETFL, O_NONBLOCK);
  }
  ~LanMatch() {
    kill();
    if (m_out >= 0) {
      ::close(m_out);
    }
  }
  LanMatch(const LanMatch&) = delete;
  LanMatch& operator=(const LanMatch&) = delete;

  // True once a line starting with the text has been printed (within the limit).
  bool waitLine(const std::string& start, milliseconds limit = milliseconds(30000)) {
    auto deadline = Clock::now() + limit;
    for (;;) {
      for (const std::string& line : m_lines) {
        if (line.compare(0, start.size(), start) == 0) {
          return true;
        }
      }
      if (Clock::now() >= deadline || !read(50)) {
        return hasLine(start);
      }
    }
  }

  bool hasLine(const std::string& start) const {
    for (const std::string& line : m_lines) {
      if (line.compare(0, start.size(), start) == 0) {
        return true;
      }
    }
    return false;
  }

  // The exit code once the process has ended (within the limit), else -1.
  int exitCode(milliseconds limit = milliseconds(30000)) {
    auto deadline = Clock::now() + limit;
    while (m_pid > 0) {
      int status = 0;
      pid_t done = ::waitpid(m_pid, &status, WNOHANG);
      if (done == m_pid) {
        m_pid = -1;
        m_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        break;
      }
      if (Clock::now() >= deadline) {
        return -1;
      }
      read(20);
    }
    while (read(0)) {
    }
    return m_code;
  }

  // Sends the running process a signal.
  void signal(int number) {
    if (m_pid > 0) ::kill(m_pid, number);
  }

  void kill() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
      m_pid = -1;
      m_code = 128 + SIGKILL;
    }
  }

  // The lines that start with the text, in order.
  std::vector<std::string> linesStarting(const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& line : m_lines) {
      if (line.compare(0, start.size(), start) == 0) {
        found.push_back(line);
      }
    }
    return found;
  }

  std::string transcript() const {
    std::string all;
    for (const std::string& line : m_lines) {
      all += line + "\n";
    }
    return all;
  }

 private:
  // Reads what is there; false at the end of the output.
  bool read(int waitMs) {
    if (m_out < 0) {
      return false;
    }
    pollfd entry{m_out, POLLIN, 0};
    if (::poll(&entry, 1, waitMs) <= 0) {
      return true;
    }
    char buffer[4096];
    ssize_t n = ::read(m_out, buffer, sizeof(buffer));
    if (n <= 0) {
      ::close(m_out);
      m_out = -1;
      return false;
    }
    m_partial.append(buffer, static_cast<std::size_t>(n));
    for (std::size_t end; (end = m_partial.find('\n')) != std::string::npos;) {
      m_lines.push_back(m_partial.substr(0, end));
      m_partial.erase(0, end + 1);
    }
    return true;
  }

  pid_t m_pid = -1;
  int m_out = -1;
  int m_code = -1;
  std::string m_partial;
  std::vector<std::string> m_lines;
};

class LanMatchTest : public ::testing::Test {
 protected:
  LanMatchTest() : settings(lobbytest::loopbackSettings()) {}

  std::string port() const { return std::to_string(settings.tcpPort); }
  std::string discovery() const { return std::to_string(settings.discoveryPort); }

  // A host bound to 127.0.0.1 unless it must hear the broadcast search.
  std::vector<std::string> hostArgs(std::vector<std::string> extra = {}, bool searchable = false) const {
    std::vector<std::string> args = {"host",
                                     "--port",
                                     port(),
                                     "--discovery-port",
                                     discovery(),
                                     "--broadcast",
                                     lobbytest::kBroadcast,
                                     "--seconds",
                                     "30",
                                     "--bind",
                                     searchable ? "0.0.0.0" : "127.0.0.1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  std::vector<std::string> joinArgs(const std::string& name, std::vector<std::string> extra = {}) const {
    std::vector<std::string> args = {"join",   "--address", "127.0.0.1", "--port",   port(),
                                     "--name", name,        "--bind",    "127.0.0.1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
  }

  NetworkSettings settings;
};

TEST_F(LanMatchTest, TheSearchFindsTheHostWithItsReplyText) {
  LanMatch host(hostArgs({"--max-players", "2"}, true));
  ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();
  LanMatch alice(joinArgs("Alice", {"--seconds", "30"}));
  ASSERT_TRUE(host.waitLine("joined 1 Alice")) << host.transcript();

  LanMatch query(
      {"query", "--discovery-port", discovery(), "--broadcast", lobbytest::kBroadcast, "--seconds", "1"});
  EXPECT_EQ(query.exitCode(), 0) << query.transcript();
  EXPECT_TRUE(
      query.hasLine("match 127.0.0.1 name=Druvan_Server numpl=2 maxpl=2 pwd=0 timelimit=-1 moorvale=0"))
      << query.transcript();

  // The reply itself, as it comes off the wire: 97 bytes for a five-digit port.
  const std::string reply = lobbytest::searchReplyText(settings.discoveryPort);
  EXPECT_EQ(reply, lobbytest::twoSeatReply(settings.tcpPort));
  EXPECT_EQ(reply.size(), 92u + port().size());
}

TEST_F(LanMatchTest, AccessCodesAdmitOrRefuse) {
  LanMatch host(hostArgs({"--password", "open sesame"}));
  ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();

  LanMatch wrong(joinArgs("Mallory", {"--password", "Open Sesame", "--seconds", "10"}));
  EXPECT_EQ(wrong.exitCode(), 2) << wrong.transcript();
  EXPECT_TRUE(wrong.hasLine("reason ID_WRONG_PASSWORD")) << wrong.transcript();
  EXPECT_TRUE(wrong.hasLine("kicked WrongPasswortMessage")) << wrong.transcript();

  LanMatch right(joinArgs("Alice", {"--password", "open sesame", "--seconds", "1"}));
  EXPECT_EQ(right.exitCode(), 0) << right.transcript();
  EXPECT_TRUE(right.hasLine("joined 1 Alice")) << right.transcript();
  EXPECT_TRUE(host.waitLine("joined 1 Alice")) << host.transcript();
  EXPECT_FALSE(host.hasLine("joined 1 Mallory"));
}

TEST_F(LanMatchTest, AFullMatchRefusesAndAStoppedHostSaysWhy) {
  LanMatch host(hostArgs({"--max-players", "3", "--computer-slot", "1", "--seconds", "3"}));
  ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();
  LanMatch alice(joinArgs("Alice", {"--seconds", "20"}));
  ASSERT_TRUE(host.waitLine("joined 2 Alice")) << host.transcript();

  LanMatch bob(joinArgs("Bob", {"--seconds", "10"}));
  EXPECT_EQ(bob.exitCode(), 2) << bob.transcript();
  EXPECT_TRUE(bob.hasLine("reason ID_MULTIPLAYER_GAMEFULL")) << bob.transcript();

  // The host's time runs out: it closes the game, and Alice hears why.
  EXPECT_EQ(host.exitCode(), 0) << host.transcript();
  EXPECT_EQ(alice.exitCode(), 0) << alice.transcript();
  EXPECT_TRUE(alice.hasLine("reason ID_MULTIPLAYER_SERVERCLOSED")) << alice.transcript();
}

TEST_F(LanMatchTest, ChatAndReadinessReachTheOtherClient) {
  LanMatch host(hostArgs());
  ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();
  LanMatch bob(joinArgs("Bob", {"--seconds", "30"}));
  ASSERT_TRUE(bob.waitLine("joined 1 Bob")) << bob.transcript();
  LanMatch alice(joinArgs("Alice", {"--ready", "--chat", "hello\nworld", "--seconds", "30"}));

  EXPECT_TRUE(bob.waitLine("chat 2 Alice: hello\\x0Aworld")) << bob.transcript();
  EXPECT_TRUE(host.waitLine("chat 2 Alice: hello\\x0Aworld")) << host.transcript();
  EXPECT_TRUE(host.waitLine("ready 2 1")) << host.transcript();
  EXPECT_TRUE(
      bob.waitLine("roster server=Druvan_Server 0:occupied=1,ready=1,type=0,name=Host "
                   "1:occupied=1,ready=0,type=0,name=Bob 2:occupied=1,ready=1,type=0,name=Alice"))
      << bob.transcript();
}

TEST_F(LanMatchTest, AKilledClientFreesItsSeat) {
  LanMatch host(hostArgs({"--max-players", "2"}));
  ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();
  {
    LanMatch alice(joinArgs("Alice", {"--seconds", "30"}));
    ASSERT_TRUE(host.waitLine("joined 1 Alice")) << host.transcript();
    alice.kill();
  }
  EXPECT_TRUE(host.waitLine("left 1 Alice")) << host.transcript();
  LanMatch bob(joinArgs("Bob", {"--seconds", "30"}));
  EXPECT_TRUE(host.waitLine("joined 1 Bob")) << host.transcript();
}

// SIGTERM or SIGINT ends a lobby run as closing the program does: a client says goodbye
// (its host sees a leave, not a lost connection), a host closes its game (its client is
// told so); the run says so and exits 0.
TEST_F(LanMatchTest, ASignalEndsALobbyRunWithAGoodbye) {
  for (const int number : {SIGTERM, SIGINT}) {
    const std::string said = "signal " + std::to_string(number);
    {
      SCOPED_TRACE(said + " to the client");
      settings = lobbytest::loopbackSettings();
      LanMatch host(hostArgs({"--max-players", "2"}));
      ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();
      LanMatch alice(joinArgs("Alice", {"--seconds", "30"}));
      ASSERT_TRUE(host.waitLine("joined 1 Alice")) << host.transcript();
      ASSERT_TRUE(alice.waitLine("joined 1 Alice")) << alice.transcript();
      alice.signal(number);
      EXPECT_EQ(alice.exitCode(), 0) << alice.transcript();
      EXPECT_TRUE(alice.hasLine(said)) << alice.transcript();
      ASSERT_TRUE(host.waitLine("left 1 Alice")) << host.transcript();
      EXPECT_FALSE(host.hasLine("left 1 Alice lost")) << host.transcript();
    }
    {
      SCOPED_TRACE(said + " to the host");
      settings = lobbytest::loopbackSettings();
      LanMatch host(hostArgs({"--max-players", "2"}));
      ASSERT_TRUE(host.waitLine("hosting")) << host.transcript();
      LanMatch alice(joinArgs("Alice", {"--seconds", "30"}));
      ASSERT_TRUE(alice.waitLine("joined 1 Alice")) << alice.transcript();
      host.signal(number);
      EXPECT_EQ(host.exitCode(), 0) << host.transcript();
      EXPECT_TRUE(host.hasLine(said)) << host.transcript();
      EXPECT_EQ(alice.exitCode(), 0) << alice.transcript();
      EXPECT_TRUE(alice.hasLine("reason ID_MULTIPLAYER_SERVERCLOSED")) << alice.transcript();
    }
  }
}

TEST_F(LanMatchTest, AClosedPortIsARefusalAndASilentCloseAProtocolError) {
  LanMatch nobody(joinArgs("Alice", {"--seconds", "5"}));
  EXPECT_EQ(nobody.exitCode(), 2) << nobody.transcript();
  EXPECT_TRUE(nobody.hasLine("connect-failed")) << nobody.transcript();

  // A peer that accepts the connection and closes it without a word.
  int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address = lobbytest::loopback(settings.tcpPort);
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  LanMatch client(joinArgs("Alice", {"--seconds", "5"}));
  pollfd entry{listener, POLLIN, 0};
  ASSERT_EQ(::poll(&entry, 1, 5000), 1);
  int accepted = ::accept(listener, nullptr, nullptr);
  ASSERT_TRUE(client.waitLine("connected")) << client.transcript();
  ::close(accepted);
  ::close(listener);
  EXPECT_EQ(client.exitCode(), 3) << client.transcript();
  EXPECT_TRUE(client.hasLine("kicked LostConnectionToServerMessage")) << client.transcript();
}

TEST(LanMatchUsage, BadCommandLinesAreRefused) {
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{
           {},
           {"serve"},
           {"host", "--port", "1"},
           {"join", "--address", "127.0.0.1", "--port", "70000", "--name", "A"},
           {"join", "--address", "localhost", "--port", "29000", "--name", "A"},
           {"join", "--address", "127.0.0.1", "--port", "29000", "--name", "A", "--play", "expert"},
           {"join", "--address", "127.0.0.1", "--port", "29000", "--name", "A", "--play", "discard",
            "--leave-after", "-1"},
           {"join", "--address", "127.0.0.1", "--port", "29000", "--name", "A", "--leave-after", "3"},
           {"join", "--address", "127.0.0.1", "--port", "29000", "--name", "A", "--play", "silent",
            "--illegal-answer"},
           {"join", "--address", "127.0.0.1", "--port", "29000", "--name", "A", "--box-at", "0"},
           {"join", "--address", "127.0.0.1", "--port", "29000", "--name", "A", "--play", "discard",
            "--box-at", "0", "--box-seconds", "-1"},
           {"host", "--port", "1", "--discovery-port", "2", "--broadcast", "127.255.255.255", "--max-players",
            "2", "--computer-slot", "2"},
       }) {
    LanMatch run(args);
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
  }
}

#ifdef DRUVAN_DATA_ROOT
// Whole matches: the processes run in a folder of their own that holds the data.
class LanMatchGameTest : public LanMatchTest {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    dir = std::filesystem::temp_directory_path() /
          ("druvan-lanmatch-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data", dir / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::unique_ptr<LanMatch> host(const std::string& seats, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = hostArgs({"--seats", seats, "--seed", "0.3721", "--seconds", "50"});
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<LanMatch>(args, dir.string());
  }
  std::unique_ptr<LanMatch> join(const std::string& name, const std::string& play = "discard",
                                 std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"--play", play, "--seconds", "50"};
    args.insert(args.end(), extra.begin(), extra.end());
    return std::make_unique<LanMatch>(joinArgs(name, args), dir.string());
  }

  // The client's seat was played by its computer player: every request was answered
  // by a decision read off its own match, none by the discarding fallback, and the
  // seat scored as a player does (discarding every card scores below zero).
  static void expectComputerPlayed(LanMatch& client, int seat) {
    EXPECT_TRUE(client.linesStarting("computer-fallback").empty()) << client.transcript();
    EXPECT_TRUE(client.linesStarting("play-refused").empty()) << client.transcript();
    ASSERT_EQ(client.linesStarting("computer decisions").size(), 1u) << client.transcript();
    const std::vector<std::string> summary = client.linesStarting("summary");
    ASSERT_EQ(summary.size(), 1u) << client.transcript();
    const std::string entry = ":" + std::to_string(seat) + "/";
    const std::size_t at = summary[0].find(entry);
    ASSERT_NE(at, std::string::npos) << summary[0];
    EXPECT_GT(std::stoi(summary[0].substr(at + entry.size())), 0) << summary[0];
  }

  // Both ran to the end: exit 0, the same hashes after every match-data message, the
  // same final state and ranking, and every record applied gave the host's state.
  static void expectSameMatch(LanMatch& host, LanMatch& client) {
    EXPECT_EQ(host.exitCode(std::chrono::milliseconds(45000)), 0) << host.transcript();
    EXPECT_EQ(client.exitCode(std::chrono::milliseconds(45000)), 0) << client.transcript();
    const std::vector<std::string> hostHashes = host.linesStarting("hash=");
    EXPECT_GT(hostHashes.size(), 10u);
    EXPECT_EQ(hostHashes, client.linesStarting("hash="));
    ASSERT_EQ(host.linesStarting("summary").size(), 1u) << host.transcript();
    EXPECT_EQ(host.linesStarting("summary"), client.linesStarting("summary"));
    EXPECT_FALSE(client.hasLine("state-mismatch")) << client.transcript();
    EXPECT_FALSE(client.hasLine("bonus-layout-refused")) << client.transcript();
  }

  std::filesystem::path dir;
};

TEST_F(LanMatchGameTest, ClassicTwoSeats) {
  auto h = host("remote,normal");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob", "discard", {"--chat", "good luck"});
  expectSameMatch(*h, *bob);
  EXPECT_TRUE(bob->hasLine("request 1")) << bob->transcript();
  // A chat line asked for goes out with the match as in the lobby-only run.
  EXPECT_TRUE(h->hasLine("chat 1 Bob: good luck")) << h->transcript();
}

TEST_F(LanMatchGameTest, ClassicThreeSeatsTwoClients) {
  auto h = host("easy,remote,remote");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob");
  ASSERT_TRUE(h->waitLine("joined 1 Bob")) << h->transcript();
  auto ann = join("Ann");
  expectSameMatch(*h, *bob);
  expectSameMatch(*h, *ann);
}

TEST_F(LanMatchGameTest, ClassicFourSeatsWithATimeLimit) {
  auto h = host("remote,hard,easy,normal", {"--time-limit", "5"});
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob");
  expectSameMatch(*h, *bob);
}

TEST_F(LanMatchGameTest, MoorvaleTwoClients) {
  auto h = host("remote,normal,remote", {"--moorvale"});
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob");
  ASSERT_TRUE(h->waitLine("joined 1 Bob")) << h->transcript();
  auto ann = join("Ann");
  expectSameMatch(*h, *bob);
  expectSameMatch(*h, *ann);
}

// The client's seat played by a computer player through the client messages: the
// match runs to its end in step with the host.
TEST_F(LanMatchGameTest, ComputerPlayersAnswerTheClientsRequests) {
  struct Case {
    const char* seats;
    const char* play;
    bool moorvale;
  };
  for (const Case& c : {Case{"remote,easy", "easy", false}, Case{"remote,easy", "normal", false},
                        Case{"remote,normal", "mv3", true}}) {
    SCOPED_TRACE(std::string(c.play) + (c.moorvale ? " moorvale" : " classic"));
    settings = lobbytest::loopbackSettings();
    std::vector<std::string> extra;
    if (c.moorvale) extra.push_back("--moorvale");
    auto h = host(c.seats, extra);
    ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
    auto bob = join("Bob", c.play);
    expectSameMatch(*h, *bob);
    // The host's own seat is the computer; the client has seat 1.
    expectComputerPlayed(*bob, 1);
  }
}

// A seeded Moorvale match between the host's computer and a client's computer player is
// a function of its seed: run again and again, the client is asked the same requests in
// the same order and the match ends in the same state. (The client's screen answers a
// request with nothing to choose by itself; the computer answers every request before
// the screen could, however the host's messages fall into the client's frames.)
TEST_F(LanMatchGameTest, ASeededMoorvaleMatchRepeats) {
  std::vector<std::string> summaries;
  std::vector<std::vector<std::string>> requests;
  for (int run = 0; run < 5; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    settings = lobbytest::loopbackSettings();
    LanMatch h(hostArgs({"--seats", "remote,easy", "--moorvale", "--seed", "0.1", "--seconds", "50"}),
               dir.string());
    ASSERT_TRUE(h.waitLine("hosting")) << h.transcript();
    auto bob = join("Bob", "easy");
    expectSameMatch(h, *bob);
    expectComputerPlayed(*bob, 1);
    summaries.push_back(h.linesStarting("summary").at(0));
    requests.push_back(bob->linesStarting("request"));
  }
  for (std::size_t run = 1; run < summaries.size(); ++run) {
    EXPECT_EQ(summaries[run], summaries[0]) << run;
    EXPECT_EQ(requests[run], requests[0]) << run;
  }
}

// The client's Moorvale computer player plays its seat as in a match of computer seats
// alone: it keeps its plan from the card to the piece and the cell, and what it learnt
// in earlier turns, so that every such match ends.
TEST_F(LanMatchGameTest, MoorvaleComputerClientsEndTheirMatches) {
  for (const char* seed : {"0.1", "0.25", "0.4", "0.55", "0.7", "0.85"}) {
    SCOPED_TRACE(std::string("seed ") + seed);
    settings = lobbytest::loopbackSettings();
    LanMatch h(hostArgs({"--seats", "remote,easy", "--moorvale", "--seed", seed, "--seconds", "20"}),
               dir.string());
    ASSERT_TRUE(h.waitLine("hosting")) << h.transcript();
    auto bob = join("Bob", "mv3");
    expectSameMatch(h, *bob);
    expectComputerPlayed(*bob, 1);
    // Only the first decision builds the player's match; every later one follows it.
    const std::vector<std::string> decisions = bob->linesStarting("computer decisions");
    ASSERT_EQ(decisions.size(), 1u);
    EXPECT_EQ(decisions[0].rfind("computer decisions rebuilt=1 ", 0), 0u) << decisions[0];
  }
}

// mv3 plays the grid variant only: in a classic match the seat is answered by
// discarding, and the run says so.
TEST_F(LanMatchGameTest, TheMoorvalePlayerIsNotSeatedInAClassicMatch) {
  auto h = host("remote,easy");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob", "mv3");
  expectSameMatch(*h, *bob);
  EXPECT_EQ(bob->linesStarting("play-refused").size(), 1u) << bob->transcript();
}

// A client that goes while its seat is asked: the host stops waiting for it, marks
// the seat gone and asks the other client's seat as before.
TEST_F(LanMatchGameTest, AClientKilledMidRequestDoesNotStallTheHost) {
  auto h = host("remote,remote,easy");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob");
  ASSERT_TRUE(h->waitLine("joined 1 Bob")) << h->transcript();
  auto ann = join("Ann");
  ASSERT_TRUE(bob->waitLine("request", std::chrono::milliseconds(20000))) << bob->transcript();
  bob->kill();
  EXPECT_TRUE(h->waitLine("left 1")) << h->transcript();
  EXPECT_EQ(h->exitCode(std::chrono::milliseconds(45000)), 0) << h->transcript();
  EXPECT_EQ(ann->exitCode(std::chrono::milliseconds(45000)), 0) << ann->transcript();
  // Bob's seat was asked first; Ann's seat is asked only once his request has ended.
  EXPECT_TRUE(ann->hasLine("request 1")) << ann->transcript();
  EXPECT_EQ(h->linesStarting("summary"), ann->linesStarting("summary"));
}

// A match run that the host sends away in its lobby says why and ends as a lobby run
// would: refused (every seat taken) with 2; the game closed before any match with 3,
// since no match was played.
TEST_F(LanMatchGameTest, AMatchRunRefusedOrClosedInTheLobbySaysWhy) {
  LanMatch lobby(hostArgs({"--max-players", "2", "--seconds", "6"}), dir.string());
  ASSERT_TRUE(lobby.waitLine("hosting")) << lobby.transcript();
  auto bob = join("Bob");
  ASSERT_TRUE(lobby.waitLine("joined 1 Bob")) << lobby.transcript();
  auto carl = join("Carl");
  EXPECT_EQ(carl->exitCode(), 2) << carl->transcript();
  EXPECT_TRUE(carl->hasLine("reason ID_MULTIPLAYER_GAMEFULL")) << carl->transcript();
  EXPECT_TRUE(carl->hasLine("refused")) << carl->transcript();
  EXPECT_FALSE(carl->hasLine("lost")) << carl->transcript();

  EXPECT_EQ(bob->exitCode(), 3) << bob->transcript();
  EXPECT_TRUE(bob->hasLine("reason ID_MULTIPLAYER_SERVERCLOSED")) << bob->transcript();
  EXPECT_TRUE(bob->hasLine("closed")) << bob->transcript();
  EXPECT_FALSE(bob->hasLine("lost")) << bob->transcript();
}

// The request held is one the client's screen answers by itself (the first draw, from
// the one pile with cards): nothing answers it before the hold is over, and the match
// goes on to the same end on both sides.
TEST_F(LanMatchGameTest, AHeldRequestIsAnsweredOnlyAfterTheHold) {
  auto h = host("remote,easy");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob", "discard", {"--hold-at", "1", "--hold-seconds", "1"});
  expectSameMatch(*h, *bob);
  std::vector<std::string> afterRequest;
  bool from = false;
  for (const std::string& line : bob->linesStarting("")) {
    if (line == "request 6" && !from) from = true;
    if (from) afterRequest.push_back(line);
  }
  ASSERT_GE(afterRequest.size(), 4u) << bob->transcript();
  EXPECT_EQ(std::vector<std::string>(afterRequest.begin(), afterRequest.begin() + 3),
            (std::vector<std::string>{"request 6", "holding 1", "answering 1"}))
      << bob->transcript();
  EXPECT_EQ(afterRequest[3].rfind("hash=", 0), 0u) << "the answer came after the hold";
}

// The number after "key=" in a line of the run (NaN when the line has none).
double figure(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  if (at == std::string::npos) return std::nan("");
  return std::stod(line.substr(at + key.size() + 2));
}

// The client's own box ("Leave this game?") lies over its screen as its seat is first
// asked, for some match seconds of the client's. It stops only the client's view of the
// clock: put away, the shown clock is the host's count again, the time the seat had less
// every second since the request came, the box's included, and the answer's decision
// time counts the box too. A box of 20 s with a minute to think leaves 40 s; a box of
// 40 s with 30 s outlasts the seat's time: its clock shows 0 as the box goes, its
// time-out reaches the host, and the host puts the seat out charged the time it measured,
// never more than the 30 s the seat had. Either match goes on in step to its end. (The
// two processes' match seconds are their own frames', so only the client's figures are
// compared with its own clock.)
TEST_F(LanMatchGameTest, AClientsOwnBoxStopsOnlyItsViewOfItsClock) {
  const struct {
    const char* limitIndex;
    double limit;
    int boxSeconds;
  } cases[] = {{"2", 60.0, 20}, {"0", 30.0, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boxSeconds);
    settings = lobbytest::loopbackSettings();
    auto h = host("remote,easy", {"--time-limit", c.limitIndex});
    ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
    auto bob = join("Bob", "discard", {"--box-at", "0", "--box-seconds", std::to_string(c.boxSeconds)});
    expectSameMatch(*h, *bob);
    const std::vector<std::string> opened = bob->linesStarting("box 0 ");
    const std::vector<std::string> closed = bob->linesStarting("box-closed 0 ");
    ASSERT_EQ(opened.size(), 1u) << bob->transcript();
    ASSERT_EQ(closed.size(), 1u) << bob->transcript();
    // Asked first, the seat has its whole time (the host's figures, as it sent them).
    const double shown = figure(opened[0], "shown");
    EXPECT_NEAR(shown, c.limit, 0.02) << opened[0];
    const double passed = figure(closed[0], "passed");
    EXPECT_NEAR(passed, c.boxSeconds, 0.01) << closed[0];
    EXPECT_NEAR(figure(closed[0], "decision"), passed, 0.01) << closed[0];
    EXPECT_NEAR(figure(closed[0], "shown"), std::max(0.0, shown - passed), 0.01) << closed[0];
    const std::vector<std::string> out = h->linesStarting("seat-out");
    if (passed < c.limit) continue;
    ASSERT_EQ(out.size(), 1u) << h->transcript();
    const double askedFor = figure(out[0], "asked-for");
    const double used = figure(out[0], "used");
    EXPECT_LE(used, c.limit) << out[0];
    EXPECT_NEAR(used, std::min(askedFor, c.limit), 0.02) << out[0];
  }
}

// A client that keeps its connection but never answers nor reports its time-out: with
// 30 s to think its seat is asked, and after 30 s and the 5 s of grace the host times
// the seat out and plays on to the end. The match runs on the frames' own clock, so it
// takes far less than those seconds.
TEST_F(LanMatchGameTest, ASilentClientsSeatIsTimedOutAndTheMatchEnds) {
  auto h = host("remote,easy", {"--time-limit", "0"});
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob", "silent");
  EXPECT_EQ(h->exitCode(std::chrono::milliseconds(45000)), 0) << h->transcript();
  EXPECT_EQ(bob->exitCode(std::chrono::milliseconds(45000)), 0) << bob->transcript();
  const std::vector<std::string> out = h->linesStarting("seat-out");
  ASSERT_EQ(out.size(), 1u) << h->transcript();
  ASSERT_EQ(out[0].rfind("seat-out 1 asked-for=", 0), 0u) << out[0];
  EXPECT_NEAR(std::stod(out[0].substr(std::string("seat-out 1 asked-for=").size())), 35.0, 0.1) << out[0];
  // Charged the 30 s it had; the grace is nobody's thinking time.
  EXPECT_NEAR(figure(out[0], "used"), 30.0, 0.005) << out[0];
  EXPECT_TRUE(bob->hasLine("request 1")) << bob->transcript();
  ASSERT_EQ(h->linesStarting("summary").size(), 1u) << h->transcript();
  // The client stays connected to the end of the match; it leaves only afterwards.
  const std::string hostLines = h->transcript();
  EXPECT_GT(hostLines.find("\nleft 1"), hostLines.find("\nsummary")) << hostLines;
  EXPECT_EQ(h->linesStarting("summary"), bob->linesStarting("summary"));
}

// The client leaves as one of its seat's requests comes: the host's Normal seat plays on
// alone to the end of the match, and the host sends match data only as the match
// changes (never twice the same), not in every frame.
TEST_F(LanMatchGameTest, ALoneComputerSeatEndsItsMatch) {
  for (const char* leaveAt : {"0", "4", "5", "6", "10"}) {
    SCOPED_TRACE(std::string("leaving at request ") + leaveAt);
    settings = lobbytest::loopbackSettings();
    LanMatch h(hostArgs({"--seats", "normal,remote", "--seed", "0.05", "--seconds", "50"}), dir.string());
    ASSERT_TRUE(h.waitLine("hosting")) << h.transcript();
    auto bob = join("Bob", "discard", {"--leave-after", leaveAt});
    EXPECT_EQ(bob->exitCode(std::chrono::milliseconds(45000)), 0) << bob->transcript();
    EXPECT_TRUE(bob->hasLine(std::string("leaving at request ") + leaveAt)) << bob->transcript();
    EXPECT_EQ(h.exitCode(std::chrono::milliseconds(45000)), 0) << h.transcript();
    EXPECT_TRUE(h.hasLine("left 1")) << h.transcript();
    EXPECT_EQ(h.linesStarting("summary").size(), 1u) << h.transcript();
    const std::vector<std::string> hashes = h.linesStarting("hash=");
    EXPECT_LT(hashes.size(), 1000u);
    for (std::size_t i = 1; i < hashes.size(); ++i) EXPECT_NE(hashes[i], hashes[i - 1]) << i;
  }
}

// A client answers its first card request with a card it does not hold: the host asks
// the seat again, the legal answer is taken and the match runs to its end in step.
TEST_F(LanMatchGameTest, AnIllegalAnswerIsAskedAgainAndTheMatchEnds) {
  auto h = host("remote,easy");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob", "discard", {"--illegal-answer"});
  expectSameMatch(*h, *bob);
  // The line after the illegal answer (match data aside) is the same request again.
  const std::string lines = bob->transcript();
  const std::size_t sent = lines.find("\nillegal-answer 1\n");
  ASSERT_NE(sent, std::string::npos) << lines;
  std::size_t at = sent + std::string("\nillegal-answer 1\n").size();
  while (lines.compare(at, 5, "hash=") == 0) at = lines.find('\n', at) + 1;
  EXPECT_EQ(lines.compare(at, 10, "request 1\n"), 0) << lines.substr(sent, 200);
}

// A client that answers every card request with a card its seat does not hold: without
// a time limit the seat is out after its third refused answer, with one once the time
// the host measured (not the time the client claims) has used up its 30 s; the re-asks
// come a few times a match second at most, and the host's computer plays on to the end.
// The match seconds a round trip takes depend on the machine's load, so the seat's time
// is checked against the host's own clock.
TEST_F(LanMatchGameTest, AnAlwaysIllegalClientsSeatIsPutOutAndTheMatchEnds) {
  struct Case {
    const char* what;
    std::vector<std::string> limit;
    double earliest, latest;   // when the seat is out, in match seconds after it was asked
    std::size_t fewest, most;  // requests of the seat
    // Whether every second the seat was out for is charged to it: a seat put out by its
    // refused answers is; one whose budget and grace ran out in silence is not charged
    // the silence.
    bool allCharged;
  };
  const Case cases[] = {
      // Without a limit the refusals count, not the time: the host's match clock runs on
      // unthrottled while a loaded machine delays the client's three answers.
      {"without a time limit", {}, 0.0, std::numeric_limits<double>::infinity(), 3, 3, true},
      // The host's match clock runs on while a loaded machine delays the client, so its
      // answers may come so late that the first already empties the budget, or that the
      // budget and the grace run out while an answer is still on its way.
      {"with 30 s", {"--time-limit", "0"}, 30.0, 45.0, 1, 30 * 4 + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    settings = lobbytest::loopbackSettings();
    auto h = host("remote,easy", c.limit);
    ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
    auto bob = join("Bob", "illegal");
    EXPECT_EQ(h->exitCode(std::chrono::milliseconds(45000)), 0) << h->transcript();
    EXPECT_EQ(bob->exitCode(std::chrono::milliseconds(45000)), 0) << bob->transcript();
    const std::vector<std::string> out = h->linesStarting("seat-out");
    ASSERT_EQ(out.size(), 1u) << h->transcript();
    const std::string prefix = "seat-out 1 asked-for=";
    ASSERT_EQ(out[0].rfind(prefix, 0), 0u) << out[0];
    const double askedFor = std::stod(out[0].substr(prefix.size()));
    const std::size_t used = out[0].find(" used=");
    ASSERT_NE(used, std::string::npos) << out[0];
    EXPECT_GE(askedFor, c.earliest) << out[0];
    EXPECT_LE(askedFor, c.latest) << out[0];
    const double charged = std::stod(out[0].substr(used + 6));
    const std::size_t requests = bob->linesStarting("request ").size();
    if (c.allCharged) {
      EXPECT_NEAR(charged, askedFor, 0.02) << out[0];
    } else {
      EXPECT_LE(charged, askedFor + 0.02) << out[0];
      // However late the last answer came, the seat is charged no more than it had.
      EXPECT_LE(charged, 30.0 + 0.005) << out[0];
      // Each refused answer is charged the host's time since the first ask, and the host
      // asks again no sooner than 0.25 s after its last ask: the answer that brought the
      // last request but one came at least that many pauses after the first ask, however
      // late a loaded machine let it arrive.
      const double pause = 0.25;
      EXPECT_GE(charged, pause * (static_cast<double>(requests) - 2.0) - 0.02)
          << out[0] << ", " << requests << " requests";
    }
    EXPECT_GE(requests, c.fewest) << out[0];
    EXPECT_LE(requests, c.most) << out[0];
    // Every request is answered with a card the seat does not hold; only the last may
    // still be unanswered when the seat goes out in silence.
    const std::size_t illegal = bob->linesStarting("illegal-answer").size();
    EXPECT_LE(illegal, requests);
    EXPECT_GE(illegal + (c.allCharged ? 0 : 1), requests);
    ASSERT_EQ(h->linesStarting("summary").size(), 1u) << h->transcript();
    EXPECT_EQ(h->linesStarting("summary"), bob->linesStarting("summary"));
  }
}

// SIGTERM or SIGINT ends a match run as closing the program does, in the lobby and in the
// match: a client says goodbye, so the host reads a leave and not a lost connection; a
// host closes its game, and its client says the game was closed. The signalled run
// exits 0.
TEST_F(LanMatchGameTest, ASignalEndsAMatchRunWithAGoodbye) {
  const struct {
    const char* name;
    bool toHost;
    bool inMatch;
    int number;
  } cases[] = {
      {"the client in the match", false, true, SIGTERM},
      {"the client in the lobby", false, false, SIGINT},
      {"the host in the match", true, true, SIGINT},
      {"the host in the lobby", true, false, SIGTERM},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    settings = lobbytest::loopbackSettings();
    // In the lobby a second client's seat stays open, so the match does not start.
    std::vector<std::string> args = hostArgs(
        {"--seats", c.inMatch ? "remote,hard" : "remote,remote,easy", "--seed", "0.3721", "--seconds", "50"});
    LanMatch h(args, dir.string(), true);
    ASSERT_TRUE(h.waitLine("hosting")) << h.transcript();
    auto bob = join("Bob");
    if (c.inMatch) {
      ASSERT_TRUE(bob->waitLine("hash=", std::chrono::milliseconds(20000))) << bob->transcript();
    } else {
      ASSERT_TRUE(h.waitLine("ready 1 1")) << h.transcript();
    }
    const std::string said = "signal " + std::to_string(c.number);
    if (c.toHost) {
      h.signal(c.number);
      EXPECT_EQ(h.exitCode(), 0) << h.transcript();
      EXPECT_TRUE(h.hasLine(said)) << h.transcript();
      EXPECT_EQ(bob->exitCode(), 3) << bob->transcript();
      EXPECT_TRUE(bob->hasLine("closed")) << bob->transcript();
    } else {
      bob->signal(c.number);
      EXPECT_EQ(bob->exitCode(), 0) << bob->transcript();
      EXPECT_TRUE(bob->hasLine(said)) << bob->transcript();
      const std::string leave = c.inMatch ? "log: network: P1 Bob leaves the match" : "left 1 Bob";
      EXPECT_TRUE(h.waitLine(leave, std::chrono::milliseconds(20000))) << h.transcript();
      EXPECT_FALSE(h.hasLine("left 1 Bob lost")) << h.transcript();
      EXPECT_TRUE(h.linesStarting("log: network: P1 Bob's connection closed").empty()) << h.transcript();
      h.kill();
    }
  }
}

TEST_F(LanMatchGameTest, AHostKilledMidMatchEndsTheClientsMatchAsALostConnection) {
  auto h = host("remote,hard");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  auto bob = join("Bob");
  ASSERT_TRUE(bob->waitLine("hash=", std::chrono::milliseconds(20000))) << bob->transcript();
  h->kill();
  EXPECT_EQ(bob->exitCode(std::chrono::milliseconds(30000)), 3) << bob->transcript();
  EXPECT_TRUE(bob->hasLine("kicked")) << bob->transcript();
  EXPECT_FALSE(bob->hasLine("summary")) << bob->transcript();
}

// A client of our own over the sockets sends answers the host must drop: wrong seats,
// another seat's, values no input could give, bad decision times, a second answer and
// id 29. Nothing of it is applied (no match data follows), an answer of the asked seat
// and kind has the seat asked again, and the right answer still is taken.
struct HostileScreens : lobbytest::RecordingScreens {
  NetworkGame* game = nullptr;
  int request = -1;
  int matchData = 0;
  bool hasGameScreen() const override { return true; }
  bool isLocalSeat(int seat) const override { return game != nullptr && seat == game->localPlayerIndex; }
  void setRemoteRequest(int kind) override {
    request = kind;
    ++requests;
  }
  int requests = 0;
  void receiveMatchData(const LanSeatData*, const std::uint8_t*) override { ++matchData; }
};

MPClientPlayCardEvent* playCard(int seat, int handIndex, float time = 0.5f, bool discard = true) {
  auto* event = new MPClientPlayCardEvent();
  event->playerIndex = seat;
  event->handIndex = handIndex;
  event->discard = discard;
  event->decisionTime = time;
  return event;
}

template <typename Event>
Event* valueEvent(int seat, int value) {
  auto* event = new Event();
  event->playerIndex = seat;
  event->value = value;
  event->decisionTime = 0.5f;
  return event;
}

TEST_F(LanMatchGameTest, HostileAnswersAreDroppedAndTheRequestKept) {
  auto h = host("remote,easy");
  ASSERT_TRUE(h->waitLine("hosting")) << h->transcript();
  NetworkGame client(settings);
  HostileScreens screens;
  screens.clientGame = &client;
  screens.game = &client;
  client.setScreens(&screens);
  client.setPlayerName("Mallory");
  ASSERT_TRUE(client.joinGame("127.0.0.1"));
  ASSERT_TRUE(lobbytest::pumpUntil({&client}, [&] { return screens.saw("connected"); }));
  ASSERT_TRUE(lobbytest::pumpUntil({&client}, [&] { return client.localPlayerIndex == 1; }));
  client.sendToServer(new MPLobbyReadyEvent(true));

  auto awaitRequest = [&] {
    return lobbytest::pumpUntil(
               {&client}, [&] { return screens.request != -1 || client.state == NetworkGameState::Idle; },
               std::chrono::milliseconds(20000)) &&
           screens.request != -1;
  };
  // Sends the answers, waits a while and tells whether any match data came back.
  auto applied = [&](std::initializer_list<MPEvent*> answers) {
    const int before = screens.matchData;
    for (MPEvent* answer : answers) client.sendToServer(answer);
    lobbytest::pumpFor({&client}, std::chrono::milliseconds(400));
    return screens.matchData != before;
  };
  // Sends the answers and waits for match data to come back (however busy the machine
  // is), then a while longer for any more.
  auto appliedOnce = [&](std::initializer_list<MPEvent*> answers) {
    const int before = screens.matchData;
    for (MPEvent* answer : answers) client.sendToServer(answer);
    const bool came = lobbytest::pumpUntil(
        {&client}, [&] { return screens.matchData != before; }, std::chrono::milliseconds(20000));
    lobbytest::pumpFor({&client}, std::chrono::milliseconds(400));
    return came;
  };

  // Sends the seat's own answers that cannot be taken one at a time, each once the one
  // before has had the seat asked again, and checks that each has it asked again once
  // (after the host's pause between asks, however busy the machine is) and applies
  // nothing. Sent together their asks could not be counted: the host asks once for all
  // the refusals that reach it within its pause after an ask, and how many do depends
  // on how a busy machine lets the host's frames run.
  auto expectEachAskedAgain = [&](std::initializer_list<MPEvent*> answers) {
    for (MPEvent* answer : answers) {
      const int asked = screens.requests;
      const int data = screens.matchData;
      client.sendToServer(answer);
      lobbytest::pumpUntil(
          {&client}, [&] { return screens.requests != asked; }, std::chrono::milliseconds(20000));
      lobbytest::pumpFor({&client}, std::chrono::milliseconds(400));
      EXPECT_EQ(screens.requests - asked, 1) << "asked again once";
      EXPECT_EQ(screens.matchData, data) << "nothing applied";
    }
  };

  ASSERT_TRUE(awaitRequest());
  ASSERT_EQ(screens.request, 1);
  auto* betweenDraws = new MPClientBetweenDrawCardsEvent();
  betweenDraws->playerIndex = 1;
  auto* node = new MPClientChooseNodeEvent();
  node->playerIndex = 1;
  node->x = 99;
  node->y = -7;
  // Answers that are not the seat's to this request: they do not have it asked again.
  const int asked = screens.requests;
  EXPECT_FALSE(applied({playCard(4, 0), playCard(-1, 0), playCard(99, 0), playCard(0, 0),
                        valueEvent<MPClientColorToMoveEvent>(1, 99), node, betweenDraws}));
  EXPECT_EQ(screens.requests, asked) << "not asked again";
  // The seat's own card answers that cannot be taken have it asked again.
  expectEachAskedAgain({playCard(1, 1000), playCard(1, -1)});
  // The right answer is still taken, even with a time no clock measures (it counts as
  // none), and a second one right behind it is not.
  screens.request = -1;
  const int before = screens.matchData;
  EXPECT_TRUE(appliedOnce({playCard(1, 0, -1000.0f), playCard(1, 0)}));
  EXPECT_EQ(screens.matchData - before, 1);

  // The rest of the match: the draw with a pile of no colour first, then by discarding.
  bool triedDraw = false;
  int cards = 0;
  while (awaitRequest()) {
    const int kind = screens.request;
    screens.request = -1;
    if (kind == 6 && !triedDraw) {
      triedDraw = true;
      expectEachAskedAgain(
          {valueEvent<MPClientCardToDrawEvent>(1, 99), valueEvent<MPClientCardToDrawEvent>(1, -2)});
      screens.request = -1;
    }
    if (kind == 1) {
      // The later cards go with times that are not numbers or endless; each is taken.
      static const float times[] = {std::nanf(""), INFINITY, -INFINITY, 0.5f};
      client.sendToServer(playCard(1, 0, times[cards++ % 4]));
    } else {
      client.sendToServer(valueEvent<MPClientCardToDrawEvent>(1, -1));
    }
  }
  EXPECT_TRUE(triedDraw);
  EXPECT_EQ(h->exitCode(std::chrono::milliseconds(30000)), 0) << h->transcript();
  EXPECT_EQ(h->linesStarting("summary").size(), 1u) << h->transcript();
  client.setScreens(nullptr);
}

// A host of our own sends a match record the client's rules refuse (seats and cards
// this match does not have): the client keeps its match and says why, once.
struct BadRecordScreens : lobbytest::RecordingScreens {
  bool hasGameScreen() const override { return true; }
  bool readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) override {
    for (int i = 0; i < kLanSeats; ++i) seats[i] = LanSeatData{};
    std::fill(record, record + kLanStateRecordBytes, std::uint8_t{0xEE});
    return true;
  }
};

TEST_F(LanMatchGameTest, ARefusedMatchRecordIsSaid) {
  BadRecordScreens screens;
  NetworkGame hostGame(settings);
  hostGame.setScreens(&screens);
  ASSERT_TRUE(hostGame.hostGame("Host"));
  lobbytest::openSeats(hostGame, 2);
  auto bob = join("Bob", "discard", {"--seconds", "8"});
  ASSERT_TRUE(lobbytest::pumpUntil(
      {&hostGame}, [&] { return hostGame.slots[1].ready; }, std::chrono::milliseconds(20000)))
      << bob->transcript();
  hostGame.startMatch(2);
  auto* seed = new MPSetSeedEvent();
  seed->clearBonusLayout(0.3721f);
  hostGame.sendToClients(seed);
  lobbytest::pumpFor({&hostGame}, std::chrono::milliseconds(300));
  for (int i = 0; i < 2; ++i) {
    hostGame.sendToClients(new MPMatchDataEvent());
    lobbytest::pumpFor({&hostGame}, std::chrono::milliseconds(300));
  }
  ASSERT_TRUE(bob->waitLine("record-refused", std::chrono::milliseconds(10000))) << bob->transcript();
  hostGame.stopServer();
  bob->exitCode(std::chrono::milliseconds(15000));
  EXPECT_EQ(bob->linesStarting("record-refused").size(), 1u) << bob->transcript();
  EXPECT_FALSE(bob->hasLine("state-mismatch")) << bob->transcript();
  hostGame.setScreens(nullptr);
}

#endif  // DRUVAN_DATA_ROOT

}  // namespace
