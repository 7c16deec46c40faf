// The test ports' claims: one user's claim holds against another's, a claim that cannot
// be made is none, and a claim's file goes when the claim ends. What another user puts in
// the claims' way (a FIFO at a claim's name, a folder of its own or a link at the claims'
// place) neither holds a claim up nor gets its files made or removed.
#include <fcntl.h>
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
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/BlockingOpen.h"
#include "tests/support/ChildPipe.h"
#include "tests/support/FreePort.h"

namespace {

namespace fs = std::filesystem;
using testports::claimIn;
using testports::ClaimResult;
using testports::claimUnder;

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

// A FIFO at a claim's name (any user can make one in the shared folder) is no claim: the
// claim is refused at once and the FIFO left where it is, where an open that waits for a
// writer would hold the test until its time limit.
TEST(FreePortTest, AFifoAtAClaimsNameIsRefusedWithoutWaiting) {
  std::string base = (fs::temp_directory_path() / "druvan-port-claims-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(&base[0]), nullptr);
  const std::string folder = base + "/claims";
  ASSERT_EQ(testports::makeClaimFolder(folder), "");
  const std::uint16_t port = 40004;
  const std::string fifo = folder + "/" + std::to_string(port);
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);

  const pid_t child = ::fork();
  if (child == 0) {
    std::string problem;
    const ClaimResult made = claimIn(folder, port, &problem);
    ::_exit(made == ClaimResult::Failed && problem.find("not a plain file") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  const bool ended = blockingopen::endsUnlessAnOpenWaits(
      child, fifo, [&] { return ::waitpid(child, &status, WNOHANG) == child; });
  if (!ended) {
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the waiting open go on
    ::waitpid(child, &status, 0);
    if (reader >= 0) ::close(reader);
  }
  EXPECT_TRUE(ended) << "the claim waited in an open of the FIFO";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the FIFO was not refused as a claim";
  struct stat standing {};
  EXPECT_TRUE(::lstat(fifo.c_str(), &standing) == 0 && S_ISFIFO(standing.st_mode)) << "the FIFO stays";
  testports::claims().releaseAll();
  fs::remove_all(base);
}

// What another user, or a link, puts at the claims' place is not used: no file is made
// or removed in it, and the claims go into this user's own folder beside it (mode 0700).
// Where that place is taken too the claim fails and says why. A folder of another user
// can be made only by root; elsewhere that half is skipped.
TEST(FreePortTest, AClaimFolderOfAnotherUserOrALinkIsNotUsed) {
  std::string base = (fs::temp_directory_path() / "druvan-port-claims-test-XXXXXX").string();
  ASSERT_NE(::mkdtemp(&base[0]), nullptr);
  ASSERT_EQ(::chmod(base.c_str(), 0755), 0);
  const auto entries = [](const std::string& folder) {
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
  };
  struct Place {
    const char* what;
    std::string shared;
    std::string target;  // the folder the place leads to, which must stay empty
  };
  std::vector<Place> places;
  const std::string elsewhere = base + "/elsewhere";
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 01777), 0);
  ASSERT_EQ(::chmod(elsewhere.c_str(), 01777), 0);
  ASSERT_EQ(::symlink(elsewhere.c_str(), (base + "/linked").c_str()), 0);
  places.push_back({"a link to a folder", base + "/linked", elsewhere});
  const passwd* nobody = ::geteuid() == 0 ? getpwnam("nobody") : nullptr;
  if (nobody != nullptr) {
    const std::string foreign = base + "/foreign";
    ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
    ASSERT_EQ(::chown(foreign.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    ASSERT_EQ(::chmod(foreign.c_str(), 01777), 0);
    places.push_back({"another user's folder", foreign, foreign});
  } else {
    std::printf("skipped: a folder of another user (needs root and the user nobody)\n");
  }

  std::uint16_t port = 40010;
  for (const Place& place : places) {
    SCOPED_TRACE(place.what);
    EXPECT_NE(testports::makeClaimFolder(place.shared), "");
    std::string problem;
    EXPECT_EQ(claimIn(place.shared, port, &problem), ClaimResult::Failed);
    EXPECT_NE(problem, "");
    ASSERT_EQ(claimUnder(place.shared, port, &problem), ClaimResult::Made) << problem;
    const std::string own = testports::ownClaimFolder(place.shared);
    struct stat ownFolder {};
    ASSERT_EQ(::lstat(own.c_str(), &ownFolder), 0);
    EXPECT_TRUE(S_ISDIR(ownFolder.st_mode));
    EXPECT_EQ(ownFolder.st_uid, ::geteuid());
    EXPECT_EQ(ownFolder.st_mode & 07777, 0700u);
    EXPECT_TRUE(fs::exists(own + "/" + std::to_string(port)));
    EXPECT_EQ(claimUnder(place.shared, port), ClaimResult::Taken) << "the own folder's claims meet";
    EXPECT_EQ(entries(place.target), 0) << "nothing made where the place leads";
    ++port;
  }
  // The own folder's place taken as well: a plain file there.
  const std::string blocked = base + "/blocked";
  std::ofstream(blocked) << "";
  std::ofstream(testports::ownClaimFolder(blocked)) << "";
  std::string problem;
  EXPECT_EQ(claimUnder(blocked, port, &problem), ClaimResult::Failed);
  EXPECT_NE(problem.find(testports::ownClaimFolder(blocked)), std::string::npos) << problem;

  testports::claims().releaseAll();
  for (const Place& place : places) {
    EXPECT_EQ(entries(testports::ownClaimFolder(place.shared)), 0) << "the ended claims' files go";
    EXPECT_EQ(entries(place.target), 0);
  }
  fs::remove_all(base);
}

}  // namespace
