// Runs the real druvan binary headless in a temporary working directory with a test
// Druvan.ini, an input script built step by step, and screenshots of chosen frames.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/engine/PngRead.h"

extern char** environ;

namespace programtest {

// A windowed, silent profile that starts from the defaults otherwise.
const char kTestIni[] =
    "[Options]\n"
    "Fullscreen=0\n"
    "SFXOn=0\n"
    "SFXVolume=90\n"
    "MusicOn=0\n"
    "MusicVolume=100\n"
    "Gamespeed=1\n";

// Frame time of the runs: 50 frames a second of virtual time.
constexpr float kFrameSeconds = 0.02f;

// An input script written as steps in time; each step moves the clock on.
class Walk {
 public:
  // Skips both logos and the title with keys; the main menu has faded in afterwards.
  Walk& start() {
    for (int f : {2, 25, 50, 60}) line(f, "key 0x1B");
    frame_ = 100;
    return *this;
  }
  Walk& wait(int frames) {
    frame_ += frames;
    return *this;
  }
  // A left click at a design position, then frames of waiting.
  Walk& click(float x, float y, int frames) {
    line(frame_, "mouse " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    line(frame_ + 1, "click left");
    frame_ += 1 + frames;
    return *this;
  }
  // A right click at a design position, then frames of waiting.
  Walk& rightClick(float x, float y, int frames) {
    line(frame_, "mouse " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    line(frame_ + 1, "click right");
    frame_ += 1 + frames;
    return *this;
  }
  // The mouse leaves the window: no cursor, no control under it.
  Walk& leaveWindow() {
    line(frame_, "leave");
    frame_ += 1;
    return *this;
  }
  Walk& key(int vk, int chr, int frames) {
    line(frame_, "key " + std::to_string(vk) + " " + std::to_string(chr));
    frame_ += frames;
    return *this;
  }
  // A screenshot of the current frame, remembered under a name.
  Walk& shot(const std::string& name) {
    shots_.push_back({name, frame_});
    frame_ += 1;
    return *this;
  }

  int frame() const { return frame_; }
  std::string script() const { return text_.str(); }
  struct Shot {
    std::string name;
    int frame;
  };
  const std::vector<Shot>& shots() const { return shots_; }

 private:
  void line(int frame, const std::string& command) { text_ << frame << " " << command << "\n"; }
  std::ostringstream text_;
  int frame_ = 1;
  std::vector<Shot> shots_;
};

class ProgramRun {
 public:
  ProgramRun() {
    char pattern[] = "/tmp/druvan-screens-XXXXXX";
    if (::mkdtemp(pattern) != nullptr) dir_ = pattern;
    std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data",
                                              dir_ / "data");
    writeFile("Druvan.ini", kTestIni);
  }
  ~ProgramRun() {
    std::error_code ignored;
    if (std::getenv("DRUVAN_KEEP_RUNS") == nullptr) std::filesystem::remove_all(dir_, ignored);
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
  }
  std::string readFile(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the program through the walk and a few frames more (or until it ends itself);
  // the exit code, or -1 when it did not end normally.
  int run(const Walk& walk, int extraFrames = 20) {
    const pid_t pid = spawn(walk, extraFrames);
    if (pid <= 0) return -1;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Starts the program through the walk without waiting for it: its process id, or -1.
  // The caller waits for it.
  pid_t spawn(const Walk& walk, int extraFrames = 20) {
    writeFile("script.txt", walk.script());
    std::string frames;
    for (const Walk::Shot& s : walk.shots()) frames += (frames.empty() ? "" : ",") + std::to_string(s.frame);
    std::vector<std::string> env = {
        "DRUVAN_HEADLESS=1",
        "DRUVAN_LOOPBACK_ONLY=1",
        "DRUVAN_FIXED_DT=" + std::to_string(frameSeconds),
        "DRUVAN_INPUT_SCRIPT=script.txt",
        "DRUVAN_SCREENSHOTS=" + frames,
        "DRUVAN_SCREENSHOT_DIR=" + dir_.string(),
        "DRUVAN_EXIT_AFTER=" + std::to_string(walk.frame() + extraFrames),
    };
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    for (char** e = environ; *e != nullptr; ++e)
      if (std::string(*e).rfind("DRUVAN_", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    std::string program = DRUVAN_PROGRAM;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The audio library's device probing is noise in test output.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    std::filesystem::current_path(previous);
    if (spawned != 0) return -1;
    shots_ = walk.shots();
    return pid;
  }

  std::string log() const { return readFile("logfile.txt"); }

  // Virtual seconds per frame; long runs take bigger steps.
  float frameSeconds = kFrameSeconds;
  std::string ini() const { return readFile("Druvan.ini"); }

  // The log lines that tell of an error box or of a screen that does not exist.
  std::vector<std::string> problems() const {
    std::vector<std::string> found;
    std::istringstream lines(log());
    for (std::string l; std::getline(lines, l);)
      if (l.rfind("Error: ", 0) == 0 || l.find("no screen") != std::string::npos ||
          l.find("exception") != std::string::npos)
        found.push_back(l);
    return found;
  }

  Picture shot(const std::string& name) const {
    Picture p;
    for (const Walk::Shot& s : shots_) {
      if (s.name != name) continue;
      EXPECT_TRUE(readPng((dir_ / ("frame-" + std::to_string(s.frame) + ".png")).string(), &p)) << name;
    }
    return p;
  }

  const std::filesystem::path& dir() const { return dir_; }

  // Further test settings for the run, e.g. "DRUVAN_CAMPAIGN_AUTOPLAY=1".
  std::vector<std::string> extraEnv;

 private:
  std::filesystem::path dir_;
  std::vector<Walk::Shot> shots_;
};

// The value of key in section of an ini text, or "" when it is missing.
inline std::string iniValue(const std::string& ini, const std::string& section, const std::string& key) {
  std::istringstream lines(ini);
  bool inSection = false;
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (!l.empty() && l[0] == '[') {
      inSection = l == "[" + section + "]";
    } else if (inSection && l.rfind(key + "=", 0) == 0) {
      return l.substr(key.size() + 1);
    }
  }
  return "";
}

// The head of a "scores.dat": its mark, version and the unlocked start levels of Normal,
// Hard and VeryHard, written as little-endian words; the tables behind it keep their
// defaults when the file ends here.
inline std::string scoresWithUnlocked(int32_t normal, int32_t hard, int32_t veryHard) {
  std::string bytes("ZRV", 4);
  auto word = [&](int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  };
  word(105);
  word(normal);
  word(hard);
  word(veryHard);
  return bytes;
}

}  // namespace programtest
