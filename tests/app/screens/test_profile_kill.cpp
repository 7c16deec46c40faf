// The real program killed while it resets the campaign: whenever the kill comes, the
// profile on disk is the one before the reset or the one after it, never a mix. The kill
// moments are spread evenly from the frame before the Ok click to the program's end, as
// one uncut run measures that stretch. A kill that lands while a save's temporary exists
// leaves no temporary behind once the program has started again. A profile the program
// cannot read is never written over: it is kept beside the new one.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"
#include "tests/platform/files/LockHolder.h"

namespace programtest {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kKills = 50;
constexpr int kSideBySide = 5;         // programs running at once
constexpr uint64_t FrameStepLead = 8;  // frames a paced program runs ahead of the count it follows

// A campaign well into way 2: ways 0 and 1 won, two fields of way 2.
std::string campaignInProgress() {
  std::string ini = kTestIni;
  ini += "[Sol_RM]\naddcards=4\ndruidpoints=2100\ncoins=1\nway=2\nfield=2\n[Sol_RM_Gamefield]\n";
  const int fields[4] = {4, 5, 2, 0};
  for (int w = 0; w < 4; ++w)
    for (int f = 0; f < fields[w]; ++f) {
      const std::string key = "Way_" + std::to_string(w) + "_Field_" + std::to_string(f);
      ini += key + "_enabled=1\n" + key + "_points=" + std::to_string(100 + 10 * f) + "\n" + key +
             "_druidpoints=" + std::to_string(300 * (w + 1) + 50 * f) + "\n" + key + "_addcards=4\n";
    }
  return ini;
}

// Every key of an ini text by "section/key"; empty values count, so that a file cut
// anywhere differs.
std::map<std::string, std::string> keysOf(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string section;
  for (std::string l; std::getline(lines, l);) {
    if (!l.empty() && l[0] == '[') {
      section = l.substr(1, l.find(']') - 1);
    } else if (const size_t eq = l.find('='); eq != std::string::npos) {
      keys[section + "/" + l.substr(0, eq)] = l.substr(eq + 1);
    }
  }
  return keys;
}

// Main menu, options, the reset question, then Ok; a shot of the frame before the click
// tells the test that the reset is near.
Walk resetCampaign() {
  Walk w;
  w.start();
  w.click(mainMenu::options().x, mainMenu::options().y, kMenuStep);
  w.click(options::resetCampaign.x, options::resetCampaign.y, kMenuStep);
  w.shot("question");
  w.click(boxOk.x, boxOk.y, 30);
  return w;
}

bool fileThere(const std::filesystem::path& p) {
  std::error_code ignored;
  return std::filesystem::exists(p, ignored);
}

TEST(ProfileKill, AKillDuringACampaignResetLeavesTheProfileBeforeOrAfterIt) {
  const std::string before = campaignInProgress();
  const Walk walk = resetCampaign();
  const std::string shotName = "frame-" + std::to_string(walk.shots()[0].frame) + ".png";

  // One uncut run: the profile after the reset, and the stretch from the shot to the end.
  ProgramRun whole;
  whole.writeFile("Druvan.ini", before);
  const pid_t pid = whole.spawn(walk, 10);
  ASSERT_GT(pid, 0);
  Clock::time_point shotSeen{};
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    if (shotSeen == Clock::time_point{} && fileThere(whole.dir() / shotName)) shotSeen = Clock::now();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  const Clock::time_point ended = Clock::now();
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_NE(shotSeen, Clock::time_point{}) << "the shot before the click was written";
  EXPECT_EQ(whole.problems(), std::vector<std::string>{});
  const auto afterKeys = keysOf(whole.ini());
  const auto beforeKeys = keysOf(before);
  ASSERT_EQ(afterKeys.at("Sol_RM/way"), "0") << "the uncut run reset the campaign";
  ASSERT_EQ(afterKeys.at("Sol_RM_Gamefield/Way_1_Field_4_enabled"), "0");
  const auto stretch = ended - shotSeen;

  int old = 0, reset = 0, killed = 0;
  for (int round = 0; round < kKills / kSideBySide; ++round) {
    struct Victim {
      std::unique_ptr<ProgramRun> run;
      pid_t pid = -1;
      Clock::duration delay{};
      Clock::time_point due{};
      bool waiting = true;
      int status = 0;
    };
    std::vector<Victim> victims(kSideBySide);
    for (int k = 0; k < kSideBySide; ++k) {
      Victim& v = victims[size_t(k)];
      const int n = round * kSideBySide + k;
      v.delay = stretch * n / kKills;
      v.run = std::make_unique<ProgramRun>();
      v.run->writeFile("Druvan.ini", before);
      v.pid = v.run->spawn(walk, 10);
      ASSERT_GT(v.pid, 0);
    }
    for (int left = kSideBySide; left > 0;) {
      for (Victim& v : victims) {
        if (!v.waiting) continue;
        if (v.due == Clock::time_point{} && fileThere(v.run->dir() / shotName))
          v.due = Clock::now() + v.delay;
        if (v.due != Clock::time_point{} && Clock::now() >= v.due) ::kill(v.pid, SIGKILL);
        if (::waitpid(v.pid, &v.status, WNOHANG) == v.pid) {
          v.waiting = false;
          --left;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (Victim& v : victims) {
      killed += WIFSIGNALED(v.status);
      const auto keys = keysOf(v.run->ini());
      if (keys == beforeKeys) {
        ++old;
      } else if (keys == afterKeys) {
        ++reset;
      } else {
        ADD_FAILURE() << "a mixed profile after a kill " << std::chrono::duration<double>(v.delay).count()
                      << " s past the shot:\n"
                      << v.run->ini();
      }
    }
  }
  EXPECT_EQ(old + reset, kKills);
  std::printf("kills: %d of %d runs killed; profile before the reset %d, after it %d (stretch %.1f ms)\n",
              killed, kKills, old, reset, std::chrono::duration<double, std::milli>(stretch).count());
}

// The temporary a save of `file` by the process `writer` goes through.
std::string temporaryName(const std::string& file, pid_t writer) {
  return file + "." + std::to_string(writer) + ".tmp";
}

// Kills the program the moment the temporary of its settings file appears. From the
// shot before the save on, the program runs as an idle-class task on the CPU this thread
// runs on, so the wakeup of this thread by the event comes before the program can go on
// to the rename. The killed program's id when its temporary was still there after the
// kill, else 0.
pid_t killDuringSettingsSave(ProgramRun& run, const Walk& walk, const std::string& shotName) {
  const int watch = ::inotify_init1(IN_CLOEXEC);
  if (watch < 0) return 0;
  ::inotify_add_watch(watch, run.dir().c_str(), IN_CREATE);
  const pid_t pid = run.spawn(walk, 10);
  if (pid <= 0) {
    ::close(watch);
    return 0;
  }
  const std::string temporary = temporaryName("Druvan.ini", pid);
  cpu_set_t before;
  const bool canPin = ::sched_getaffinity(0, sizeof before, &before) == 0;
  bool pinned = false;
  bool seen = false;
  int status = 0;
  while (!seen && ::waitpid(pid, &status, WNOHANG) == 0) {
    const int cpu = sched_getcpu();
    if (canPin && !pinned && cpu >= 0 && fileThere(run.dir() / shotName)) {
      cpu_set_t here;
      CPU_ZERO(&here);
      CPU_SET(cpu, &here);
      ::sched_setaffinity(0, sizeof here, &here);
      ::sched_setaffinity(pid, sizeof here, &here);
      sched_param idle{};
      ::sched_setscheduler(pid, SCHED_IDLE, &idle);
      pinned = true;
    }
    pollfd p{watch, POLLIN, 0};
    if (::poll(&p, 1, pinned ? 100 : 1) <= 0) continue;
    alignas(inotify_event) char events[4096];
    const ssize_t got = ::read(watch, events, sizeof events);
    for (ssize_t at = 0; at < got;) {
      const auto* e = reinterpret_cast<const inotify_event*>(events + at);
      if (e->len > 0 && std::string(e->name) == temporary) seen = true;
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
    if (seen) ::kill(pid, SIGKILL);
  }
  if (seen) ::waitpid(pid, &status, 0);
  ::close(watch);
  if (pinned) ::sched_setaffinity(0, sizeof before, &before);
  return seen && fileThere(run.dir() / temporary) ? pid : 0;
}

TEST(ProfileKill, AKillDuringASaveLeavesNoTemporaryAfterTheNextStart) {
  ProgramRun run;
  run.writeFile("Druvan.ini", campaignInProgress());
  const Walk walk = resetCampaign();
  const std::string shotName = "frame-" + std::to_string(walk.shots()[0].frame) + ".png";
  // Bounded: the kill almost always lands in time, a busy machine may let a save finish.
  int tries = 0;
  pid_t killed = 0;
  while (tries < 10 && (killed = killDuringSettingsSave(run, walk, shotName)) == 0) {
    ++tries;
    run.writeFile("Druvan.ini", campaignInProgress());
    std::filesystem::remove(run.dir() / shotName);
  }
  ASSERT_LT(tries, 10) << "no kill landed while the temporary existed";
  const std::string settingsAfterKill = run.ini();
  // The scores' temporary as a cut-off save of the tables would leave it, and the
  // temporaries of copies that are saving in the same folder right now, each holding its
  // temporary: one in this process namespace, and one in another, whose process id names
  // no process here.
  run.writeFile(temporaryName("scores.dat", killed), scoresWithUnlocked(1, 0, 0));
  const std::string live = temporaryName("Druvan.ini", ::getpid());
  const std::string liveScores = temporaryName("scores.dat", ::getpid());
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string elsewhere = temporaryName("Druvan.ini", ended);
  run.writeFile(live, campaignInProgress());
  run.writeFile(liveScores, scoresWithUnlocked(2, 0, 0));
  run.writeFile(elsewhere, campaignInProgress());
  LockHolder holders[3];
  ASSERT_TRUE(holders[0].start((run.dir() / live).string(), LockHolder::Where::ThisNamespace));
  ASSERT_TRUE(holders[1].start((run.dir() / liveScores).string(), LockHolder::Where::ThisNamespace));
  const bool otherNamespace =
      holders[2].start((run.dir() / elsewhere).string(), LockHolder::Where::OtherPidNamespace);
  if (!otherNamespace) std::printf("no process namespace could be made: that copy is left out\n");

  // The next start, to the main menu and out again without saving anything.
  Walk menu;
  menu.start();
  EXPECT_EQ(run.run(menu), 0);
  EXPECT_FALSE(fileThere(run.dir() / temporaryName("Druvan.ini", killed)));
  EXPECT_FALSE(fileThere(run.dir() / temporaryName("scores.dat", killed)));
  EXPECT_EQ(run.readFile(live), campaignInProgress()) << "another copy's save in progress is left alone";
  EXPECT_EQ(run.readFile(liveScores), scoresWithUnlocked(2, 0, 0));
  if (otherNamespace) {
    EXPECT_EQ(run.readFile(elsewhere), campaignInProgress()) << "held in another namespace";
  }
  EXPECT_EQ(keysOf(run.ini()), keysOf(settingsAfterKill))
      << "the settings file the kill kept is read as it is";
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  std::printf("kill during a save: %d tries missed the temporary\n", tries);
}

// A settings file over the reader's bound and a scores file of another version: the
// program starts from the defaults and says so, and the save at the start of a match
// moves the settings file aside whole instead of writing over it. The scores file is not
// touched, since nothing wrote the tables.
TEST(ProfileKill, AProfileThatCannotBeReadIsKeptWhenTheMatchStartSaves) {
  ProgramRun run;
  std::string big = campaignInProgress();
  const std::string filler = "; " + std::string(1021, '-') + "\n";
  while (big.size() <= (size_t(17) << 20)) big += filler;
  run.writeFile("Druvan.ini", big);
  std::string otherVersion = scoresWithUnlocked(1, 1, 1);
  otherVersion[4] = 106;
  run.writeFile("scores.dat", otherVersion);

  Walk w;
  w.start();
  w.click(mainMenu::play().x, mainMenu::play().y, kMenuStep);
  w.click(menuItem(0, 3).x, menuItem(0, 3).y, kMenuStep);
  w.click(menuItem(1, 5).x, menuItem(1, 5).y, kMenuStep);
  w.click(solitaire::play.x, solitaire::play.y, kMenuStep + 100);
  ASSERT_EQ(run.run(w), 0);

  EXPECT_NE(run.log().find("GameMode: 1"), std::string::npos) << "the match started";
  EXPECT_EQ(run.readFile("Druvan.ini.bad"), big) << "the unread file keeps every byte";
  const std::string ini = run.ini();
  EXPECT_LT(ini.size(), 4096u);
  EXPECT_EQ(iniValue(ini, "Options", "Fullscreen"), "1") << "the new file holds the defaults";
  EXPECT_NE(iniValue(ini, "Sol_RM", "druidpoints"), "2100") << ini;
  EXPECT_EQ(run.readFile("scores.dat"), otherVersion);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("frame-", 0) != 0) files.push_back(name);
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"Druvan.ini", "Druvan.ini.bad", "data", "logfile.txt",
                                             "scores.dat", "script.txt"}));
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  const std::string log = run.log();
  for (const char* line :
       {"The settings file 'Druvan.ini' cannot be read; the settings start from their defaults",
        "The scores file 'scores.dat' cannot be read; the tables start from their defaults",
        "The settings file 'Druvan.ini' that could not be read is kept as 'Druvan.ini.bad'"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// A count the program keeps its frames in step with, held by the test: while it stands
// still the program runs a few frames and waits; once ended, the program runs free.
class FrameHold {
 public:
  explicit FrameHold(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0 && ::ftruncate(fd, sizeof(uint64_t)) == 0)
      map_ = ::mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (fd >= 0) ::close(fd);
    if (map_ != MAP_FAILED) count_ = new (map_) std::atomic<uint64_t>(1);
  }
  ~FrameHold() {
    release();
    if (map_ != MAP_FAILED) ::munmap(map_, sizeof(uint64_t));
  }
  FrameHold(const FrameHold&) = delete;
  FrameHold& operator=(const FrameHold&) = delete;
  bool held() const { return count_ != nullptr; }
  void release() {
    if (count_ != nullptr) count_->store(~uint64_t(0));
  }

 private:
  void* map_ = MAP_FAILED;
  std::atomic<uint64_t>* count_ = nullptr;
};

// The frame count the program published in its frame file, or 0.
uint64_t publishedFrames(const std::filesystem::path& file) {
  uint64_t count = 0;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  if (::read(fd, &count, sizeof count) != ssize_t(sizeof count)) count = 0;
  ::close(fd);
  return count;
}

// A settings file the program could not read at its start (a folder stands there) is
// cleared away by the player while the program runs: the options the player accepts
// afterwards are written as a new file, and no error is logged.
TEST(ProfileKill, ASettingsFileClearedAwayWhileTheProgramRunsIsNoObstacleToItsSaves) {
  ProgramRun run;
  std::filesystem::remove(run.dir() / "Druvan.ini");
  std::filesystem::create_directories(run.dir() / "Druvan.ini" / "inside");
  FrameHold hold(run.dir() / "hold");
  ASSERT_TRUE(hold.held());
  run.extraEnv = {"DRUVAN_FRAME_FILE=" + (run.dir() / "frames").string(),
                  "DRUVAN_PACE_WITH=" + (run.dir() / "hold").string()};
  Walk w;
  w.start();
  w.click(mainMenu::options().x, mainMenu::options().y, kMenuStep);
  w.click(options::sfxVolume.x, options::sfxVolume.y, 3);
  w.click(options::accept.x, options::accept.y, kMenuStep);
  const pid_t pid = run.spawn(w, 10);
  ASSERT_GT(pid, 0);
  // The program has read its settings and stands a few frames into its run.
  int status = 0;
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (publishedFrames(run.dir() / "frames") < 2 + FrameStepLead && Clock::now() < until &&
         ::waitpid(pid, &status, WNOHANG) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::filesystem::remove_all(run.dir() / "Druvan.ini");
  hold.release();
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  ASSERT_TRUE(std::filesystem::is_regular_file(run.dir() / "Druvan.ini"));
  EXPECT_FALSE(fileThere(run.dir() / "Druvan.ini.bad"));
  EXPECT_NE(iniValue(run.ini(), "Options", "SFXVolume"), "") << run.ini();
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  EXPECT_NE(
      run.log().find("The settings file 'Druvan.ini' cannot be read; the settings start from their defaults"),
      std::string::npos)
      << run.log();
}

}  // namespace
}  // namespace programtest
