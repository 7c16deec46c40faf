// Reading only regular files within a bound, and replacing a file so that a failed
// write keeps the old one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/FileAccess.h"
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

// At a start only the temporaries of processes that have ended go: another copy's save
// in progress, and names that are not temporaries of the file, stay.
TEST_F(FileAccessTest, OnlyTheTemporariesOfEndedProcessesAreRemoved) {
  const std::string path = at("Druvan.ini");
  const pid_t ended = endedProcess();
  struct Case {
    std::string name;
    bool stays;
  } cases[] = {
      {temporaryOf(path, ended), false},
      {temporaryOf(path, ::getpid()), false},  // a dead process had this one's id
      {temporaryOf(path, ::getppid()), true},
      {temporaryOf(path, 1), true},
      {path + ".tmp", true},
      {path + ".12x4.tmp", true},
      {path + "..tmp", true},
      {temporaryOf(at("scores.dat"), ended), true},
      {temporaryOf(path + ".bad", ended), true},
  };
  for (const Case& c : cases) std::ofstream(c.name) << "x";
  removeStaleTemporary(path);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.name), c.stays) << c.name;

  // A save goes through this process's own temporary and leaves the others alone.
  EXPECT_TRUE(replaceFile(path, "new", 3));
  EXPECT_EQ(readAll(path), "new");
  EXPECT_EQ(readAll(temporaryOf(path, ::getppid())), "x");
}

TEST_F(FileAccessTest, ASetAsideTakesTheFirstFreeName) {
  const std::string path = at("scores.dat");
  for (const char* content : {"one", "two", "three"}) {
    std::ofstream(path) << content;
    EXPECT_NE(setAside(path), "");
  }
  EXPECT_FALSE(pathExists(path));
  EXPECT_EQ(readAll(path + ".bad"), "one");
  EXPECT_EQ(readAll(path + ".bad.2"), "two");
  EXPECT_EQ(readAll(path + ".bad.3"), "three");
  EXPECT_EQ(setAside(path), "") << "nothing there";
}

}  // namespace
