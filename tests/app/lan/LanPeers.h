// Two copies of the real druvan binary on one machine, each headless in a working
// directory of its own with loopback [Network] settings, driven by input scripts. The
// copies keep their frames in step (each waits while it is ahead of the other), and a
// copy's script waits at a point of its own until the other copy has come as far: its
// screenshot there (or a file the driver writes) is the mark.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/FrameStep.h"
#include "tests/support/FreePort.h"
#include "tests/support/ProgramTest.h"

namespace lantest {

namespace fs = std::filesystem;

constexpr float kFrameSeconds = 0.02f;

using programtest::At;
using programtest::menuItem;

// A port of the loopback address that nothing uses at the moment.
inline int freePort(int type) {
  (void)type;  // free for both
  return testports::freePort();
}

// An input script written as steps in time.
class Script : public programtest::ScriptSteps<Script> {};

// Frames a script waits at most for the other copy: far more than any run takes.
constexpr int kWaitFrames = 200000;

// A clock speed at which a copy paced with the clock runs as fast as it can.
constexpr double kUnpaced = 1e6;

struct NetworkIni {
  int tcpPort = 0;
  int discoveryPort = 0;
  std::string bind = "0.0.0.0";
  std::string broadcast = "127.255.255.255";
};

// One copy of the program. It starts when the driver runs it (or when it is first asked
// whether it runs or has reached a mark), so that the driver can first add its rules'
// waits to the script and keep the copies in step.
class Peer {
 public:
  Peer(const std::string& name, const NetworkIni& net, const std::string& extraIni = "")
      : name_(name), folder_(programtest::RunFolder::temporary("druvan-lan", iniText(net, extraIni))) {}
  ~Peer() {
    stop();
    stopClock();
  }
  Peer(const Peer&) = delete;
  Peer& operator=(const Peer&) = delete;

  // The script to run; true (the copy starts when it is driven or first asked).
  bool spawn(const Script& script, int extraFrames = 20) {
    plan(script);
    extraFrames_ = extraFrames;
    pending_ = true;
    return true;
  }
  // The script this copy will run, known before it starts. A watch thread may be asking
  // shows() meanwhile.
  void plan(const Script& script) {
    const std::lock_guard<std::mutex> guard(scriptLock_);
    script_ = script;
  }
  // Right after its mark, the script waits until the other copy has reached its mark.
  void holdUntil(const std::string& mark, const Peer& other, const std::string& otherMark) {
    holds_.push_back({script_.frameOf(mark) + 1, other.markFile(otherMark)});
  }
  // The two copies keep their frames in step.
  static void pair(Peer& a, Peer& b) {
    a.partner_ = &b;
    b.partner_ = &a;
  }
  // The copy keeps its frames in step with the wall clock (speed frames a frame time),
  // for a peer such as lanmatch that answers on its own clock rather than in frames;
  // beside a partner copy it keeps in step with both.
  void paceWithClock(double speed = 1.0) {
    clockPaced_ = true;
    clockSpeed_ = speed;
  }
  // From now on the clock counts speed frames a frame time: 0 holds the copy where it
  // is, kUnpaced lets it run as fast as it can.
  void setClockSpeed(double speed) { clockSpeed_ = speed; }
  // A copy paced by the wall clock runs at its own speed from now on, once nothing on
  // the other side needs its frames in step with the clock.
  void runAhead() { setClockSpeed(kUnpaced); }
  // The copy runs in a window on the test's X display instead of headless.
  void showWindow() { windowed_ = true; }
  // A test setting of the run, "NAME=value".
  void addSetting(const std::string& setting) { settings_.push_back(setting); }
  // Starts the copy now; false when it could not be started.
  bool launch() {
    pending_ = false;
    Script script = script_;
    for (const Hold& h : holds_)
      script.line(h.frame, "wait-file " + std::to_string(kWaitFrames) + " " + h.file.string());
    folder_.write("script.txt", script.text());
    std::vector<std::string> env =
        programtest::scriptEnvironment(dir(), "script.txt", script_.shotList(),
                                       script_.frame() + extraFrames_, std::to_string(kFrameSeconds));
    if (windowed_) {
      env.erase(std::remove(env.begin(), env.end(), "DRUVAN_HEADLESS=1"), env.end());
      // The window system's libraries keep allocations until exit that a sanitizer build
      // would report; the headless runs check our own.
      env.push_back("ASAN_OPTIONS=detect_leaks=0");
    }
    env.push_back("DRUVAN_FRAME_FILE=" + frameFile().string());
    env.insert(env.end(), settings_.begin(), settings_.end());
    // One setting names every count the copy keeps in step with: the partner's first
    // (its time line), then the clock.
    std::string paceWith;
    if (partner_ != nullptr) paceWith = partner_->frameFile().string();
    if (clockPaced_) {
      paceWith += (paceWith.empty() ? "" : ":") + clockFile().string();
      startClock();
    }
    if (!paceWith.empty()) env.push_back("DRUVAN_PACE_WITH=" + paceWith);
    return process_.start(DRUVAN_PROGRAM, {}, dir(), env, "run.out");
  }

  bool running() {
    if (pending_) launch();
    if (process_.running()) return true;
    if (process_.started()) markEnded();
    return false;
  }
  // The program is killed: it disappears from the network without a word. The other
  // copy no longer keeps in step with it, and the file "killed" in its folder says so.
  void kill() {
    pending_ = false;
    process_.kill();
    markEnded();
    programtest::writeFile(dir() / "killed", "");
  }
  void stop() { process_.kill(); }
  // The program gets no turn of the machine until resumed.
  void pause() { process_.signal(SIGSTOP); }
  void resume() { process_.signal(SIGCONT); }
  // Sends the running copy a signal (SIGTERM, SIGINT: asked to end from outside).
  void signal(int number) { process_.signal(number); }
  // The running copy's process id, -1 when it does not run.
  pid_t pid() const { return process_.pid(); }

  // The file of a mark of this copy's script: its screenshot there.
  fs::path markFile(const std::string& mark) const {
    return dir() / ("frame-" + std::to_string(script_.frameOf(mark)) + ".png");
  }
  bool reached(const std::string& mark) {
    if (pending_) launch();
    return shows(mark);
  }
  // Whether the copy has taken the mark's screenshot; it never starts the copy, so a
  // thread beside the driver may ask it.
  bool shows(const std::string& mark) const {
    fs::path file;
    {
      const std::lock_guard<std::mutex> guard(scriptLock_);
      if (script_.frameOf(mark) < 0) return false;
      file = markFile(mark);
    }
    return fs::exists(file);
  }
  Picture shot(const std::string& name) const {
    Picture p;
    EXPECT_TRUE(readPng(markFile(name).string(), &p)) << name_ << " " << name;
    return p;
  }
  std::string readFile(const std::string& file) const { return folder_.read(file); }
  std::string log() const { return readFile("logfile.txt"); }
  int exitCode() const { return process_.exitCode(); }
  // The signal that ended the copy, 0 when it exited.
  int endSignal() const { return process_.endSignal(); }
  const fs::path& dir() const { return folder_.path(); }
  const std::string& name() const { return name_; }
  bool started() const { return pending_ || process_.started(); }
  bool pending() const { return pending_; }

 private:
  struct Hold {
    int frame;
    fs::path file;
  };
  static std::string iniText(const NetworkIni& net, const std::string& extraIni) {
    return "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nGamespeed=3\n[Network]\nTcpPort=" +
           std::to_string(net.tcpPort) + "\nDiscoveryPort=" + std::to_string(net.discoveryPort) +
           "\nBindAddress=" + net.bind + "\nBroadcastAddress=" + net.broadcast + "\n" + extraIni;
  }
  fs::path frameFile() const { return dir() / "frames"; }
  fs::path clockFile() const { return dir() / "clock"; }
  // Counts frame times of the wall clock, at the clock's speed, into the clock file until
  // stopped, then marks it ended. The count is stored whole into the mapped file, as the
  // copy stores its own, so that the copy never reads half of a new count.
  void startClock() {
    const int fd = ::open(clockFile().c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    void* map = MAP_FAILED;
    if (fd >= 0 && ::ftruncate(fd, sizeof(uint64_t)) == 0)
      map = ::mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (fd >= 0) ::close(fd);
    ASSERT_NE(map, MAP_FAILED) << "the clock file " << clockFile();
    std::atomic<uint64_t>* count = new (map) std::atomic<uint64_t>(1);
    clock_ = std::thread([this, count, map] {
      auto last = std::chrono::steady_clock::now();
      double frames = 0;
      while (!clockDone_) {
        const auto now = std::chrono::steady_clock::now();
        frames += std::chrono::duration<double>(now - last).count() / kFrameSeconds * clockSpeed_;
        last = now;
        FrameStep::publish(count, 1 + static_cast<uint64_t>(frames));
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      FrameStep::publish(count, FrameStep::Ended);
      ::munmap(map, sizeof(uint64_t));
    });
  }
  void stopClock() {
    clockDone_ = true;
    if (clock_.joinable()) clock_.join();
  }
  // A copy that ended without saying so (killed, or crashed) is marked ended in its frame
  // file, so that the other copy goes on alone.
  void markEnded() const {
    std::fstream file(frameFile(), std::ios::in | std::ios::out | std::ios::binary);
    const uint64_t ended = ~uint64_t(0);
    if (file) file.write(reinterpret_cast<const char*>(&ended), sizeof ended);
  }

  std::string name_;
  programtest::RunFolder folder_;
  // Written only by the driver's thread (plan), under the lock; read there freely, and
  // under the lock by shows() on a watch thread.
  mutable std::mutex scriptLock_;
  Script script_;
  int extraFrames_ = 20;
  bool pending_ = false;
  std::vector<Hold> holds_;
  programtest::Process process_;
  bool clockPaced_ = false;
  bool windowed_ = false;
  std::atomic<double> clockSpeed_{1.0};
  std::atomic<bool> clockDone_{false};
  std::vector<std::string> settings_;
  std::thread clock_;
  const Peer* partner_ = nullptr;
};

// What the driver does when a copy reaches a mark: hold it there until the other copy
// reaches its mark (the copy's script waits; the copy goes on answering), start the
// other copy, or kill it.
struct Rule {
  enum Kind { HoldUntil, StartOther, KillOther } kind;
  Peer* peer;
  std::string mark;
  Peer* other;
  std::string otherMark;                // HoldUntil only
  const Script* otherScript = nullptr;  // StartOther only
  bool done = false;
};

// Runs the copies by the rules until every started copy has ended; false when the
// (generous) time ran out first. Two copies keep their frames in step.
inline bool drive(std::vector<Peer*> peers, std::vector<Rule> rules, double seconds = 240.0) {
  if (peers.size() == 2) Peer::pair(*peers[0], *peers[1]);
  for (Rule& r : rules)
    if (r.kind == Rule::StartOther) r.other->plan(*r.otherScript);
  for (Rule& r : rules)
    if (r.kind == Rule::HoldUntil) {
      r.peer->holdUntil(r.mark, *r.other, r.otherMark);
      r.done = true;
    }
  for (Peer* p : peers)
    if (p->pending() && !p->launch()) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    bool anyRunning = false;
    for (Peer* p : peers) anyRunning = p->running() || anyRunning;
    bool pending = false;
    for (Rule& r : rules) pending = pending || !r.done;
    if (!anyRunning && !pending) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (Rule& r : rules) {
      if (r.done || !r.peer->reached(r.mark)) continue;
      if (r.kind == Rule::StartOther)
        r.other->spawn(*r.otherScript);
      else
        r.other->kill();
      r.done = true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Pixels near a colour within a rectangle; -1, with a failed check, when the picture
// (a screenshot that could not be read) does not cover it.
inline long countNear(const Picture& p, int x0, int y0, int x1, int y1, uint32_t argb, int tolerance) {
  return programtest::countPixels(p, x0, y0, x1, y1, [&](uint32_t c) { return near(c, argb, tolerance); });
}

}  // namespace lantest
