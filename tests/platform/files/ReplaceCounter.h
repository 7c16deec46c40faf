// Counts the replacements of one file through the file writer's seam: every complete
// replacement writes its temporary "<name>.<pid>.tmp" from offset 0, so a write call at offset
// 0 of that temporary begins one. Only one counter is live at a time.
#pragma once

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/files/FileAccess.h"

class ReplaceCounter {
 public:
  // Counts the replacements of the file whose name (the last part of its path) is given.
  explicit ReplaceCounter(const std::string& name) {
    target() = "/" + temporaryOf(name, ::getpid());
    count() = 0;
    setFileWriteFunction(&counting);
  }
  ~ReplaceCounter() { setFileWriteFunction(nullptr); }
  ReplaceCounter(const ReplaceCounter&) = delete;
  ReplaceCounter& operator=(const ReplaceCounter&) = delete;

  int writes() const { return count(); }
  void reset() { count() = 0; }

 private:
  static std::string& target() {
    static std::string name;
    return name;
  }
  static int& count() {
    static int n = 0;
    return n;
  }
  static ssize_t counting(int fd, const void* buffer, size_t size) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char path[PATH_MAX];
    const ssize_t length = ::readlink(link, path, sizeof path - 1);
    if (length > 0) {
      const std::string opened(path, size_t(length));
      const std::string& name = target();
      if (opened.size() >= name.size() &&
          opened.compare(opened.size() - name.size(), name.size(), name) == 0 &&
          ::lseek(fd, 0, SEEK_CUR) == 0)
        ++count();
    }
    return ::write(fd, buffer, size);
  }
};
