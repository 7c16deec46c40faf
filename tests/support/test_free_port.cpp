// The test ports' claims: one user's claim holds against another's, a claim that cannot
// be made is none, and a claim's file goes when the claim ends.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ChildPipe.h"
#include "tests/support/FreePort.h"

namespace {

namespace fs = std::filesystem;
using testports::claimIn;
using testports::ClaimResult;

mode_t modeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The claims of a second user (nobody, where the test runs as root) in a folder the first
// user made: they see the first user's claim, a file they cannot open claims nothing, and
// their own claim holds against the first user until it ends and its file goes.
TEST(FreePortTest, AClaimHoldsAgainstEveryOtherUserAndItsFileGoesWhenItEnds) {
  const passwd* nobody = ::geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (::geteuid() == 0 && nobody == nullptr) GTEST_SKIP() << "no second user to become";
  if (nobody == nullptr) std::printf("not root: the second claimer runs as this user\n");
  std::string base = (fs::temp_directory_path() / "druvan-port-claims-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(&base[0]), nullptr);
  ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
  const std::string folder = base + "/claims";
  const mode_t umaskBefore = ::umask(077);  // modes are set whatever the umask

  EXPECT_EQ(testports::makeClaimFolder(folder), "");
  EXPECT_EQ(modeOf(folder), 01777u);
  const std::uint16_t held = 40001, unopenable = 40002, theirs = 40003;
  const auto file = [&](std::uint16_t port) { return folder + "/" + std::to_string(port); };
  ASSERT_EQ(claimIn(folder, held), ClaimResult::Made);
  EXPECT_EQ(modeOf(file(held)), 0444u) << "every user can try its lock";
  std::ofstream(file(unopenable)) << "";
  ASSERT_EQ(::chmod(file(unopenable).c_str(), 0), 0);
  // A claim folder as the first user's umask left it: the second user is told.
  const std::string narrow = base + "/narrow";
  ASSERT_EQ(::mkdir(narrow.c_str(), 0755), 0);

  const Pipe claimed, go;
  const pid_t second = ::fork();
  if (second == 0) {
    if (nobody != nullptr &&
        (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0))
      ::_exit(100);
    int wrong = 0;
    if (claimIn(folder, held) != ClaimResult::Taken) wrong |= 1;
    std::string problem;
    if (claimIn(folder, unopenable, &problem) != ClaimResult::Failed || problem.empty()) wrong |= 2;
    if (claimIn(folder, theirs) != ClaimResult::Made) wrong |= 4;
    if (nobody != nullptr && testports::makeClaimFolder(narrow).empty()) wrong |= 16;
    claimed.send();
    if (!go.receive()) wrong |= 8;
    testports::claims().releaseAll();  // its own claims only: the first user's stays
    ::_exit(wrong);
  }
  ASSERT_TRUE(claimed.receive());
  EXPECT_EQ(claimIn(folder, theirs), ClaimResult::Taken);
  go.send();
  int status = 0;
  ASSERT_EQ(::waitpid(second, &status, 0), second);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: saw no claim, 2: a failed open claimed, 4: could not claim, "
         "16: used a folder it cannot claim in, 100: could not become the second user";
  EXPECT_FALSE(fs::exists(file(theirs))) << "the ended claim's file is removed";
  EXPECT_EQ(claimIn(folder, held), ClaimResult::Taken) << "the second user left the first user's claim";
  EXPECT_EQ(claimIn(folder, theirs), ClaimResult::Made);

  testports::claims().releaseAll();
  EXPECT_FALSE(fs::exists(file(held)));
  EXPECT_FALSE(fs::exists(file(theirs)));
  EXPECT_TRUE(fs::exists(file(unopenable))) << "not this process's claim";
  ::umask(umaskBefore);
  fs::remove_all(base);
}

// A folder every user shares is made once and kept; a folder that other users cannot
// claim in, or something other than a folder, is reported, not used.
TEST(FreePortTest, AClaimFolderOtherUsersCannotUseIsReported) {
  std::string base = (fs::temp_directory_path() / "druvan-port-claims-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(&base[0]), nullptr);
  const std::string folder = base + "/claims";
  EXPECT_EQ(testports::makeClaimFolder(folder), "");
  EXPECT_EQ(testports::makeClaimFolder(folder), "") << "made again by the next process";
  EXPECT_EQ(modeOf(folder), 01777u);
  // Its own folder of a narrower mode is widened; a plain file stands in the way.
  ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
  EXPECT_EQ(testports::makeClaimFolder(folder), "");
  EXPECT_EQ(modeOf(folder), 01777u);
  const std::string plain = base + "/plain";
  std::ofstream(plain) << "";
  EXPECT_NE(testports::makeClaimFolder(plain), "");
  EXPECT_EQ(claimIn(base + "/missing", 40001), ClaimResult::Failed);
  EXPECT_EQ(std::distance(fs::directory_iterator(base), fs::directory_iterator()), 2) << "nothing left over";
  fs::remove_all(base);
}

}  // namespace
