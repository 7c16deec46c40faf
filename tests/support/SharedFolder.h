// Helpers of the tests that run the program's files in folders other users may use too:
// a file's whole bytes, a test folder every user may pass through, and becoming another
// user in a forked child.
#pragma once

#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testsupport {

// The whole bytes of a file ("" when it cannot be read).
inline std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A fresh folder under the system temporary folder that every user may pass through (the
// build tree may sit in a folder only its owner enters), made on first use from `prefix`
// and removed at exit. One per test program.
inline const std::filesystem::path& sharedTestRoot(const char* prefix) {
  // Never destroyed, so that the removal at exit still has it.
  static const std::filesystem::path* root = [prefix] {
    std::string name = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (!::mkdtemp(name.data()) || ::chmod(name.c_str(), 0755) != 0) {
      std::perror((std::string(prefix) + ": the test folder cannot be made").c_str());
      std::exit(1);
    }
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(*root, ignored);
    });
    return new std::filesystem::path(name);
  }();
  return *root;
}

// Becomes the user and group given, with no other groups, as a copy of the program that
// user starts; false when it cannot.
inline bool becomeUser(uid_t uid, gid_t gid) {
  if (::geteuid() == uid) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

}  // namespace testsupport
