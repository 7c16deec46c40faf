// The ini file and the log file behind the engine interface.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/engine/HGE.h"
#include "platform/files/FileAccess.h"
#include "tests/platform/files/ReplaceCounter.h"
#include "tests/support/SharedFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readAll;

// Checks the settings and log functions of the engine through real files in the working directory.
// Most tests set values, read them back from memory, then call reopen so that a fresh engine has
// to read them from disk; others write the file by hand first or compare its bytes after a save.
// ReplaceCounter tells how often a file was written, which is what the batch tests rest on. The
// fixture gives each test a clean engine and no file at the start. The failure, bound and log
// tests stand apart because they set up their own paths and a log file.
class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side in one folder off each other's
    // file. The remove after it clears a leftover from an aborted run.
    path_ = "ini_test_" + std::to_string(::getpid()) + ".ini";
    std::remove(path_.c_str());
    engine_ = hgeCreate(HGE_VERSION);
    ASSERT_NE(engine_, nullptr);
    engine_->System_SetState(HGE_INIFILE, path_.c_str());
  }
  void TearDown() override {
    engine_->Release();
    std::remove(path_.c_str());
  }
  // A second engine reading the file from disk.
  void reopen() {
    // The old engine has to go first, so that no value it holds in memory can answer the reads
    // that follow.
    engine_->Release();
    engine_ = hgeCreate(HGE_VERSION);
    engine_->System_SetState(HGE_INIFILE, path_.c_str());
  }

  std::string path_;
  HGE* engine_ = nullptr;
};

TEST_F(IniTest, IntegersReadBackAtOnceAndFromDisk) {
  struct Case {
    const char* section;
    const char* key;
    // The smallest int is written below as a subtraction because the literal 2147483648 does not
    // fit in an int.
    int value;
  } cases[] = {
      {"Druvan", "Timelimit", -1},
      {"Options", "SFXVolume", 100},
      {"Sol_RM_Gamefield", "Way_3_Field_5_druidpoints", 0},
      {"Sol_RM", "way", 2147483647},
      {"Sol_RM", "field", -2147483647 - 1},
  };
  for (const Case& c : cases) {
    engine_->Ini_SetInt(c.section, c.key, c.value);
    // The default 12345 is none of the values in the table, so a lost entry cannot pass as a
    // correct one.
    EXPECT_EQ(engine_->Ini_GetInt(c.section, c.key, 12345), c.value) << c.key;
  }
  reopen();
  for (const Case& c : cases)
    EXPECT_EQ(engine_->Ini_GetInt(c.section, c.key, 12345), c.value) << "from disk: " << c.key;
}

TEST_F(IniTest, MissingEntriesGiveTheDefault) {
  engine_->Ini_SetInt("Options", "Fullscreen", 0);
  EXPECT_EQ(engine_->Ini_GetInt("Options", "MusicOn", 1), 1);     // missing key
  EXPECT_EQ(engine_->Ini_GetInt("Sol_RM", "way", 0), 0);          // missing section
  EXPECT_EQ(engine_->Ini_GetInt("Options", "Fullscreen", 1), 0);  // present 0 is not missing
  EXPECT_STREQ(engine_->Ini_GetString("Player1", "Name", "Spieler 1"), "Spieler 1");
  // Stored as text, it exists as a key but does not parse as a number, so reading it as an int
  // gives the default just like an absent key.
  engine_->Ini_SetString("Player1", "Name", "abc");
  EXPECT_EQ(engine_->Ini_GetInt("Player1", "Name", 77), 77);  // not a number
}

TEST_F(IniTest, NamesSurviveARoundTripByteForByte) {
  // The bytes are single-byte characters, not UTF-8. One literal is split in two because a hex
  // escape takes every hex digit after it: written in one piece, \xE4 would swallow the "fe" that
  // follows. The last entries cover outer blanks, characters that have a meaning in ini files, and
  // an empty value.
  const char* names[] = {
      "Spieler 1",
      ("J\xFCrgen M\xFCller-Sch\xE4"
       "fer, Jr.!?"),
      "\xC4\xD6\xDC\xE4\xF6\xFC\xDF",
      " leading and trailing blanks ",
      "a=b [c] ;d #e",
      "",
  };
  int i = 0;
  for (const char* n : names)
    engine_->Ini_SetString("PlayerCampagne", ("Name" + std::to_string(i++)).c_str(), n);
  reopen();
  // Starts the key numbers again at Name0. The default "?" tells an empty name that was stored
  // from one that was lost.
  i = 0;
  for (const char* n : names)
    EXPECT_STREQ(engine_->Ini_GetString("PlayerCampagne", ("Name" + std::to_string(i++)).c_str(), "?"), n);
}

TEST_F(IniTest, LineBreaksAreDroppedFromValues) {
  // Written as it stands, this value would open an [Options] section of its own and set Fullscreen
  // to 0. With \r and \n dropped it stays on one line, and the real setting reads 1.
  engine_->Ini_SetString("Player2", "Name", "Bob\r\n[Options]\nFullscreen=0");
  engine_->Ini_SetInt("Options", "Fullscreen", 1);
  reopen();
  EXPECT_STREQ(engine_->Ini_GetString("Player2", "Name", ""), "Bob[Options]Fullscreen=0");
  EXPECT_EQ(engine_->Ini_GetInt("Options", "Fullscreen", 5), 1);
}

TEST_F(IniTest, SectionsAndKeysIgnoreCaseAndNonZeroIsTrue) {
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // reopen reads it. The blanks around the equals sign must be accepted too.
  std::ofstream(path_) << "[options]\nsfxon = 7\n[Sol_RM_Gamefield]\nWay_0_Field_0_enabled=7\n";
  reopen();
  EXPECT_EQ(engine_->Ini_GetInt("Options", "SFXOn", 0), 7);
  EXPECT_NE(engine_->Ini_GetInt("Sol_RM_Gamefield", "Way_0_Field_0_enabled", 0), 0);
  // Matches the existing "sfxon" despite the case. The file keeps its own spelling, hence the
  // search for "SFXON" below finds nothing.
  engine_->Ini_SetInt("OPTIONS", "SFXON", 0);
  reopen();
  EXPECT_EQ(engine_->Ini_GetInt("Options", "SFXOn", 9), 0);
  EXPECT_EQ(readAll(path_).find("SFXON"), std::string::npos) << "the existing key is updated in place";
}

TEST_F(IniTest, RewriteLeavesNoTemporaryFile) {
  // Outside a batch each set saves the file, so this makes 349 rewrites in a row, any of which
  // could leave its temporary file behind.
  for (int i = 0; i < 349; ++i)
    engine_->Ini_SetInt("Sol_RM_Gamefield", ("Key" + std::to_string(i)).c_str(), i);
  EXPECT_NE(::access(path_.c_str(), F_OK), -1);
  EXPECT_EQ(::access(temporaryOf(path_, ::getpid()).c_str(), F_OK), -1);
  reopen();
  EXPECT_EQ(engine_->Ini_GetInt("Sol_RM_Gamefield", "Key348", -5), 348);
}

// A key repeated in any case, and a header repeated in any case, keep the first value,
// also where a section holds many keys; a save writes each key once, in file order.
TEST_F(IniTest, TheFirstOfARepeatedKeyCountsWhateverItsCase) {
  std::ostringstream file;
  file << "[Options]\nFullscreen=0\nFULLSCREEN=1\n[Player1]\nName=Ada\n[OPTIONS]\nfullscreen=1\nSFXOn=0\n"
       << "[player1]\nNAME=Bob\n[Big]\n";
  constexpr int kKeys = 30000;
  for (int i = 0; i < kKeys; ++i) file << "Key" << i << "=" << i << "\n";
  // Repeats every seventh key with a text value. If a late one won, the read as an int would fail
  // and give -1.
  for (int i = 0; i < kKeys; i += 7) file << "KEY" << i << "=late\n";
  std::ofstream(path_) << file.str();
  reopen();
  EXPECT_EQ(engine_->Ini_GetInt("options", "fullscreen", 5), 0);
  EXPECT_EQ(engine_->Ini_GetInt("Options", "SFXOn", 5), 0) << "a repeated header continues its section";
  EXPECT_STREQ(engine_->Ini_GetString("PLAYER1", "name", "?"), "Ada");
  // 0, 7, 14 and 29995 (7 * 4285) are repeated keys, 29999 is not. Key30000 below was never
  // written and gives the default.
  for (int i : {0, 7, 14, 29995, kKeys - 1})
    EXPECT_EQ(engine_->Ini_GetInt("big", ("kEy" + std::to_string(i)).c_str(), -1), i) << i;
  EXPECT_EQ(engine_->Ini_GetInt("Big", ("Key" + std::to_string(kKeys)).c_str(), -1), -1);

  // An existing key keeps its place and spelling, so the file shows Key7=70. "Added" is new and
  // goes to the end of its section, here also the end of the file.
  engine_->Ini_SetInt("big", "KEY7", 70);
  engine_->Ini_SetInt("Big", "Added", 1);
  const std::string saved = readAll(path_);
  // rfind with position 0 can match just at the start, so this is a prefix test. It shows the
  // repeated headers merged: SFXOn has moved up under the first [Options], and the repeats of
  // Fullscreen and Name are gone.
  EXPECT_EQ(saved.rfind("[Options]\nFullscreen=0\nSFXOn=0\n\n[Player1]\nName=Ada\n\n[Big]\nKey0=0\n", 0), 0u)
      << saved.substr(0, 200);
  EXPECT_NE(saved.find("\nKey6=6\nKey7=70\nKey8=8\n"), std::string::npos) << "updated in place";
  EXPECT_EQ(saved.find("late"), std::string::npos);
  const std::string end = "\nKey29999=29999\nAdded=1\n";
  EXPECT_EQ(saved.substr(saved.size() - end.size()), end);
}

// The keys of one change in a row, as the profile writes them.
void writeChange(HGE* engine, int base) {
  for (int i = 0; i < 40; ++i)
    engine->Ini_SetInt(i % 2 ? "Sol_RM" : "Sol_RM_Gamefield", ("Key" + std::to_string(i)).c_str(), base + i);
  engine->Ini_SetString("PlayerCampagne", "Name", "Esus");
}

TEST_F(IniTest, ABatchWritesTheFileOnceAtItsOutermostEnd) {
  std::ofstream(path_) << "; kept comment\n[Options]\nFullscreen=0\n";
  reopen();
  ReplaceCounter counter(path_);
  // Two begins need two ends; the file is written when the second one closes the outer batch.
  engine_->Ini_BeginBatch();
  engine_->Ini_BeginBatch();
  writeChange(engine_, 100);
  engine_->Ini_EndBatch();
  EXPECT_EQ(counter.writes(), 0) << "an inner end writes nothing";
  EXPECT_EQ(engine_->Ini_GetInt("Sol_RM", "Key39", -1), 139) << "reads see the batch at once";
  EXPECT_EQ(readAll(path_), "; kept comment\n[Options]\nFullscreen=0\n") << "the file is still the old one";
  engine_->Ini_EndBatch();
  EXPECT_EQ(counter.writes(), 1);
  EXPECT_EQ(::access(temporaryOf(path_, ::getpid()).c_str(), F_OK), -1);
  const std::string batched = readAll(path_);

  // The same keys written one by one give the same bytes, one write per key.
  std::ofstream(path_) << "; kept comment\n[Options]\nFullscreen=0\n";
  // The engine still holds the batch's values, so it must read the restored file before the same
  // keys are set again. Otherwise the comparison would not start from the same state.
  reopen();
  counter.reset();
  writeChange(engine_, 100);
  EXPECT_EQ(counter.writes(), 41);
  EXPECT_EQ(readAll(path_), batched);

  // A batch that sets nothing, and an end without a begin, write nothing.
  counter.reset();
  engine_->Ini_BeginBatch();
  EXPECT_EQ(engine_->Ini_GetInt("Options", "Fullscreen", 5), 0);
  engine_->Ini_EndBatch();
  // One end too many. It must not upset the nesting count: the set that follows still has to be
  // written at once, as outside any batch.
  engine_->Ini_EndBatch();
  EXPECT_EQ(counter.writes(), 0);
  engine_->Ini_SetInt("Options", "Fullscreen", 1);
  EXPECT_EQ(counter.writes(), 1) << "a single set outside a batch still writes at once";
  reopen();
  EXPECT_EQ(engine_->Ini_GetInt("Options", "Fullscreen", 5), 1);
  EXPECT_EQ(engine_->Ini_GetInt("Sol_RM_Gamefield", "Key38", -1), 138);
}

// A file opened while a batch of the one before was still open starts with no batch:
// its first set is on disk at once, and a stray end later writes nothing twice.
TEST_F(IniTest, OpeningAnotherFileInsideABatchEndsThatBatch) {
  const std::string other = path_ + ".other";
  std::ofstream(other) << "[Options]\nFullscreen=0\n";
  engine_->Ini_BeginBatch();
  engine_->Ini_BeginBatch();
  // Leaves a change pending in the first file when the second is opened. The bytes checked below
  // show that it does not leak into the second one.
  engine_->Ini_SetInt("Options", "SFXOn", 0);
  engine_->System_SetState(HGE_INIFILE, other.c_str());
  ReplaceCounter counter(other);
  engine_->Ini_SetInt("Options", "Fullscreen", 1);
  EXPECT_EQ(counter.writes(), 1) << "the set outside any batch of this file is written at once";
  EXPECT_EQ(readAll(other), "[Options]\nFullscreen=1\n");
  // These belong to the two begins made for the first file and must count as stray ends for this
  // one.
  engine_->Ini_EndBatch();
  engine_->Ini_EndBatch();
  EXPECT_EQ(counter.writes(), 1);
  std::remove(other.c_str());
}

TEST(IniFailureTest, AnUnwritableFileIsLoggedAndTheValueKept) {
  std::string log = "ini_fail_log_" + std::to_string(::getpid()) + ".txt";
  HGE* engine = hgeCreate(HGE_VERSION);
  // The log comes before the ini file, so that errors about the latter have a place to go.
  engine->System_SetState(HGE_LOGFILE, log.c_str());
  engine->System_SetState(HGE_INIFILE, "no-such-folder/Druvan.ini");
  engine->Ini_SetInt("Options", "Fullscreen", 0);
  EXPECT_EQ(engine->Ini_GetInt("Options", "Fullscreen", 1), 0);
  engine->Ini_BeginBatch();
  engine->Ini_SetInt("Options", "SFXOn", 0);
  engine->Ini_SetInt("Options", "MusicOn", 0);
  engine->Ini_EndBatch();
  EXPECT_EQ(engine->Ini_GetInt("Options", "MusicOn", 1), 0);
  engine->Release();
  // Two lines for three sets: one for the single set, which saves at once, and one for the batch,
  // which tries once at its end. The values stay readable in memory although neither save worked.
  EXPECT_EQ(readAll(log),
            "Error: cannot write the settings file 'no-such-folder/Druvan.ini'\n"
            "Error: cannot write the settings file 'no-such-folder/Druvan.ini'\n")
      << "a failed batch is reported once";
  std::remove(log.c_str());
}

// A settings file just under the bound a start reads, written without blank lines between
// its sections, is saved by the program as readable as it was read: a save that changes a
// value keeps within the bound, and the next start reads every setting. A save that would
// carry it past the bound is refused and logged; the file on disk stays as it was and the
// value stays set in memory.
TEST(IniBoundTest, AFileJustUnderTheReadBoundStaysReadableWhenSaved) {
  const std::string path = "ini_bound_" + std::to_string(::getpid()) + ".ini";
  const std::string log = "ini_bound_log_" + std::to_string(::getpid()) + ".txt";
  const std::string value(150, 'v');
  std::string text;
  int sections = 0;
  // A section takes 165 bytes plus its digits, 170 for a five-digit number. Stopping 200 bytes
  // short therefore leaves room for the last section, whose value still gets at least 18
  // characters.
  for (; text.size() + 200 < kTextFileLimit; ++sections)
    text += "[Sol_RM_" + std::to_string(sections) + "]\nway=" + value + "\n";
  // The 12 is the length of "[Last]\nway=" plus the closing line break, which brings the text to
  // exactly one byte under the limit.
  const std::string last(kTextFileLimit - 1 - text.size() - 12, 'w');
  text += "[Last]\nway=" + last + "\n";
  ASSERT_EQ(text.size(), kTextFileLimit - 1);
  { std::ofstream(path, std::ios::binary) << text; }
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_LOGFILE, log.c_str());
  engine->System_SetState(HGE_INIFILE, path.c_str());
  ASSERT_STREQ(engine->Ini_GetString("Sol_RM_0", "way", ""), value.c_str()) << "the file is read";
  // The new value is as long as the old, so the settings themselves do not grow. A blank line
  // between sections, as small files get, would add a byte for each of the many thousand sections
  // and break the limit.
  engine->Ini_SetString("Sol_RM_0", "way", std::string(150, 'n').c_str());
  EXPECT_LE(readAll(path).size(), kTextFileLimit);
  engine->Release();

  engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_LOGFILE, log.c_str());
  engine->System_SetState(HGE_INIFILE, path.c_str());
  EXPECT_EQ(engine->Ini_GetString("Sol_RM_0", "way", ""), std::string(150, 'n'));
  EXPECT_EQ(engine->Ini_GetString(("Sol_RM_" + std::to_string(sections - 1)).c_str(), "way", ""), value);
  EXPECT_EQ(engine->Ini_GetString("Last", "way", ""), last);
  const std::string saved = readAll(path);
  // Ten characters longer than the value it replaces, while the text was built with one byte to
  // spare, so this save has to be refused.
  engine->Ini_SetString("Sol_RM_1", "way", std::string(160, 'x').c_str());
  EXPECT_EQ(engine->Ini_GetString("Sol_RM_1", "way", ""), std::string(160, 'x'));
  engine->Release();
  // Read after Release, so this also shows that closing the engine does not write the refused
  // value.
  EXPECT_EQ(readAll(path), saved) << "a save past the bound keeps the old file";
  EXPECT_FALSE(fs::exists(path + ".bad"));
  // The match is exact, so the log may hold nothing but the line for the refused save.
  EXPECT_EQ(readAll(log), "Error: the settings file '" + path +
                              "' would grow past the 16 MiB a start reads; it is not saved\n");
  std::remove(path.c_str());
  std::remove(log.c_str());
}

TEST(LogTest, EachCallIsOneLineAndOutsideTextIsAnArgument) {
  std::string path = "log_test_" + std::to_string(::getpid()) + ".txt";
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_LOGFILE, path.c_str());
  engine->System_Log("GameMode: %d", 4);
  // The percent signs in the last argument come out unchanged because they are data, not part of
  // the format. Text from outside must be passed this way: used as the format, its %s would read
  // an argument that is not there. The line break is added by the log call.
  engine->System_Log("P%d setCardToDraw: %s", 1, "100% %s");
  engine->Release();
  EXPECT_EQ(readAll(path), "GameMode: 4\nP1 setCardToDraw: 100% %s\n");
  std::remove(path.c_str());
}

}  // namespace
