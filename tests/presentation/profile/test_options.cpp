// Options and set-up rows in "Druvan.ini", and the small shared functions.
#include <cstring>
#include <fstream>
#include <string>

#include "ProfileFixture.h"
#include "presentation/resources/Resources.h"

namespace {

using OptionsTest = ProfileTest;

// Follows the option and set-up rows from the ini file into GameSettings and back, then checks the
// free functions that turn a time limit, an achievement id or the game speed into a text or a
// factor. A test puts values into the ini by saving settings, through the engine's ini calls or as
// raw bytes, then builds settings again and compares the fields. Order counts: the ini and the
// string table must be in place before settings are loaded. The string table, the speed hook and
// theSettings are shared state, so the tests that set them clear them again.
TEST_F(OptionsTest, FirstRunDefaults) {
  GameSettings& s = load();
  EXPECT_TRUE(s.fullscreen);
  EXPECT_TRUE(s.sfxOn);
  EXPECT_EQ(s.sfxVolume, 100);
  EXPECT_TRUE(s.musicOn);
  EXPECT_EQ(s.musicVolume, 50);
  EXPECT_EQ(s.gameSpeed, 1);
  EXPECT_EQ(s.solitaireDifficulty, 0);
  EXPECT_EQ(s.timeLimit, -1);
  // Both arrays decay to a pointer to their first row, so one loop covers them; the row count 4 is
  // written out because the pointer no longer carries it.
  for (const PlayerSetup* rows : {s.classicPlayers, s.moorvalePlayers}) {
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(rows[i].type, i == 0 ? 0 : 1) << i;
      EXPECT_EQ(rows[i].difficulty, 1) << i;
      EXPECT_STREQ(rows[i].name, "") << "no string table, no default name";
    }
  }
  for (const LanSlotSetup& slot : s.lanSlots) {
    EXPECT_EQ(slot.type, 0);
    EXPECT_EQ(slot.difficulty, 1);
  }
  EXPECT_STREQ(s.campaignPlayerName, "");
  EXPECT_FALSE(s.fieldResultPending);
  EXPECT_FALSE(s.chapterResultPending);
  // Loading writes neither file.
  EXPECT_FALSE(std::filesystem::exists("Druvan.ini"));
  EXPECT_FALSE(std::filesystem::exists("scores.dat"));
}

// Every key written by one run is read back by the next, including -1 and names
// with blanks and letters beyond ASCII (UTF-8).
TEST_F(OptionsTest, SaveThenFreshLoadRoundTripsEveryKey) {
  // The order of the two passes matters: 5 shows that a stored limit replaces the default -1, and
  // -1 comes last because the text check after the loop expects Timelimit=-1.
  for (int32_t timeLimit : {5, -1}) {
    GameSettings& s = load();
    // These values differ from the first-run defaults (music volume 99 against 50, speed 3 against
    // 1), so a key that was not written or not read back shows up as its default.
    s.fullscreen = false;
    s.sfxOn = false;
    s.sfxVolume = 0;
    s.musicOn = false;
    s.musicVolume = 99;
    s.gameSpeed = 3;
    s.solitaireDifficulty = 2;
    s.timeLimit = timeLimit;
    // The blanks at both ends and the double blank inside "  two  blanks " must survive, so a
    // reader that trims or collapses blanks fails here.
    const char* names[8] = {"J\u00fcrgen M\u00fcller",
                            "Anna-Lena",
                            "Bj\u00f6rn, der Gro\u00dfe!",
                            "?",
                            "  two  blanks ",
                            "\u00c4\u00d6\u00dc \u0150\u0151",
                            "Zo\u00eb",
                            "x"};
    for (int i = 0; i < 4; ++i) {
      std::strcpy(s.classicPlayers[i].name, names[i]);
      // The formulas keep the two sets apart: types are 1, 2, 0, 1 here and 2, 0, 1, 2 below,
      // difficulties 3, 2, 1, 0 and 0, 1, 2, 3. No row has the same pair in both sets, so mixed-up
      // sections are noticed.
      s.classicPlayers[i].type = (i + 1) % 3;
      s.classicPlayers[i].difficulty = 3 - i;
      std::strcpy(s.moorvalePlayers[i].name, names[4 + i]);
      s.moorvalePlayers[i].type = (i + 2) % 3;
      s.moorvalePlayers[i].difficulty = i;
    }
    s.lanSlots[0] = {2, 3};
    s.lanSlots[1] = {1, 0};
    std::strcpy(s.campaignPlayerName, "Ma\u00eftre Sch\u00fctz");
    s.saveOptions();

    reopenEngine();
    // A new object, not s, is compared, so no field can pass merely because it kept the value
    // assigned above.
    GameSettings fresh;
    EXPECT_EQ(fresh.fullscreen, false);
    EXPECT_EQ(fresh.sfxOn, false);
    EXPECT_EQ(fresh.sfxVolume, 0);
    EXPECT_EQ(fresh.musicOn, false);
    EXPECT_EQ(fresh.musicVolume, 99);
    EXPECT_EQ(fresh.gameSpeed, 3);
    EXPECT_EQ(fresh.solitaireDifficulty, 2);
    EXPECT_EQ(fresh.timeLimit, timeLimit);
    for (int i = 0; i < 4; ++i) {
      EXPECT_STREQ(fresh.classicPlayers[i].name, names[i]);
      EXPECT_EQ(fresh.classicPlayers[i].type, (i + 1) % 3);
      EXPECT_EQ(fresh.classicPlayers[i].difficulty, 3 - i);
      EXPECT_STREQ(fresh.moorvalePlayers[i].name, names[4 + i]);
      EXPECT_EQ(fresh.moorvalePlayers[i].type, (i + 2) % 3);
      EXPECT_EQ(fresh.moorvalePlayers[i].difficulty, i);
    }
    EXPECT_EQ(fresh.lanSlots[0].type, 2);
    EXPECT_EQ(fresh.lanSlots[0].difficulty, 3);
    EXPECT_EQ(fresh.lanSlots[1].type, 1);
    EXPECT_EQ(fresh.lanSlots[1].difficulty, 0);
    EXPECT_STREQ(fresh.campaignPlayerName, "Ma\u00eftre Sch\u00fctz");
  }
  // The sections and keys as the ini file names them.
  const std::string text = readText("Druvan.ini");
  for (const char* piece :
       {"[Options]", "Fullscreen=0", "SFXOn=0", "SFXVolume=0", "MusicOn=0", "MusicVolume=99", "Gamespeed=3",
        "[Solitaire]", "Difficulty=2", "[Druvan]", "Timelimit=-1", "[Player1]", "[Player4]", "[LanPlayer1]",
        "[LanPlayer2]", "[PlayerCampagne]", "[Player1MV]", "[Player4MV]"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
}

// A user-edited file: every value that later indexes a table is brought into its range.
// Names an older version kept as code-page-1252 bytes are read as the same letters in
// UTF-8, also when their one letter beyond ASCII comes last and its byte could begin a
// UTF-8 sequence; a name that is UTF-8 stays as it is, and one that fills its field and was
// cut inside its last letter loses that piece, not the name.
TEST_F(OptionsTest, StoredNamesAreReadAsUtf8) {
  // The cut name is 1016 + 2 + 3 + 2 = 1023 bytes, and its last two bytes begin a three-byte
  // letter, so they are dropped and 1021 remain. "Ren\xE9" has only 4 bytes, cannot have been cut
  // by the field, and so its last byte counts as a letter of its own.
  const struct {
    const char* what;
    // Raw bytes as they stand in the file. A hex escape swallows each hex digit that follows, so a
    // new case with a digit or a to f after such a byte needs its literal split.
    std::string stored;
    std::string read;
  } cases[] = {
      {"code-page-1252 umlauts", "J\xFCrgen M\xFCller", "J\u00fcrgen M\u00fcller"},
      {"code-page-1252 capitals and sharp s", "\xC4\xD6\xDC\xDF", "\u00c4\u00d6\u00dc\u00df"},
      {"UTF-8 stays", "J\u00fcrgen \u00d6d\u00f6n \u0151", "J\u00fcrgen \u00d6d\u00f6n \u0151"},
      {"a replacement character is whole UTF-8", "a\uFFFDb", "a\uFFFDb"},
      {"a code-page-1252 capital A tilde at the end", "Ann\xC3", "Ann\u00c3"},
      {"a code-page-1252 e acute at the end", "Ren\xE9", "Ren\u00e9"},
      {"a code-page-1252 sharp s at the end", "Strau\xDF", "Strau\u00df"},
      {"a code-page-1252 e acute after three letters", "Jos\xE9", "Jos\u00e9"},
      {"a UTF-8 name that fills its field, cut inside its last letter",
       std::string(1016, 'a') + "\u00e4\u20ac\xE2\x82", std::string(1016, 'a') + "\u00e4\u20ac"},
      {"plain ASCII", "Bert", "Bert"},
  };
  for (const auto& c : cases) {
    {
      // The inner block closes the stream, and so flushes the file, before the engine is reopened.
      // Binary mode keeps the bytes as given, and trunc removes the previous case.
      std::ofstream ini("Druvan.ini", std::ios::binary | std::ios::trunc);
      ini << "[Player1]\nName=" << c.stored << "\n";
    }
    reopenEngine();
    GameSettings fresh;
    EXPECT_EQ(std::string(fresh.classicPlayers[0].name), c.read) << c.what;
  }
  // A name of 1023 bytes of two-byte letters, stored by an older version as cp1252 bytes,
  // is kept whole up to the last letter that fits the name's array.
  {
    std::ofstream ini("Druvan.ini", std::ios::binary | std::ios::trunc);
    // 0xE4 would begin a three-byte UTF-8 sequence, but another 0xE4 cannot continue one, so the
    // stored name is not UTF-8 and has to be converted.
    ini << "[Player1]\nName=" << std::string(1023, '\xE4') << "\n";
  }
  reopenEngine();
  GameSettings fresh;
  std::string expected;
  // Each stored byte becomes two, 2046 in all. Of the 1023 bytes available, 511 letters take 1022;
  // the last byte stays unused because half a letter would not be valid UTF-8.
  for (int i = 0; i < 511; ++i) expected += "\u00e4";
  EXPECT_EQ(std::string(fresh.classicPlayers[0].name), expected);
}

TEST_F(OptionsTest, OutOfRangeValuesAreClamped) {
  struct Case {
    const char* section;
    const char* key;
    int value;
  };
  const Case cases[] = {
      {"Options", "SFXVolume", 250},   {"Options", "MusicVolume", -5},  {"Options", "Gamespeed", 9},
      {"Solitaire", "Difficulty", -3}, {"Druvan", "Timelimit", -7},     {"Player1", "Type", 5},
      {"Player2", "Difficulty", -1},   {"Player3MV", "Type", -4},       {"Player4MV", "Difficulty", 77},
      {"LanPlayer1", "Type", 3},       {"LanPlayer2", "Difficulty", 4}, {"Sol_RM", "way", 1},
      {"Sol_RM", "field", 9},
  };
  // The values must be in the ini before load() reads them. Each is pulled to the nearest end of
  // its range, such as 250 to 100 for a volume or -4 to 0 for a type; the campaign field is the
  // exception and falls back to 0.
  for (const Case& c : cases) engine_->Ini_SetInt(c.section, c.key, c.value);
  std::string longName(3000, 'n');
  engine_->Ini_SetString("Player2", "Name", longName.c_str());

  GameSettings& s = load();
  EXPECT_EQ(s.sfxVolume, 100);
  EXPECT_EQ(s.musicVolume, 0);
  EXPECT_EQ(s.gameSpeed, 3);
  EXPECT_EQ(s.solitaireDifficulty, 0);
  EXPECT_EQ(s.timeLimit, -1);
  EXPECT_EQ(s.classicPlayers[0].type, 2);
  EXPECT_EQ(s.classicPlayers[1].difficulty, 0);
  EXPECT_EQ(s.moorvalePlayers[2].type, 0);
  EXPECT_EQ(s.moorvalePlayers[3].difficulty, 3);
  EXPECT_EQ(s.lanSlots[0].type, 2);
  EXPECT_EQ(s.lanSlots[1].difficulty, 3);
  EXPECT_EQ(s.campaignStart.way, 1);
  EXPECT_EQ(s.campaignStart.field, 0) << "way 1 was never reached: its first field";
  // The 3000 letters must be cut to leave room for the closing zero, so index 1023 is checked
  // directly as well as the length.
  EXPECT_LE(std::strlen(s.classicPlayers[1].name), 1023u);
  EXPECT_EQ(s.classicPlayers[1].name[1023], '\0');

  // This second round reaches the ends the first one left out: 99 minutes becomes 5, way 200
  // becomes 4 and field -3 becomes 0.
  engine_->Ini_SetInt("Druvan", "Timelimit", 99);
  engine_->Ini_SetInt("Sol_RM", "way", 200);
  engine_->Ini_SetInt("Sol_RM", "field", -3);
  GameSettings& t = load();
  EXPECT_EQ(t.timeLimit, 5);
  EXPECT_EQ(t.campaignStart.way, 4);
  EXPECT_EQ(t.campaignStart.field, 0);
}

TEST_F(OptionsTest, TextsFromTheStringTable) {
  std::filesystem::create_directories("data/Text");
  // The unnamed stream is destroyed at the end of this statement, which closes the file before
  // loadResources() needs it.
  std::ofstream("data/Text/strings.tbl") << "PlayerNameHuman=Spieler\n"
                                            "NoText=---\n"
                                            "LocalgameMenuTimeLimitNone=none\n"
                                            "LocalgameMenuTimeLimit30Secondes=30 s\n"
                                            "LocalgameMenuTimeLimit5Minutes=5 min\n"
                                            "AchievementHighestScore=best\n"
                                            "AchievementFewestCardsNeeded=fewest\n"
                                            "AchievementMostWishstones=stones\n";
  loadResources();
  // Settings are loaded after the string table, because the default player names come from
  // PlayerNameHuman; without a table they are empty.
  GameSettings& s = load();
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(s.classicPlayers[i].name, "Spieler");
    EXPECT_STREQ(s.moorvalePlayers[i].name, "Spieler");
  }
  EXPECT_STREQ(s.campaignPlayerName, "Spieler");

  // 7 and -2 are no known limits and give the NoText entry "---". Limit 1 is a known one whose key
  // is not in this table, and that gives null instead.
  const struct {
    int32_t limit;
    const char* text;
  } limits[] = {{-1, "none"}, {0, "30 s"}, {5, "5 min"}, {7, "---"}, {-2, "---"}};
  for (const auto& c : limits) EXPECT_STREQ(getTimeLimitText(c.limit), c.text) << c.limit;
  EXPECT_EQ(getTimeLimitText(1), nullptr) << "key missing from the table";

  // Ids 0 and 5 share a text, as do 4 and 9. Id 11 is past the end and gives null even with the
  // table loaded, unlike an unknown time limit.
  const struct {
    int32_t id;
    const char* text;
  } names[] = {{0, "best"}, {4, "fewest"}, {5, "best"}, {9, "fewest"}, {10, "stones"}};
  for (const auto& c : names) EXPECT_STREQ(getAchievementName(c.id), c.text) << c.id;
  EXPECT_EQ(getAchievementName(11), nullptr);
  // The table has to go, since another test in this program expects null texts when none is
  // loaded.
  freeResources();
}

TEST(ProfileTables, TimeLimitSeconds) {
  // The argument is a position from 0 to 6, one more than the stored limit: limit 0 ("30 s") is
  // position 1 with 30 seconds, limit 5 is position 6 with 300, and "none" is position 0 with -1.
  const float seconds[7] = {-1.0f, 30.0f, 45.0f, 60.0f, 120.0f, 180.0f, 300.0f};
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(getTimeLimitSeconds(i), seconds[i]) << i;
}

TEST(ProfileTables, TextsWithoutStringTableAreNull) {
  // Both loops run past the known values on each side, so without a table even an unknown limit
  // gives null rather than "---".
  for (int id = -1; id <= 11; ++id) EXPECT_EQ(getAchievementName(id), nullptr) << id;
  for (int limit = -2; limit <= 7; ++limit) EXPECT_EQ(getTimeLimitText(limit), nullptr) << limit;
}

namespace {
// The hook is a plain function that cannot capture anything, so the test steers it through these
// two globals.
float gHookFactor = 0.0f;
bool gHookApplies = false;
bool testHook(float* factor) {
  if (gHookApplies) *factor = gHookFactor;
  return gHookApplies;
}
}  // namespace

TEST_F(ProfileTest, GameSpeedFactor) {
  GameSettings& s = load();
  // getGameSpeedFactor() takes no settings argument and reads the speed through this global
  // pointer.
  theSettings = &s;
  struct Case {
    int32_t gameSpeed;
    float factor;
  };
  for (const Case c :
       {Case{0, 0.5f}, Case{1, 1.0f}, Case{2, 2.0f}, Case{3, 5.0f}, Case{4, 1.0f}, Case{-1, 1.0f}}) {
    // Assigned directly, past the clamping done on load, so 4 and -1 reach the function and must
    // give the normal factor 1.0.
    s.gameSpeed = c.gameSpeed;
    EXPECT_FLOAT_EQ(getGameSpeedFactor(), c.factor) << c.gameSpeed;
  }
  // A screen that sets its own speed (the tutorial, a LAN game) wins over the option.
  s.gameSpeed = 3;
  setGameSpeedOverride(testHook);
  gHookApplies = true;
  gHookFactor = 1.0f;
  // The option alone would give 5.0, so a factor of 1.0 from the hook counts as an answer and not
  // as "no override".
  EXPECT_FLOAT_EQ(getGameSpeedFactor(), 1.0f);
  gHookFactor = 2.5f;
  EXPECT_FLOAT_EQ(getGameSpeedFactor(), 2.5f);
  gHookApplies = false;
  // gHookFactor still holds 2.5; the hook's false result alone brings the option back.
  EXPECT_FLOAT_EQ(getGameSpeedFactor(), 5.0f);
  setGameSpeedOverride(nullptr);
  // Without settings the factor is 1.0. Clearing the pointer and the hook also keeps later tests
  // from reaching this test's state.
  theSettings = nullptr;
  EXPECT_FLOAT_EQ(getGameSpeedFactor(), 1.0f);
}

}  // namespace
