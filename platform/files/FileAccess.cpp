#include "platform/files/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

FileWriteFunction writeFunction = nullptr;
FileSyncFunction syncFunction = nullptr;

constexpr char kTemporaryEnd[] = ".tmp";
// The names a save may write its temporary under, one after another while each is taken.
constexpr int kTemporaryNames = 99;

// Whether `digits` is a number from 1 to 999999999 without a sign.
bool isCount(const std::string& digits) {
  return !digits.empty() && digits.size() <= 9 &&
         digits.find_first_not_of("0123456789") == std::string::npos && std::atol(digits.c_str()) > 0;
}

// Whether `name` is "<base>.<pid>.tmp" or "<base>.<pid>-<n>.tmp".
bool isTemporaryOf(const std::string& name, const std::string& base) {
  const size_t endSize = sizeof kTemporaryEnd - 1;
  if (name.size() <= base.size() + 1 + endSize || name.compare(0, base.size(), base) != 0 ||
      name[base.size()] != '.' || name.compare(name.size() - endSize, endSize, kTemporaryEnd) != 0)
    return false;
  const std::string middle = name.substr(base.size() + 1, name.size() - base.size() - 1 - endSize);
  const size_t dash = middle.find('-');
  return isCount(middle.substr(0, dash)) && (dash == std::string::npos || isCount(middle.substr(dash + 1)));
}

// Whether a writer holds the file open on `fd`: Free when this call took its lock (it
// keeps it until `fd` is closed), Unknown when the file system cannot lock.
enum class Holding { Free, Held, Unknown };
Holding tryToHold(int fd) {
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Holding::Free;
  return errno == EWOULDBLOCK ? Holding::Held : Holding::Unknown;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes what `name` names while it is still the thing `found`: true when nothing is there
// any more; false with errno EBUSY when a new file took the name meanwhile, else the cause.
bool removeIfStill(const std::string& name, const struct stat& found) {
  struct stat named;
  if (::lstat(name.c_str(), &named) != 0) return errno == ENOENT;
  if (!sameFile(named, found)) {
    errno = EBUSY;
    return false;
  }
  return ::unlink(name.c_str()) == 0 || errno == ENOENT;
}

// Removes the temporary at `name` unless a live writer holds it. A writer's temporary is
// always a regular file, so anything else placed there is removed as it stands, except a
// folder, which may hold anything and is passed by. A file this process can open neither
// for reading nor for writing has no lock to try: when this user owns it, no writer of
// this user holds it (a writer keeps its own temporary open from its creation), so it is
// removed; a file of another user may be
// that user's live save, made with a umask that shuts others out, and is passed by.
// Whether a file system that cannot lock counts as held is the caller's choice:
// `unknownIsHeld`. True when nothing is there any more; false with errno EBUSY when a
// writer holds it, it is passed by or its name was taken by a new file meanwhile, EACCES
// or EPERM when the folder does not let it go, else with the cause.
bool removeUnlessHeld(const std::string& name, bool unknownIsHeld) {
  struct stat st;
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
  if (S_ISDIR(st.st_mode)) {
    errno = EBUSY;
    return false;
  }
  if (!S_ISREG(st.st_mode)) return removeIfStill(name, st);
  int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  // A writer whose umask takes away the owner's read bit leaves a temporary this user may
  // only write (mode 0200): its lock is tried through a write-only open, which cuts nothing.
  if (fd < 0 && (errno == EACCES || errno == EPERM))
    fd = ::open(name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && (errno == EACCES || errno == EPERM)) {
    if (st.st_uid == ::geteuid()) return removeIfStill(name, st);
    errno = EBUSY;
    return false;
  }
  if (fd < 0) return errno == ENOENT;
  const Holding holding = tryToHold(fd);
  bool removed = false;
  int cause = EBUSY;
  if (holding == Holding::Free || (holding == Holding::Unknown && !unknownIsHeld)) {
    // Holding the lock, the name is checked to be the file locked: a writer that made a
    // new temporary of that name meanwhile holds another file.
    struct stat opened, named;
    if (::lstat(name.c_str(), &named) != 0) {
      removed = errno == ENOENT;
      cause = errno;
    } else if (::fstat(fd, &opened) == 0 && sameFile(opened, named)) {
      removed = ::unlink(name.c_str()) == 0 || errno == ENOENT;
      cause = errno;
    }
  }
  ::close(fd);
  if (!removed) errno = cause;
  return removed;
}

// A new temporary at `temp`, open for writing and locked until it is closed, or -1 with
// errno: EBUSY when the name is taken (a live writer holds it, a leftover there cannot be
// removed, or another writer took it meanwhile). A leftover of that name that no writer
// holds is removed first; where the file system cannot lock, the temporary is written
// unlocked.
int createTemporary(const std::string& temp) {
  // This process writes no temporary of its name now: one there is a dead process's,
  // unless a writer of the same id in another process namespace holds it.
  if (!removeUnlessHeld(temp, false)) {
    if (errno == EACCES || errno == EPERM) errno = EBUSY;
    return -1;
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (errno == EEXIST) errno = EBUSY;
    return -1;
  }
  const Holding holding = tryToHold(fd);
  struct stat opened, named;
  if (holding == Holding::Unknown || (holding == Holding::Free && ::fstat(fd, &opened) == 0 &&
                                      ::lstat(temp.c_str(), &named) == 0 && sameFile(opened, named)))
    return fd;
  // A start took it for a leftover between the create and the lock, and removes it.
  ::close(fd);
  errno = EBUSY;
  return -1;
}

// Moves `from` to `to` unless something stands at `to`: 0, or the errno of the failure
// (EEXIST when `to` is taken).
int moveWithoutReplacing(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // The file system refuses that rename. A hard link takes the new name only when it is
  // free; the old name goes only while it still names the file linked.
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) {
    if (::link(from.c_str(), to.c_str()) == 0) {
      struct stat named;
      if (::lstat(from.c_str(), &named) == 0 && sameFile(named, st)) ::unlink(from.c_str());
      return 0;
    }
    if (errno != EPERM && errno != ENOTSUP) return errno;
  }
  // A folder cannot be linked, nor anything on a file system without links: a rename onto
  // a name found free. A folder renamed onto a taken name fails, unless that is an empty
  // folder, which holds nothing to lose.
  if (pathExists(to)) return EEXIST;
  return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

ssize_t writeSome(int fd, const void* buffer, size_t count) {
  return writeFunction ? writeFunction(fd, buffer, count) : ::write(fd, buffer, count);
}

int syncFile(int fd) { return syncFunction ? syncFunction(fd) : ::fsync(fd); }

// The folder that holds `path`.
std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Syncs the folder that holds `path`, so that a rename in it outlasts a power cut: true,
// or false with errno when the sync failed. A folder that cannot be opened to read (one
// its user may only write and pass through) or a file system that syncs no folder gives
// nothing to do.
bool syncFolderOf(const std::string& path) {
  const int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return true;
  const bool ok = syncFile(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
  const int cause = errno;
  ::close(fd);
  if (!ok) errno = cause;
  return ok;
}

// `fd`, opened with O_NONBLOCK so that the open of a FIFO never waits for its other end,
// when it is a regular file, with O_NONBLOCK cleared again; -1 otherwise, `fd` closed.
int keepIfRegular(int fd, off_t* size) {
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

// A descriptor of a regular file opened for reading, or -1.
int openRegular(const std::string& path, off_t* size) {
  return keepIfRegular(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY), size);
}

// `fd` when the file open on it has no name but the one it was opened by (a hard link
// gives another user's or another of this user's files a second name); -1 with errno
// EMLINK otherwise, `fd` closed.
int keepIfOneName(int fd) {
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_nlink != 1)) {
    ::close(fd);
    errno = EMLINK;
    return -1;
  }
  return fd;
}

// A descriptor of a regular file of this user's under this one name, opened for reading
// without following a link, or -1 with errno: EACCES when another user owns it.
int openOwn(const std::string& path, off_t* size) {
  const int fd =
      keepIfRegular(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY), size);
  struct stat st;
  if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  return keepIfOneName(fd);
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

// The whole file open on `fd` (closed here) when it has at most `limit` bytes.
bool readWithin(int fd, off_t size, size_t limit, std::vector<uint8_t>* data) {
  data->clear();
  if (fd < 0) return false;
  bool ok = size >= 0 && uint64_t(size) <= limit;
  if (ok) data->reserve(size_t(size));
  // One byte more than the bound shows a file that grew past it after the size was taken.
  if (ok) ok = readUpTo(fd, limit == SIZE_MAX ? limit : limit + 1, data) && data->size() <= limit;
  ::close(fd);
  if (!ok) data->clear();
  return ok;
}

// The first `count` bytes of the file open on `fd` (closed here).
bool readHead(int fd, size_t count, std::vector<uint8_t>* data) {
  data->clear();
  if (fd < 0) return false;
  const bool ok = readUpTo(fd, count, data);
  ::close(fd);
  if (!ok) data->clear();
  return ok;
}

bool asText(bool ok, const std::vector<uint8_t>& data, std::string* text) {
  text->assign(data.begin(), data.end());
  return ok;
}

}  // namespace

std::string temporaryOf(const std::string& path, pid_t writer, int attempt) {
  return path + "." + std::to_string(writer) + (attempt > 1 ? "-" + std::to_string(attempt) : "") +
         kTemporaryEnd;
}

bool readRegularFile(const std::string& path, size_t limit, std::vector<uint8_t>* data) {
  off_t size = 0;
  const int fd = openRegular(path, &size);
  return readWithin(fd, size, limit, data);
}

bool readRegularFile(const std::string& path, size_t limit, std::string* text) {
  std::vector<uint8_t> data;
  return asText(readRegularFile(path, limit, &data), data, text);
}

bool readRegularFileHead(const std::string& path, size_t count, std::vector<uint8_t>* data) {
  return readHead(openRegular(path, nullptr), count, data);
}

bool readOwnFile(const std::string& path, size_t limit, std::string* text) {
  off_t size = 0;
  std::vector<uint8_t> data;
  const int fd = openOwn(path, &size);
  return asText(readWithin(fd, size, limit, &data), data, text);
}

bool readOwnFileHead(const std::string& path, size_t count, std::vector<uint8_t>* data) {
  return readHead(openOwn(path, nullptr), count, data);
}

std::FILE* openRegularFile(const std::string& path) {
  const int fd = openRegular(path, nullptr);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) ::close(fd);
  return file;
}

std::FILE* openRegularFileForWriting(const std::string& path) {
  // Nothing is cut before the file is known to be regular and of one name; a FIFO without
  // a reader fails the non-blocking open at once, a link is not followed to whatever it
  // points at, and a hard link would cut the file under its other names too.
  const int fd = keepIfOneName(keepIfRegular(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644),
      nullptr));
  if (fd < 0) return nullptr;
  std::FILE* file = ::ftruncate(fd, 0) == 0 ? ::fdopen(fd, "w") : nullptr;
  if (!file) ::close(fd);
  return file;
}

bool replaceFile(const std::string& path, const void* data, size_t size) {
  const pid_t writer = ::getpid();
  std::string temp;
  // A new file each time means a leftover of a dead process that had this id (or anything
  // else placed there) is never written through.
  int fd = -1;
  for (int attempt = 1; fd < 0 && attempt <= kTemporaryNames; ++attempt) {
    temp = temporaryOf(path, writer, attempt);
    fd = createTemporary(temp);
    if (fd < 0 && errno != EBUSY) return false;
  }
  if (fd < 0) return false;
  bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size) && syncFile(fd) == 0;
  int cause = errno;
  // The rename comes while the lock is held, so that no start takes the temporary for a
  // leftover; the synced data has shown every write error, so the close comes after.
  const bool renamed = ok && std::rename(temp.c_str(), path.c_str()) == 0;
  if (ok && !renamed) {
    ok = false;
    cause = errno;
  }
  if (!ok) ::unlink(temp.c_str());
  ::close(fd);
  // The new name is on disk only once its folder is: until then a power cut may bring the
  // old file back.
  if (renamed && !syncFolderOf(path)) {
    ok = false;
    cause = errno;
  }
  if (!ok) errno = cause;
  return ok;
}

void removeStaleTemporary(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string folder = folderOf(path);
  const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir))
    if (isTemporaryOf(entry->d_name, base)) removeUnlessHeld(prefix + entry->d_name, true);
  ::closedir(dir);
}

bool pathExists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::optional<FileIdentity> identityAt(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return std::nullopt;
  return FileIdentity{st.st_dev, st.st_ino};
}

SetAsideResult setAside(const std::string& path, const FileIdentity& unreadable) {
  // Whether the thing read as unreadable still stands at the path: another copy may have
  // moved it meanwhile, and may have written its new file there since.
  const auto standsThere = [&] {
    const std::optional<FileIdentity> standing = identityAt(path);
    return standing && standing->device == unreadable.device && standing->inode == unreadable.inode;
  };
  constexpr int kNames = 99;
  for (int n = 1; n <= kNames && standsThere(); ++n) {
    const std::string kept = path + ".bad" + (n == 1 ? std::string() : "." + std::to_string(n));
    const int failure = moveWithoutReplacing(path, kept);
    if (failure == 0) return {SetAsideOutcome::Moved, kept};
    if (failure != EEXIST && failure != ENOTEMPTY && failure != ENOENT) break;
  }
  return {standsThere() ? SetAsideOutcome::Stuck : SetAsideOutcome::Gone, std::string()};
}

void setFileWriteFunction(FileWriteFunction write) { writeFunction = write; }

void setFileSyncFunction(FileSyncFunction sync) { syncFunction = sync; }
