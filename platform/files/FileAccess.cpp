#include "platform/files/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

namespace {

FileWriteFunction writeFunction = nullptr;

constexpr char kTemporaryEnd[] = ".tmp";

// The process id in `name` when it is "<base>.<pid>.tmp", else 0.
pid_t temporaryOwner(const std::string& name, const std::string& base) {
  const size_t endSize = sizeof kTemporaryEnd - 1;
  if (name.size() <= base.size() + 1 + endSize || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.' || name.compare(name.size() - endSize, endSize, kTemporaryEnd) != 0)
    return 0;
  const std::string digits = name.substr(base.size() + 1, name.size() - base.size() - 1 - endSize);
  if (digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return pid_t(std::atol(digits.c_str()));
}

// Whether the process that named a temporary is gone, so nothing writes it any more.
// This process has just started and writes none yet: one of its id is a dead process's.
bool ownerIsGone(pid_t pid) {
  if (pid == ::getpid()) return true;
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

ssize_t writeSome(int fd, const void* buffer, size_t count) {
  return writeFunction ? writeFunction(fd, buffer, count) : ::write(fd, buffer, count);
}

// A descriptor of a regular file opened for reading, or -1. O_NONBLOCK keeps the open of a
// FIFO from waiting for a writer; it is cleared again once the file is known to be regular.
int openRegular(const std::string& path, off_t* size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return -1;
  }
  if (size) *size = st.st_size;
  return fd;
}

// Reads up to `count` bytes; false on a read error. A file that grows while it is read
// yields at most `count` bytes, so the caller's bound holds.
bool readUpTo(int fd, size_t count, std::vector<uint8_t>* data) {
  data->clear();
  uint8_t block[65536];
  while (data->size() < count) {
    const size_t want = std::min(sizeof block, count - data->size());
    const ssize_t got = ::read(fd, block, want);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    data->insert(data->end(), block, block + got);
  }
  return true;
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t put = writeSome(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      if (put == 0) errno = EIO;
      return false;
    }
    data += put;
    size -= size_t(put);
  }
  return true;
}

}  // namespace

std::string temporaryOf(const std::string& path, pid_t writer) {
  return path + "." + std::to_string(writer) + kTemporaryEnd;
}

bool readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>* data) {
  data->clear();
  off_t size = 0;
  const int fd = openRegular(path, &size);
  if (fd < 0) return false;
  bool ok = size >= 0 && uint64_t(size) <= limit;
  if (ok) data->reserve(size_t(size));
  // One byte more than the bound shows a file that grew past it after the size was taken.
  if (ok) ok = readUpTo(fd, limit == SIZE_MAX ? limit : limit + 1, data) && data->size() <= limit;
  ::close(fd);
  if (!ok) data->clear();
  return ok;
}

bool readRegularFile(const std::string& path, size_t limit, std::string* text) {
  std::vector<uint8_t> data;
  const bool ok = readRegularFile(path, limit, &data);
  text->assign(data.begin(), data.end());
  return ok;
}

bool readRegularFileHead(const std::string& path, size_t count, std::vector<uint8_t>* data) {
  data->clear();
  const int fd = openRegular(path, nullptr);
  if (fd < 0) return false;
  const bool ok = readUpTo(fd, count, data);
  ::close(fd);
  if (!ok) data->clear();
  return ok;
}

std::FILE* openRegularFile(const std::string& path) {
  const int fd = openRegular(path, nullptr);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

bool replaceFile(const std::string& path, const void* data, size_t size) {
  const std::string temp = temporaryOf(path, ::getpid());
  // Removing it first means a leftover of a dead process that had this id (or anything
  // else placed there) is never written through.
  if (::unlink(temp.c_str()) != 0 && errno != ENOENT) return false;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && ::fsync(fd) == 0;
  int cause = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    cause = errno;
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    cause = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    errno = cause;
  }
  return ok;
}

void removeStaleTemporary(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t owner = temporaryOwner(entry->d_name, base);
    if (owner > 0 && ownerIsGone(owner)) ::unlink((prefix + entry->d_name).c_str());
  }
  ::closedir(dir);
}

bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::string setAside(const std::string& path) {
  for (int n = 1; n <= 99; ++n) {
    const std::string kept = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
    if (pathExists(kept)) continue;
    return ::rename(path.c_str(), kept.c_str()) == 0 ? kept : std::string();
  }
  return std::string();
}

void setFileWriteFunction(FileWriteFunction write) { writeFunction = write; }
