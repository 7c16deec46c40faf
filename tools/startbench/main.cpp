// startbench [--runs N] [--window] [--druvan PATH] [--data ROOT]
// Starts the druvan program N times (default 9) in a fresh working folder with a test
// Druvan.ini and prints the milliseconds from exec to its first presented frame: the
// moment the screenshot of frame 1 appears in the folder (the engine writes it right
// after that frame's end of scene). Headless by default; --window opens a real window
// on the current DISPLAY (e.g. under xvfb-run). Prints every run, then the median.
#include <fcntl.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Milliseconds from the spawn to the creation of frame-1.png in dir; -1 on failure.
double oneRun(const std::string& druvan, const fs::path& dir, bool window) {
  fs::remove(dir / "frame-1.png");
  int watch = inotify_init1(IN_CLOEXEC);
  if (watch < 0 || inotify_add_watch(watch, dir.c_str(), IN_CREATE) < 0) return -1;

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.push_back("DRUVAN_EXIT_AFTER=2");
  env.push_back("DRUVAN_SCREENSHOTS=1");
  env.push_back("DRUVAN_SCREENSHOT_DIR=" + dir.string());
  env.push_back("DRUVAN_LOOPBACK_ONLY=1");
  if (!window) env.push_back("DRUVAN_HEADLESS=1");
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = druvan;
  char* argv[] = {path.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  fs::path previous = fs::current_path();
  fs::current_path(dir);
  auto start = std::chrono::steady_clock::now();
  pid_t pid;
  int rc = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  fs::current_path(previous);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;

  double ms = -1;
  alignas(inotify_event) char buffer[4096];
  while (ms < 0) {
    ssize_t n = read(watch, buffer, sizeof buffer);
    if (n <= 0) break;
    for (char* at = buffer; at < buffer + n;) {
      auto* event = reinterpret_cast<inotify_event*>(at);
      if (event->len > 0 && std::strcmp(event->name, "frame-1.png") == 0)
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      at += sizeof(inotify_event) + event->len;
    }
  }
  close(watch);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 9;
  bool window = false;
  std::string druvan = DRUVAN_PATH, data = DRUVAN_DATA_ROOT;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
      runs = std::max(1, std::atoi(argv[++i]));
    else if (!std::strcmp(argv[i], "--window"))
      window = true;
    else if (!std::strcmp(argv[i], "--druvan") && i + 1 < argc)
      druvan = argv[++i];
    else if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
      data = argv[++i];
  }
  char pattern[] = "/tmp/druvan-startbench-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  fs::path dir = pattern;
  fs::create_directory_symlink(fs::absolute(fs::path(data) / "data"), dir / "data");
  std::ofstream(dir / "Druvan.ini") << "[Options]\nFullscreen=0\nMusicOn=0\nSFXOn=0\n";

  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    double ms = oneRun(druvan, dir, window);
    if (ms < 0) {
      std::fprintf(stderr, "startbench: run %d failed\n", i + 1);
      fs::remove_all(dir);
      return 1;
    }
    std::printf("run %d: %.1f ms\n", i + 1, ms);
    times.push_back(ms);
  }
  fs::remove_all(dir);
  std::sort(times.begin(), times.end());
  std::printf("startbench (%s): median %.1f ms, min %.1f ms, max %.1f ms over %d runs\n",
              window ? "window" : "headless", times[times.size() / 2], times.front(), times.back(), runs);
  return 0;
}
