// The real program in front of what may stand at the names of its own files in a folder
// others may write: a link at "Druvan.ini" or "scores.dat" (to a private file of the
// player's, or to the program's own environment) or a second name of a private file is
// not read, so nothing of it reaches the settings file the next save writes for everyone
// to read. And a run whose log cannot be written still tells of a save that failed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"

namespace programtest {
namespace {

// The options screen: the effects' volume is changed and the options accepted, which saves
// them.
Walk changeAnOption() {
  Walk w;
  w.start();
  w.click(mainMenu::options().x, mainMenu::options().y, kMenuStep);
  w.click(options::sfxVolume.x, options::sfxVolume.y, 3);
  w.click(options::accept.x, options::accept.y, kMenuStep);
  return w;
}

constexpr char kSecret[] = "aws_secret_access_key=wJalrXUtnFEMIK7MDENG";

TEST(ProfileFiles, ALinkAtTheSettingsNameIsNotReadIntoTheNextSave) {
  enum class Put { LinkToPrivateFile, LinkToEnvironment, SecondName };
  struct Case {
    const char* what;
    Put put;
  } cases[] = {
      {"a link to the player's private file", Put::LinkToPrivateFile},
      {"a link to the program's environment", Put::LinkToEnvironment},
      {"a second name of the player's private file", Put::SecondName},
  };
  const Walk walk = changeAnOption();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run;
    namespace fs = std::filesystem;
    const fs::path secret = run.dir() / "credentials";
    const std::string secretText = std::string("[default]\n") + kSecret + "\n";
    run.writeFile("credentials", secretText);
    fs::permissions(secret, fs::perms(0600));
    fs::remove(run.dir() / "Druvan.ini");
    const fs::path target = c.put == Put::LinkToEnvironment ? fs::path("/proc/self/environ") : secret;
    if (c.put == Put::SecondName)
      fs::create_hard_link(target, run.dir() / "Druvan.ini");
    else
      fs::create_symlink(target, run.dir() / "Druvan.ini");
    fs::create_symlink(target, run.dir() / "scores.dat");
    run.extraEnv = {std::string("AWS_SECRET_ACCESS_KEY=") + kSecret};
    ASSERT_EQ(run.run(walk), 0);

    const std::string ini = run.ini();
    EXPECT_EQ(ini.find("wJalrXUtnFEMIK7MDENG"), std::string::npos) << ini;
    EXPECT_NE(iniValue(ini, "Options", "SFXVolume"), "") << "the options were saved";
    EXPECT_EQ(fs::symlink_status(run.dir() / "Druvan.ini").type(), fs::file_type::regular);
    EXPECT_EQ(fs::hard_link_count(run.dir() / "Druvan.ini"), 1u);
    EXPECT_EQ(fs::is_symlink(run.dir() / "Druvan.ini.bad"), c.put != Put::SecondName) << "kept as it stood";
    EXPECT_EQ(fs::hard_link_count(secret), c.put == Put::SecondName ? 2u : 1u);
    EXPECT_EQ(run.readFile("credentials"), secretText);
    EXPECT_TRUE(fs::is_symlink(run.dir() / "scores.dat")) << "no table was saved, so it stands as it stood";
    const std::string log = run.log();
    for (const char* line :
         {"The settings file 'Druvan.ini' cannot be read; the settings start from their defaults",
          "The settings file 'Druvan.ini' that could not be read is kept as 'Druvan.ini.bad'",
          "The scores file 'scores.dat' cannot be read; the tables start from their defaults"})
      EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    EXPECT_EQ(log.find("wJalrXUtnFEMIK7MDENG"), std::string::npos);
    EXPECT_EQ(run.problems(), std::vector<std::string>{});
  }
}

// A run under a file size limit of 0 (as a disk full before the log's first line): the log
// goes away at its first line, standard error names the cause, and the save of the options,
// which fails as well, is told there instead of going nowhere. The old settings stay.
TEST(ProfileFiles, ARunWhoseLogCannotBeWrittenTellsOfAFailedSaveOnStandardError) {
  ProgramRun run;
  const Walk walk = changeAnOption();
  run.writeFile("script.txt", walk.script());
  const std::string before = run.ini();
  Process process;
  // The limit holds for the program alone: what it says reaches the test's file through cat.
  ASSERT_TRUE(process.start(
      "/bin/sh", {"-c", "(ulimit -f 0 && trap '' XFSZ && exec \"$0\") 2>&1 | cat", DRUVAN_PROGRAM}, run.dir(),
      scriptEnvironment(run.dir(), "script.txt", "", walk.frame() + 20, std::to_string(kFrameSeconds)),
      "run.out"));
  EXPECT_EQ(process.wait(), 0);
  const std::string said = run.readFile("run.out");
  EXPECT_NE(
      said.find(
          "Druvan: the log file 'logfile.txt' cannot be written (File too large); running without it\n"),
      std::string::npos)
      << said;
  EXPECT_NE(said.find("Druvan: Error: cannot write the settings file 'Druvan.ini'\n"), std::string::npos)
      << said;
  EXPECT_EQ(run.ini(), before);
  EXPECT_EQ(run.log(), "");
}

}  // namespace
}  // namespace programtest
