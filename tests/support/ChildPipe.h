#pragma once
// A pipe between a test and a child it forked, for telling each other where they are:
// one byte is one "now".

#include <unistd.h>

struct Pipe {
  int read = -1, write = -1;
  Pipe() {
    int ends[2];
    if (::pipe(ends) == 0) {
      read = ends[0];
      write = ends[1];
    }
  }
  ~Pipe() {
    for (int fd : {read, write})
      if (fd >= 0) ::close(fd);
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  void send() const { (void)!::write(write, "x", 1); }
  // Closes the writing end: a reader then meets the end of the pipe.
  void closeWrite() {
    if (write >= 0) ::close(write);
    write = -1;
  }
  bool receive() const {
    char c;
    return ::read(read, &c, 1) == 1;
  }
};
