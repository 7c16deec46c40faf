#include "presentation/profile/GameSettings.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/musicmanager.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "platform/engine/HGE.h"
#include "platform/engine/Utf8.h"
#include "platform/files/FileAccess.h"
#include "presentation/profile/IniAccess.h"
#include "presentation/resources/Resources.h"

GameSettings* theSettings = nullptr;

namespace {

const char kScoresFile[] = "scores.dat";
const char kScoresMagic[4] = {'Z', 'R', 'V', '\0'};
constexpr int32_t kScoresVersion = 105;

// Byte offsets of the sections of "scores.dat".
constexpr size_t kUnlockedOffset = 8;
constexpr size_t kSolitaireOffset = 20;
constexpr size_t kAchievementOffset = 61700;
constexpr size_t kCampaignOffset = 73008;
constexpr size_t kEntrySize = ProfileNameSize + 4;

static_assert(kSolitaireOffset + 60 * kEntrySize == kAchievementOffset, "scores layout");
static_assert(kAchievementOffset + AchievementCount * kEntrySize == kCampaignOffset, "scores layout");
static_assert(kCampaignOffset + HighscoreRanks * kEntrySize == ScoresFileSize, "scores layout");

const char* const kDefaultNames[HighscoreRanks] = {"Taranis", "Orlea", "Teutates", "Esus", "Freya"};
constexpr int32_t kCampaignDefaults[HighscoreRanks] = {35500, 34200, 32500, 31200, 30800};
constexpr int32_t kAchievementDefaults[AchievementCount] = {50, 30, 8, 30, 25, 50, 30, 8, 30, 25, 5};

// Copies at most 1023 characters and zero-fills the rest of the name; src may be the
// name itself.
// The name as UTF-8 (one stored as code-page-1252 bytes by an older version is turned
// into UTF-8), cut between two characters where it is longer than the array holds. A
// stored name fills its field at 1023 bytes, the most the array (and a settings value
// read) holds.
void copyName(char (&dst)[ProfileNameSize], const char* src) {
  const std::string name = utf8::fromStoredName(src != nullptr ? src : "", ProfileNameSize - 1);
  std::memset(dst, 0, ProfileNameSize);
  utf8::copyCut(dst, ProfileNameSize, name.c_str());
}

void putInt32(std::vector<uint8_t>& out, size_t at, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  out[at] = static_cast<uint8_t>(v);
  out[at + 1] = static_cast<uint8_t>(v >> 8);
  out[at + 2] = static_cast<uint8_t>(v >> 16);
  out[at + 3] = static_cast<uint8_t>(v >> 24);
}

int32_t getInt32(const uint8_t* in) {
  const uint32_t v = static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
                     static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
  return static_cast<int32_t>(v);
}

// The name up to its zero, then zeros; then the value.
void putEntry(std::vector<uint8_t>& out, size_t at, const HighscoreEntry& entry) {
  const size_t length = strnlen(entry.name, ProfileNameSize - 1);
  std::memcpy(&out[at], entry.name, length);
  putInt32(out, at + ProfileNameSize, entry.value);
}

// Reads one entry when all its bytes are there; the name always ends inside its array.
void getEntry(const std::vector<uint8_t>& in, size_t at, HighscoreEntry& entry) {
  if (in.size() < at + kEntrySize) return;
  char stored[ProfileNameSize];
  std::memcpy(stored, &in[at], ProfileNameSize);
  stored[ProfileNameSize - 1] = '\0';
  copyName(entry.name, stored);
  entry.value = getInt32(&in[at + ProfileNameSize]);
}

// Ranks an entry into a five-row table: the rank, or -1 when score does not beat rank 4.
int32_t insertIntoTable(HighscoreEntry (&table)[HighscoreRanks], const char* name, int32_t score) {
  if (score <= table[HighscoreRanks - 1].value) return -1;
  int32_t rank = 0;
  while (table[rank].value >= score) ++rank;
  for (int32_t i = HighscoreRanks - 1; i > rank; --i) table[i] = table[i - 1];
  copyName(table[rank].name, name);
  table[rank].value = score;
  return rank;
}

const char* const kPlayerSections[4] = {"Player1", "Player2", "Player3", "Player4"};
const char* const kMoorvaleSections[4] = {"Player1MV", "Player2MV", "Player3MV", "Player4MV"};
const char* const kLanSections[2] = {"LanPlayer1", "LanPlayer2"};

void loadPlayerRow(const char* section, int seat, PlayerSetup& row, const char* defaultName) {
  copyName(row.name, iniGetString(section, "Name", defaultName));
  row.type = std::clamp(iniGetInt(section, "Type", seat == 0 ? 0 : 1), 0, 2);
  row.difficulty = std::clamp(iniGetInt(section, "Difficulty", 1), 0, 3);
}

void savePlayerRow(const char* section, const PlayerSetup& row) {
  iniSetString(section, "Name", row.name);
  iniSetInt(section, "Type", row.type);
  iniSetInt(section, "Difficulty", row.difficulty);
}

}  // namespace

GameSettings::GameSettings()
    : gamefields{},
      fullscreen(true),
      sfxOn(true),
      sfxVolume(100),
      musicOn(true),
      musicVolume(50),
      gameSpeed(1),
      solitaireDifficulty(0),
      unlockedStartLevel{},
      timeLimit(-1),
      classicPlayers{},
      moorvalePlayers{},
      lanSlots{},
      campaignPlayerName{},
      solitaireHighscores{},
      achievements{},
      campaignHighscores{},
      campaignStart{},
      lastChapterTotal(0),
      fieldResultPending(false),
      chapterResultPending(false),
      chapterResultParts{},
      fieldEndCards{} {
  loadOptions();
  // The settings are made once at the start, before the first save of the scores.
  removeStaleTemporary(kScoresFile);
  loadScores();
  loadSolitaireProgress();
}

void GameSettings::loadOptions() {
  const char* humanName = getText("PlayerNameHuman");
  if (humanName == nullptr) humanName = "";

  fullscreen = iniGetInt("Options", "Fullscreen", 1) != 0;
  sfxOn = iniGetInt("Options", "SFXOn", 1) != 0;
  sfxVolume = std::clamp(iniGetInt("Options", "SFXVolume", 100), 0, 100);
  musicOn = iniGetInt("Options", "MusicOn", 1) != 0;
  musicVolume = std::clamp(iniGetInt("Options", "MusicVolume", 50), 0, 100);
  gameSpeed = std::clamp(iniGetInt("Options", "Gamespeed", 1), 0, 3);
  solitaireDifficulty = std::clamp(iniGetInt("Solitaire", "Difficulty", 0), 0, SolitaireDifficulties - 1);
  timeLimit = std::clamp(iniGetInt("Druvan", "Timelimit", -1), -1, 5);
  for (int i = 0; i < 4; ++i) loadPlayerRow(kPlayerSections[i], i, classicPlayers[i], humanName);
  for (int i = 0; i < 2; ++i) {
    lanSlots[i].type = std::clamp(iniGetInt(kLanSections[i], "Type", 0), 0, 2);
    lanSlots[i].difficulty = std::clamp(iniGetInt(kLanSections[i], "Difficulty", 1), 0, 3);
  }
  copyName(campaignPlayerName, iniGetString("PlayerCampagne", "Name", humanName));
  for (int i = 0; i < 4; ++i) loadPlayerRow(kMoorvaleSections[i], i, moorvalePlayers[i], humanName);
}

void GameSettings::saveOptions() {
  const IniBatch change;  // the 37 keys reach the file together
  iniSetInt("Options", "Fullscreen", fullscreen ? 1 : 0);
  iniSetInt("Options", "SFXOn", sfxOn ? 1 : 0);
  iniSetInt("Options", "SFXVolume", sfxVolume);
  iniSetInt("Options", "MusicOn", musicOn ? 1 : 0);
  iniSetInt("Options", "MusicVolume", musicVolume);
  iniSetInt("Options", "Gamespeed", gameSpeed);
  iniSetInt("Solitaire", "Difficulty", solitaireDifficulty);
  iniSetInt("Druvan", "Timelimit", timeLimit);
  for (int i = 0; i < 4; ++i) savePlayerRow(kPlayerSections[i], classicPlayers[i]);
  for (int i = 0; i < 2; ++i) {
    iniSetInt(kLanSections[i], "Type", lanSlots[i].type);
    iniSetInt(kLanSections[i], "Difficulty", lanSlots[i].difficulty);
  }
  iniSetString("PlayerCampagne", "Name", campaignPlayerName);
  for (int i = 0; i < 4; ++i) savePlayerRow(kMoorvaleSections[i], moorvalePlayers[i]);
}

void GameSettings::applyAudioVolumes() {
  // Each accessor throws while the audio library is not started.
  vox::util::singleton<vox::samplemanager>::instance().setvolume(sfxOn ? sfxVolume / 100.0f : 0.0f);
  vox::util::singleton<vox::musicmanager>::instance().setvolume(musicOn ? musicVolume / 100.0f : 0.0f);
}

void GameSettings::setDefaultScores() {
  for (auto& difficulty : solitaireHighscores)
    for (int level = 0; level < SolitaireStartLevels; ++level)
      for (int rank = 0; rank < HighscoreRanks; ++rank) {
        copyName(difficulty[level][rank].name, kDefaultNames[rank]);
        difficulty[level][rank].value = 90 - 10 * rank + 5 * level;
      }
  for (int id = 0; id < AchievementCount; ++id) {
    copyName(achievements[id].name, kDefaultNames[0]);
    achievements[id].value = kAchievementDefaults[id];
  }
  for (int rank = 0; rank < HighscoreRanks; ++rank) {
    copyName(campaignHighscores[rank].name, kDefaultNames[rank]);
    campaignHighscores[rank].value = kCampaignDefaults[rank];
  }
  for (int32_t& level : unlockedStartLevel) level = 0;
}

void GameSettings::loadScores() {
  setDefaultScores();

  // Each reading is a new episode: a file found unreadable again is told of again.
  scoresUnread_.reset();
  scoresUnmovableTold_ = false;

  // Only the first ScoresFileSize bytes carry meaning; a longer file's tail is ignored.
  // A file that cannot be read (missing, not a regular file of this user's own under this
  // one name) leaves the defaults; one that is there with bytes of its own is not
  // overwritten by them at the next save.
  std::vector<uint8_t> data;
  const bool read = readOwnFileHead(kScoresFile, ScoresFileSize, &data);
  if (!read || data.size() < kUnlockedOffset ||
      std::memcmp(data.data(), kScoresMagic, sizeof kScoresMagic) != 0 ||
      getInt32(&data[4]) != kScoresVersion) {
    if (read ? !data.empty() : pathExists(kScoresFile)) scoresUnread_ = identityAt(kScoresFile);
    if (scoresUnread_ && theEngine != nullptr)
      theEngine->System_Log("The scores file '%s' cannot be read; the tables start from their defaults",
                            kScoresFile);
    return;
  }

  // Whatever lies behind the end of a short file keeps its default.
  for (int d = 0; d < SolitaireDifficulties; ++d) {
    const size_t at = kUnlockedOffset + 4 * static_cast<size_t>(d);
    if (data.size() >= at + 4)
      unlockedStartLevel[d] = std::clamp(getInt32(&data[at]), 0, SolitaireStartLevels - 1);
  }
  size_t at = kSolitaireOffset;
  for (auto& difficulty : solitaireHighscores)
    for (auto& level : difficulty)
      for (HighscoreEntry& entry : level) {
        getEntry(data, at, entry);
        at += kEntrySize;
      }
  for (HighscoreEntry& entry : achievements) {
    getEntry(data, at, entry);
    at += kEntrySize;
  }
  for (HighscoreEntry& entry : campaignHighscores) {
    getEntry(data, at, entry);
    at += kEntrySize;
  }
}

bool GameSettings::saveScores() {
  std::vector<uint8_t> data(ScoresFileSize, 0);
  std::memcpy(data.data(), kScoresMagic, sizeof kScoresMagic);
  putInt32(data, 4, kScoresVersion);
  for (int d = 0; d < SolitaireDifficulties; ++d)
    putInt32(data, kUnlockedOffset + 4 * d, unlockedStartLevel[d]);
  size_t at = kSolitaireOffset;
  for (const auto& difficulty : solitaireHighscores)
    for (const auto& level : difficulty)
      for (const HighscoreEntry& entry : level) {
        putEntry(data, at, entry);
        at += kEntrySize;
      }
  for (const HighscoreEntry& entry : achievements) {
    putEntry(data, at, entry);
    at += kEntrySize;
  }
  for (const HighscoreEntry& entry : campaignHighscores) {
    putEntry(data, at, entry);
    at += kEntrySize;
  }

  // A file that could not be read keeps its bytes under another name; while it stands
  // there unmoved, it is not replaced, and that is said once.
  if (scoresUnread_) {
    const SetAsideResult moved = setAside(kScoresFile, *scoresUnread_);
    if (moved.outcome != SetAsideOutcome::Stuck) scoresUnread_.reset();
    if (!moved.keptAs.empty() && theEngine != nullptr)
      theEngine->System_Log("The scores file '%s' that could not be read is kept as '%s'", kScoresFile,
                            moved.keptAs.c_str());
    if (scoresUnread_) {
      if (!scoresUnmovableTold_ && theEngine != nullptr)
        theEngine->System_Log(
            "Error: the scores file '%s' that could not be read cannot be moved aside; the "
            "tables are not saved while it stands there",
            kScoresFile);
      scoresUnmovableTold_ = true;
      return false;
    }
  }
  // A new file replaces the old one, so a failed write never leaves a half-written table.
  if (replaceFile(kScoresFile, data.data(), data.size())) return true;
  if (theEngine != nullptr) theEngine->System_Log("Error: cannot write the scores file '%s'", kScoresFile);
  return false;
}

int32_t GameSettings::insertHighscore(SolitaireStartLevel startLevel, SolitaireDifficulty difficulty,
                                      const char* name, int32_t score) {
  const int32_t level = startLevel.value;
  const int32_t strength = difficulty.value;
  if (level < 0 || level >= SolitaireStartLevels || strength < 0 || strength >= SolitaireDifficulties)
    return -1;
  const int32_t rank = insertIntoTable(solitaireHighscores[strength][level], name, score);
  if (rank >= 0) saveScores();
  return rank;
}

int32_t GameSettings::insertCampaignHighscore(const char* name, int32_t score) {
  const int32_t rank = insertIntoTable(campaignHighscores, name, score);
  if (rank >= 0) saveScores();
  return rank;
}

bool GameSettings::updateAchievement(int32_t id, int32_t value, const char* name) {
  if (id < 0 || id >= AchievementCount) return false;
  HighscoreEntry& entry = achievements[id];
  const bool record = lowerIsRecord(id) ? value < entry.value : value > entry.value;
  if (!record) return false;
  copyName(entry.name, name);
  entry.value = value;
  // The tables in memory already hold the record; a failed write must not lose it.
  saveScores();
  return true;
}

GamefieldEntry* GameSettings::getGamefieldEntry(int8_t way, int8_t field) {
  static constexpr int kFieldCount[CampaignWays] = {4, 5, 5, 6};
  static constexpr int kFirstSlot[CampaignWays] = {0, 8, 18, 28};
  if (way < 0 || way >= CampaignWays || field < 0 || field >= kFieldCount[way]) return nullptr;
  return &gamefields[kFirstSlot[way] + field];
}

bool lowerIsRecord(int32_t id) {
  return id == AchievementLowestScore || id == AchievementFewestCardsNeeded ||
         id == AchievementMoorvaleLowestScore || id == AchievementMoorvaleFewestCardsNeeded;
}

const char* getAchievementName(int32_t id) {
  static const char* const kKeys[5] = {"AchievementHighestScore", "AchievementLowestScore",
                                       "AchievementMostCardsInOneColor", "AchievementHighestScoreDifference",
                                       "AchievementFewestCardsNeeded"};
  if (id == AchievementMostWishstones) return getText("AchievementMostWishstones");
  if (id < 0 || id >= AchievementMostWishstones) return nullptr;
  return getText(kKeys[id % 5]);
}

float getTimeLimitSeconds(int32_t index) {
  static constexpr float kSeconds[7] = {-1.0f, 30.0f, 45.0f, 60.0f, 120.0f, 180.0f, 300.0f};
  if (index < 0 || index > 6) return -1.0f;
  return kSeconds[index];
}

const char* getTimeLimitText(int32_t timeLimit) {
  static const char* const kKeys[7] = {"LocalgameMenuTimeLimitNone",       "LocalgameMenuTimeLimit30Secondes",
                                       "LocalgameMenuTimeLimit45Secondes", "LocalgameMenuTimeLimit1Minute",
                                       "LocalgameMenuTimeLimit2Minutes",   "LocalgameMenuTimeLimit3Minutes",
                                       "LocalgameMenuTimeLimit5Minutes"};
  if (timeLimit < -1 || timeLimit > 5) return getText("NoText");
  return getText(kKeys[timeLimit + 1]);
}

namespace {
GameSpeedOverride gSpeedOverride = nullptr;
}  // namespace

void setGameSpeedOverride(GameSpeedOverride hook) { gSpeedOverride = hook; }

float getGameSpeedFactor() {
  float factor = 1.0f;
  if (gSpeedOverride != nullptr && gSpeedOverride(&factor)) return factor;
  if (theSettings == nullptr) return 1.0f;
  switch (theSettings->gameSpeed) {
    case 0:
      return 0.5f;
    case 1:
      return 1.0f;
    case 2:
      return 2.0f;
    case 3:
      return 5.0f;
    default:
      return 1.0f;
  }
}
