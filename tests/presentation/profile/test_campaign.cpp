// Campaign progress in [Sol_RM] and [Sol_RM_Gamefield].
#include <string>

#include "ProfileFixture.h"

namespace {

// The order matters: FieldKeys compares its expected values with these names by index. Seven of
// the values have a second key with "_prev"; "_enabled", "_points" and "_nextgoal" have none.
const char* const kSuffixes[17] = {"_enabled",
                                   "_points",
                                   "_druidpoints",
                                   "_nextgoal",
                                   "_addcards",
                                   "_coins",
                                   "_solBonusRepeat",
                                   "_solBonusPoints",
                                   "_symbolPieces",
                                   "_doublePieces",
                                   "_prevdruidpoints",
                                   "_prevaddcards",
                                   "_prevcoins",
                                   "_prevsolBonusRepeat",
                                   "_prevsolBonusPoints",
                                   "_prevsymbolPieces",
                                   "_prevdoublePieces"};

// Fields in each of the four ways, 20 in all. Positions count through them in this order, so the
// ways start at 0, 4, 9 and 14.
const int kFields[4] = {4, 5, 5, 6};

class CampaignTest : public ProfileTest {
 protected:
  // Reads the value through the engine and not from the profile. A missing key gives -12345, which
  // keeps it apart from a key that holds 0.
  int fileKey(int way, int field, const char* suffix) {
    const std::string key = "Way_" + std::to_string(way) + "_Field_" + std::to_string(field) + suffix;
    return engine_->Ini_GetInt("Sol_RM_Gamefield", key.c_str(), -12345);
  }

  static void enablePositions(GameSettings& s, int count) {
    for (int p = 0; p < count; ++p) entryAt(s, p).enabled = true;
  }

  // Turns a position from 0 to 19 into way and field by taking off the length of each way passed:
  // 11 - 4 = 7, 7 - 5 = 2, so position 11 is way 2, field 2. Position 20 would ask for field 6 of
  // way 3, for which there is no entry to dereference.
  static GamefieldEntry& entryAt(GameSettings& s, int position) {
    int way = 0;
    while (way < 3 && position >= kFields[way]) position -= kFields[way++];
    return *s.getGamefieldEntry(static_cast<int8_t>(way), static_cast<int8_t>(position));
  }

  // The values all differ, so two keys that were swapped on writing or reading would show up.
  static GamefieldEntry sampleEntry() {
    GamefieldEntry e{};
    e.enabled = true;
    e.points = 1200;
    e.druidpoints = 2100;
    e.nextgoal = 2750;
    e.addcards = 3;
    e.coins = 4;
    e.solBonusRepeat = 5;
    e.solBonusPoints = 6;
    e.symbolPieces = 7;
    e.doublePieces = 8;
    e.prevdruidpoints = 1900;
    e.prevaddcards = 9;
    e.prevcoins = 10;
    e.prevsolBonusRepeat = 11;
    e.prevsolBonusPoints = 12;
    e.prevsymbolPieces = 13;
    e.prevdoublePieces = 14;
    return e;
  }
};

TEST_F(CampaignTest, NewFileIsNewCampaign) {
  GameSettings& s = load();
  for (int p = 0; p < 20; ++p) EXPECT_FALSE(entryAt(s, p).enabled) << p;
  EXPECT_EQ(s.campaignStart.way, 0);
  EXPECT_EQ(s.campaignStart.field, 0);
  EXPECT_EQ(s.campaignStart.druidpoints, 0);
  EXPECT_EQ(s.getHighestReachableLevel(), 0);
}

TEST_F(CampaignTest, GamefieldEntrySlots) {
  GameSettings& s = load();
  // The slots are not the campaign positions. The ways start at 0, 8, 18 and 28, which leaves each
  // of the first three twice as many slots as it has fields. Field 5 of way 3 is slot 28 + 5 = 33,
  // although its position is 19.
  EXPECT_EQ(s.getGamefieldEntry(0, 0), &s.gamefields[0]);
  EXPECT_EQ(s.getGamefieldEntry(0, 3), &s.gamefields[3]);
  EXPECT_EQ(s.getGamefieldEntry(1, 0), &s.gamefields[8]);
  EXPECT_EQ(s.getGamefieldEntry(2, 4), &s.gamefields[22]);
  EXPECT_EQ(s.getGamefieldEntry(3, 5), &s.gamefields[33]);
  // One field past the end of each way, one way too many, and a negative way and field.
  for (auto [way, field] : {std::pair<int, int>{0, 4}, {1, 5}, {2, 5}, {3, 6}, {4, 0}, {-1, 0}, {0, -1}})
    EXPECT_EQ(s.getGamefieldEntry(static_cast<int8_t>(way), static_cast<int8_t>(field)), nullptr)
        << way << "/" << field;
}

TEST_F(CampaignTest, HighestReachableLevel) {
  struct Case {
    const char* what;
    int enabled;  // positions 0..enabled-1 are enabled
    int way, field;
    int result;
  };
  // With seven enabled the last enabled position is 6. A start at way 1, field 1 is position 4 + 1
  // = 5, so 6 is the result; field 4 is position 8, which lies further on and is the result
  // itself. With all twenty enabled the result is the goal, 20, one past the last field.
  const Case cases[] = {
      {"nothing won", 0, 0, 0, 0},
      {"all twenty", 20, 4, 0, 20},
      {"position behind the first open field", 7, 1, 1, 6},
      {"position past the first open field", 7, 1, 4, 8},
  };
  for (const Case& c : cases) {
    // Only memory is changed in this loop, so each load starts again from a profile with nothing
    // enabled.
    GameSettings& s = load();
    enablePositions(s, c.enabled);
    s.campaignStart.way = static_cast<uint8_t>(c.way);
    s.campaignStart.field = static_cast<uint8_t>(c.field);
    EXPECT_EQ(s.getHighestReachableLevel(), c.result) << c.what;
  }
}

// Each field has seventeen keys; a disabled field writes zeros, "_enabled" 7 reads as set.
TEST_F(CampaignTest, FieldKeys) {
  GameSettings& s = load();
  *s.getGamefieldEntry(3, 5) = sampleEntry();
  s.persistGamefieldEntry(3, 5);
  const int expected[17] = {1, 1200, 2100, 2750, 3, 4, 5, 6, 7, 8, 1900, 9, 10, 11, 12, 13, 14};
  for (int k = 0; k < 17; ++k) EXPECT_EQ(fileKey(3, 5, kSuffixes[k]), expected[k]) << kSuffixes[k];
  const std::string text = readText("Druvan.ini");
  EXPECT_NE(text.find("Way_3_Field_5_prevdoublePieces=14"), std::string::npos);
  // Counts the lines of this field by their common prefix, so a key beyond the seventeen known
  // ones would be noticed as well.
  size_t keys = 0;
  for (size_t at = text.find("Way_3_Field_5_"); at != std::string::npos;
       at = text.find("Way_3_Field_5_", at + 1))
    ++keys;
  EXPECT_EQ(keys, 17u);

  // The other values stay filled in, which shows that the zeros in the file come from the cleared
  // flag alone.
  GamefieldEntry disabled = sampleEntry();
  disabled.enabled = false;
  *s.getGamefieldEntry(0, 3) = disabled;
  s.persistGamefieldEntry(0, 3);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(fileKey(0, 3, kSuffixes[k]), 0) << kSuffixes[k];

  // Written past the profile, straight into the engine's settings, so that the next load meets
  // values the profile itself would not store.
  engine_->Ini_SetInt("Sol_RM_Gamefield", "Way_1_Field_2_enabled", 7);
  engine_->Ini_SetInt("Sol_RM_Gamefield", "Way_1_Field_2_addcards", 258);
  engine_->Ini_SetInt("Sol_RM_Gamefield", "Way_1_Field_2_druidpoints", -5);
  GameSettings& t = load();
  const GamefieldEntry& read = *t.getGamefieldEntry(1, 2);
  EXPECT_TRUE(read.enabled);
  // 258 is 0x102, and its low byte is 2.
  EXPECT_EQ(read.addcards, 2) << "a byte field takes the low byte";
  EXPECT_EQ(read.druidpoints, -5);
  EXPECT_EQ(t.getGamefieldEntry(3, 5)->prevsymbolPieces, 13);
  // Writing the entry back turns the 7 into a plain 1, because only set or not set was kept.
  t.persistGamefieldEntry(1, 2);
  EXPECT_EQ(fileKey(1, 2, "_enabled"), 1);

  // The reset changes the file and leaves the loaded entry alone, so persisting that entry again
  // would bring the old values back.
  t.resetGamefieldEntry(3, 5);
  for (int k = 0; k < 17; ++k) EXPECT_EQ(fileKey(3, 5, kSuffixes[k]), 0) << kSuffixes[k];
  EXPECT_TRUE(t.getGamefieldEntry(3, 5)->enabled) << "memory is not touched";
}

TEST_F(CampaignTest, SaveWithUnchangedPositionWritesNothing) {
  GameSettings& s = load();
  // Saving compares the position in the file with the one in memory. They are made equal here, so
  // the changed druid total and the changed entry are not written.
  engine_->Ini_SetInt("Sol_RM", "way", 1);
  engine_->Ini_SetInt("Sol_RM", "field", 2);
  const std::string before = readText("Druvan.ini");
  s.campaignStart.way = 1;
  s.campaignStart.field = 2;
  s.campaignStart.druidpoints = 999;
  *s.getGamefieldEntry(1, 1) = sampleEntry();
  s.saveSolitaireProgress();
  EXPECT_EQ(readText("Druvan.ini"), before);
}

TEST_F(CampaignTest, SaveAfterMoveWritesStartAndFieldLeftBehind) {
  GameSettings& s = load();
  // The values follow the member order: addcards, druidpoints, solBonusRepeat, solBonusPoints,
  // symbolPieces, doublePieces, coins, way, field. The table below expects the same numbers under
  // their key names.
  s.campaignStart = {1, 2100, 2, 3, 4, 5, 6, 1, 2};
  *s.getGamefieldEntry(1, 1) = sampleEntry();
  s.saveSolitaireProgress();
  const struct {
    const char* key;
    int value;
  } start[] = {{"addcards", 1},     {"druidpoints", 2100}, {"solBonusRepeat", 2}, {"solBonusPoints", 3},
               {"symbolPieces", 4}, {"doublePieces", 5},   {"coins", 6},          {"way", 1},
               {"field", 2}};
  for (const auto& k : start) EXPECT_EQ(engine_->Ini_GetInt("Sol_RM", k.key, -1), k.value) << k.key;
  EXPECT_EQ(fileKey(1, 1, "_enabled"), 1);
  EXPECT_EQ(fileKey(1, 1, "_prevdoublePieces"), 14);
  // The new position is way 1, field 2, so field 1 is written and field 0 gets no key at all.
  EXPECT_EQ(fileKey(1, 0, "_enabled"), -12345) << "only the field just left behind";

  // With a new engine the values can only come from the file on disk, not from what the old engine
  // held in memory.
  reopenEngine();
  GameSettings fresh;
  EXPECT_EQ(fresh.campaignStart.druidpoints, 2100);
  EXPECT_EQ(fresh.campaignStart.field, 2);
  EXPECT_EQ(fresh.getGamefieldEntry(1, 1)->nextgoal, 2750);
}

// Replaying a way's last field: a lower druid total keeps the stored result (compared as
// unsigned numbers), a higher or equal one replaces it.
TEST_F(CampaignTest, ReplayedWayEndKeepsBetterStoredResult) {
  struct Case {
    const char* what;
    int stored;
    int replay;
    bool keepsStored;
  };
  // As an unsigned number -1 is 4294967295. Stored, it therefore beats a replay of 6000, and as a
  // replay it beats a stored 5000.
  const Case cases[] = {
      {"lower replay", 5000, 4000, true},
      {"equal replay", 5000, 5000, false},
      {"higher replay", 5000, 6000, false},
      {"stored -1 is the largest unsigned total", -1, 6000, true},
      {"replay -1 beats any stored total", 5000, -1, false},
  };
  for (const Case& c : cases) {
    // The save at the end of each round leaves way 2, field 0 in the file. Without setting the
    // position back to way 1's last field, the next round would see no move and save nothing.
    engine_->Ini_SetInt("Sol_RM", "way", 1);
    engine_->Ini_SetInt("Sol_RM", "field", 4);
    GamefieldEntry stored = sampleEntry();
    stored.druidpoints = c.stored;
    stored.points = 111;
    GameSettings& s = load();
    *s.getGamefieldEntry(1, 4) = stored;
    // Puts the earlier result into the file. The entry in memory is then replaced by the replay,
    // so the save finds two different results to compare.
    s.persistGamefieldEntry(1, 4);

    GamefieldEntry replay = sampleEntry();
    replay.druidpoints = c.replay;
    replay.points = 222;
    replay.prevdruidpoints = 333;
    *s.getGamefieldEntry(1, 4) = replay;
    // Moving to the first field of way 2 makes field 4 of way 1 the one left behind.
    s.campaignStart.way = 2;
    s.campaignStart.field = 0;
    s.saveSolitaireProgress();

    const GamefieldEntry& now = *s.getGamefieldEntry(1, 4);
    const int wantDruid = c.keepsStored ? c.stored : c.replay;
    const int wantPoints = c.keepsStored ? 111 : 222;
    EXPECT_EQ(fileKey(1, 4, "_druidpoints"), wantDruid) << c.what;
    EXPECT_EQ(fileKey(1, 4, "_points"), wantPoints) << c.what;
    // When the stored result wins, it is also copied back into memory, so file and memory agree on
    // total and points.
    EXPECT_EQ(now.druidpoints, wantDruid) << c.what;
    EXPECT_EQ(now.points, wantPoints) << c.what;
    EXPECT_EQ(now.prevdruidpoints, 333) << c.what << ": prev values stay as in memory";
    // When the stored result is kept, the file keeps its old prev value too, 1900 from the sample
    // entry, while memory holds the replay's 333.
    EXPECT_EQ(fileKey(1, 4, "_prevdruidpoints"), c.keepsStored ? 1900 : 333) << c.what;
  }
}

TEST_F(CampaignTest, ResetThenReloadGivesNewCampaign) {
  struct Case {
    const char* what;
    int enabled;
    int way, field;
  };
  // The stale rows have a position but no enabled field, so the reset must clear the position even
  // where no progress backs it.
  const Case cases[] = {
      {"inside way 1", 6, 1, 2},
      {"finished campaign", 20, 4, 0},
      {"stale position in way 1", 0, 1, 3},
      {"stale position in way 0", 0, 0, 2},
  };
  for (const Case& c : cases) {
    GameSettings& s = load();
    enablePositions(s, c.enabled);
    for (int p = 0; p < c.enabled; ++p) {
      entryAt(s, p).druidpoints = 100 * p;
    }
    s.campaignStart = {1, 500, 1, 1, 1, 1, 1, static_cast<uint8_t>(c.way), static_cast<uint8_t>(c.field)};
    // Gives all 20 fields their keys first, so that the reset has old values to overwrite.
    for (int w = 0; w < 4; ++w)
      for (int f = 0; f < kFields[w]; ++f)
        s.persistGamefieldEntry(static_cast<int8_t>(w), static_cast<int8_t>(f));
    // Persisting the entries does not write the start position, so it is put into the file by
    // hand.
    engine_->Ini_SetInt("Sol_RM", "way", c.way);
    engine_->Ini_SetInt("Sol_RM", "field", c.field);
    engine_->Ini_SetInt("Sol_RM", "druidpoints", 500);

    s.resetSolitaireProgress();
    // Reads the file again, so the checks on memory below also show what the reset wrote.
    s.loadSolitaireProgress();
    for (int p = 0; p < 20; ++p) EXPECT_FALSE(entryAt(s, p).enabled) << c.what << " " << p;
    EXPECT_EQ(s.campaignStart.way, 0) << c.what;
    EXPECT_EQ(s.campaignStart.field, 0) << c.what;
    EXPECT_EQ(s.campaignStart.druidpoints, 0) << c.what;
    EXPECT_EQ(s.campaignStart.addcards, 0) << c.what;
    EXPECT_EQ(s.getHighestReachableLevel(), 0) << c.what;
    // The keys must still be there with the value 0; a removed key would read as -12345 and fail.
    for (int w = 0; w < 4; ++w)
      for (int f = 0; f < kFields[w]; ++f)
        for (const char* suffix : kSuffixes)
          ASSERT_EQ(fileKey(w, f, suffix), 0) << c.what << w << f << suffix;
  }
}

TEST_F(CampaignTest, LastGameResult) {
  GameSettings& s = load();
  // Set beforehand to show that a chapter result takes the place of a waiting field result.
  s.fieldResultPending = true;
  s.setLastGameResult(9000, 1, 2, 3, 4, 5, 6, 7);
  EXPECT_EQ(s.lastChapterTotal, 9000);
  // The seven parts are kept in the order of the arguments; the total before them is stored apart.
  for (int i = 0; i < 7; ++i) EXPECT_EQ(s.chapterResultParts[i], i + 1);
  EXPECT_TRUE(s.chapterResultPending);
  EXPECT_FALSE(s.fieldResultPending);
}

}  // namespace

// A stored field outside its way never opens a field the progress has not reached: it
// goes to the highest enabled position when that lies in the stored way, else to the
// way's first field. A field inside its way stays as stored.
TEST_F(CampaignTest, AStoredFieldOutsideItsWayGoesBackToWhatTheProgressReaches) {
  struct Case {
    const char* what;
    int enabled;  // positions 0 to enabled - 1 are enabled in the file
    int way, field;
    int wantField;
  };
  // Seven enabled positions end at 6, which is way 1, field 2, so fields 5 and -2 of way 1 both
  // become 2. Twelve end at 11, in way 2, so a wrong field in way 0 falls back to 0. The last row
  // keeps field 3 with nothing enabled, since only the range decides whether a field is corrected.
  const Case cases[] = {
      {"fresh profile, way 0 field 9", 0, 0, 9, 0},
      {"two fields won, way 0 field 9", 2, 0, 9, 1},
      {"way 0 done, way 1 reached, way 1 field 7", 5, 1, 7, 0},
      {"three fields of way 1, way 1 field 5", 7, 1, 5, 2},
      {"negative field", 7, 1, -2, 2},
      {"way 2 never reached, way 2 field 12", 5, 2, 12, 0},
      {"later ways reached, way 0 field 4", 12, 0, 4, 0},
      {"a field inside its way stays", 0, 1, 3, 3},
  };
  for (const Case& c : cases) {
    // All twenty flags are written, zeros included, because the file still holds those of the
    // previous case.
    for (int p = 0; p < 20; ++p) {
      int way = 0;
      int field = p;
      while (way < 3 && field >= kFields[way]) field -= kFields[way++];
      const std::string key = "Way_" + std::to_string(way) + "_Field_" + std::to_string(field) + "_enabled";
      engine_->Ini_SetInt("Sol_RM_Gamefield", key.c_str(), p < c.enabled ? 1 : 0);
    }
    engine_->Ini_SetInt("Sol_RM", "way", c.way);
    engine_->Ini_SetInt("Sol_RM", "field", c.field);
    // The correction happens on loading, so the file must be complete before this line.
    GameSettings& s = load();
    // The way stays as stored, even where the progress never reached it; only the field is
    // corrected.
    EXPECT_EQ(s.campaignStart.way, c.way) << c.what;
    EXPECT_EQ(s.campaignStart.field, c.wantField) << c.what;
  }
}
