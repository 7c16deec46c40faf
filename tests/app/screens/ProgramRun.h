// Runs the real druvan binary headless in a temporary working directory with a test
// Druvan.ini, an input script built step by step, and screenshots of chosen frames
// (the pieces come from tests/support).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ProgramTest.h"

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
class Walk : public ScriptSteps<Walk> {
 public:
  std::string script() const { return text(); }
};

class ProgramRun {
 public:
  ProgramRun() : folder_(RunFolder::temporary("druvan-screens", kTestIni)) {}
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void writeFile(const std::string& name, const std::string& bytes) { folder_.write(name, bytes); }
  std::string readFile(const std::string& name) const { return folder_.read(name); }

  // Runs the program through the walk and a few frames more (or until it ends itself);
  // the exit code, or -1 when it did not end normally.
  int run(const Walk& walk, int extraFrames = 20) {
    Process process;
    if (!start(process, walk, extraFrames)) return -1;
    return process.wait();
  }

  // Starts the program through the walk without waiting for it: its process id, or -1.
  // The caller waits for it.
  pid_t spawn(const Walk& walk, int extraFrames = 20) {
    Process process;
    if (!start(process, walk, extraFrames)) return -1;
    return process.detach();
  }

  std::string log() const { return readFile("logfile.txt"); }

  // Virtual seconds per frame; long runs take bigger steps.
  float frameSeconds = kFrameSeconds;
  std::string ini() const { return readFile("Druvan.ini"); }

  // The log lines that tell of an error box or of a screen that does not exist.
  std::vector<std::string> problems() const {
    std::vector<std::string> found;
    for (const std::string& l : lines(log()))
      if (l.rfind("Error: ", 0) == 0 || l.find("no screen") != std::string::npos ||
          l.find("exception") != std::string::npos)
        found.push_back(l);
    return found;
  }

  Picture shot(const std::string& name) const {
    Picture p;
    for (const Walk::Shot& s : shots_) {
      if (s.name != name) continue;
      EXPECT_TRUE(readPng((dir() / ("frame-" + std::to_string(s.frame) + ".png")).string(), &p)) << name;
    }
    return p;
  }

  const std::filesystem::path& dir() const { return folder_.path(); }

  // Further test settings for the run, e.g. "DRUVAN_CAMPAIGN_AUTOPLAY=1".
  std::vector<std::string> extraEnv;

 private:
  bool start(Process& process, const Walk& walk, int extraFrames) {
    writeFile("script.txt", walk.script());
    std::vector<std::string> env = scriptEnvironment(
        dir(), "script.txt", walk.shotList(), walk.frame() + extraFrames, std::to_string(frameSeconds));
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    shots_ = walk.shots();
    return process.start(DRUVAN_PROGRAM, {}, dir(), env, "", false);
  }

  RunFolder folder_;
  std::vector<Walk::Shot> shots_;
};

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
