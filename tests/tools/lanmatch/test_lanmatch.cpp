// lanmatch processes against each other over loopback: the search, joining,
// refusals, the closing reason, chat, readiness and a client killed outright.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/net/lobby/LobbyTestSupport.h"

namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// One lanmatch process with its output read line by line.
class LanMatch {
 public:
  explicit LanMatch(std::vector<std::string> args) {
    int out[2];
    if (::pipe(out) != 0) {
      return;
    }
    m_pid = ::fork();
    if (m_pid == 0) {
      ::dup2(out[1], STDOUT_FILENO);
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
  bool waitLine(const std::string& start, milliseconds limit = milliseconds(8000)) {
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
  int exitCode(milliseconds limit = milliseconds(8000)) {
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

  void kill() {
    if (m_pid > 0) {
      ::kill(m_pid, SIGKILL);
      int status = 0;
      ::waitpid(m_pid, &status, 0);
      m_pid = -1;
      m_code = 128 + SIGKILL;
    }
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
           {"host", "--port", "1", "--discovery-port", "2", "--broadcast", "127.255.255.255", "--max-players",
            "2", "--computer-slot", "2"},
       }) {
    LanMatch run(args);
    EXPECT_EQ(run.exitCode(), 1) << run.transcript();
  }
}

}  // namespace
