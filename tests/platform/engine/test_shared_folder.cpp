// The settings file and the log in a folder that other users may write too. What another
// user puts at the settings file's name (a link to this user's private file, a second
// name of it, a file of that user's) is not read, so nothing of it reaches the file the
// next save writes for everyone to read; a log that cannot be opened leaves the errors
// on standard error. As root the program runs as other users in forked children.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/engine/HGE.h"
#include "platform/files/FileAccess.h"
#include "tests/support/SharedFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::becomeUser;
using testsupport::readAll;

// The folder the tests work in, which a writer running as another user can reach too.
const fs::path& testRoot() { return testsupport::sharedTestRoot("druvan-shared"); }

int exitOf(pid_t child) {
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

// Two users other than root (the kernel needs no account for a user id).
struct Users {
  uid_t a, b;
  gid_t group;
};
Users twoUsers() {
  const passwd* nobody = getpwnam("nobody");
  const uid_t a = nobody ? nobody->pw_uid : 65534;
  return {a, a - 1, nobody ? nobody->pw_gid : 65534};
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A write into a full disk.
ssize_t fullDisk(int, const void*, size_t) {
  errno = ENOSPC;
  return -1;
}

// User B puts something at the settings file's name in a folder both users may write; user
// A, whose private file holds a secret, starts the program there and changes an option.
// A's program does not read what B put there: a link or a second name of A's file, or a
// file of B's. Where A may move it (no sticky bit, or A's own file under B's name), the
// save keeps it as "Druvan.ini.bad" and writes a new file that holds only A's settings;
// where A may not (B's link in a folder with the sticky bit), nothing is saved and the log
// says so, and the save is not taken for done.
TEST(SharedFolder, WhatAnotherUserPutsAtTheSettingsNameIsNotReadIntoTheNextSave) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: this test cannot run as two other users";
  const Users users = twoUsers();
  enum class Put { Link, HardLink, OwnFile };
  struct Case {
    const char* what;
    Put put;
    mode_t folderMode;
    bool moved;
  } cases[] = {
      {"B's link to A's private file", Put::Link, 0777, true},
      {"a second name B gave A's private file", Put::HardLink, 0777, true},
      {"B's own settings file", Put::OwnFile, 0777, true},
      {"B's link in a folder with the sticky bit", Put::Link, 01777, false},
      {"a second name of A's private file in a folder with the sticky bit", Put::HardLink, 01777, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path base = testRoot() / ("settings-" + std::to_string(n++));
    const fs::path home = base / "home", folder = base / "shared";
    fs::create_directories(home);
    fs::create_directories(folder);
    ASSERT_EQ(::chown(home.c_str(), users.a, users.group), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
    const std::string secret = (home / "credentials").string();
    const std::string secretText = "[default]\naws_secret_access_key=wJalrXUtnFEMI\n";
    std::ofstream(secret) << secretText;
    ASSERT_EQ(::chown(secret.c_str(), users.a, users.group), 0);
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    const std::string ini = (folder / "Druvan.ini").string(), log = (folder / "logfile.txt").string();
    switch (c.put) {
      case Put::Link:
        ASSERT_EQ(::symlink(secret.c_str(), ini.c_str()), 0);
        ASSERT_EQ(::lchown(ini.c_str(), users.b, users.group), 0);
        break;
      case Put::HardLink:
        ASSERT_EQ(::link(secret.c_str(), ini.c_str()), 0);
        break;
      case Put::OwnFile:
        std::ofstream(ini) << "[default]\naws_secret_access_key=B's\n";
        ASSERT_EQ(::chown(ini.c_str(), users.b, users.group), 0);
        ASSERT_EQ(::chmod(ini.c_str(), 0644), 0);
        break;
    }
    const fs::file_type put = fs::symlink_status(ini).type();

    const pid_t copy = ::fork();
    if (copy == 0) {
      if (!becomeUser(users.a, users.group)) ::_exit(3);
      HGE* engine = hgeCreate(HGE_VERSION);
      engine->System_SetState(HGE_LOGFILE, log.c_str());
      engine->System_SetState(HGE_INIFILE, ini.c_str());
      const bool read = *engine->Ini_GetString("default", "aws_secret_access_key", "") != '\0';
      engine->Ini_SetInt("Options", "SFXVolume", 50);
      engine->Ini_SetInt("Options", "MusicOn", 0);
      engine->Release();
      ::_exit(read ? 4 : 0);
    }
    EXPECT_EQ(exitOf(copy), 0) << "4: what stands there was read";
    EXPECT_EQ(readAll(secret), secretText);
    const std::string unread =
        "The settings file '" + ini + "' cannot be read; the settings start from their defaults\n";
    if (c.moved) {
      EXPECT_EQ(fs::symlink_status(ini + ".bad").type(), put);
      EXPECT_EQ(fs::symlink_status(ini).type(), fs::file_type::regular);
      EXPECT_EQ(readAll(ini), "[Options]\nSFXVolume=50\nMusicOn=0\n");
      EXPECT_EQ(readAll(log), unread + "The settings file '" + ini + "' that could not be read is kept as '" +
                                  ini + ".bad'\n");
      EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Druvan.ini", "Druvan.ini.bad", "logfile.txt"}));
    } else {
      EXPECT_EQ(fs::symlink_status(ini).type(), put) << "it stands as it stood";
      EXPECT_EQ(readAll(log), unread + "Error: the settings file '" + ini +
                                  "' that could not be read cannot be moved aside; the settings are not "
                                  "saved while it stands there\n");
      EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Druvan.ini", "logfile.txt"})) << "no temporary left";
    }
  }
}

// A log that cannot be opened for writing (another user's in a shared folder, or one of
// this user's left with mode 0400 by a umask of 0377) is named with its cause on standard
// error, and every error the program would have logged goes there instead: a failed save
// is not lost.
TEST(SharedFolder, ALogThatCannotBeOpenedLeavesTheErrorsOnStandardError) {
  const Users users = twoUsers();
  const bool root = ::geteuid() == 0;
  struct Case {
    const char* what;
    bool othersLog;
    mode_t logMode;
  } cases[] = {
      {"another user's log in a shared folder", true, 0644},
      {"this user's log of mode 0400", false, 0400},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.othersLog && !root) {
      std::printf("not root: \"%s\" cannot be made, that case is left out\n", c.what);
      continue;
    }
    const uid_t player = root ? users.a : ::geteuid();
    const gid_t group = root ? users.group : ::getegid();
    const fs::path folder = testRoot() / ("log-" + std::to_string(n++));
    fs::create_directories(folder);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string ini = (folder / "Druvan.ini").string(), log = (folder / "logfile.txt").string();
    std::ofstream(log) << "the last run's lines\n";
    ASSERT_EQ(::chown(log.c_str(), c.othersLog ? users.b : player, group), 0);
    ASSERT_EQ(::chmod(log.c_str(), c.logMode), 0);
    const std::string said = (testRoot() / ("said-" + std::to_string(n))).string();
    const int out = ::open(said.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(out, 0);

    const pid_t copy = ::fork();
    if (copy == 0) {
      if (::dup2(out, STDERR_FILENO) < 0 || !becomeUser(player, group)) ::_exit(3);
      HGE* engine = hgeCreate(HGE_VERSION);
      engine->System_SetState(HGE_LOGFILE, log.c_str());
      engine->System_SetState(HGE_INIFILE, ini.c_str());
      setFileWriteFunction(&fullDisk);
      engine->Ini_SetInt("Options", "SFXVolume", 50);
      engine->Release();
      ::_exit(0);
    }
    ::close(out);
    EXPECT_EQ(exitOf(copy), 0);
    EXPECT_EQ(readAll(said), "Druvan: the log file '" + log +
                                 "' cannot be opened for writing (Permission denied); running without it\n"
                                 "Druvan: Error: cannot write the settings file '" +
                                 ini + "'\n");
    EXPECT_EQ(readAll(log), "the last run's lines\n");
    EXPECT_FALSE(fs::exists(ini));
  }
}

}  // namespace
