// Whether a process waits in an open(2) of a given file made without O_NONBLOCK: what an
// open of a FIFO without a reader does, for good. A test that puts a FIFO where a program
// opens a file watches the run with it, so that such an open fails the test at once and
// says so, instead of holding it until its time limit. The kernel shows each thread's
// system call, with its arguments, in /proc/<pid>/task/<tid>/syscall while the thread waits.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace blockingopen {

// `size` bytes at `address` in the memory of `pid`; false when they cannot be read.
inline bool readMemory(pid_t pid, unsigned long address, void* into, size_t size) {
  iovec local{into, size};
  iovec remote{reinterpret_cast<void*>(address), size};
  return ::process_vm_readv(pid, &local, 1, &remote, 1, 0) == ssize_t(size);
}

// The text at `address` in the memory of `pid`, read page by page up to its end.
inline bool readText(pid_t pid, unsigned long address, std::string* text) {
  text->clear();
  const unsigned long page = static_cast<unsigned long>(::sysconf(_SC_PAGESIZE));
  while (text->size() < PATH_MAX) {
    char chunk[4096];
    const size_t size = std::min<size_t>(sizeof chunk, page - address % page);
    if (!readMemory(pid, address, chunk, size)) return false;
    const void* end = std::memchr(chunk, '\0', size);
    if (end) {
      text->append(chunk, static_cast<const char*>(end) - chunk);
      return true;
    }
    text->append(chunk, size);
    address += size;
  }
  return false;
}

// Whether a thread of `pid` waits in an open of the thing at `file` without O_NONBLOCK.
inline bool waitsInBlockingOpen(pid_t pid, const std::string& file) {
  struct stat target;
  if (::lstat(file.c_str(), &target) != 0) return false;
  const std::string process = "/proc/" + std::to_string(pid);
  DIR* tasks = ::opendir((process + "/task").c_str());
  if (!tasks) return false;
  bool blocking = false;
  while (const dirent* task = ::readdir(tasks)) {
    if (task->d_name[0] == '.') continue;
    std::ifstream in(process + "/task/" + task->d_name + "/syscall");
    long number = -1;
    unsigned long args[3] = {};
    if (!(in >> number >> std::hex >> args[0] >> args[1] >> args[2])) continue;  // running
    int folder = AT_FDCWD;
    unsigned long name = 0;
    unsigned long long flags = 0;
    if (number == SYS_openat) {
      folder = int(args[0]), name = args[1], flags = args[2];
#ifdef SYS_open
    } else if (number == SYS_open) {
      name = args[0], flags = args[1];
#endif
    } else if (number == SYS_openat2) {
      open_how how{};
      if (!readMemory(pid, args[2], &how, sizeof how)) continue;
      folder = int(args[0]), name = args[1], flags = how.flags;
    } else {
      continue;
    }
    std::string path;
    if ((flags & O_NONBLOCK) || !readText(pid, name, &path) || path.empty()) continue;
    if (path[0] != '/')
      path =
          (folder == AT_FDCWD ? process + "/cwd/" : process + "/fd/" + std::to_string(folder) + "/") + path;
    struct stat opened;
    blocking = ::lstat(path.c_str(), &opened) == 0 && opened.st_dev == target.st_dev &&
               opened.st_ino == target.st_ino;
    if (blocking) break;
  }
  ::closedir(tasks);
  return blocking;
}

// Waits until `ended()` is true: true then; false as soon as a thread of `pid` waits in a
// blocking open of `file` (the caller then opens the FIFO for reading to let it go on).
template <class Ended>
bool endsUnlessAnOpenWaits(pid_t pid, const std::string& file, Ended ended) {
  while (!ended()) {
    if (waitsInBlockingOpen(pid, file)) return false;
    ::usleep(1000);
  }
  return true;
}

}  // namespace blockingopen
