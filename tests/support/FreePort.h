#pragma once
// A port for a test's own server on this machine. Ports the kernel hands out for port 0
// come from its range of ephemeral ports, the same range every outgoing connection takes
// its local port from, so beside the other tests' connections such a port may be taken
// again before the test's server binds it. A port below that range is never given to a
// connection; it is taken at random and checked free for TCP and UDP on every address.
// Tests that run side by side pick from the same range, and a port checked free by two
// of them before either binds it would serve both (a discovery port takes several
// sockets), so each test process also claims its ports, with a lock on a file of the
// port's own, held until the process ends.
//
// The claims of every user meet in one folder under the system's temporary folder,
// world-writable with the sticky bit as /tmp itself, and every claim file is readable by
// all, so that any user's lock can be tried. A port whose file cannot be opened or locked
// is not claimed; the file is removed when its claim ends, under the lock, and a claimer
// that finds its locked file no longer at the name claims afresh. Any user may make that
// folder first, so one made by another user than root or this one is not used: this
// user's claims then go into a folder of its own.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace testports {

// Whether a socket of the type binds the port on every address just now.
inline bool bindsNow(int type, std::uint16_t port) {
  const int fd = ::socket(AF_INET, type, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_ANY);
  const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return bound;
}

// The port the kernel gives a socket bound to port 0 (from the ephemeral range).
inline std::uint16_t kernelPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

// The folder every user's claims share.
constexpr const char* SharedClaimFolder = "/tmp/druvan-test-port-claims";

// Whether a claim folder of this owner can be trusted: only the folder's owner (and root)
// may remove or rename other users' files in a folder with the sticky bit, so a folder of
// any other user could lose a claim, or be swapped for a link, under this process.
inline bool trustedFolderOwner(uid_t owner) { return owner == 0 || owner == ::geteuid(); }

// A descriptor of the folder at `folder` itself (a link there is not followed) that root
// or this user owns; every claim is made and removed through it, so the folder cannot be
// swapped under a claim. -1 when there is none, with `problem` saying why.
inline int openClaimFolder(const std::string& folder, std::string* problem) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  struct stat standing {};
  if (fd < 0 || ::fstat(fd, &standing) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    *problem = folder + (error == ENOTDIR || error == ELOOP ? std::string(" is not a folder")
                                                            : ": " + std::string(std::strerror(error)));
    return -1;
  }
  if (!trustedFolderOwner(standing.st_uid)) {
    ::close(fd);
    *problem = folder + " belongs to another user (uid " + std::to_string(standing.st_uid) + "); remove it";
    return -1;
  }
  return fd;
}

// The mode of the folder open at `fd` as `mode` wants it: its own folder is changed; empty
// when it is so, else what stands in the way.
inline std::string folderModeIs(int fd, mode_t mode, const std::string& folder) {
  struct stat standing {};
  if (::fstat(fd, &standing) != 0) return folder + ": " + std::strerror(errno);
  if ((standing.st_mode & 07777) == mode) return std::string();
  if (standing.st_uid == ::geteuid() && ::fchmod(fd, mode) == 0) return std::string();
  char shown[8];
  std::snprintf(shown, sizeof shown, "%o", static_cast<unsigned>(standing.st_mode & 07777));
  return folder + " is not writable by every user (mode " + shown + "); remove it";
}

// Makes `folder` a folder every user can claim in (mode 1777, owned by root or this user)
// unless it is one; empty when it is, else what stands in the way. A new folder is made
// whole under another name and then put in place, so nobody ever sees it with a narrower
// mode.
inline std::string makeClaimFolder(const std::string& folder) {
  struct stat standing {};
  if (::lstat(folder.c_str(), &standing) != 0 && errno == ENOENT) {
    std::string fresh = folder + ".XXXXXX";
    if (::mkdtemp(&fresh[0]) != nullptr) {
      if (::chmod(fresh.c_str(), 01777) != 0 ||
          ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE) != 0)
        ::rmdir(fresh.c_str());  // another process put its folder there first
    }
  }
  std::string problem;
  const int fd = openClaimFolder(folder, &problem);
  if (fd < 0) return problem;
  problem = folderModeIs(fd, 01777, folder);
  ::close(fd);
  return problem;
}

// The folder this user's claims go into when the shared one cannot be trusted: beside it,
// named by the user's number, of this user alone.
inline std::string ownClaimFolder(const std::string& shared) {
  return shared + ".uid-" + std::to_string(::geteuid());
}

// Makes `folder` a folder of this user alone (mode 0700) unless it is one; empty when it
// is, else what stands in the way.
inline std::string makeOwnClaimFolder(const std::string& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return folder + ": " + std::strerror(errno);
  std::string problem;
  const int fd = openClaimFolder(folder, &problem);
  if (fd < 0) return problem;
  struct stat standing {};
  if (::fstat(fd, &standing) != 0 || standing.st_uid != ::geteuid())
    problem = folder + " belongs to another user; remove it";
  else if ((standing.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
    problem = folder + ": " + std::strerror(errno);
  ::close(fd);
  return problem;
}

enum class ClaimResult { Made, Taken, Failed };

// The claims this process holds; they end with it, and their files go when it exits.
class Claims {
 public:
  struct Held {
    int fd;
    int folder;        // the claim folder's descriptor
    std::string name;  // the file's name in it
    std::string file;  // the folder's path and the name, as the claim was asked for
    dev_t device;
    ino_t inode;
    pid_t holder;
  };
  ~Claims() { releaseAll(); }

  void add(const Held& held) {
    const std::lock_guard<std::mutex> guard(lock_);
    held_.push_back(held);
  }
  bool holds(const std::string& file) {
    const std::lock_guard<std::mutex> guard(lock_);
    for (const Held& h : held_)
      if (h.file == file && h.holder == ::getpid()) return true;
    return false;
  }
  // Ends this process's claims: each file is removed while its lock is still held (a
  // forked child leaves its parent's claims alone).
  void releaseAll() {
    const std::lock_guard<std::mutex> guard(lock_);
    std::vector<Held> kept;
    for (const Held& h : held_) {
      if (h.holder != ::getpid()) {
        kept.push_back(h);
        continue;
      }
      struct stat named {};
      if (::fstatat(h.folder, h.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == h.device &&
          named.st_ino == h.inode)
        ::unlinkat(h.folder, h.name.c_str(), 0);  // in another user's file the folder's sticky bit keeps it
      ::close(h.fd);
      ::close(h.folder);
    }
    held_ = kept;
  }

 private:
  std::mutex lock_;
  std::vector<Held> held_;
};

inline Claims& claims() {
  static Claims held;
  return held;
}

// Claims the port in `folder` for this process unless another process (or this one) has;
// `problem` says why a claim failed. The lock goes with the process, however it ends.
// Only a plain file is a claim: what else stands at the name (a FIFO, a device) is opened
// without waiting and then refused.
inline ClaimResult claimIn(const std::string& folder, std::uint16_t port, std::string* problem = nullptr) {
  const std::string name = std::to_string(port);
  const std::string file = folder + "/" + name;
  const auto failed = [&](const std::string& what) {
    if (problem != nullptr) *problem = what;
    return ClaimResult::Failed;
  };
  if (claims().holds(file)) return ClaimResult::Taken;
  std::string folderProblem;
  const int dir = openClaimFolder(folder, &folderProblem);
  if (dir < 0) return failed(folderProblem);
  constexpr int Opening = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  for (int round = 0; round < 100; ++round) {
    // Opened without O_CREAT where it stands: the kernel may refuse O_CREAT on another
    // user's file in a sticky folder.
    int fd = ::openat(dir, name.c_str(), Opening);
    if (fd < 0 && errno == ENOENT) {
      fd = ::openat(dir, name.c_str(), Opening | O_CREAT | O_EXCL, 0444);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd >= 0 && ::fchmod(fd, 0444) != 0) {  // readable by all whatever the umask
        const int error = errno;
        ::close(fd);
        ::unlinkat(dir, name.c_str(), 0);
        ::close(dir);
        return failed(file + ": " + std::strerror(error));
      }
    }
    struct stat locked {
    }, named{};
    if (fd < 0 || ::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
      const std::string what = fd < 0 ? std::strerror(errno) : "not a plain file";
      if (fd >= 0) ::close(fd);
      ::close(dir);
      return failed(file + ": " + what);
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      ::close(fd);
      ::close(dir);
      if (error == EWOULDBLOCK) return ClaimResult::Taken;
      return failed(file + ": " + std::strerror(error));
    }
    if (::fstatat(dir, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || named.st_dev != locked.st_dev ||
        named.st_ino != locked.st_ino) {
      ::close(fd);  // its holder removed it before the lock was had: claim afresh
      continue;
    }
    claims().add({fd, dir, name, file, locked.st_dev, locked.st_ino, ::getpid()});
    return ClaimResult::Made;  // the descriptors stay open, and the lock held
  }
  ::close(dir);
  return failed(file + ": removed and made again too often");
}

// Claims the port in the shared folder `shared`, made if missing; where that is not a
// folder every user can claim in that root or this user owns, in this user's own folder
// beside it (its claims then meet only this user's).
inline ClaimResult claimUnder(const std::string& shared, std::uint16_t port, std::string* problem = nullptr) {
  const std::string sharedProblem = makeClaimFolder(shared);  // made again if removed
  if (sharedProblem.empty()) return claimIn(shared, port, problem);
  const std::string own = ownClaimFolder(shared);
  const std::string ownProblem = makeOwnClaimFolder(own);
  if (ownProblem.empty()) return claimIn(own, port, problem);
  if (problem != nullptr) *problem = sharedProblem + "; " + ownProblem;
  return ClaimResult::Failed;
}

// Claims the port in the folder every user shares.
inline ClaimResult claim(std::uint16_t port, std::string* problem = nullptr) {
  return claimUnder(SharedClaimFolder, port, problem);
}

// A port free for TCP and UDP a moment ago and claimed by no other test, below the
// ephemeral range where there is room. A test that finds no port it can claim ends at
// once and says why: without the claim the port could serve two tests.
inline std::uint16_t freePort() {
  int lowest = 32768;
  std::ifstream("/proc/sys/net/ipv4/ip_local_port_range") >> lowest;
  const int from = lowest - 12000 > 10000 ? lowest - 12000 : 10000;
  if (lowest - 1 <= from) return kernelPort();
  static std::mt19937 pick(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
  std::uniform_int_distribution<int> ports(from, lowest - 1);
  std::string problem = "every port tried was in use";
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto port = static_cast<std::uint16_t>(ports(pick));
    if (bindsNow(SOCK_STREAM, port) && bindsNow(SOCK_DGRAM, port) &&
        claim(port, &problem) == ClaimResult::Made)
      return port;
  }
  std::fprintf(stderr, "no free test port could be claimed: %s\n", problem.c_str());
  std::abort();
}

}  // namespace testports
