// Highscores and achievements, and their file "scores.dat".
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "ProfileFixture.h"

namespace {

// Checks the score tables in memory and byte by byte in their file: defaults, layout, reading of
// old, short or damaged files, insertion of scores, records and a failed write. A test loads
// settings, changes a table or patches the file's bytes, and loads again to see what was kept.
// Inserting a score or setting a record saves the file by itself, while direct changes to the
// fields need saveScores(). The offsets below are fixed numbers, so a change of the layout in the
// code fails here instead of moving the expectations along with it. An entry is 1024 name bytes
// and a four-byte value.
constexpr size_t kEntry = 1028;
// The header before the tables: four mark bytes, the version and three unlocked levels, 4 + 4 + 3
// * 4 = 20.
constexpr size_t kSolitaire = 20;
// Behind 3 difficulties * 4 levels * 5 ranks = 60 solitaire entries: 20 + 60 * 1028 = 61700.
constexpr size_t kAchievements = 61700;
// Behind the 11 achievements: 61700 + 11 * 1028 = 73008.
constexpr size_t kCampaign = 73008;

using ScoresTest = ProfileTest;

// A solitaire table is named by a start level and a difficulty of their own types, in
// this order: plain numbers or the two swapped do not compile.
template <typename... Args>
constexpr bool insertTakes =
    std::is_invocable_v<decltype(&GameSettings::insertHighscore), GameSettings&, Args...>;
// is_invocable_v asks whether a call would compile without making it, so refused argument lists
// can be checked too, and a mistake stops the build rather than a test run.
static_assert(insertTakes<SolitaireStartLevel, SolitaireDifficulty, const char*, int32_t>);
static_assert(!insertTakes<SolitaireDifficulty, SolitaireStartLevel, const char*, int32_t>);
static_assert(!insertTakes<int32_t, int32_t, const char*, int32_t>);
static_assert(!insertTakes<SolitaireStartLevel, int32_t, const char*, int32_t>);

// Also serves the damaged-file cases in which the whole file is refused, so it covers the unlocked
// levels as well as the three kinds of table.
void expectDefaultTables(const GameSettings& s) {
  const char* names[5] = {"Taranis", "Orlea", "Teutates", "Esus", "Freya"};
  for (int d = 0; d < 3; ++d)
    for (int level = 0; level < 4; ++level)
      for (int rank = 0; rank < 5; ++rank) {
        EXPECT_STREQ(s.solitaireHighscores[d][level][rank].name, names[rank]);
        // The difficulty does not enter the default: level 3, rank 4 gives 90 - 40 + 15 = 65 in
        // all three.
        EXPECT_EQ(s.solitaireHighscores[d][level][rank].value, 90 - 10 * rank + 5 * level);
      }
  // Ids 5 to 9 repeat the defaults of ids 0 to 4; id 10 stands alone.
  const int32_t achievements[11] = {50, 30, 8, 30, 25, 50, 30, 8, 30, 25, 5};
  for (int id = 0; id < 11; ++id) {
    EXPECT_STREQ(s.achievements[id].name, "Taranis");
    EXPECT_EQ(s.achievements[id].value, achievements[id]) << id;
  }
  const int32_t campaign[5] = {35500, 34200, 32500, 31200, 30800};
  for (int rank = 0; rank < 5; ++rank) {
    EXPECT_STREQ(s.campaignHighscores[rank].name, names[rank]);
    EXPECT_EQ(s.campaignHighscores[rank].value, campaign[rank]);
  }
  for (int d = 0; d < 3; ++d) EXPECT_EQ(s.unlockedStartLevel[d], 0);
}

TEST_F(ScoresTest, DefaultTablesWithoutFile) { expectDefaultTables(load()); }

TEST_F(ScoresTest, FileLayoutIsLittleEndianFieldByField) {
  GameSettings& s = load();
  s.unlockedStartLevel[0] = 1;
  s.unlockedStartLevel[1] = 2;
  s.unlockedStartLevel[2] = 3;
  // Four different bytes make the byte order visible in the file: 0x04 must come first and 0x01
  // last.
  s.solitaireHighscores[2][3][4].value = 0x01020304;
  std::strcpy(s.achievements[10].name, "Orlea");
  // Bytes after a name's zero are written as zero, whatever memory holds there.
  std::memset(s.campaignHighscores[4].name, 'q', sizeof s.campaignHighscores[4].name);
  // The copy overwrites only the first five bytes, zero included, so the letters q stay behind it
  // in memory and would show up in the file if the array were written as it is.
  std::strcpy(s.campaignHighscores[4].name, "Esus");
  ASSERT_TRUE(s.saveScores());

  const std::vector<uint8_t> f = readFile("scores.dat");
  // 73008 + 5 * 1028 = 78148. ASSERT ends the test on a wrong size, because the checks below index
  // into the bytes up to the end.
  ASSERT_EQ(f.size(), 78148u);
  EXPECT_EQ(std::memcmp(f.data(), "ZRV\0", 4), 0);
  EXPECT_EQ(int32At(f, 4), 105);
  // Read as a single byte, this shows the low byte comes first without relying on int32At().
  EXPECT_EQ(f[4], 105);
  EXPECT_EQ(int32At(f, 8), 1);
  EXPECT_EQ(int32At(f, 12), 2);
  EXPECT_EQ(int32At(f, 16), 3);
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[kSolitaire]), "Taranis");
  EXPECT_EQ(int32At(f, kSolitaire + 1024), 90);
  // Last solitaire entry: difficulty 2, level 3, rank 4.
  const size_t last = kSolitaire + 59 * kEntry;
  // Tables run by difficulty, then level, then rank: 2 * 20 + 3 * 5 + 4 = 59, the last of entries
  // 0 to 59.
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[last]), "Freya");
  EXPECT_EQ(f[last + 1024], 0x04);
  EXPECT_EQ(f[last + 1027], 0x01);
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[kAchievements]), "Taranis");
  EXPECT_EQ(int32At(f, kAchievements + 1024), 50);
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[kAchievements + 10 * kEntry]), "Orlea");
  EXPECT_STREQ(reinterpret_cast<const char*>(&f[kCampaign]), "Taranis");
  EXPECT_EQ(int32At(f, kCampaign + 1024), 35500);
  const size_t tail = kCampaign + 4 * kEntry;
  // Starts at the zero that ends the four letters of "Esus" and runs to the end of the name field.
  for (size_t i = tail + 4; i < tail + 1024; ++i) ASSERT_EQ(f[i], 0) << i;

  GameSettings& again = load();
  EXPECT_EQ(again.unlockedStartLevel[2], 3);
  EXPECT_EQ(again.solitaireHighscores[2][3][4].value, 0x01020304);
  EXPECT_STREQ(again.achievements[10].name, "Orlea");
  EXPECT_STREQ(again.campaignHighscores[4].name, "Esus");
}

// A name an older version wrote as code-page-1252 bytes reads as the same letters in UTF-8,
// also one whose last byte could begin a UTF-8 sequence: it is far from its field's end.
TEST_F(ScoresTest, ACodePage1252NameReadsAsUtf8) {
  // Saving the defaults first gives a file with a valid header and full length, in which only one
  // name has to be patched.
  ASSERT_TRUE(load().saveScores());
  for (const auto& [stored, read] :
       {std::pair<std::string, std::string>{"J\xFCrgen", "J\u00fcrgen"}, {"Ren\xE9", "Ren\u00e9"}}) {
    std::vector<uint8_t> f = readFile("scores.dat");
    // The whole field is cleared first, so nothing of the old name follows the new one and the
    // copied bytes, which bring no zero of their own, are ended.
    std::memset(&f[kAchievements], 0, 1024);
    std::memcpy(&f[kAchievements], stored.data(), stored.size());
    writeFile("scores.dat", f);
    EXPECT_EQ(std::string(load().achievements[0].name), read);
  }
}

// Old, short or damaged files keep the defaults for what they lack.
TEST_F(ScoresTest, DamagedFiles) {
  // 7 occurs in no default table, so it marks a value that came from the file.
  GameSettings& written = load();
  for (auto& d : written.solitaireHighscores)
    for (auto& level : d)
      for (HighscoreEntry& e : level) {
        std::strcpy(e.name, "Saved");
        e.value = 7;
      }
  for (HighscoreEntry& e : written.achievements) e.value = 7;
  for (HighscoreEntry& e : written.campaignHighscores) e.value = 7;
  written.unlockedStartLevel[0] = 2;
  ASSERT_TRUE(written.saveScores());
  const std::vector<uint8_t> good = readFile("scores.dat");

  {
    std::vector<uint8_t> f = good;
    // One wrong byte in the mark refuses the whole file, although the tables behind it are intact.
    f[1] = 'X';
    writeFile("scores.dat", f);
    expectDefaultTables(load());
  }
  {
    std::vector<uint8_t> f = good;
    // An older version number, 104 instead of 105, is refused in the same way.
    putInt32(f, 4, 104);
    writeFile("scores.dat", f);
    expectDefaultTables(load());
  }
  // An empty file, one that ends inside the mark and one that ends inside the version number; the
  // two together need 8 bytes.
  for (size_t size : {size_t{0}, size_t{3}, size_t{7}}) {
    writeFile("scores.dat", std::vector<uint8_t>(good.begin(), good.begin() + size));
    expectDefaultTables(load());
  }
  {
    // Cut at 30000 bytes: solitaire entries 0..28 are complete, 29 is cut, the rest missing.
    writeFile("scores.dat", std::vector<uint8_t>(good.begin(), good.begin() + 30000));
    // Entry 28 ends at 20 + 29 * 1028 = 29832, so 168 bytes of entry 29 are left. They hold its
    // complete name "Saved", yet the entry is dropped as a whole because its value is missing.
    GameSettings& s = load();
    EXPECT_EQ(s.unlockedStartLevel[0], 2);
    const HighscoreEntry* flat = &s.solitaireHighscores[0][0][0];
    EXPECT_STREQ(flat[28].name, "Saved");
    EXPECT_EQ(flat[28].value, 7);
    EXPECT_STREQ(flat[29].name, "Freya") << "an entry cut short keeps its default";
    // Index 29 is 20 + 5 + 4, that is difficulty 1, level 1, rank 4, hence the default 55.
    EXPECT_EQ(flat[29].value, 90 - 40 + 5 * 1);
    EXPECT_EQ(flat[59].value, 90 - 40 + 5 * 3);
    EXPECT_EQ(s.achievements[0].value, 50);
    EXPECT_EQ(s.campaignHighscores[0].value, 35500);
  }
  {
    // A longer file is read up to the layout's end; the next save leaves no stale tail.
    std::vector<uint8_t> f = good;
    // Adds 11852 bytes behind the layout's end, which the next save has to remove for the file to
    // equal the good one again.
    f.resize(90000, 0xAB);
    writeFile("scores.dat", f);
    GameSettings& s = load();
    EXPECT_EQ(s.campaignHighscores[4].value, 7);
    ASSERT_TRUE(s.saveScores());
    EXPECT_EQ(readFile("scores.dat"), good);
  }
  {
    // Names without a zero end inside their 1024 bytes; unlocked levels stay within 0..3.
    std::vector<uint8_t> f = good;
    std::memset(&f[kAchievements], 'A', 1024);
    // Offsets 8 and 12 hold the unlocked levels of difficulties 0 and 1; 7 is lowered to 3 and -2
    // raised to 0.
    putInt32(f, 8, 7);
    putInt32(f, 12, -2);
    writeFile("scores.dat", f);
    GameSettings& s = load();
    // The last of the 1024 letters gives way to the closing zero.
    EXPECT_EQ(std::strlen(s.achievements[0].name), 1023u);
    EXPECT_EQ(s.unlockedStartLevel[0], 3);
    EXPECT_EQ(s.unlockedStartLevel[1], 0);
  }
}

// insertHighscore() returns the row a score was given, or -1 if it is refused. A tie ranks below
// the older score, so 90 lands in row 1 and 50 finds no place. For 75 the row is 2, and 70 and 60
// move to rows 3 and 4 while 50 falls out.
TEST_F(ScoresTest, InsertHighscore) {
  struct Case {
    const char* what;
    int32_t score;
    int32_t rank;
  };
  // Level 0 table: 90 80 70 60 50.
  const Case cases[] = {
      {"equal to rank 0 goes below it", 90, 1},
      {"equal to rank 4 is refused", 50, -1},
      {"below rank 4 is refused", 10, -1},
      {"best of all", 91, 0},
      {"between ranks", 75, 2},
      {"just above rank 4", 51, 4},
  };
  for (const Case& c : cases) {
    // Without the file each case starts from the default table, not from the score the case before
    // it saved.
    std::filesystem::remove("scores.dat");
    GameSettings& s = load();
    const HighscoreEntry before = s.solitaireHighscores[1][0][4];
    EXPECT_EQ(s.insertHighscore(SolitaireStartLevel{0}, SolitaireDifficulty{1}, "Neu", c.score), c.rank)
        << c.what;
    if (c.rank < 0) {
      // A refused score must not cause a save; the file was removed above, so its absence proves
      // that.
      EXPECT_FALSE(std::filesystem::exists("scores.dat")) << c.what;
      EXPECT_EQ(s.solitaireHighscores[1][0][4].value, before.value) << c.what;
      continue;
    }
    EXPECT_STREQ(s.solitaireHighscores[1][0][c.rank].name, "Neu") << c.what;
    EXPECT_EQ(s.solitaireHighscores[1][0][c.rank].value, c.score) << c.what;
    EXPECT_EQ(s.solitaireHighscores[0][0][c.rank].value, 90 - 10 * c.rank) << "other difficulty untouched";
    // The rows below move down together, the last one falls out.
    for (int r = c.rank + 1; r < 5; ++r) EXPECT_EQ(s.solitaireHighscores[1][0][r].value, 90 - 10 * (r - 1));
    // No saveScores() call is needed before this load, since a successful insertion has already
    // written the file.
    GameSettings& stored = load();
    EXPECT_STREQ(stored.solitaireHighscores[1][0][c.rank].name, "Neu") << c.what;
  }

  GameSettings& s = load();
  // Each index is tried one step outside its range. A score of 1000 would top a solitaire table,
  // so -1 here can only come from the index.
  EXPECT_EQ(s.insertHighscore(SolitaireStartLevel{4}, SolitaireDifficulty{0}, "x", 1000), -1);
  EXPECT_EQ(s.insertHighscore(SolitaireStartLevel{0}, SolitaireDifficulty{3}, "x", 1000), -1);
  EXPECT_EQ(s.insertHighscore(SolitaireStartLevel{-1}, SolitaireDifficulty{0}, "x", 1000), -1);
  EXPECT_EQ(s.insertHighscore(SolitaireStartLevel{0}, SolitaireDifficulty{-1}, "x", 1000), -1);
  // Start level 3 and difficulty 2 file the score in the table [difficulty][start level].
  EXPECT_EQ(
      s.insertHighscore(SolitaireStartLevel{3}, SolitaireDifficulty{2}, std::string(2000, 'z').c_str(), 1000),
      0);
  EXPECT_EQ(std::strlen(s.solitaireHighscores[2][3][0].name), 1023u);

  // Equal to the best score, so it goes to row 1. The old rows 1 to 3 move down, 30800 falls out,
  // and 31200 is now the last value, which also leaves 30799 without a place.
  EXPECT_EQ(s.insertCampaignHighscore("Camp", 35500), 1);
  EXPECT_EQ(s.insertCampaignHighscore("Low", 30800 - 1), -1);
  EXPECT_EQ(s.campaignHighscores[4].value, 31200);
  EXPECT_STREQ(load().campaignHighscores[1].name, "Camp");
}

TEST_F(ScoresTest, UpdateAchievement) {
  GameSettings& s = load();
  struct Case {
    int32_t id;
    int32_t value;
    bool record;
  };
  // The cases share one table, so their order matters: 29 is a record for id 1 once and then only
  // a tie. For ids 1, 4 and 9 the lower value wins, for 0, 7 and 10 the higher one. Ids 11 and -1
  // lie outside the table and are refused.
  const Case cases[] = {
      {1, 30, false}, {1, 29, true}, {1, 29, false}, {0, 50, false},    {0, 51, true},     {4, 26, false},
      {9, 24, true},  {10, 6, true}, {7, 7, false},  {11, 1000, false}, {-1, 1000, false},
  };
  for (const Case& c : cases) EXPECT_EQ(s.updateAchievement(c.id, c.value, "Rekord"), c.record) << c.id;
  GameSettings& stored = load();
  EXPECT_STREQ(stored.achievements[1].name, "Rekord");
  EXPECT_EQ(stored.achievements[1].value, 29);
  EXPECT_EQ(stored.achievements[9].value, 24);
  EXPECT_STREQ(stored.achievements[4].name, "Taranis");
  // The stored name itself may be handed back in.
  EXPECT_TRUE(stored.updateAchievement(2, 9, stored.achievements[2].name));
  EXPECT_STREQ(stored.achievements[2].name, "Taranis");
}

// A failed write keeps the tables in memory and still reports the record.
TEST_F(ScoresTest, FailedWriteKeepsMemory) {
  GameSettings& s = load();
  // A directory with the score file's name is in the way, so no file can be put there and saving
  // fails.
  std::filesystem::create_directory("scores.dat");
  EXPECT_FALSE(s.saveScores());
  EXPECT_TRUE(s.updateAchievement(0, 99, "Kept"));
  EXPECT_EQ(s.achievements[0].value, 99);
  EXPECT_STREQ(s.achievements[0].name, "Kept");
  // The returned row tells of the table in memory only; it is 0 although the file could not be
  // written.
  EXPECT_EQ(s.insertHighscore(SolitaireStartLevel{0}, SolitaireDifficulty{0}, "Kept", 95), 0);
  EXPECT_EQ(s.solitaireHighscores[0][0][0].value, 95);
  // No temporary file is left behind.
  int files = 0;
  // rfind() with position 0 tests whether a name begins with "scores.dat". The directory itself is
  // counted, so 1 is expected, and a leftover file with that prefix would raise the number.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind("scores.dat", 0) == 0) ++files;
  EXPECT_EQ(files, 1);
}

}  // namespace
