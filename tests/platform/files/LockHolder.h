// A process that holds the advisory lock a saving copy of the program keeps on its
// temporary, as another copy would while it writes: in this process namespace, or in a
// new one (where its process id means nothing to this one), made with unshare(1).
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

class LockHolder {
 public:
  enum class Where { ThisNamespace, OtherPidNamespace };

  LockHolder() = default;
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { stop(); }

  // Starts the holder of `path` (which must exist) and waits until it holds the lock;
  // false when it could not start (no unshare, or namespaces refused).
  bool start(const std::string& path, Where where) {
    path_ = path;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ > 0) ::setpgid(pid_, pid_);  // as the child does, whichever runs first
    if (pid_ == 0) {
      // A group of its own, so that stop ends flock and the command it waits for together;
      // its output is not the test's, so no pipe of the test stays open behind it.
      ::setpgid(0, 0);
      const int null = ::open("/dev/null", O_RDWR);
      if (null >= 0) {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
      }
      // flock -o closes the lock's descriptor before the command, so only flock holds it.
      if (where == Where::OtherPidNamespace)
        ::execlp("unshare", "unshare", "--pid", "--fork", "--kill-child", "flock", "-x", "-o", path.c_str(),
                 "sleep", "600", static_cast<char*>(nullptr));
      else
        ::execlp("flock", "flock", "-x", "-o", path.c_str(), "sleep", "600", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ::kill(-pid_, SIGKILL);
        pid_ = -1;
        return false;
      }
      if (isHeld(path)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    stop();
    return false;
  }

  // Ends the holder and waits until its lock is gone (a holder in another namespace ends
  // just after the unshare that started it).
  void stop() {
    if (pid_ <= 0) return;
    ::kill(-pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (isHeld(path_) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  // Whether another open of `path` holds its lock.
  static bool isHeld(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
  }

 private:
  pid_t pid_ = -1;
  std::string path_;
};
