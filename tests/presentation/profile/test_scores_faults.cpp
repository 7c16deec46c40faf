// "scores.dat" when the disk fills up mid-save, and when something other than a plain
// file stands in its place.
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "ProfileFixture.h"
#include "platform/files/FileAccess.h"
#include "tests/platform/files/SpecialFiles.h"

namespace {

using ScoresFaultTest = ProfileTest;

// Lets `passing` writes through, each cut to 4 KiB, then fails every write with ENOSPC.
int passing = 0;
ssize_t fillingDisk(int fd, const void* buffer, size_t count) {
  if (passing-- > 0) return ::write(fd, buffer, std::min<size_t>(count, 4096));
  errno = ENOSPC;
  return -1;
}

TEST_F(ScoresFaultTest, ASaveThatCannotWriteKeepsTheOldFileAndIsLogged) {
  engine_->System_SetState(HGE_LOGFILE, "log.txt");
  GameSettings& s = load();
  s.achievements[0].value = 77;
  ASSERT_TRUE(s.saveScores());
  const std::vector<uint8_t> saved = readFile("scores.dat");
  ASSERT_EQ(saved.size(), ScoresFileSize);

  s.achievements[0].value = 78;
  passing = 5;  // the disk fills up after 20 KiB of the 76 KiB
  setFileWriteFunction(&fillingDisk);
  EXPECT_FALSE(s.saveScores());
  setFileWriteFunction(nullptr);
  EXPECT_EQ(readFile("scores.dat"), saved);
  EXPECT_FALSE(std::filesystem::exists(temporaryOf("scores.dat", ::getpid())));
  EXPECT_EQ(readText("log.txt"), "Error: cannot write the scores file 'scores.dat'\n");
  EXPECT_EQ(load().achievements[0].value, 77);

  settings_.reset();
  GameSettings& again = load();
  again.achievements[0].value = 79;
  EXPECT_TRUE(again.saveScores());
  EXPECT_EQ(load().achievements[0].value, 79);
}

TEST_F(ScoresFaultTest, WhatIsNotAPlainFileGivesTheDefaultTablesAtOnce) {
  for (const SpecialFileCase& c : kSpecialFiles) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(placeSpecialFile("scores.dat", c.kind));
    const GameSettings& s = load();
    EXPECT_STREQ(s.campaignHighscores[0].name, "Taranis");
    EXPECT_EQ(s.campaignHighscores[0].value, 35500);
    EXPECT_EQ(s.achievements[2].value, 8);
    EXPECT_EQ(s.solitaireHighscores[2][3][4].value, 65);
  }
}

// A link or a second name at "scores.dat" is not read, even when it leads to good tables
// of this user's: the tables start from their defaults, and the first save moves the name
// aside as it stands and writes a plain file; the file it led to keeps its bytes.
TEST_F(ScoresFaultTest, ALinkAtTheScoresNameIsNotReadAndIsSetAsideAsItStands) {
  GameSettings& written = load();
  written.achievements[0].value = 77;
  ASSERT_TRUE(written.saveScores());
  std::filesystem::rename("scores.dat", "elsewhere.dat");
  const std::vector<uint8_t> elsewhere = readFile("elsewhere.dat");
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "a second name" : "a link");
    for (const char* name : {"scores.dat", "scores.dat.bad"}) std::filesystem::remove(name);
    if (hard)
      std::filesystem::create_hard_link("elsewhere.dat", "scores.dat");
    else
      std::filesystem::create_symlink("elsewhere.dat", "scores.dat");
    GameSettings& s = load();
    EXPECT_EQ(s.achievements[0].value, 50) << "the default";
    EXPECT_TRUE(s.saveScores());
    EXPECT_EQ(std::filesystem::is_symlink("scores.dat.bad"), !hard);
    EXPECT_EQ(std::filesystem::hard_link_count("elsewhere.dat"), hard ? 2u : 1u);
    EXPECT_FALSE(std::filesystem::is_symlink("scores.dat"));
    EXPECT_EQ(std::filesystem::hard_link_count("scores.dat"), 1u);
    EXPECT_EQ(int32At(readFile("scores.dat"), 61700 + 1024), 50);
    EXPECT_EQ(readFile("elsewhere.dat"), elsewhere);
  }
}

// A scores file that is there but whose tables cannot be taken (not a plain file, another
// mark or version) is logged, and the first save moves it aside before it writes.
TEST_F(ScoresFaultTest, AFileThatCannotBeReadIsSetAsideByTheFirstSave) {
  engine_->System_SetState(HGE_LOGFILE, "log.txt");
  std::vector<uint8_t> otherVersion(ScoresFileSize, 0x11);
  std::memcpy(otherVersion.data(), "ZRV", 4);
  putInt32(otherVersion, 4, 106);
  writeFile("scores.dat", otherVersion);
  GameSettings& s = load();
  EXPECT_EQ(s.achievements[2].value, 8);
  EXPECT_EQ(readFile("scores.dat"), otherVersion) << "loading moves nothing";
  EXPECT_TRUE(s.saveScores());
  EXPECT_EQ(readFile("scores.dat.bad"), otherVersion);
  EXPECT_EQ(int32At(readFile("scores.dat"), 4), 105);
  EXPECT_TRUE(s.saveScores());
  EXPECT_FALSE(std::filesystem::exists("scores.dat.bad.2")) << "only the unread file is set aside";
  EXPECT_EQ(readText("log.txt"),
            "The scores file 'scores.dat' cannot be read; the tables start from their defaults\n"
            "The scores file 'scores.dat' that could not be read is kept as 'scores.dat.bad'\n");

  // A folder in its place goes aside the same way, under the next free name; an empty
  // file holds nothing to keep.
  std::filesystem::remove("scores.dat");
  std::filesystem::create_directory("scores.dat");
  EXPECT_TRUE(load().saveScores());
  EXPECT_TRUE(std::filesystem::is_directory("scores.dat.bad.2"));
  writeFile("scores.dat", {});
  EXPECT_TRUE(load().saveScores());
  EXPECT_FALSE(std::filesystem::exists("scores.dat.bad.3"));
}

// A scores file that could not be read and is gone by the first save: every save writes.
// While it stands and cannot be moved aside, the saves are refused and that is said once.
TEST_F(ScoresFaultTest, AnUnreadFileGoneByTheSaveIsNoObstacleAndOneThatStaysIsToldOnce) {
  engine_->System_SetState(HGE_LOGFILE, "log.txt");
  const std::string unread =
      "The scores file 'scores.dat' cannot be read; the tables start from their defaults\n";
  std::filesystem::create_directory("scores.dat");
  GameSettings& s = load();
  std::filesystem::remove("scores.dat");
  for (int32_t value : {77, 78, 79}) {
    s.achievements[0].value = value;
    EXPECT_TRUE(s.saveScores());
    EXPECT_EQ(int32At(readFile("scores.dat"), 61700 + 1024), value);
  }
  EXPECT_EQ(readText("log.txt"), unread);

  std::filesystem::remove("scores.dat");
  std::filesystem::create_directories("scores.dat/inside");
  for (int n = 1; n <= 99; ++n) {
    const std::string name = n == 1 ? "scores.dat.bad" : "scores.dat.bad." + std::to_string(n);
    writeFile(name.c_str(), {1});
  }
  GameSettings& stuck = load();
  EXPECT_FALSE(stuck.saveScores());
  EXPECT_FALSE(stuck.saveScores());
  EXPECT_TRUE(std::filesystem::is_directory("scores.dat/inside"));
  const std::string refused =
      "Error: the scores file 'scores.dat' that could not be read cannot be moved aside; the tables are not "
      "saved while it stands there\n";
  EXPECT_EQ(readText("log.txt"), unread + unread + refused);
  std::filesystem::remove("scores.dat.bad.3");
  EXPECT_TRUE(stuck.saveScores());
  EXPECT_TRUE(std::filesystem::is_directory("scores.dat.bad.3/inside"));
  EXPECT_EQ(int32At(readFile("scores.dat"), 4), 105);

  // The scores read again find such a file once more: that second time is told too.
  std::filesystem::remove("scores.dat");
  std::filesystem::create_directories("scores.dat/inside");
  stuck.loadScores();
  EXPECT_FALSE(stuck.saveScores());
  EXPECT_FALSE(stuck.saveScores());
  EXPECT_EQ(readText("log.txt"), unread + unread + refused +
                                     "The scores file 'scores.dat' that could not be read is kept as "
                                     "'scores.dat.bad.3'\n" +
                                     unread + refused);
}

}  // namespace
