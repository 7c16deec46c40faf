/*
 * Runs the real program as a child process in a prepared folder and reads back what it leaves
 * there. A RunFolder supplies the folder, scriptEnvironment the DRUVAN_ settings, and
 * Process::start forks and executes the program with both. The child must be reaped through
 * running(), wait() or kill(), which record how it ended and reset pid_. Output files and
 * screenshots are then read from the same folder, and picture comparisons check their rectangle
 * before touching a pixel.
 */
#include "tests/support/ProgramTest.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/engine/Utf8.h"

// POSIX leaves this declaration to the program; start() copies the inherited settings from it.
extern char** environ;

namespace programtest {

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so a program started next finds the
  // bytes written.
  std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  // Stepping by one counts overlapping matches: "aa" occurs twice in "aaa".
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::string iniValue(const std::string& ini, const std::string& section, const std::string& key) {
  std::istringstream in(ini);
  bool inSection = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '[') {
      // Each header line sets this anew, so a key counts only between its own header and the next;
      // the first match wins.
      inSection = line == "[" + section + "]";
    } else if (inSection && line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return "";
}

Picture readShot(const fs::path& dir, int frame) {
  Picture p;
  // A failed check here does not end the test: the picture is still returned, and the covers()
  // checks catch an unread one.
  EXPECT_TRUE(readPng((dir / ("frame-" + std::to_string(frame) + ".png")).string(), &p))
      << dir.string() << " frame " << frame;
  return p;
}

long differing(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance) {
  if (!a.covers(x0, y0, x1, y1) || !b.covers(x0, y0, x1, y1)) return -1;
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += near(a.at(x, y), b.at(x, y), tolerance) ? 0 : 1;
  return n;
}

bool expectCovers(const Picture& p, int x0, int y0, int x1, int y1) {
  if (p.covers(x0, y0, x1, y1)) return true;
  ADD_FAILURE() << "a picture of " << p.width << "x" << p.height << " (" << p.argb.size()
                << " pixels read) does not cover [" << x0 << ", " << x1 << ") x [" << y0 << ", " << y1 << ")";
  return false;
}

double differingShare(const Picture& a, const Picture& b, int x0, int y0, int x1, int y1, int tolerance) {
  const long n = differing(a, b, x0, y0, x1, y1, tolerance);
  // A missing picture counts as wholly different, so a test for a small share cannot pass on it.
  if (n < 0) return 1.0;
  return double(n) / (double(x1 - x0) * double(y1 - y0));
}

const char kFastIni[] = "[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=0\nGamespeed=3\n";

std::vector<int> codePointsOf(const std::string& text) {
  std::vector<int> out;
  // The loop has no step of its own; utf8::next moves the position on through the pointer.
  for (size_t at = 0; at < text.size();)
    out.push_back(static_cast<int>(utf8::next(text.data(), text.size(), &at)));
  return out;
}

// The path is made absolute because the child changes into this folder: a relative "runs/a" in its
// settings would there mean "runs/a/runs/a".
RunFolder::RunFolder(const fs::path& dir, const std::string& ini) : dir_(fs::absolute(dir)) {
  std::error_code ignored;
  fs::remove_all(dir_, ignored);
  fs::create_directories(dir_);
  fill(ini);
}

RunFolder RunFolder::temporary(const std::string& prefix, const std::string& ini) {
  RunFolder folder;
  std::string pattern = "/tmp/" + prefix + "-XXXXXX";
  // mkdtemp replaces the X's within the string itself, so afterwards the pattern holds the real
  // path. On failure dir_ stays empty, and neither fill() nor the destructor touches anything.
  if (::mkdtemp(pattern.data()) != nullptr)
    folder.dir_ = pattern;
  else
    ADD_FAILURE() << "no run folder could be made as " << pattern << ": " << std::strerror(errno);
  folder.temporary_ = true;
  if (!folder.dir_.empty()) folder.fill(ini);
  return folder;
}

RunFolder::RunFolder(RunFolder&& other) noexcept : dir_(std::move(other.dir_)), temporary_(other.temporary_) {
  // The source gives up its claim, or its destructor would delete the folder the new object now
  // uses.
  other.temporary_ = false;
  other.dir_.clear();
}

RunFolder::~RunFolder() {
  std::error_code ignored;
  // Only the variable's presence matters; even an empty value keeps the folder. remove_all deletes
  // the "data" link itself, not the tree it points to.
  if (temporary_ && !dir_.empty() && std::getenv("DRUVAN_KEEP_RUNS") == nullptr)
    fs::remove_all(dir_, ignored);
}

void RunFolder::fill(const std::string& ini) {
  std::error_code ignored;
  fs::create_directory_symlink(fs::path(DRUVAN_DATA_ROOT) / "data", dir_ / "data", ignored);
  write("Druvan.ini", ini);
}

std::vector<std::string> headlessEnvironment() {
  return {"DRUVAN_HEADLESS=1", "DRUVAN_LOOPBACK_ONLY=1", "DRUVAN_DRAW=shots"};
}

std::vector<std::string> scriptEnvironment(const fs::path& dir, const std::string& script,
                                           const std::string& shots, int exitAfter,
                                           const std::string& frameSeconds) {
  std::vector<std::string> env = headlessEnvironment();
  env.push_back("DRUVAN_FIXED_DT=" + frameSeconds);
  // Scripted runs are checked at fixed frames: a thinking seat answers in the frame after
  // its question, however busy the machine.
  env.push_back("DRUVAN_AWAIT_THINKING=1");
  if (!script.empty()) env.push_back("DRUVAN_INPUT_SCRIPT=" + script);
  if (!shots.empty()) env.push_back("DRUVAN_SCREENSHOTS=" + shots);
  env.push_back("DRUVAN_SCREENSHOT_DIR=" + dir.string());
  if (exitAfter > 0) env.push_back("DRUVAN_EXIT_AFTER=" + std::to_string(exitAfter));
  return env;
}

Process::~Process() { kill(); }

bool Process::start(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
                    const std::vector<std::string>& env, const std::string& out, bool errorsToOut) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> environment = env;
  // Inherited DRUVAN_ settings are dropped so that the caller's shell cannot alter a run; only
  // those in env reach the program.
  for (char** e = environ; *e != nullptr; ++e)
    if (std::string(*e).rfind("DRUVAN_", 0) != 0) environment.push_back(*e);
  std::vector<char*> envp;
  // These pointers lead into the strings, so environment must not grow from here on; the same
  // holds for words and argv.
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  const std::string folder = dir.string();
  const std::string outPath = out.empty() ? std::string("/dev/null") : (dir / out).string();

  exitCode_ = -1;
  const pid_t pid = ::fork();
  if (pid < 0) {
    pid_ = -1;
    return false;
  }
  // The child leaves only by execve or _exit, so the parent's exit handlers and buffered output
  // are not run a second time. A failed execve shows up as exit code 127, a bad folder or output
  // file as 126, while start() has already returned true.
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int null = ::open("/dev/null", O_WRONLY);
    if (fd < 0 || null < 0) ::_exit(126);
    ::dup2(fd, 1);
    ::dup2(errorsToOut ? fd : null, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  pid_ = pid;
  return true;
}

bool Process::running() {
  const pid_t pid = pid_;
  if (pid <= 0) return false;
  int status = 0;
  // WNOHANG makes waitpid return 0 at once while the child runs. Its pid means the child is now
  // reaped: exit code 3 gives 3 and signal 0, death by SIGKILL gives -1 and signal 9.
  if (::waitpid(pid, &status, WNOHANG) != pid) return true;
  exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  endSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  // Once reaped, the number may go to another process, so it must not be signalled again.
  pid_ = -1;
  return false;
}

int Process::wait() {
  const pid_t pid = pid_;
  // After running() has seen the end, this gives the code stored then.
  if (pid <= 0) return exitCode_;
  int status = 0;
  if (::waitpid(pid, &status, 0) == pid) {
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    endSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }
  pid_ = -1;
  return exitCode_;
}

void Process::kill() {
  const pid_t pid = pid_;
  if (pid <= 0) return;
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // The value -2 keeps started() true after a kill, since pid_ goes back to -1 and an exit code of
  // -1 would read as never started.
  exitCode_ = -2;
  pid_ = -1;
}

void Process::signal(int number) {
  // Read once, as another thread may reset pid_ between the test and the call: kill() with -1
  // would signal every process this user may reach.
  const pid_t pid = pid_;
  if (pid > 0) ::kill(pid, number);
}

int runProgram(const std::string& program, const std::vector<std::string>& args, const fs::path& dir,
               const std::vector<std::string>& env, const std::string& out, bool errorsToOut) {
  Process process;
  // A failed fork and an end by a signal both give -1 here.
  if (!process.start(program, args, dir, env, out, errorsToOut)) return -1;
  return process.wait();
}

}  // namespace programtest
