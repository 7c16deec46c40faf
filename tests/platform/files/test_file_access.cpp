// Reading only regular files within a bound, and replacing a file so that a failed
// write keeps the old one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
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

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class FileAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::current_path() / ("files-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    setFileWriteFunction(nullptr);
    fs::remove_all(dir_);
  }
  std::string at(const std::string& name) const { return (dir_ / name).string(); }

  fs::path dir_;
};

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

TEST_F(FileAccessTest, ALeftoverTemporaryIsReplacedNotWrittenThrough) {
  const std::string path = at("scores.dat");
  const std::string other = at("elsewhere");
  std::ofstream(other) << "not ours";
  const std::string temp = temporaryOf(path, ::getpid());
  fs::create_symlink(other, temp);  // as a dead process of the same id or anyone else may leave it
  EXPECT_TRUE(replaceFile(path, "new", 3));
  EXPECT_EQ(readAll(path), "new");
  EXPECT_EQ(readAll(other), "not ours");
  EXPECT_FALSE(fs::exists(fs::symlink_status(temp)));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::owner_write);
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
// that writer and the save fails instead.
TEST_F(FileAccessTest, AWriterHoldsItsTemporaryAndLeavesAHeldOneAlone) {
  const std::string path = at("scores.dat");
  lockedTemporary = temporaryOf(path, ::getpid());
  setFileWriteFunction(&checkingLock);
  EXPECT_TRUE(replaceFile(path, "new", 3));
  setFileWriteFunction(nullptr);
  EXPECT_TRUE(heldWhileWritten);

  std::ofstream(lockedTemporary) << "theirs";
  LockHolder other;
  ASSERT_TRUE(other.start(lockedTemporary, LockHolder::Where::ThisNamespace));
  EXPECT_FALSE(replaceFile(path, "newer", 5));
  EXPECT_EQ(readAll(lockedTemporary), "theirs");
  EXPECT_EQ(readAll(path), "new");
  other.stop();
  EXPECT_TRUE(replaceFile(path, "newer", 5)) << "a leftover nobody holds is replaced";
  EXPECT_EQ(readAll(path), "newer");
  EXPECT_FALSE(fs::exists(lockedTemporary));
}

TEST_F(FileAccessTest, ASetAsideTakesTheFirstFreeName) {
  const std::string path = at("scores.dat");
  for (const char* content : {"one", "two", "three"}) {
    std::ofstream(path) << content;
    const SetAsideResult moved = setAside(path);
    EXPECT_EQ(moved.outcome, SetAsideOutcome::Moved);
    EXPECT_EQ(readAll(moved.keptAs), content);
  }
  EXPECT_FALSE(pathExists(path));
  EXPECT_EQ(readAll(path + ".bad"), "one");
  EXPECT_EQ(readAll(path + ".bad.2"), "two");
  EXPECT_EQ(readAll(path + ".bad.3"), "three");
  const SetAsideResult nothing = setAside(path);
  EXPECT_EQ(nothing.outcome, SetAsideOutcome::Gone);
  EXPECT_EQ(nothing.keptAs, "");
}

// With every name taken the thing stays where it is, and no name is written over; a name
// that frees up is taken by the next try. A folder moves as a file does.
TEST_F(FileAccessTest, ASetAsideWithEveryNameTakenLeavesItWhereItIs) {
  const std::string path = at("Druvan.ini");
  fs::create_directories(path + "/inside");
  std::ofstream(path + ".bad") << "kept 1";
  for (int n = 2; n <= 99; ++n) std::ofstream(path + ".bad." + std::to_string(n)) << "kept " << n;
  const SetAsideResult stuck = setAside(path);
  EXPECT_EQ(stuck.outcome, SetAsideOutcome::Stuck);
  EXPECT_EQ(stuck.keptAs, "");
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  EXPECT_EQ(readAll(path + ".bad.99"), "kept 99");
  EXPECT_FALSE(pathExists(path + ".bad.100"));

  fs::remove(path + ".bad.50");
  const SetAsideResult moved = setAside(path);
  EXPECT_EQ(moved.outcome, SetAsideOutcome::Moved);
  EXPECT_EQ(moved.keptAs, path + ".bad.50");
  EXPECT_TRUE(fs::is_directory(path + ".bad.50/inside"));
  EXPECT_FALSE(pathExists(path));
}

// Runs `copy` in a child that is held at the entry of its first call that moves or links
// a file, runs `meanwhile` here, and then lets the child go on. False when the child
// cannot be traced (the test is then left out).
bool holdAtTheMove(void (*copy)(), const std::function<void()>& meanwhile) {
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
  if (held) meanwhile();
  if (WIFSTOPPED(status)) ::ptrace(PTRACE_DETACH, child, nullptr, nullptr);
  ::waitpid(child, &status, 0);
  return held && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

const char* racedPath = nullptr;

// A copy that found the file unreadable at its start: its first save sets the file aside
// and writes its own.
void secondCopySaves() {
  setAside(racedPath);
  replaceFile(racedPath, "second copy", 11);
}

// Two copies that found the same unreadable file set it aside at once: the second one,
// held just as it moves the file, goes on after the first has moved it and written its
// new file. Nothing either of them found is lost: each thing moved gets a name of its own.
TEST_F(FileAccessTest, TwoCopiesSettingAsideOneFileAtOnceLoseNoBytes) {
  const std::string path = at("Druvan.ini");
  racedPath = path.c_str();
  std::ofstream(path) << "unreadable bytes";
  const bool traced = holdAtTheMove(&secondCopySaves, [&] {
    setAside(path);
    replaceFile(path, "first copy", 10);
  });
  if (!traced) GTEST_SKIP() << "a child cannot be traced here";
  std::multiset<std::string> found;
  for (const auto& entry : fs::directory_iterator(dir_)) found.insert(readAll(entry.path().string()));
  EXPECT_EQ(found, (std::multiset<std::string>{"unreadable bytes", "first copy", "second copy"}));
  EXPECT_EQ(readAll(path + ".bad"), "unreadable bytes");
  EXPECT_EQ(readAll(path), "second copy");
}

}  // namespace
