// What the tests that run the real program share: a fresh run folder with the data tree
// and a test Druvan.ini, an input-script writer, the headless test environment, starting
// and waiting for the program, and reading back its files and screenshots.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/engine/PngRead.h"

namespace programtest {

namespace fs = std::filesystem;

// ---- Files and texts ----

// The whole file, or "" when it cannot be read.
std::string readFile(const fs::path& path);
void writeFile(const fs::path& path, const std::string& bytes);
std::vector<std::string> lines(const std::string& text);
// How often what occurs in text.
int countOf(const std::string& text, const std::string& what);
// The value of key in [section] of an ini text, or "" when it is missing.
std::string iniValue(const std::string& ini, const std::string& section, const std::string& key);

// ---- Pictures ----

// The screenshot frame-N.png of a folder (a failed check when it cannot be read).
Picture readShot(const fs::path& dir, int frame);
// Pixels of the rectangle [x0, x1) x [y0, y1) in which a colour channel differs by more
// than tolerance; -1 when a picture is missing or smaller than the rectangle.
long differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance);
// The same as a share of the rectangle's pixels (1 when a picture is missing).
double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance);
// Whether the picture covers the rectangle [x0, x1) x [y0, y1); a failed check that
// gives the picture's size and the rectangle when it does not (a screenshot that could
// not be read is empty).
bool expectCovers(const Picture& p, int x0, int y0, int x1, int y1);
// Pixels of the rectangle whose colour passes the test; -1, with a failed check, when
// the picture is missing or smaller than the rectangle.
template <class Test>
long countPixels(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
  if (!expectCovers(p, x0, y0, x1, y1)) return -1;
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(p.at(x, y)) ? 1 : 0;
  return n;
}

// The characters of a UTF-8 text as code points, as the input script types them.
std::vector<int> codePointsOf(const std::string& text);

// ---- Where a player clicks ----

struct At {
  float x, y;
};

// The centre of item i of n big items stacked in a menu's text window (42-px font).
inline At menuItem(int i, int n) {
  const float h = 42.0f;
  const float gap = (310.0f - n * h) / (n + 1);
  return {517.0f, 315.0f + gap + i * (h + gap) + h / 2};
}

// ---- Input scripts ----

// An input script written as steps in time; each step moves the clock on. Self is the
// writer class, so that the steps chain.
template <class Self>
class ScriptSteps {
 public:
  struct Shot {
    std::string name;
    int frame;
  };

  // Skips both logos and the title with keys; the main menu has faded in afterwards.
  Self& start() {
    for (int f : {2, 25, 50, 60}) line(f, "key 0x1B");
    frame_ = 100;
    return self();
  }
  Self& wait(int frames) {
    frame_ += frames;
    return self();
  }
  // A left click at a design position, then frames of waiting.
  Self& click(float x, float y, int frames) { return press(x, y, "left", frames); }
  Self& click(At at, int frames) { return press(at.x, at.y, "left", frames); }
  Self& rightClick(float x, float y, int frames) { return press(x, y, "right", frames); }
  Self& rightClick(At at, int frames) { return press(at.x, at.y, "right", frames); }
  // The mouse leaves the window: no cursor, no control under it.
  Self& leaveWindow() {
    line(frame_++, "leave");
    return self();
  }
  Self& key(int vk, int chr, int frames) {
    line(frame_, "key " + std::to_string(vk) + " " + std::to_string(chr));
    frame_ += frames;
    return self();
  }
  // Types the UTF-8 text one character a frame, without Enter: the box stays editing.
  Self& typeWithoutEnter(const std::string& text, int frames) {
    for (int c : codePointsOf(text)) line(frame_++, "key 0 " + std::to_string(c));
    frame_ += frames;
    return self();
  }
  // Types the UTF-8 text one character a frame, then Enter.
  Self& type(const std::string& text, int frames) {
    for (int c : codePointsOf(text)) line(frame_++, "key 0 " + std::to_string(c));
    line(frame_++, "key 0x0D 13");
    frame_ += frames;
    return self();
  }
  // The script waits here until the file exists (another copy has come as far), at
  // most the frames given.
  Self& waitForFile(const fs::path& file, int maxFrames) {
    line(frame_, "wait-file " + std::to_string(maxFrames) + " " + file.string());
    return self();
  }
  // A screenshot of the current frame, remembered under a name.
  Self& shot(const std::string& name) {
    shots_.push_back({name, frame_});
    frame_ += 1;
    return self();
  }
  // A script line at a frame of its own.
  void line(int frame, const std::string& command) { text_ += std::to_string(frame) + " " + command + "\n"; }

  int frame() const { return frame_; }
  // The frame of the last screenshot of that name, or -1.
  int frameOf(const std::string& name) const {
    int found = -1;
    for (const Shot& s : shots_)
      if (s.name == name) found = s.frame;
    return found;
  }
  const std::string& text() const { return text_; }
  const std::vector<Shot>& shots() const { return shots_; }
  // The screenshot frames as DRUVAN_SCREENSHOTS lists them.
  std::string shotList() const {
    std::string list;
    for (const Shot& s : shots_) list += (list.empty() ? "" : ",") + std::to_string(s.frame);
    return list;
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
  Self& press(float x, float y, const char* button, int frames) {
    line(frame_, "mouse " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    line(frame_ + 1, std::string("click ") + button);
    frame_ += 1 + frames;
    return self();
  }
  std::string text_;
  int frame_ = 1;
  std::vector<Shot> shots_;
};

// A plain script writer.
class InputScript : public ScriptSteps<InputScript> {};

// ---- Run folders ----

// A windowed, silent profile that plays fast.
extern const char kFastIni[];

// A fresh folder for one run: the generated data tree linked in and the given
// Druvan.ini. A temporary one is removed again unless DRUVAN_KEEP_RUNS is set.
class RunFolder {
 public:
  // Made anew at the path (whatever was there goes).
  explicit RunFolder(const fs::path& dir, const std::string& ini = kFastIni);
  // A new temporary folder under /tmp named by the prefix.
  static RunFolder temporary(const std::string& prefix, const std::string& ini = kFastIni);
  RunFolder(RunFolder&& other) noexcept;
  RunFolder& operator=(RunFolder&&) = delete;
  RunFolder(const RunFolder&) = delete;
  ~RunFolder();

  const fs::path& path() const { return dir_; }
  void write(const std::string& name, const std::string& bytes) const { writeFile(dir_ / name, bytes); }
  std::string read(const std::string& name) const { return readFile(dir_ / name); }
  Picture shot(int frame) const { return readShot(dir_, frame); }

 private:
  RunFolder() = default;
  void fill(const std::string& ini);
  fs::path dir_;
  bool temporary_ = false;
};

// ---- Running the program ----

// The settings of every headless test run: no window, loopback network only, and only
// the frames with screenshots drawn.
std::vector<std::string> headlessEnvironment();
// The frame-by-frame settings: fixed time step, input script, screenshots into the
// folder, and the end after the frames given.
std::vector<std::string> scriptEnvironment(const fs::path& dir, const std::string& script,
                                           const std::string& shots, int exitAfter,
                                           const std::string& frameSeconds = "0.0166667");

// A program running in a folder of its own.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process();

  // Starts program with the arguments in dir; the environment is this process's without
  // its DRUVAN_ settings, plus env; standard output goes to the file out in dir (none:
  // away), standard error away unless it is out too.
  bool start(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
             const std::vector<std::string>& env, const std::string& out = "", bool errorsToOut = false);
  // Has it not ended yet?
  bool running();
  // Waits for its end: the exit code, or -1 when it did not end normally.
  int wait();
  // Ends it at once (it disappears without a word).
  void kill();
  // Sends it the signal (SIGSTOP, SIGCONT) while it runs.
  void signal(int number);
  int exitCode() const { return exitCode_; }
  // The signal that ended it, 0 when it exited (or was ended by kill()).
  int endSignal() const { return endSignal_; }
  // Its process id while it runs, else -1.
  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0 || exitCode_ != -1; }
  // Gives the running program up to the caller, who waits for it: its process id, or -1.
  pid_t detach() { return pid_.exchange(-1); }

 private:
  // Read by a thread that signals the program while the driver starts and reaps it.
  std::atomic<pid_t> pid_{-1};
  int exitCode_ = -1;
  int endSignal_ = 0;
};

// Starts the program and waits for its end: the exit code, or -1.
int runProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
               const std::vector<std::string>& env, const std::string& out = "run.out",
               bool errorsToOut = true);

}  // namespace programtest
