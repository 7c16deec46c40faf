// Reading only regular files within a bound, and replacing a file so that a failed
// write keeps the old one.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/FileAccess.h"
#include "tests/platform/files/LockHolder.h"
#include "tests/platform/files/SpecialFiles.h"
#include "tests/support/ChildPipe.h"
#include "tests/support/SharedFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::becomeUser;
using testsupport::readAll;

// The folder the tests work in, which a writer running as another user can reach too.
const fs::path& testRoot() { return testsupport::sharedTestRoot("druvan-files"); }

class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testRoot() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::permissions(dir_, fs::perms(0755));  // whatever the umask, as the folder above it
  }
  void TearDown() override {
    setFileWriteFunction(nullptr);
    setFileSyncFunction(nullptr);
    fs::remove_all(dir_);
  }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

// Sets aside what stands at `path` now, as a save does with a file it found unreadable.
SetAsideResult setAsideWhatStands(const std::string& path) {
  const std::optional<FileIdentity> standing = identityAt(path);
  return setAside(path, standing ? *standing : FileIdentity{});
}

// The injected write: passes `passing` calls through (each cut to `piece` bytes when
// not 0), then fails every later call with ENOSPC, as a disk that fills up.
int passing = 0;
size_t piece = 0;
ssize_t fillingDisk(int fd, const void* buffer, size_t count) {
  if (passing <= 0) {
    errno = ENOSPC;
    return -1;
  }
  --passing;
  return ::write(fd, buffer, piece ? std::min(piece, count) : count);
}

TEST_F(FileAccessTest, AFailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  const std::string path = at("settings.ini");
  std::ofstream(path) << "[Options]\nFullscreen=0\n";
  const std::string text(100000, 'x');
  struct Case {
    int passing;
    size_t piece;
    const char* what;
  } cases[] = {
      {0, 0, "the first write fails"},
      {3, 1000, "three short writes, then the disk is full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passing = c.passing;
    piece = c.piece;
    setFileWriteFunction(&fillingDisk);
    errno = 0;
    EXPECT_FALSE(replaceFile(path, text.data(), text.size()));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(readAll(path), "[Options]\nFullscreen=0\n");
    EXPECT_FALSE(fs::exists(temporaryOf(path, ::getpid())));
  }
  // Writes that come in short pieces but all succeed give the whole file.
  passing = 1000;
  piece = 4096;
  EXPECT_TRUE(replaceFile(path, text.data(), text.size()));
  EXPECT_EQ(readAll(path), text);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
      << "only the file itself";
}

// A link or a second name of another file at the temporary's name, as a dead process of
// the same id or anyone else may leave it, goes as a name: the file behind it keeps its bytes.
TEST_F(FileAccessTest, ALeftoverTemporaryIsReplacedNotWrittenThrough) {
  const std::string path = at("scores.dat");
  const std::string other = at("elsewhere");
  const std::string temp = temporaryOf(path, ::getpid());
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a hard link" : "a link");
    std::ofstream(other) << "not ours";
    if (hard)
      fs::create_hard_link(other, temp);
    else
      fs::create_symlink(other, temp);
    EXPECT_TRUE(replaceFile(path, "new", 3));
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(readAll(other), "not ours");
    EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
    EXPECT_EQ(fs::hard_link_count(other), 1u);
  }
}

// The readers of the program's own files take only a regular file of this user's under
// one name. A link is not followed (to a file of this user's that others may not read,
// or to this process's environment), a second name of a file is not read, nor is another
// user's file; the general readers still take what a link points at.
TEST_F(FileAccessTest, TheOwnFileReadersTakeOnlyThisUsersFileUnderOneName) {
  const std::string secret = at("credentials");
  std::ofstream(secret) << "aws_secret_access_key=abc\n";
  fs::permissions(secret, fs::perms(0600));
  const std::string path = at("Druvan.ini");
  struct Case {
    const char* what;
    std::function<bool()> place;
    bool read;
  } cases[] = {
      {"this user's file", [&] { return bool(std::ofstream(path) << "aws_secret_access_key=abc\n"); }, true},
      {"a link to this user's file", [&] { return ::symlink(secret.c_str(), path.c_str()) == 0; }, false},
      {"a link to the environment", [&] { return ::symlink("/proc/self/environ", path.c_str()) == 0; },
       false},
      {"a second name of this user's file", [&] { return ::link(secret.c_str(), path.c_str()) == 0; }, false},
      {"another user's file",
       [&] {
         std::ofstream(path) << "aws_secret_access_key=abc\n";
         return ::geteuid() == 0 && ::chown(path.c_str(), 65534, 65534) == 0;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path);
    if (!c.place()) {
      std::printf("not root: \"%s\" cannot be made, that case is left out\n", c.what);
      continue;
    }
    std::string text;
    std::vector<uint8_t> head;
    EXPECT_EQ(readOwnFile(path, kTextFileLimit, &text), c.read);
    EXPECT_EQ(readOwnFileHead(path, 16, &head), c.read);
    EXPECT_EQ(text.empty() && head.empty(), !c.read);
    EXPECT_EQ(fs::hard_link_count(secret), std::string(c.what).find("second") != std::string::npos ? 2u : 1u);
  }
  fs::remove(path);
  fs::create_symlink(secret, path);
  std::string text;
  EXPECT_TRUE(readRegularFile(path, kTextFileLimit, &text)) << "the data readers follow links";
}

TEST_F(FileAccessTest, AFailedRenameKeepsTheOldFile) {
  const std::string path = at("busy");
  fs::create_directories(path + "/inside");  // a non-empty folder cannot be replaced by a file
  EXPECT_FALSE(replaceFile(path, "x", 1));
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  EXPECT_FALSE(fs::exists(temporaryOf(path, ::getpid())));
}

TEST_F(FileAccessTest, ReadersTakeRegularFilesWithinTheirBound) {
  const std::string path = at("text");
  std::ofstream(path) << "0123456789";
  std::vector<uint8_t> data;
  std::string text;
  EXPECT_TRUE(readRegularFile(path, 10, &text));
  EXPECT_EQ(text, "0123456789");
  EXPECT_FALSE(readRegularFile(path, 9, &data)) << "one byte over the bound";
  EXPECT_TRUE(data.empty());
  EXPECT_TRUE(readRegularFileHead(path, 4, &data));
  EXPECT_EQ(std::string(data.begin(), data.end()), "0123");
  EXPECT_TRUE(readRegularFileHead(path, 100, &data));
  EXPECT_EQ(data.size(), 10u);
  std::ofstream(at("empty"));
  EXPECT_TRUE(readRegularFile(at("empty"), 10, &data));
  EXPECT_TRUE(data.empty());
  EXPECT_FALSE(readRegularFile(at("missing"), 10, &data));
  EXPECT_EQ(openRegularFile(at("missing")), nullptr);
  FILE* file = openRegularFile(path);
  ASSERT_NE(file, nullptr);
  char first[3] = {};
  EXPECT_EQ(std::fread(first, 1, 2, file), 2u);
  EXPECT_STREQ(first, "01");
  std::fclose(file);
}

TEST_F(FileAccessTest, SpecialFilesAreRefusedAtOnce) {
  for (const SpecialFileCase& c : kSpecialFiles) {
    SCOPED_TRACE(c.name);
    const std::string path = at("special");
    ASSERT_TRUE(placeSpecialFile(path, c.kind));
    std::vector<uint8_t> data;
    EXPECT_FALSE(readRegularFile(path, kTextFileLimit, &data));
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(openRegularFile(path) != nullptr, c.kind == SpecialFile::Oversize)
        << "a stream reader takes a large regular file and reads what it needs";
    if (FILE* f = openRegularFile(path)) std::fclose(f);
    EXPECT_EQ(readRegularFileHead(path, 16, &data), c.kind == SpecialFile::Oversize);
  }
}

// The id of a process that has ended.
pid_t endedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// At a start the temporaries that no writer holds go, whatever process id they name: a
// writer keeps its temporary locked until the rename. One held by a copy that is saving
// right now stays, in this process namespace or in another one (where its process id
// names no process here), and names that are not temporaries of the file stay.
TEST_F(FileAccessTest, OnlyTheTemporariesNoWriterHoldsAreRemoved) {
  const std::string path = at("Druvan.ini");
  const pid_t ended = endedProcess(), endedHeld = endedProcess(), endedHeldElsewhere = endedProcess();
  struct Case {
    std::string name;
    bool stays;
    bool held = false;
    LockHolder::Where where = LockHolder::Where::ThisNamespace;
  } cases[] = {
      {temporaryOf(path, ended), false},
      {temporaryOf(path, ::getpid()), false},   // a dead process had this one's id
      {temporaryOf(path, ::getppid()), false},  // a running process, but no writer holds it
      {temporaryOf(path, ended, 2), false},     // a second name, taken when the first was held
      {path + "." + std::to_string(ended) + "-x.tmp", true},
      {path + "." + std::to_string(ended) + "-.tmp", true},
      {temporaryOf(path, endedHeld), true, true},
      {temporaryOf(path, endedHeldElsewhere), true, true, LockHolder::Where::OtherPidNamespace},
      {path + ".tmp", true},
      {path + ".12x4.tmp", true},
      {path + "..tmp", true},
      {temporaryOf(at("scores.dat"), ended), true},
      {temporaryOf(path + ".bad", ended), true},
  };
  LockHolder holders[std::size(cases)];
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::ofstream(c.name) << "x";
    if (c.held && !holders[i].start(c.name, c.where)) {
      ASSERT_EQ(c.where, LockHolder::Where::OtherPidNamespace) << "flock(1) is installed";
      std::printf("no process namespace could be made: that case is left out\n");
      fs::remove(c.name);
    }
  }
  removeStaleTemporary(path);
  for (size_t i = 0; i < std::size(cases); ++i) {
    if (cases[i].held && !LockHolder::isHeld(cases[i].name)) continue;
    EXPECT_EQ(fs::exists(cases[i].name), cases[i].stays) << cases[i].name;
  }

  // A save goes through this process's own temporary and leaves the others alone.
  EXPECT_TRUE(replaceFile(path, "new", 3));
  EXPECT_EQ(readAll(path), "new");
  EXPECT_EQ(readAll(temporaryOf(path, endedHeld)), "x");

  // Once its writer is gone (killed before the rename), the next start removes it.
  for (LockHolder& h : holders) h.stop();
  removeStaleTemporary(path);
  EXPECT_FALSE(fs::exists(temporaryOf(path, endedHeld)));
  EXPECT_FALSE(fs::exists(temporaryOf(path, endedHeldElsewhere)));
}

// Whether the temporary being written is locked, as seen from another open of it.
std::string lockedTemporary;
bool heldWhileWritten = false;
ssize_t checkingLock(int fd, const void* buffer, size_t count) {
  heldWhileWritten = LockHolder::isHeld(lockedTemporary);
  return ::write(fd, buffer, count);
}

// The writer holds its temporary while it writes; a temporary of its own name that a
// live writer holds (a copy with the same process id in another namespace) is left to
// that writer, and the save goes through the next name, which is held while written too.
TEST_F(FileAccessTest, AWriterHoldsItsTemporaryAndLeavesAHeldOneAlone) {
  const std::string path = at("scores.dat");
  lockedTemporary = temporaryOf(path, ::getpid());
  setFileWriteFunction(&checkingLock);
  EXPECT_TRUE(replaceFile(path, "new", 3));
  EXPECT_TRUE(heldWhileWritten);

  const std::string theirs = lockedTemporary;
  std::ofstream(theirs) << "theirs";
  LockHolder other;
  ASSERT_TRUE(other.start(theirs, LockHolder::Where::ThisNamespace));
  lockedTemporary = temporaryOf(path, ::getpid(), 2);
  heldWhileWritten = false;
  EXPECT_TRUE(replaceFile(path, "newer", 5));
  setFileWriteFunction(nullptr);
  EXPECT_TRUE(heldWhileWritten) << "written through " << lockedTemporary;
  EXPECT_EQ(readAll(theirs), "theirs");
  EXPECT_EQ(readAll(path), "newer");
  EXPECT_FALSE(fs::exists(lockedTemporary));
  other.stop();
  EXPECT_TRUE(replaceFile(path, "newest", 6)) << "a leftover nobody holds is replaced";
  EXPECT_EQ(readAll(path), "newest");
  EXPECT_FALSE(fs::exists(theirs));
}

// A writer that tells `started` it writes, then waits for `go` (the test's other writer
// saves meanwhile).
const Pipe* startedPipe = nullptr;
const Pipe* goPipe = nullptr;
ssize_t waitingWrite(int fd, const void* buffer, size_t count) {
  startedPipe->send();
  goPipe->receive();
  return ::write(fd, buffer, count);
}

// Runs `save` as process 1 of a new process namespace, as a copy in a container runs;
// the id of the forked child that waits for it, or -1 when no namespace could be made
// (that child then exits with 2).
pid_t runAsProcessOne(const std::function<bool()>& save) {
  const pid_t child = ::fork();
  if (child != 0) return child;
  if (::unshare(CLONE_NEWPID) != 0) ::_exit(2);
  const pid_t one = ::fork();
  if (one == 0) ::_exit(::getpid() == 1 && save() ? 0 : 1);
  int status = 0;
  ::waitpid(one, &status, 0);
  ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}

int exitOf(pid_t child) {
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Forks a copy that saves "first" into `path` as the given user under `mask` and holds in
// its write until `go`; returns its id once its temporary stands, or -1 when the user
// cannot be changed here (the child has then ended).
pid_t startHeldSave(const std::string& path, uid_t uid, gid_t gid, mode_t mask, Pipe& started,
                    const Pipe& go) {
  startedPipe = &started;
  goPipe = &go;
  const pid_t writer = ::fork();
  if (writer == 0) {
    ::close(go.write);  // so that the test's end, whatever its course, lets it go on
    ::close(started.read);
    if (!becomeUser(uid, gid)) ::_exit(3);
    ::umask(mask);
    setFileWriteFunction(&waitingWrite);
    ::_exit(replaceFile(path, "first", 5) ? 0 : 10 + errno % 100);
  }
  started.closeWrite();
  if (started.receive()) return writer;
  exitOf(writer);
  return -1;
}

// A second copy, as the given user under `mask`, starts (clearing leftovers) and saves
// "second" into `path` while the first holds its temporary `theirs`: its exit code, 0
// when both went through, 5 when its start removed the held temporary, 10 + errno when
// its save failed.
int secondCopySaves(const std::string& path, const std::string& theirs, uid_t uid, gid_t gid, mode_t mask,
                    const Pipe& go) {
  const pid_t other = ::fork();
  if (other == 0) {
    ::close(go.write);
    if (!becomeUser(uid, gid)) ::_exit(3);
    ::umask(mask);
    removeStaleTemporary(path);  // its start
    if (::access(theirs.c_str(), F_OK) != 0) ::_exit(5);
    ::_exit(replaceFile(path, "second", 6) ? 0 : 10 + errno % 100);
  }
  return exitOf(other);
}

// Two copies of the program that both run as process 1 (containers sharing a folder) save
// one file at the same time: the second finds the temporary of its name held by the
// first and saves through another; both saves succeed and leave no temporary.
TEST_F(FileAccessTest, TwoWritersWithOneProcessIdBothSave) {
  const std::string path = at("Druvan.ini");
  Pipe started;
  const Pipe go;
  startedPipe = &started;
  goPipe = &go;
  const pid_t first = runAsProcessOne([&] {
    ::close(go.write);  // so that the test's end, whatever its course, lets it go on
    setFileWriteFunction(&waitingWrite);
    return replaceFile(path, "first", 5);
  });
  // The first one either writes now, holding its temporary, or could not make a namespace.
  started.closeWrite();
  const bool writing = started.receive();
  if (!writing) {
    ASSERT_EQ(exitOf(first), 2);
    GTEST_SKIP() << "no process namespace can be made here";
  }
  EXPECT_TRUE(LockHolder::isHeld(temporaryOf(path, 1)));
  EXPECT_EQ(exitOf(runAsProcessOne([&] { return replaceFile(path, "second", 6); })), 0);
  EXPECT_EQ(readAll(path), "second");
  go.send();
  EXPECT_EQ(exitOf(first), 0);
  EXPECT_EQ(readAll(path), "first");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary left";
}

// A leftover temporary of a save's own name that this user cannot open has no lock to
// try. This user's own (mode 000) is held by nobody, since a writer keeps its temporary
// open from its creation: the save and the start's clean-up remove it. Another user's
// (root's, from a run under sudo) may be that user's live save: the save writes through
// another name and the clean-up leaves it, whether the folder would let it go or not.
// As root every file opens, so the cases run in a child that has become another user.
TEST_F(FileAccessTest, ALeftoverTheWriterCannotOpenDoesNotBlockTheSave) {
  if (::geteuid() == 0 && !getpwnam("nobody")) GTEST_SKIP() << "no user to become";
  struct Case {
    const char* what;
    bool writersOwn;  // else root's
    mode_t folderMode;
    bool removed;
  } cases[] = {
      {"its own file with mode 000", true, 0755, true},
      {"root's file with mode 600 in a folder both may write", false, 0777, false},
      {"root's file in a folder with the sticky bit", false, 01777, false},
  };
  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = ::geteuid() == 0 ? nobody->pw_uid : ::geteuid();
  const gid_t gid = ::geteuid() == 0 ? nobody->pw_gid : ::getegid();
  if (::geteuid() != 0) {
    std::printf("not root: root's files cannot be made, only the first case runs\n");
  }
  for (const Case& c : cases) {
    if (!c.writersOwn && ::geteuid() != 0) continue;
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / "saves";
    fs::remove_all(folder);
    fs::create_directory(folder);
    const bool writersFolder = !(c.folderMode & S_ISVTX);  // else root's, as /tmp
    ASSERT_EQ(::chown(folder.c_str(), writersFolder ? uid : ::geteuid(), writersFolder ? gid : ::getegid()),
              0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string path = (folder / "scores.dat").string();
    const Pipe placed;
    const pid_t writer = ::fork();
    if (writer == 0) {
      ::close(placed.write);
      if (!becomeUser(uid, gid)) ::_exit(3);
      if (!placed.receive()) ::_exit(4);
      removeStaleTemporary(path);
      ::_exit(replaceFile(path, "saved", 5) ? 0 : 10 + errno % 100);
    }
    // The leftovers: the writer's own id, and an ended process's for the start's clean-up.
    const std::string own = temporaryOf(path, writer), ended = temporaryOf(path, endedProcess());
    for (const std::string& leftover : {own, ended}) {
      std::ofstream(leftover) << "left over";
      ASSERT_EQ(::chown(leftover.c_str(), c.writersOwn ? uid : ::geteuid(), c.writersOwn ? gid : ::getegid()),
                0);
      ASSERT_EQ(::chmod(leftover.c_str(), c.writersOwn ? 0 : 0600), 0);
    }
    placed.send();
    EXPECT_EQ(exitOf(writer), 0) << "10 + errno, or 3 when the user could not be changed";
    EXPECT_EQ(readAll(path), "saved");
    EXPECT_EQ(fs::exists(own), !c.removed);
    EXPECT_EQ(fs::exists(ended), !c.removed);
    EXPECT_FALSE(fs::exists(temporaryOf(path, writer, 2)));
  }
}

// Two users save one file in a folder both may write (no sticky bit). The first one's
// umask shuts others out of its temporary, so the second cannot open it to try its lock;
// while the first is still writing, the second one's start and save leave that temporary
// alone, and both saves go through. As root the two run as forked children that have
// become two other users.
TEST_F(FileAccessTest, AnotherUsersSaveInASharedFolderIsLeftToIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: this test cannot run as two other users";
  const passwd* nobody = getpwnam("nobody");
  // Two users other than root; the kernel needs no account for a user id.
  const uid_t first = nobody ? nobody->pw_uid : 65534, second = first - 1;
  const gid_t group = nobody ? nobody->pw_gid : 65534;
  const fs::path folder = dir_ / "shared";
  fs::create_directory(folder);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  const std::string path = (folder / "Druvan.ini").string();
  std::ofstream(path) << "[Options]\nFullscreen=1\n";
  ASSERT_EQ(::chmod(path.c_str(), 0666), 0);

  Pipe started;
  const Pipe go;
  const pid_t writer = startHeldSave(path, first, group, 077, started, go);
  if (writer < 0) GTEST_SKIP() << "the user cannot be changed here";
  const std::string theirs = temporaryOf(path, writer);
  struct stat st;
  ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_uid, first);

  EXPECT_EQ(secondCopySaves(path, theirs, second, group, 022, go), 0)
      << "5 when its start removed the first one's temporary, 10 + errno";
  EXPECT_EQ(readAll(path), "second");
  EXPECT_TRUE(fs::exists(theirs));
  go.send();
  EXPECT_EQ(exitOf(writer), 0) << "10 + errno of the first one's save";
  EXPECT_EQ(readAll(path), "first");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no temporary left";
}

// Two copies of one user's program save one file at once under a umask that takes away
// the owner's read bit: the first one's temporary has mode 0200, and the second one's
// start and save try its lock through a write-only open and leave it to its writer; both
// saves go through. As root the copies run as another user, for whom the mode counts.
TEST_F(FileAccessTest, AnotherCopysTemporaryThatItsOwnerMayOnlyWriteIsLeftToIt) {
  const passwd* nobody = getpwnam("nobody");
  const uid_t uid = ::geteuid() == 0 ? (nobody ? nobody->pw_uid : 65534) : ::geteuid();
  const gid_t gid = ::geteuid() == 0 ? (nobody ? nobody->pw_gid : 65534) : ::getegid();
  const fs::path folder = dir_ / "own";
  fs::create_directory(folder);
  ASSERT_EQ(::chown(folder.c_str(), uid, gid), 0);
  const std::string path = (folder / "Druvan.ini").string();

  Pipe started;
  const Pipe go;
  const pid_t writer = startHeldSave(path, uid, gid, 0477, started, go);
  if (writer < 0) GTEST_SKIP() << "the user cannot be changed here";
  const std::string theirs = temporaryOf(path, writer);
  struct stat st;
  ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0200u);

  EXPECT_EQ(secondCopySaves(path, theirs, uid, gid, 0477, go), 0)
      << "5 when its start removed the first one's temporary, 10 + errno";
  EXPECT_TRUE(fs::exists(theirs));
  go.send();
  EXPECT_EQ(exitOf(writer), 0) << "10 + errno of the first one's save (12: its temporary was removed)";
  ASSERT_EQ(::chmod(path.c_str(), 0600), 0);  // the saved file has the umask's mode too
  EXPECT_EQ(readAll(path), "first");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no temporary left";
}

// What each sync of a save met: the name of what it synced, and whether the new file
// already stood under the file's name.
struct SyncSeen {
  std::string synced;
  bool renamed;
  bool operator==(const SyncSeen& other) const { return synced == other.synced && renamed == other.renamed; }
};
std::vector<SyncSeen> syncsSeen;
std::string syncedFile;
int watchingSync(int fd) {
  char link[64];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  std::error_code error;
  const fs::path synced = fs::read_symlink(link, error);
  syncsSeen.push_back({synced.string(), readAll(syncedFile) == "new"});
  return ::fsync(fd);
}

// A save syncs its data before the rename and the folder after it, so that after a power
// cut the file holds the new bytes, not the old ones.
TEST_F(FileAccessTest, ASaveSyncsItsFolderAfterTheRename) {
  const fs::path folder = fs::canonical(dir_);
  syncedFile = (folder / "scores.dat").string();
  std::ofstream(syncedFile) << "old";
  syncsSeen.clear();
  setFileSyncFunction(&watchingSync);
  const bool saved = replaceFile(syncedFile, "new", 3);
  setFileSyncFunction(nullptr);
  EXPECT_TRUE(saved);
  EXPECT_EQ(syncsSeen,
            (std::vector<SyncSeen>{{temporaryOf(syncedFile, ::getpid()), false}, {folder.string(), true}}));
}

// A folder at a save's own temporary name holds what was put in it: the save writes
// through the next name, and the start's clean-up leaves the folder as it is.
TEST_F(FileAccessTest, AFolderAtTheTemporaryNameIsPassedBy) {
  const std::string path = at("Druvan.ini");
  for (const std::string& name : {temporaryOf(path, ::getpid()), temporaryOf(path, endedProcess())}) {
    fs::create_directories(name + "/inside");
  }
  removeStaleTemporary(path);
  EXPECT_TRUE(replaceFile(path, "saved", 5)) << std::strerror(errno);
  EXPECT_EQ(readAll(path), "saved");
  EXPECT_TRUE(fs::is_directory(temporaryOf(path, ::getpid()) + "/inside"));
  EXPECT_FALSE(fs::exists(temporaryOf(path, ::getpid(), 2)));
  EXPECT_TRUE(replaceFile(path, "again", 5)) << "and so does every later save";
  EXPECT_EQ(readAll(path), "again");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3)
      << "the file and the two folders";
}

TEST_F(FileAccessTest, ASetAsideTakesTheFirstFreeName) {
  const std::string path = at("scores.dat");
  for (const char* content : {"one", "two", "three"}) {
    std::ofstream(path) << content;
    const SetAsideResult moved = setAsideWhatStands(path);
    EXPECT_EQ(moved.outcome, SetAsideOutcome::Moved);
    EXPECT_EQ(readAll(moved.keptAs), content);
  }
  EXPECT_FALSE(pathExists(path));
  EXPECT_EQ(readAll(path + ".bad"), "one");
  EXPECT_EQ(readAll(path + ".bad.2"), "two");
  EXPECT_EQ(readAll(path + ".bad.3"), "three");
  const SetAsideResult nothing = setAsideWhatStands(path);
  EXPECT_EQ(nothing.outcome, SetAsideOutcome::Gone);
  EXPECT_EQ(nothing.keptAs, "");

  // Only the thing found unreadable moves: a new file in its place stays where it is.
  std::ofstream(path) << "unreadable";
  const FileIdentity unreadable = *identityAt(path);
  fs::rename(path, at("elsewhere"));
  std::ofstream(path) << "good";
  const SetAsideResult other = setAside(path, unreadable);
  EXPECT_EQ(other.outcome, SetAsideOutcome::Gone);
  EXPECT_EQ(readAll(path), "good");
  EXPECT_FALSE(pathExists(path + ".bad.4"));
}

// With every name taken the thing stays where it is, and no name is written over; a name
// that frees up is taken by the next try. A folder moves as a file does.
TEST_F(FileAccessTest, ASetAsideWithEveryNameTakenLeavesItWhereItIs) {
  const std::string path = at("Druvan.ini");
  fs::create_directories(path + "/inside");
  std::ofstream(path + ".bad") << "kept 1";
  for (int n = 2; n <= 99; ++n) std::ofstream(path + ".bad." + std::to_string(n)) << "kept " << n;
  const SetAsideResult stuck = setAsideWhatStands(path);
  EXPECT_EQ(stuck.outcome, SetAsideOutcome::Stuck);
  EXPECT_EQ(stuck.keptAs, "");
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  EXPECT_EQ(readAll(path + ".bad.99"), "kept 99");
  EXPECT_FALSE(pathExists(path + ".bad.100"));

  fs::remove(path + ".bad.50");
  const SetAsideResult moved = setAsideWhatStands(path);
  EXPECT_EQ(moved.outcome, SetAsideOutcome::Moved);
  EXPECT_EQ(moved.keptAs, path + ".bad.50");
  EXPECT_TRUE(fs::is_directory(path + ".bad.50/inside"));
  EXPECT_FALSE(pathExists(path));
}

// Runs `copy` in a child that is held at the entry of its first call that moves or links
// a file, runs `atEntry` here, then lets that call run and holds the child at its exit,
// runs `atExit`, and then lets the child go on. False when the child cannot be traced
// (the test is then left out).
bool holdAtTheMove(void (*copy)(), const std::function<void()>& atEntry,
                   const std::function<void()>& atExit) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
    ::raise(SIGSTOP);
    copy();
    ::_exit(0);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return false;
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  const long moves[] = {
#ifdef SYS_rename
      SYS_rename,
#endif
#ifdef SYS_link
      SYS_link,
#endif
      SYS_renameat, SYS_renameat2, SYS_linkat};
  bool held = false;
  while (!held) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0 || ::waitpid(child, &status, 0) != child ||
        !WIFSTOPPED(status))
      break;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    __ptrace_syscall_info info{};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, child, sizeof info, &info) <= 0) break;
    held =
        info.op == PTRACE_SYSCALL_INFO_ENTRY && std::count(std::begin(moves), std::end(moves), info.entry.nr);
  }
  if (held) atEntry();
  bool exited = false;
  while (held && !exited) {
    if (::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr) != 0 || ::waitpid(child, &status, 0) != child ||
        !WIFSTOPPED(status))
      break;
    exited = WSTOPSIG(status) == (SIGTRAP | 0x80);
  }
  if (exited) atExit();
  if (WIFSTOPPED(status)) ::ptrace(PTRACE_DETACH, child, nullptr, nullptr);
  ::waitpid(child, &status, 0);
  return exited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* racedPath = nullptr;
FileIdentity racedFile;

// A copy that found the file unreadable at its start: its first save sets the file aside
// and, unless it still stands there, writes its own.
void secondCopySaves() {
  if (setAside(racedPath, racedFile).outcome == SetAsideOutcome::Stuck) ::_exit(1);
  replaceFile(racedPath, "second copy", 11);
}

// Two copies that found the same unreadable file set it aside at once; the second one is
// held just as it moves the file while the first moves it and writes its new file. The
// unreadable bytes are kept once, the second copy's save goes ahead, and the first copy's
// good file is not taken for the unreadable one.
TEST_F(FileAccessTest, TwoCopiesSettingAsideOneFileAtOnceMoveOnlyTheUnreadableOne) {
  const std::string path = at("Druvan.ini");
  racedPath = path.c_str();
  const auto moveIt = [&] { setAsideWhatStands(path); };
  const auto writeIt = [&] { replaceFile(path, "first copy", 10); };
  const auto moveAndWriteIt = [&] { moveIt(), writeIt(); };
  const auto nothing = [] {};
  struct Case {
    const char* what;
    std::function<void()> atEntry, atExit;
  } cases[] = {
      {"the first copy moves it and writes before the second's move", moveAndWriteIt, nothing},
      {"the first copy moves it before the second's move and writes just after it", moveIt, writeIt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    std::ofstream(path) << "unreadable bytes";
    racedFile = *identityAt(path);
    if (!holdAtTheMove(&secondCopySaves, c.atEntry, c.atExit)) {
      GTEST_SKIP() << "a child cannot be traced here";
    }
    std::multiset<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.insert(readAll(entry.path().string()));
    EXPECT_EQ(found, (std::multiset<std::string>{"unreadable bytes", "second copy"}));
    EXPECT_EQ(readAll(path + ".bad"), "unreadable bytes");
    EXPECT_EQ(readAll(path), "second copy");
  }
}

}  // namespace
