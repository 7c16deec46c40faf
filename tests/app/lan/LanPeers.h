// Two copies of the real druvan binary on one machine, each headless in a working
// directory of its own with loopback [Network] settings, driven by input scripts.
// Screenshots double as marks of how far a copy has come: the driver holds a copy back
// (lets it run only a frame now and then, so it keeps answering its peer) from one of
// its marks until the other copy reaches a mark of its own.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/engine/PngRead.h"

extern char** environ;

namespace lantest {

namespace fs = std::filesystem;

constexpr float kFrameSeconds = 0.02f;

// A port of the loopback address that nothing uses at the moment.
inline int freePort(int type) {
  int fd = ::socket(AF_INET, type, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// Where a player clicks, in design pixels.
struct At {
  float x, y;
};

// The centre of item i of n big items stacked in the menu's text window.
inline At menuItem(int i, int n) {
  const float h = 42.0f;
  const float gap = (310.0f - n * h) / (n + 1);
  return {517.0f, 315.0f + gap + i * (h + gap) + h / 2};
}

// An input script written as steps in time.
class Script {
 public:
  // Skips both logos and the title; the main menu has faded in afterwards.
  Script& start() {
    for (int f : {2, 25, 50, 60}) line(f, "key 0x1B");
    frame_ = 100;
    return *this;
  }
  Script& wait(int frames) {
    frame_ += frames;
    return *this;
  }
  Script& click(At at, int frames) {
    line(frame_, "mouse " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
    line(frame_ + 1, "click left");
    frame_ += 1 + frames;
    return *this;
  }
  Script& rightClick(At at, int frames) {
    line(frame_, "mouse " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
    line(frame_ + 1, "click right");
    frame_ += 1 + frames;
    return *this;
  }
  // Types the text one character a frame, then Enter.
  Script& type(const std::string& text, int frames) {
    for (char c : text) line(frame_++, "key 0 " + std::to_string(static_cast<unsigned char>(c)));
    line(frame_++, "key 0x0D 13");
    frame_ += frames;
    return *this;
  }
  // Types the text one character a frame and leaves the box editing.
  Script& typeWithoutEnter(const std::string& text, int frames) {
    for (char c : text) line(frame_++, "key 0 " + std::to_string(static_cast<unsigned char>(c)));
    frame_ += frames;
    return *this;
  }
  // The mouse leaves the window: no cursor and nothing under it in the screenshots.
  Script& leaveWindow() {
    line(frame_++, "leave");
    return *this;
  }
  // A screenshot of this frame, kept under a name; the file is also the mark.
  Script& shot(const std::string& name) {
    shots_[name] = frame_;
    frame_ += 1;
    return *this;
  }
  int frame() const { return frame_; }
  int frameOf(const std::string& name) const {
    auto found = shots_.find(name);
    return found == shots_.end() ? -1 : found->second;
  }
  const std::string& text() const { return text_; }
  const std::map<std::string, int>& shots() const { return shots_; }

 private:
  void line(int frame, const std::string& command) { text_ += std::to_string(frame) + " " + command + "\n"; }
  std::string text_;
  int frame_ = 1;
  std::map<std::string, int> shots_;
};

struct NetworkIni {
  int tcpPort = 0;
  int discoveryPort = 0;
  std::string bind = "0.0.0.0";
  std::string broadcast = "127.255.255.255";
};

// One copy of the program.
class Peer {
 public:
  Peer(const std::string& name, const NetworkIni& net, const std::string& extraIni = "") : name_(name) {
    char pattern[] = "/tmp/druvan-lan-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
    fs::create_directory_symlink(fs::path(DRUVAN_DATA_ROOT) / "data", dir_ / "data");
    std::ofstream(dir_ / "Druvan.ini")
        << "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nGamespeed=3\n"
        << "[Network]\nTcpPort=" << net.tcpPort << "\nDiscoveryPort=" << net.discoveryPort
        << "\nBindAddress=" << net.bind << "\nBroadcastAddress=" << net.broadcast << "\n"
        << extraIni;
  }
  ~Peer() {
    stop();
    std::error_code ignored;
    if (std::getenv("DRUVAN_KEEP_RUNS") == nullptr) fs::remove_all(dir_, ignored);
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  bool spawn(const Script& script, int extraFrames = 20) {
    script_ = script;
    std::ofstream(dir_ / "script.txt") << script.text();
    std::string frames;
    for (const auto& s : script.shots()) frames += (frames.empty() ? "" : ",") + std::to_string(s.second);
    std::vector<std::string> env = {
        "DRUVAN_HEADLESS=1",
        "DRUVAN_LOOPBACK_ONLY=1",
        "DRUVAN_FIXED_DT=" + std::to_string(kFrameSeconds),
        "DRUVAN_INPUT_SCRIPT=script.txt",
        "DRUVAN_SCREENSHOTS=" + frames,
        "DRUVAN_SCREENSHOT_DIR=" + dir_.string(),
        "DRUVAN_EXIT_AFTER=" + std::to_string(script.frame() + extraFrames),
    };
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string(*e).rfind("DRUVAN_", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = DRUVAN_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, (dir_ / "run.out").c_str(), O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    const int spawned = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
    fs::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0;
  }

  bool running() {
    if (pid_ <= 0) return false;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    return false;
  }
  // The program is killed: it disappears from the network without a word.
  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    exitCode_ = -2;
    pid_ = -1;
  }
  void stop() { kill(); }
  void pause() {
    if (pid_ > 0) ::kill(pid_, SIGSTOP);
  }
  void resume() {
    if (pid_ > 0) ::kill(pid_, SIGCONT);
  }

  // CPU time the program has used, in nanoseconds (0 when it is not running).
  long long cpuNanos() const {
    if (pid_ <= 0) return 0;
    std::ifstream in("/proc/" + std::to_string(pid_) + "/schedstat");
    long long nanos = 0;
    in >> nanos;
    return nanos;
  }

  bool reached(const std::string& mark) const {
    const int frame = script_.frameOf(mark);
    return frame >= 0 && fs::exists(dir_ / ("frame-" + std::to_string(frame) + ".png"));
  }
  Picture shot(const std::string& name) const {
    Picture p;
    const int frame = script_.frameOf(name);
    EXPECT_TRUE(readPng((dir_ / ("frame-" + std::to_string(frame) + ".png")).string(), &p))
        << name_ << " " << name;
    return p;
  }
  std::string readFile(const std::string& file) const {
    std::ifstream in(dir_ / file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string log() const { return readFile("logfile.txt"); }
  int exitCode() const { return exitCode_; }
  const fs::path& dir() const { return dir_; }
  const std::string& name() const { return name_; }
  bool started() const { return pid_ > 0 || exitCode_ != -1; }

 private:
  std::string name_;
  fs::path dir_;
  Script script_;
  pid_t pid_ = -1;
  int exitCode_ = -1;
};

// What the driver does when a copy reaches a mark: hold it back until the other copy
// reaches its mark, start the other copy, or kill the other copy.
struct Rule {
  enum Kind { HoldUntil, StartOther, KillOther } kind;
  Peer* peer;
  std::string mark;
  Peer* other;
  std::string otherMark;                // HoldUntil only
  const Script* otherScript = nullptr;  // StartOther only
  bool done = false;
  bool holding = false;  // HoldUntil: the hold has begun
  long long peerCpu0 = 0, otherCpu0 = 0;
};

// Runs the copies by the rules until every started copy has ended or the time is up;
// false when the time ran out.
inline bool drive(std::vector<Peer*> peers, std::vector<Rule> rules, double seconds = 90.0) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    bool anyRunning = false;
    for (Peer* p : peers) anyRunning = p->running() || anyRunning;
    bool pending = false;
    for (Rule& r : rules) pending = pending || (!r.done && r.kind == Rule::StartOther);
    if (!anyRunning && !pending) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;

    // A held copy may use a tenth of the CPU time the other copy uses meanwhile: it keeps
    // answering, but its script waits, however busy the machine is.
    std::vector<Peer*> stopped;
    for (Rule& r : rules) {
      if (r.done || !r.peer->reached(r.mark)) continue;
      switch (r.kind) {
        case Rule::StartOther:
          r.other->spawn(*r.otherScript);
          r.done = true;
          break;
        case Rule::KillOther:
          r.other->kill();
          r.done = true;
          break;
        case Rule::HoldUntil:
          if (r.other->reached(r.otherMark) || !r.other->running()) {
            r.done = true;
            break;
          }
          if (!r.holding) {
            r.holding = true;
            r.peerCpu0 = r.peer->cpuNanos();
            r.otherCpu0 = r.other->cpuNanos();
          }
          if (r.peer->cpuNanos() - r.peerCpu0 > (r.other->cpuNanos() - r.otherCpu0) / 10 + 20000000LL)
            stopped.push_back(r.peer);
          break;
      }
    }
    for (Peer* p : stopped) p->pause();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    for (Peer* p : stopped) p->resume();
  }
}

// Pixels near a colour within a rectangle.
inline int countNear(const Picture& p, int x0, int y0, int x1, int y1, uint32_t argb, int tolerance) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += near(p.at(x, y), argb, tolerance) ? 1 : 0;
  return n;
}

}  // namespace lantest
