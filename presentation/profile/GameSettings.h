#pragma once
// The profile: the user's options, the rows of the set-up screens, the highscore and
// achievement tables and the campaign progress. Options, set-ups and the campaign live in
// the engine's ini file ("Druvan.ini"), the tables in "scores.dat" in the current directory.
// The screens read and write the fields directly. Main thread only.

#include <cstdint>
#include <optional>

#include "logic/rules/CampaignLevel.h"
#include "platform/files/FileAccess.h"

constexpr int ProfileNameSize = 1024;

// One row of the local-game set-up.
struct PlayerSetup {
  char name[ProfileNameSize];  // zero-terminated
  int32_t type;                // 0 human, 1 computer, 2 none
  int32_t difficulty;          // 0 Easy, 1 Normal, 2 Hard, 3 VeryHard
};

// One configurable seat of the LAN server set-up.
struct LanSlotSetup {
  int32_t type;        // 0 human over the network, 1 computer, 2 closed
  int32_t difficulty;  // 0 Easy to 3 VeryHard
};

// One row of a highscore table or one achievement.
struct HighscoreEntry {
  char name[ProfileNameSize];  // zero-terminated, at most 1023 characters
  int32_t value;
};

enum AchievementId : int32_t {
  AchievementHighestScore = 0,
  AchievementLowestScore = 1,
  AchievementMostCardsInOneColor = 2,
  AchievementHighestScoreDifference = 3,
  AchievementFewestCardsNeeded = 4,
  AchievementMoorvaleHighestScore = 5,
  AchievementMoorvaleLowestScore = 6,
  AchievementMoorvaleMostCardsInOneColor = 7,
  AchievementMoorvaleHighestScoreDifference = 8,
  AchievementMoorvaleFewestCardsNeeded = 9,
  AchievementMostWishstones = 10,
  AchievementCount = 11,
};

// The stored result of one campaign field.
struct GamefieldEntry {
  bool enabled;  // won, or the first field of a way whose previous way is completed
  int32_t points;
  int32_t druidpoints;  // running druid total after this field
  int32_t nextgoal;
  uint8_t addcards;
  uint8_t coins;
  uint8_t solBonusRepeat;
  uint8_t solBonusPoints;
  uint8_t symbolPieces;
  uint8_t doublePieces;
  int32_t prevdruidpoints;  // the values as the field ended, before any chapter-end conversion
  uint8_t prevaddcards;
  uint8_t prevcoins;
  uint8_t prevsolBonusRepeat;
  uint8_t prevsolBonusPoints;
  uint8_t prevsymbolPieces;
  uint8_t prevdoublePieces;
};

constexpr int SolitaireDifficulties = 3;
constexpr int SolitaireStartLevels = 4;
constexpr int HighscoreRanks = 5;
constexpr int CampaignWays = 4;
constexpr int CampaignFields = 20;
constexpr int GamefieldSlots = 40;
constexpr int ChapterResultParts = 7;
constexpr int FieldEndCardParts = 4;

// A solitaire start level (0-3) and a solitaire difficulty (0 Normal, 1 Hard, 2 VeryHard)
// as two types of their own, so that a call naming a solitaire table cannot give them in
// the wrong order: SolitaireStartLevel{level}, SolitaireDifficulty{difficulty}.
struct SolitaireStartLevel {
  constexpr explicit SolitaireStartLevel(int32_t level) : value(level) {}
  int32_t value;
};
struct SolitaireDifficulty {
  constexpr explicit SolitaireDifficulty(int32_t difficulty) : value(difficulty) {}
  int32_t value;
};

// The size of "scores.dat".
constexpr int ScoresFileSize = 78148;

class GameSettings {
 public:
  // Sets the campaign start record and the result flags to zero, then loads the options,
  // the scores file and the campaign progress, in this order.
  GameSettings();
  GameSettings(const GameSettings&) = delete;
  GameSettings& operator=(const GameSettings&) = delete;

  // Options, set-ups and the time limit from the ini file, defaults for missing keys;
  // values out of range are clamped, names copied bounded.
  void loadOptions();
  // Writes the same keys from the fields, in the same order.
  void saveOptions();
  // Sets the audio library's effect and music volumes from the options.
  void applyAudioVolumes();

  // Default tables, then "scores.dat" over them where it is complete and current. A file
  // with bytes that could not be taken (unreadable, another magic or version) is logged
  // and kept for the next save to set aside.
  void loadScores();
  // Writes "scores.dat" as a new file that replaces the old one, after moving a file that
  // could not be read to "scores.dat.bad" (or writing at once when it is gone by then);
  // false when it failed (the tables in memory stay as they are, and an unreadable file
  // that still stands and could not be moved stays unreplaced, which the log says once).
  bool saveScores();

  // Enters score into the solitaire table of (difficulty, startLevel): the rank 0-4, or -1.
  int32_t insertHighscore(SolitaireStartLevel startLevel, SolitaireDifficulty difficulty, const char* name,
                          int32_t score);
  // The same on the campaign table.
  int32_t insertCampaignHighscore(const char* name, int32_t score);
  // Stores a new record of the achievement; true when value was a record.
  bool updateAchievement(int32_t id, int32_t value, const char* name);

  // The record of a campaign field, or null outside the campaign.
  GamefieldEntry* getGamefieldEntry(int8_t way, int8_t field);

  // Campaign progress in [Sol_RM] and [Sol_RM_Gamefield].
  void loadSolitaireProgress();
  void saveSolitaireProgress();
  void persistGamefieldEntry(int8_t way, int8_t field);
  void resetGamefieldEntry(int way, int field);
  void resetSolitaireProgress();
  void syncSolitaireProgress();
  int getHighestReachableLevel();
  void setLastGameResult(int total, int doublePieces, int symbolPieces, int repeatJokers, int pointsJokers,
                         int coins, int cards, int chapterBonus);

  // For each way two arrays of its field count; the first holds the way's fields.
  GamefieldEntry gamefields[GamefieldSlots];

  bool fullscreen;
  bool sfxOn;
  int32_t sfxVolume;  // 0 to 100
  bool musicOn;
  int32_t musicVolume;                                // 0 to 100
  int32_t gameSpeed;                                  // 0 to 3
  int32_t solitaireDifficulty;                        // 0 normal, 1 hard, 2 very hard
  int32_t unlockedStartLevel[SolitaireDifficulties];  // 0 to 3, kept in "scores.dat"
  int32_t timeLimit;  // -1 none, else an index into 30, 45, 60, 120, 180, 300 seconds
  PlayerSetup classicPlayers[4];
  PlayerSetup moorvalePlayers[4];
  LanSlotSetup lanSlots[2];
  char campaignPlayerName[ProfileNameSize];
  HighscoreEntry solitaireHighscores[SolitaireDifficulties][SolitaireStartLevels][HighscoreRanks];
  HighscoreEntry achievements[AchievementCount];
  HighscoreEntry campaignHighscores[HighscoreRanks];

  // The field the campaign plays next (way, field) and what it starts with.
  xq::druvan::CampaignStartRecord campaignStart;
  // The result of the last completed way; memory only.
  int32_t lastChapterTotal;
  bool fieldResultPending;
  bool chapterResultPending;
  int32_t chapterResultParts[ChapterResultParts];
  // What the last won field counted as cards left over, memory only: the hand, the draw
  // pile, the reserve and the extra cards still owed (their sum is the stored count).
  int32_t fieldEndCards[FieldEndCardParts];

 private:
  void setDefaultScores();
  void writeGamefieldKeys(int way, int field, const GamefieldEntry& entry);
  int currentPosition() const;

  // What stood at "scores.dat" with bytes that loadScores could not take, until it is set aside.
  std::optional<FileIdentity> scoresUnread_;
  bool scoresUnmovableTold_ = false;  // the log said that such a file cannot be moved aside
};

// The one profile object; null before game initialisation and after shutdown.
extern GameSettings* theSettings;

// The text of the achievement's name; null without a string table.
const char* getAchievementName(int32_t id);
// Whether the achievement counts a smaller value as a record.
bool lowerIsRecord(int32_t id);
// Seconds of a time-limit index 0-6 (timeLimit + 1): -1 for none, else 30 to 300.
float getTimeLimitSeconds(int32_t index);
// The text of a time-limit choice -1 to 5, of "NoText" for any other; null without a table.
const char* getTimeLimitText(int32_t timeLimit);

// Lets the screens supply the animation speed while one of their own sets it (the
// tutorial's own factor, 1.0 in a LAN game): the hook returns true and writes the factor.
using GameSpeedOverride = bool (*)(float* factor);
void setGameSpeedOverride(GameSpeedOverride hook);
// The factor by which board animations scale the frame time.
float getGameSpeedFactor();
