// The end of a match on constructed end states: the winners box, the achievement checks,
// the solitaire result and level-up, the jingle and the hold of the game-over picture,
// the campaign outcome, the druid window and the wish-stone notice; and what a new
// profile reads back from the files afterwards. Also two runs of the program's loop: a
// hot-seat match whose times run out, and the row-end cue of the discard bonus.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/GameStageAchievementOverlay.h"
#include "app/screens/GameStageHighscoresAchievements.h"
#include "app/screens/GameStageMessageBox.h"
#include "app/screens/GameStageSolitaireHighscoreOverlay.h"
#include "app/screens/TextFormat.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "app/screens/game/DruidNote.h"
#include "app/screens/game/RecordHolders.h"
#include "audio/AudioFileNames.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"
#include "tests/app/endgame/EndGameFixture.h"
#include "tests/platform/engine/PngRead.h"
#include "tests/platform/files/ReplaceCounter.h"

namespace {

using endgame::EndGameTest;
using endgame::Frame;

vox::samplemanager& sounds() { return vox::util::singleton<vox::samplemanager>::instance(); }

GameStageMessageBox* smallBox() {
  return dynamic_cast<GameStageMessageBox*>(theStageManager->getStage(Stage::MessageBoxSmall));
}

// ---- Texts used as formats ----

TEST(TextFormat, ConversionsMustMatchTheArgumentsGiven) {
  struct Case {
    const char* text;
    const char* kinds;
    bool matches;
  };
  const Case cases[] = {
      {"%s and %s win!", "ss", true},
      {"%s wins!", "ss", false},
      {"%s, %s, %s and %s win!", "ssss", true},
      {"Record %d of %d", "dd", true},
      {"%d points", "s", false},
      {"%s %n", "s", false},
      {"100%% %5.2s", "s", true},
      {"%x", "d", false},
      {"%-3i cards", "d", true},
      {"plain", "", true},
      {"%s", "", false},
      {nullptr, "", false},
      {"%ld", "d", false},
      {"trailing %", "", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatMatches(c.text, c.kinds), c.matches) << (c.text ? c.text : "null");

  char out[10];
  formatChecked(out, sizeof out, "%s and %s win!", "ss", "Ana", "Bo");
  EXPECT_STREQ(out, "Ana and B");  // cut to the buffer, terminated
  formatChecked(out, sizeof out, "%s wins %s", "s", "Ana");
  EXPECT_STREQ(out, "");
}

// ---- Winners box and achievement checks (classic game, four seats) ----

class ClassicEnd : public EndGameTest {
 protected:
  void SetUp() override {
    EndGameTest::SetUp();
    boot();
    startGame(GameMode::LocalClassic, {"Ana", "Bo", "*Cy", "*Di"});
  }
};

TEST_F(ClassicEnd, WinnersBoxNamesTheWinnersInSeatOrder) {
  struct Case {
    std::vector<int> ranks;
    const char* text;
  };
  const Case cases[] = {
      {{2, 1, 3, 4}, "Bo wins!"},
      {{1, 2, 1, 3}, "Ana and Cy win!"},
      {{1, 1, 1, 2}, "Ana, Bo and Cy win!"},
      {{1, 1, 1, 1}, "Ana, Bo, Cy and Di win!"},
  };
  for (const Case& c : cases) {
    for (int s = 0; s < 4; ++s) setResult(s, c.ranks[s], 10);
    game().endSequence().startAt(EndResult);
    EXPECT_FALSE(game().updateGameOver(Frame));
    EXPECT_EQ(game().endState(), 15);
    EXPECT_EQ(theStageManager->currentId, Stage::MessageBoxSmall);
    ASSERT_NE(smallBox(), nullptr);
    EXPECT_EQ(smallBox()->tag, MessageBoxTag::ShowWinner);
    EXPECT_EQ(smallBox()->type, MessageBoxType::Continue);
    EXPECT_STREQ(smallBox()->text, c.text);
    theStageManager->closeOverlay(true);
  }
}

// Seats that share a name: a second line names the winners' seats by their colours, and
// only when a winner's name is another seat's too.
class SameNamesEnd : public EndGameTest {
 protected:
  void SetUp() override {
    EndGameTest::SetUp();
    boot();
    startGame(GameMode::LocalClassic, {"Ana", "*Computer", "*Computer", "*Computer"});
  }
};

TEST_F(SameNamesEnd, WinnersBoxSaysWhichSeatsWonByTheirColours) {
  struct Case {
    std::vector<int> ranks;
    const char* text;
  };
  const Case cases[] = {
      {{2, 1, 3, 4}, "Computer wins!\n(the orange seat)"},
      {{1, 3, 2, 4}, "Ana wins!"},
      {{3, 1, 1, 2}, "Computer and Computer win!\n(the orange and blue seats)"},
      {{1, 2, 1, 3}, "Ana and Computer win!\n(the red and blue seats)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    for (int s = 0; s < 4; ++s) setResult(s, c.ranks[s], 10);
    game().endSequence().startAt(EndResult);
    EXPECT_FALSE(game().updateGameOver(Frame));
    ASSERT_NE(smallBox(), nullptr);
    EXPECT_STREQ(smallBox()->text, c.text);
    theStageManager->closeOverlay(true);
  }
}

// Three winners with long names: each name is shown whole when the sentence, broken
// into lines, keeps inside the small box (no line wider than its text room, no more
// lines than stand above its button); names too long for that are cut, each as far as
// the box allows, never down to a few letters.
class LongNamesEnd : public EndGameTest {
 protected:
  void SetUp() override {
    EndGameTest::SetUp();
    boot();
  }
  std::vector<std::string> boxLines() {
    for (int s = 0; s < 4; ++s) setResult(s, s < 3 ? 1 : 2, 10);
    game().endSequence().startAt(EndResult);
    EXPECT_FALSE(game().updateGameOver(Frame));
    std::vector<std::string> lines;
    if (smallBox() == nullptr) return lines;
    std::string text = smallBox()->text;
    for (size_t from = 0; from <= text.size();) {
      size_t end = text.find('\n', from);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(from, end - from));
      from = end + 1;
    }
    theStageManager->closeOverlay(true);
    return lines;
  }
  void expectInsideTheBox(const std::vector<std::string>& lines) {
    const hgeFont* font = theLayout.fonts[Fonts::Galahad28];
    ASSERT_NE(font, nullptr);
    EXPECT_LE(lines.size(), 5u);
    for (const std::string& line : lines) EXPECT_LE(font->GetStringWidth(line.c_str()), 480.0f) << line;
  }
};

TEST_F(LongNamesEnd, WinnersBoxGivesLongNamesTheRoomOfTheBox) {
  startGame(GameMode::LocalClassic,
            {"Hostmaster Wilhelmina", "Bertrand of Longmeadow", "Cora Featherstonehaugh", "*Di"});
  const std::vector<std::string> lines = boxLines();
  expectInsideTheBox(lines);
  std::string joined;
  for (const std::string& line : lines) joined += line + " ";
  EXPECT_EQ(joined, "Hostmaster Wilhelmina, Bertrand of Longmeadow and Cora Featherstonehaugh win! ");
}

TEST_F(LongNamesEnd, NamesTooLongForTheBoxAreCutToTheirShareOfIt) {
  const std::string x(300, 'x'), y(300, 'y'), z(300, 'z');
  startGame(GameMode::LocalClassic, {x, y, z, "*Di"});
  const std::vector<std::string> lines = boxLines();
  expectInsideTheBox(lines);
  std::string joined;
  for (const std::string& line : lines) joined += line;
  for (char letter : {'x', 'y', 'z'}) {
    const size_t first = joined.find(letter), last = joined.rfind(letter);
    ASSERT_NE(first, std::string::npos);
    EXPECT_GE(last - first + 1, 15u) << letter << ": " << joined;
  }
  EXPECT_NE(joined.find("... win!"), std::string::npos) << joined;
}

// One end state for the checks: rank, score, cards played and the longest row per seat,
// records stored before, and the records expected afterwards (id, value, holder).
struct SeatResult {
  int rank;
  int score;
  int cardsPlayed;
  int longestRow;
};
struct Record {
  int id;
  int value;
  std::string holder;
};
struct CheckCase {
  const char* name;
  SeatResult seats[4];
  std::vector<Record> before;
  std::vector<Record> expected;
};

TEST_F(ClassicEnd, AchievementChecksSetOnlyTrueRecordsOfHumanWinners) {
  // Stored defaults: highest 50, lowest 30, most cards 8, difference 30, fewest 25.
  const CheckCase cases[] = {
      {"one human winner",
       {{1, 60, 30, 9}, {2, 40, 30, 3}, {3, 20, 30, 12}, {4, 10, 30, 12}},
       {},
       {{0, 60, "Ana"}, {2, 9, "Ana"}, {3, 50, "Ana"}}},
      {"a low winning score",
       {{2, 10, 30, 1}, {1, 20, 30, 2}, {3, 10, 30, 2}, {3, 10, 30, 2}},
       {},
       {{1, 20, "Bo"}}},
      {"tied humans: every check looks at both, a difference of 0 is no record",
       {{1, 45, 20, 5}, {1, 45, 12, 9}, {1, 45, 30, 14}, {1, 45, 30, 14}},
       {{3, -5, "x"}},
       {{2, 9, "Bo"}, {4, 12, "Bo"}}},
      {"10000 cards or more make no fewest-cards record",
       {{1, 31, 10000, 2}, {2, 30, 30, 2}, {3, 1, 30, 2}, {4, 1, 30, 2}},
       {{4, 20000, "x"}, {0, 100, "x"}, {3, 100, "x"}},
       {}},
      {"9999 cards make one",
       {{1, 31, 9999, 2}, {2, 30, 30, 2}, {3, 1, 30, 2}, {4, 1, 30, 2}},
       {{4, 20000, "x"}, {0, 100, "x"}, {3, 100, "x"}},
       {{4, 9999, "Ana"}}},
      {"a computer winner sets nothing",
       {{2, 99, 1, 20}, {3, 1, 1, 20}, {1, 500, 1, 20}, {4, 1, 1, 20}},
       {},
       {}},
      {"nobody laid a card (every time ran out): no record at all",
       {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}},
       {},
       {}},
      {"a tied winner who laid no card leaves the records to the other",
       {{1, 20, 0, 0}, {1, 20, 12, 0}, {2, 10, 30, 0}, {3, 5, 30, 0}},
       {},
       {{1, 20, "Bo"}, {4, 12, "Bo"}}},
      {"tied winners at this machine share the record",
       {{1, 20, 30, 0}, {1, 20, 30, 0}, {2, 10, 30, 0}, {3, 5, 30, 0}},
       {},
       {{1, 20, "Ana and Bo"}}},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The stored defaults for every case.
    std::filesystem::remove("scores.dat");
    theSettings->loadScores();
    for (const Record& r : c.before) {
      theSettings->achievements[r.id].value = r.value;
      std::snprintf(theSettings->achievements[r.id].name, ProfileNameSize, "%s", r.holder.c_str());
    }
    HighscoreEntry before[AchievementCount];
    std::memcpy(before, theSettings->achievements, sizeof before);
    for (int s = 0; s < 4; ++s) {
      setResult(s, c.seats[s].rank, c.seats[s].score);
      game().setSeatCardsPlayed(s, c.seats[s].cardsPlayed);
      for (int k = 0; k < c.seats[s].longestRow; ++k) panel(s).rows[1][k] = k;
    }
    game().endSequence().startAt(EndCheckHighestScore);
    int overlays = 0;
    std::vector<int> shownValues;
    for (int step = 0; step < 20 && game().endState() != 22; ++step) {
      while (game().updateGameOver(Frame)) {
      }
      if (theStageManager->overlayOpen) {
        EXPECT_EQ(theStageManager->currentId, Stage::AchievementOverlay);
        auto* overlay = dynamic_cast<GameStageAchievementOverlay*>(theStageManager->getAchievementOverlay());
        ASSERT_NE(overlay, nullptr);
        EXPECT_EQ(overlay->under, &game());
        shownValues.push_back(std::atoi(overlay->valueText));
        ++overlays;
        theStageManager->closeOverlay(true);
      }
    }
    EXPECT_EQ(game().endState(), 22);
    std::vector<int> changed;
    for (int id = 0; id < AchievementCount; ++id)
      if (theSettings->achievements[id].value != before[id].value) changed.push_back(id);
    ASSERT_EQ(changed.size(), c.expected.size()) << (changed.empty() ? -1 : changed[0]);
    EXPECT_EQ(overlays, static_cast<int>(c.expected.size()));
    for (size_t i = 0; i < c.expected.size(); ++i) {
      EXPECT_EQ(changed[i], c.expected[i].id);
      EXPECT_EQ(theSettings->achievements[c.expected[i].id].value, c.expected[i].value);
      EXPECT_STREQ(theSettings->achievements[c.expected[i].id].name, c.expected[i].holder.c_str());
      if (i < shownValues.size()) {
        EXPECT_EQ(shownValues[i], c.expected[i].value);
      }
    }
  }
}

// Who takes a record among the human winners: one who laid a card, with the best value;
// of winners who share it the one at this machine, or all of them when none or several
// of them play here.
TEST(RecordHolders, TheBestWinnerWhoLaidACardAndTheOneAtThisMachineTakeIt) {
  using Value = std::optional<int32_t>;
  struct Case {
    const char* name;
    std::vector<RecordCandidate> winners;
    RecordDirection direction;
    std::vector<int> seats;
    int32_t value;
  };
  const auto Higher = RecordDirection::Higher;
  const auto Lower = RecordDirection::Lower;
  const Case cases[] = {
      {"one winner", {{0, true, 4, Value{7}}}, Higher, {0}, 7},
      {"a winner who laid no card", {{0, true, 0, Value{0}}}, Lower, {}, 0},
      {"nobody laid a card", {{0, true, 0, Value{0}}, {1, false, 0, Value{0}}}, Lower, {}, 0},
      {"the one who laid cards, though the other's value is better",
       {{0, true, 0, Value{10}}, {1, false, 3, Value{5}}},
       Higher,
       {1},
       5},
      {"a winner without a value", {{0, true, 5, Value{}}, {2, true, 5, Value{3}}}, Higher, {2}, 3},
      {"the smaller value", {{0, true, 12, Value{12}}, {1, false, 9, Value{9}}}, Lower, {1}, 9},
      {"a tie at one table (hot seat)",
       {{0, true, 5, Value{20}}, {1, true, 8, Value{20}}},
       Lower,
       {0, 1},
       20},
      {"a tie on the host: its own player",
       {{0, true, 5, Value{20}}, {1, false, 8, Value{20}}},
       Lower,
       {0},
       20},
      {"a tie on the client: its own player",
       {{0, false, 5, Value{20}}, {1, true, 8, Value{20}}},
       Lower,
       {1},
       20},
      {"a tie watched from a third machine",
       {{0, false, 5, Value{20}}, {2, false, 8, Value{20}}},
       Lower,
       {0, 2},
       20},
      {"the local winner without the best value takes nothing",
       {{0, true, 5, Value{5}}, {1, false, 5, Value{9}}, {3, false, 5, Value{9}}},
       Higher,
       {1, 3},
       9},
      {"no winner", {}, Higher, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordHolders h = recordHolders(c.winners.data(), static_cast<int>(c.winners.size()), c.direction);
    ASSERT_EQ(h.count, static_cast<int>(c.seats.size()));
    for (int i = 0; i < h.count; ++i) EXPECT_EQ(h.seats[i], c.seats[i]) << i;
    if (h.count > 0) {
      EXPECT_EQ(h.value, c.value);
    }
  }
}

TEST_F(ClassicEnd, ANewRecordIsReadBackByANewProfile) {
  for (int s = 0; s < 4; ++s) {
    setResult(s, s + 1, 90 - 10 * s);
    game().setSeatCardsPlayed(s, 30);
  }
  game().endSequence().startAt(EndCheckHighestScore);
  EXPECT_FALSE(game().updateGameOver(Frame));
  EXPECT_EQ(theStageManager->currentId, Stage::AchievementOverlay);
  auto fresh = readProfile();
  EXPECT_EQ(fresh["achievement.0"], "Ana 90");
  EXPECT_EQ(fresh["achievement.1"], "Taranis 30");
  EXPECT_EQ(fresh["musicOn"], "0");
  EXPECT_EQ(fresh["gameSpeed"], "3");
}

// Two holders whose names are too long together for the record's one name field: each
// keeps its share, cut between characters, and both are read back from the scores file.
TEST_F(ClassicEnd, TwoLongHoldersOfARecordEachKeepTheirShareOfItsName) {
  const auto repeated = [](const char* character, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += character;
    return text;
  };
  const struct {
    const char* what;
    std::string lead;  // before the first name's two-byte characters
    int characters;    // of each name
  } cases[] = {
      {"500 characters each", "", 500},
      {"the longest names a seat takes", "", 511},
      {"a cut of the plain joining that would split a character", "x", 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("scores.dat");
    theSettings->loadScores();
    const std::string names[2] = {c.lead + repeated("\xC3\xA4", c.characters),
                                  repeated("\xC3\xB6", c.characters)};
    const SeatResult seats[4] = {{1, 20, 30, 0}, {1, 20, 30, 0}, {2, 10, 30, 0}, {3, 5, 30, 0}};
    for (int s = 0; s < 4; ++s) {
      if (s < 2) game().setPlayerSlot(s, names[s].c_str(), true, true, 0, s);
      setResult(s, seats[s].rank, seats[s].score);
      game().setSeatCardsPlayed(s, seats[s].cardsPlayed);
    }
    game().endSequence().startAt(EndCheckHighestScore);
    for (int step = 0; step < 20 && game().endState() != 22; ++step) {
      while (game().updateGameOver(Frame)) {
      }
      if (theStageManager->overlayOpen) theStageManager->closeOverlay(true);
    }
    const std::string holders = theSettings->achievements[AchievementLowestScore].name;
    const size_t join = holders.find(" and ");
    if (join == std::string::npos) {
      ADD_FAILURE() << "the second name is lost: " << holders.substr(holders.size() - 20);
      continue;
    }
    const std::string first = holders.substr(c.lead.size(), join - c.lead.size()),
                      second = holders.substr(join + 5);
    EXPECT_EQ(holders.substr(0, c.lead.size()), c.lead);
    EXPECT_LE(holders.size(), static_cast<size_t>(ProfileNameSize - 1));
    EXPECT_GE(holders.size(), static_cast<size_t>(ProfileNameSize - 3)) << "the room is used";
    EXPECT_EQ(first.size() % 2, 0u) << "whole characters only";
    EXPECT_EQ(second.size() % 2, 0u) << "whole characters only";
    EXPECT_EQ(first, repeated("\xC3\xA4", static_cast<int>(first.size() / 2)));
    EXPECT_EQ(second, repeated("\xC3\xB6", static_cast<int>(second.size() / 2)));
    EXPECT_LE(std::max(first.size(), second.size()) - std::min(first.size(), second.size()), 3u)
        << "equal shares, to a character";
    EXPECT_EQ(readProfile()["achievement." + std::to_string(AchievementLowestScore)], holders + " 20");
  }
}

// ---- Jingle and hold ----

// The engine runs on its fixed frame time here: the jingle lasts its length by the frame
// clock, whatever the device does meanwhile.
TEST_F(ClassicEnd, TheHoldStartsOnlyAfterTheJingleByTheFrameClock) {
  for (int s = 0; s < 4; ++s) setResult(s, s + 1, 10);
  vox::samplemanager::reference jingle = sounds().get(SFX_GAME_WON);
  if (jingle.empty()) GTEST_SKIP() << "no audio device";
  ASSERT_TRUE(jingle->play(0));
  const float length = jingle->seconds();
  ASSERT_GT(length, 0.5f);
  game().endSequence().startAt(EndHold, 5.0f, jingle);
  jingle.reset();
  // Neither time nor the hold's countdown moves while the jingle plays.
  game().updateGameOver(length - 0.25f);
  EXPECT_EQ(game().endState(), 4);
  EXPECT_FLOAT_EQ(game().endSequence().timer(), 5.0f);
  EXPECT_FALSE(game().endSequence().jingle().empty());
  // The device's end of it does not count: a quarter of a second is still to play.
  game().endSequence().jingle()->m_implementation->stop();
  game().updateGameOver(0.125f);
  EXPECT_FALSE(game().endSequence().jingle().empty());
  EXPECT_FLOAT_EQ(game().endSequence().timer(), 5.0f);
  // Once it has ended it is let go; the five seconds start from the next step.
  game().updateGameOver(0.25f);
  EXPECT_EQ(game().endState(), 4);
  EXPECT_TRUE(game().endSequence().jingle().empty());
  EXPECT_FLOAT_EQ(game().endSequence().timer(), 5.0f);
  game().updateGameOver(4.0f);
  EXPECT_EQ(game().endState(), 4);
  EXPECT_FLOAT_EQ(game().endSequence().timer(), 1.0f);
  game().updateGameOver(1.0f);
  EXPECT_EQ(game().endState(), 5);
  EXPECT_FLOAT_EQ(game().endSequence().timer(), 0.0f);
}

TEST_F(EndGameTest, AKeyDuringTheHoldEndsItAndThePictureGoesAtOnce) {
  // The space bar in frame 4 of the loop; the hold runs from frame 2.
  boot("4 key 0x20 0x20\n");
  startGame(GameMode::LocalClassic, {"Ana", "*Bo"});
  GameStageGame& screen = game();
  std::vector<int> states;
  std::vector<float> timers;
  runLoop(8, [&](int frame) {
    if (frame == 1) {
      screen.endSequence().startAt(EndLoadPicture);  // the picture loads, then fades in in one step of 0.2 s
      screen.updateGameOver(0.0f);
      screen.updateGameOver(0.2f);
      EXPECT_EQ(screen.endState(), 4);
      EXPECT_NE(screen.endSequence().picture(), nullptr);
      return false;
    }
    screen.updateGameOver(Frame);
    states.push_back(screen.endState());
    timers.push_back(screen.endSequence().timer());
    return false;
  });
  // Frames 2, 3 hold; the key in frame 4 ends the hold with almost five seconds left,
  // so the fade-out in frame 5 is over at once; frame 6 frees the picture.
  ASSERT_GE(states.size(), 5u);
  EXPECT_EQ(states[0], 4);
  EXPECT_EQ(states[1], 4);
  EXPECT_EQ(states[2], 5);
  EXPECT_NEAR(timers[2], 5.0f - 3 * Frame, 1e-4);
  EXPECT_EQ(states[3], 6);
  EXPECT_EQ(states[4], 7);
  EXPECT_EQ(screen.endSequence().picture(), nullptr);
}

// Hot seat at the smallest time limit: two humans, nobody moves. Each seat's 30 s run out
// in turn, the seat leaves, and once nobody is left the match ends as any match does:
// the last move is shown, the end sequence starts and ranks the scores as they stand.
TEST_F(EndGameTest, HotSeatHumansWhoseTimeRunsOutReachTheEndWithARanking) {
  boot();
  GameStageGame& screen = game();
  screen.setPlayerSlot(0, "Ana", true, true, 0, 0);
  screen.setPlayerSlot(1, "Bo", true, true, 0, 1);
  MatchSetup setup = screen.matchSetup();
  setup.playerCount = 2;
  setup.mode = GameMode::LocalClassic;
  setup.timeLimit = 30.0f;
  applyMatchSetup(screen, setup);
  theStageManager->changeStage(Stage::Game);
  int handOver = 0;
  int ranked = 0;
  int firstOut = 0;
  runLoop(5000, [&](int frame) {
    if (screen.match != nullptr && firstOut == 0 && !screen.match->players[0]->joined) firstOut = frame;
    theStageManager->current->update(Frame);
    if (handOver == 0 && screen.endState() != 0) handOver = frame;
    if (ranked == 0 && screen.endState() == 24) ranked = frame;
    if (std::getenv("DRUVAN_KEEP_TEST_DIR") != nullptr && ranked != 0 && frame == ranked + 5)
      theEngine->Gfx_SaveScreenshot((dir() / "ranking.png").c_str());
    return ranked != 0 && frame > ranked + 5;
  });
  ASSERT_NE(screen.match, nullptr);
  EXPECT_GT(firstOut, 30 * 60) << "the first seat plays its whole 30 s";
  ASSERT_GT(handOver, firstOut + 30 * 60) << "the second seat plays its 30 s, then the end sequence starts";
  ASSERT_GT(ranked, handOver);
  for (int s = 0; s < 2; ++s) {
    EXPECT_FALSE(screen.match->players[s]->joined) << s;
    EXPECT_EQ(screen.players[s].timeLeft, 0.0f) << s;
  }
  // Nobody moved: equal scores share the first rank.
  const int score0 = panel(0).pieceScore + panel(0).bonusScore;
  const int score1 = panel(1).pieceScore + panel(1).bonusScore;
  EXPECT_EQ(score0, score1);
  for (int s = 0; s < 2; ++s) {
    EXPECT_TRUE(panel(s).rankShown) << s;
    EXPECT_EQ(panel(s).rank, 1) << s;
  }
}

// The Moorvale discard bonus in the program's loop: once the seat has chosen to put a
// card away, the last card of every row of its panel blinks (it may be chosen as well as
// a hand card), frame after frame while the choice is open.
TEST_F(EndGameTest, TheDiscardBonusChoiceMakesTheRowEndsBlink) {
  // The two screenshots lie 0.6 s apart, half a blink.
  boot("", "60,96");
  startGame(GameMode::LocalMoorvale, {"Ana", "*Bo"});
  GameStageGame& screen = game();
  xq::druvan::Match* m = screen.match;
  xq::druvan::Player* seat = m->players[0];
  m->currentPlayer = seat;
  screen.pickCurrentPlayer();
  // Rows of one, two and three cards in colours 0, 2 and 4.
  const int rowLength[5] = {1, 0, 2, 0, 3};
  for (int c = 0; c < 5; ++c) {
    for (int k = 0; k < rowLength[c]; ++k) {
      int at = -1;
      for (int i = 0; i < m->drawPile.count && at < 0; ++i)
        if (m->drawPile.at(i)->colour == c) at = i;
      ASSERT_GE(at, 0) << c;
      xq::druvan::Card* card = seat->rows[c].moveCard(at, m->drawPile);
      ASSERT_NE(card, nullptr);
      card->location = xq::druvan::LocationRow;
      card->locationIndex = 0;
    }
  }
  // The panel shows the rows once the view has refreshed; then the question is put and
  // answered with "put a card away", as the box answers it.
  int asked = 0;
  int blinking = 0;
  int idleFrames = 0;
  runLoop(100, [&](int frame) {
    const bool idle = screen.boardView->refreshPhase == RefreshPhaseIdle;
    if (asked == 0 && idle && frame > 1) {
      if (idleFrames++ == 0) {
        screen.boardView->requestRefresh();
      } else if (idleFrames > 2) {
        m->setPhase(seat, xq::druvan::PhaseChooseToUseDiscardBonus);
        screen.notify(MessageBoxTag::DiscardCardBonus, MessageBoxButton::DiscardCard, nullptr);
        asked = frame;
      }
    }
    theStageManager->current->update(Frame);
    if (asked != 0) blinking += panel(0).blinkLastCards ? 1 : 0;
    return false;
  });
  ASSERT_GT(asked, 0);
  ASSERT_LT(asked, 50) << "the pictures are taken while the choice is open";
  EXPECT_EQ(blinking, 100 - asked + 1) << "the flag stays set while the choice is open";
  EXPECT_EQ(seat->phase, xq::druvan::PhaseChooseDiscardBonusCard);

  // Between the two pictures the glow around each row's last card changes; the cards
  // before it and the empty rows stay as they are.
  Picture a;
  Picture b;
  ASSERT_TRUE(readPng((dir() / "frame-60.png").string(), &a));
  ASSERT_TRUE(readPng((dir() / "frame-96.png").string(), &b));
  const LayoutPoint at = screen.boardView->playerStatusPosition(0);
  // Pixels that differ in the box around a card's centre (dx, dy wide each side, from
  // dyTop above to dyBottom below).
  auto changed = [&](int c, int place, int dx, int dyTop, int dyBottom) {
    const LayoutPoint p = PlayerStatusPaintPiece::rowCardPlace(at, c, place, false);
    int n = 0;
    for (int y = int(p.y) - dyTop; y <= int(p.y) + dyBottom; ++y)
      for (int x = int(p.x) - dx; x <= int(p.x) + dx; ++x) n += !near(a.at(x, y), b.at(x, y), 8);
    return n;
  };
  for (int c = 0; c < 5; ++c) {
    if (rowLength[c] == 0)
      EXPECT_EQ(changed(c, 0, 8, 18, 40), 0) << "empty row " << c;
    else
      EXPECT_GT(changed(c, rowLength[c] - 1, 22, 24, 24), 50) << "the end of row " << c << " blinks";
  }
  // The top of the first card of the longest row, which the later cards do not cover.
  EXPECT_EQ(changed(4, 0, 14, 16, -6), 0) << "a card before the row's end stays still";
}

TEST_F(ClassicEnd, AfterTheRankingAPauseOfOneSecondThenThePictureFadesIn) {
  game().endSequence().startAt(EndStart);
  game().updateGameOver(Frame);
  EXPECT_EQ(game().endState(), 24);
  EXPECT_FLOAT_EQ(game().endSequence().timer(), 1.0f);
  game().updateGameOver(0.5f);
  EXPECT_EQ(game().endState(), 24);
  game().updateGameOver(0.5f);
  EXPECT_EQ(game().endState(), 2);
  game().updateGameOver(0.0f);
  EXPECT_EQ(game().endState(), 3);
  ASSERT_NE(game().endSequence().picture(), nullptr);
  EXPECT_EQ(game().endSequence().picture()->GetColor() >> 24, 0u);
  game().updateGameOver(0.1f);
  EXPECT_EQ(game().endSequence().picture()->GetColor(), 0x7FFFFFFFu);
}

// ---- Solitaire ----

class SolitaireEnd : public EndGameTest {
 protected:
  void SetUp() override {
    EndGameTest::SetUp();
    boot();
  }
  // Puts pieces 0 to 4 of seat 0 on step 8 of their paths.
  void completeLevel() {
    xq::druvan::Match& m = *game().match;
    for (int i = 0; i < 5; ++i) m.players[0]->pieces[i]->step = &m.steps[i][8];
    ASSERT_TRUE(game().isSolitaireLevelComplete());
  }
};

// The overlay's table box at (200, 330), 625 x 165, shows its whole frame: the gold edge
// runs along its bottom as along its top.
TEST_F(EndGameTest, TheSolitaireHighscoreBoxShowsItsBottomEdge) {
  boot("", "60");
  startGame(GameMode::Solitaire, {"Ana"});
  setResult(0, 1, 150, 20);
  game().endSequence().startAt(EndResult);
  game().updateGameOver(Frame);
  ASSERT_EQ(theStageManager->currentId, Stage::SolitaireHighscoreOverlay);
  runLoop(62, [&](int) {
    theStageManager->current->update(Frame);
    return false;
  });
  Picture shot;
  ASSERT_TRUE(readPng((dir() / "frame-60.png").string(), &shot));
  // Gold pixels (bright red and green, little blue) of a row band across the box.
  auto goldRows = [&](int y0, int y1) {
    int rows = 0;
    for (int y = y0; y < y1; ++y) {
      int n = 0;
      for (int x = 300; x < 720; ++x) {
        const uint32_t c = shot.at(x, y);
        const int r = int((c >> 16) & 0xFF), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
        n += r > 140 && g > 110 && b < r - 50;
      }
      rows += n > 300;
    }
    return rows;
  };
  EXPECT_GT(goldRows(330, 340), 0) << "the top edge";
  EXPECT_GT(goldRows(485, 495), 0) << "the bottom edge, inside the 165 rows drawn";
}

TEST_F(SolitaireEnd, ACompletedLevelEntersTheTableAndUnlocksTheNextLevel) {
  MatchSetup setup = game().matchSetup();
  setup.soloLevel = 1;
  applyMatchSetup(game(), setup);
  startGame(GameMode::Solitaire, {"Ana"});
  theSettings->solitaireDifficulty = 1;
  theSettings->unlockedStartLevel[1] = 1;
  completeLevel();
  setResult(0, 1, 150, 20);
  game().endSequence().startAt(EndResult);
  game().updateGameOver(Frame);
  // Rank 0 at (difficulty 1, level 1), shown in the overlay with the top row marked.
  EXPECT_EQ(theStageManager->currentId, Stage::SolitaireHighscoreOverlay);
  auto* overlay = dynamic_cast<GameStageSolitaireHighscoreOverlay*>(
      theStageManager->getStage(Stage::SolitaireHighscoreOverlay));
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->newRank, 0);
  EXPECT_EQ(overlay->difficulty, 1);
  EXPECT_EQ(overlay->startLevel, 1);
  EXPECT_STREQ(overlay->pointsTexts[0], "170");
  EXPECT_EQ(overlay->cells[0]->channels[0].target, GameStageSolitaireHighscoreOverlay::HighlightColor);
  EXPECT_NE(overlay->cells[1]->channels[0].target, GameStageSolitaireHighscoreOverlay::HighlightColor);
  EXPECT_EQ(game().endState(), 8);
  theStageManager->closeOverlay(true);

  const DruvanMatch* finished = game().match;
  game().updateGameOver(Frame);
  EXPECT_EQ(game().soloLevel, 2);
  EXPECT_EQ(theSettings->unlockedStartLevel[1], 2);
  EXPECT_NE(game().match, finished);
  EXPECT_EQ(game().match->startLevel, 2);
  EXPECT_EQ(game().endState(), 9);
  // The new level deals, then its picture is shown and the level is played.
  for (int f = 0; f < 5000 && game().endState() != 11; ++f) game().update(Frame);
  EXPECT_EQ(game().endState(), 11);
  EXPECT_NE(game().endSequence().picture(), nullptr);
  for (int f = 0; f < 1000 && game().endState() != 0; ++f) game().updateGameOver(Frame);
  EXPECT_EQ(game().endState(), 0);
  EXPECT_EQ(game().endSequence().picture(), nullptr);

  auto fresh = readProfile();
  EXPECT_EQ(fresh["unlocked.1"], "2");
  EXPECT_EQ(fresh["solitaire.1.1.0"], "Ana 170");
  EXPECT_EQ(fresh["solitaire.1.1.1"], "Taranis 95");
  EXPECT_EQ(fresh["gameSpeed"], "3");
}

TEST_F(SolitaireEnd, LevelUpKeepsAHigherLevelAlreadyUnlockedAndStopsAtTheTop) {
  struct Case {
    int level;
    int unlocked;
    int newLevel;
    int newUnlocked;
  };
  const Case cases[] = {{0, 3, 1, 3}, {1, 0, 2, 2}, {3, 3, 3, 3}, {2, 2, 3, 3}};
  startGame(GameMode::Solitaire, {"Ana"});
  for (const Case& c : cases) {
    MatchSetup setup = game().matchSetup();
    setup.soloLevel = c.level;
    applyMatchSetup(game(), setup);
    theSettings->unlockedStartLevel[0] = c.unlocked;
    game().endSequence().startAt(EndLevelUp);
    game().updateGameOver(Frame);
    EXPECT_EQ(game().soloLevel, c.newLevel);
    EXPECT_EQ(theSettings->unlockedStartLevel[0], c.newUnlocked) << c.level << " " << c.unlocked;
    EXPECT_EQ(GameSettings().unlockedStartLevel[0], c.newUnlocked);
  }
}

TEST_F(SolitaireEnd, AScoreOutsideTheTableOpensNothingAndAnOpenLevelEnds) {
  startGame(GameMode::Solitaire, {"Ana"});
  setResult(0, 1, 1);
  game().endSequence().startAt(EndResult);
  game().updateGameOver(Frame);
  EXPECT_NE(theStageManager->currentId, Stage::SolitaireHighscoreOverlay);
  EXPECT_EQ(game().endState(), 22);
}

TEST_F(SolitaireEnd, EachSetUpOfTheOverlayMarksOnlyItsOwnRow) {
  auto* overlay = dynamic_cast<GameStageSolitaireHighscoreOverlay*>(
      theStageManager->getStage(Stage::SolitaireHighscoreOverlay));
  ASSERT_NE(overlay, nullptr);
  for (int rank : {0, 4, 2, -1, 7}) {
    overlay->setup(&game(), 2, 3, rank);
    for (int r = 0; r < GameStageSolitaireHighscoreOverlay::Rows; ++r)
      for (int column = 0; column < 3; ++column) {
        const bool marked =
            overlay->cells[column * GameStageSolitaireHighscoreOverlay::Rows + r]->channels[0].target ==
            GameStageSolitaireHighscoreOverlay::HighlightColor;
        EXPECT_EQ(marked, r == rank) << rank << " " << r;
      }
  }
  // Difficulty 2, level 3: the defaults 105 down to 65.
  EXPECT_STREQ(overlay->pointsTexts[0], "105");
  EXPECT_STREQ(overlay->pointsTexts[4], "65");
}

// ---- Campaign ----

class CampaignEnd : public EndGameTest {
 protected:
  void SetUp() override {
    EndGameTest::SetUp();
    boot(script_);
  }
  std::string script_;  // the engine's input script, none when empty
  void play(int way, int field, bool won) {
    theSettings->campaignStart.way = static_cast<uint8_t>(way);
    theSettings->campaignStart.field = static_cast<uint8_t>(field);
    MatchSetup setup = game().matchSetup();
    setup.campaignWay = way;
    setup.campaignField = field;
    applyMatchSetup(game(), setup);
    startGame(GameMode::CampaignField, {"Ana"});
    xq::druvan::Match& m = *game().match;
    m.campaignLevel->level->targetPoints = won ? 0 : 1000000;
    // No task message of the field's start stands before the outcome.
    m.druidMessageId = 0;
    m.druidQueue.clear();
  }
  // The three steps to the outcome message: campaign start, its pause, the message.
  void toOutcome() {
    game().endSequence().startAt(EndStart);
    game().update(Frame);
    EXPECT_EQ(game().endState(), 25);
    game().update(Frame);
    EXPECT_EQ(game().endState(), 26);
    game().update(Frame);
    EXPECT_EQ(game().endState(), 27);
  }
  // Runs the frame loop until the sequence has ended (or a limit).
  void finish() {
    for (int f = 0; f < 2000 && game().endState() != 22; ++f) game().update(Frame);
    EXPECT_EQ(game().endState(), 22);
  }
};

TEST_F(CampaignEnd, AFieldWonInsideAWayAdvancesTheFieldAndClampsTheCardsCarriedOn) {
  play(1, 2, true);
  game().match->players[0]->missingCards = 400;
  toOutcome();
  EXPECT_EQ(game().match->druidMessageId, 6);
  finish();
  const GamefieldEntry* e = theSettings->getGamefieldEntry(1, 2);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->enabled);
  EXPECT_EQ(e->addcards, 255);
  EXPECT_EQ(e->prevaddcards, 255);
  EXPECT_EQ(theSettings->campaignStart.way, 1);
  EXPECT_EQ(theSettings->campaignStart.field, 3);
  // The map took the result over: it shows the field-end panel.
  EXPECT_EQ(theStageManager->currentId, Stage::SolitaireMenu);
  auto* map = dynamic_cast<GameStageSolitaireMenu*>(theStageManager->getStage(Stage::SolitaireMenu));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->panelState, PanelFieldEnd);
  EXPECT_FALSE(theSettings->chapterResultPending);
  auto fresh = readProfile();
  EXPECT_EQ(fresh["campaign"], "1 3");
  EXPECT_EQ(fresh["field.1.2"].substr(0, 6), "1 255 ");
}

TEST_F(CampaignEnd, TheLastFieldOfTheLastWayReachesTheGoal) {
  play(3, 5, true);
  toOutcome();
  EXPECT_EQ(game().match->druidMessageId, 9);
  // The journey is over: its note is neither the field's (the druid walks on) nor a way's
  // (the next way follows), and it is in the data tree.
  const std::string note = druidNotePicture(9);
  EXPECT_NE(note, druidNotePicture(6));
  EXPECT_NE(note, druidNotePicture(7));
  EXPECT_TRUE(std::filesystem::exists(dir() / note)) << note;
  finish();
  EXPECT_EQ(theSettings->campaignStart.way, 4);
  EXPECT_EQ(theSettings->campaignStart.field, 0);
  // The map took the result over: it counts the way-end panel.
  auto* map = dynamic_cast<GameStageSolitaireMenu*>(theStageManager->getStage(Stage::SolitaireMenu));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->panelState, PanelCounting);
  EXPECT_EQ(map->totalPoints, theSettings->lastChapterTotal);
  const GamefieldEntry* e = theSettings->getGamefieldEntry(3, 5);
  EXPECT_EQ(e->addcards, 0);
  EXPECT_EQ(e->druidpoints, theSettings->lastChapterTotal);
  EXPECT_EQ(readProfile()["campaign"], "4 0");
}

TEST_F(CampaignEnd, TheLastFieldOfAWayOpensTheNextWay) {
  play(0, 3, true);
  toOutcome();
  EXPECT_EQ(game().match->druidMessageId, 7);
  ReplaceCounter counter("Druvan.ini");
  finish();
  EXPECT_EQ(counter.writes(), 1) << "the field, the next way, the position and the options in one write";
  EXPECT_EQ(theSettings->campaignStart.way, 1);
  EXPECT_EQ(theSettings->campaignStart.field, 0);
  EXPECT_TRUE(theSettings->getGamefieldEntry(1, 0)->enabled);
  // A later run finds the next way open, not only the field just won.
  auto fresh = readProfile();
  EXPECT_EQ(fresh["campaign"], "1 0");
  EXPECT_EQ(fresh["field.0.3"].substr(0, 2), "1 ");
  EXPECT_EQ(fresh["field.1.0"].substr(0, 2), "1 ");
}

// Escape in the loop's first frame, the one in which the field's result leaves for the map.
class CampaignEndWithAKey : public CampaignEnd {
 protected:
  CampaignEndWithAKey() { script_ = "1 key 0x1B 0x1B\n"; }
};

TEST_F(CampaignEndWithAKey, TheFrameThatLeavesForTheMapRunsNoHotkeyOverIt) {
  play(1, 2, true);
  toOutcome();
  // The outcome message has been read: the next update records the field and leaves.
  game().match->druidMessageId = 0;
  runLoop(1, [&](int) {
    game().update(Frame);
    return false;
  });
  EXPECT_EQ(theStageManager->currentId, Stage::SolitaireMenu);
  EXPECT_FALSE(theStageManager->overlayOpen) << "no Exit box over the map";
}

TEST_F(CampaignEnd, ALostFieldRecordsNothing) {
  play(1, 2, false);
  toOutcome();
  EXPECT_EQ(game().match->druidMessageId, 8);
  finish();
  EXPECT_FALSE(theSettings->getGamefieldEntry(1, 2)->enabled);
  EXPECT_EQ(theSettings->campaignStart.field, 2);
}

// ---- Druid window and wish-stone notice ----

TEST(ColorWithAlpha, ClampsAndTruncatesTheAlpha) {
  struct Case {
    uint32_t colour;
    float alpha;
    uint32_t result;
  };
  const Case cases[] = {{0xFFFFFFFFu, 0.5f, 0x7FFFFFFFu}, {0xFFD7E884u, 1.0f, 0xFFD7E884u},
                        {0x12345678u, 2.0f, 0xFF345678u}, {0xFFFFFFFFu, -1.0f, 0x00FFFFFFu},
                        {0xFFFFFFFFu, 0.0f, 0x00FFFFFFu}, {0x00ABCDEFu, 0.25f, 0x3FABCDEFu}};
  for (const Case& c : cases) EXPECT_EQ(colorWithAlpha(c.colour, c.alpha), c.result) << c.alpha;
}

TEST_F(CampaignEnd, TheDruidWindowFadesByTheMatchClock) {
  play(0, 0, false);
  xq::druvan::Match& m = *game().match;
  m.druidMessageId = 0;
  m.postDruidMessage(120, 0, 1);
  m.druidMayAdvance = true;
  game().renderDruidMessage();
  EXPECT_FALSE(game().druidNote().hasPicture()) << "drawing loads nothing";
  game().loadDruidPicture();
  ASSERT_TRUE(game().druidNote().hasPicture());
  EXPECT_EQ(game().druidNote().pictureId(), 1);
  const float shown = m.druidShownAt;
  const struct {
    float t;
    float alpha;
  } table[] = {{0.0f, 0.0f}, {1.0f, 0.5f},  {1.99f, 0.995f}, {2.0f, 1.0f},
               {4.5f, 1.0f}, {4.75f, 0.5f}, {5.0f, 0.0f},    {7.0f, 0.0f}};
  for (const auto& row : table) {
    m.clock = shown + row.t;
    game().updateDruidMessage();
    EXPECT_NEAR(game().druidNote().alpha(), row.alpha, 1e-3) << row.t;
  }
  EXPECT_STREQ(game().druidNote().text(), "120 points");
  // Without the permission to advance there is no text and no window.
  m.druidMayAdvance = false;
  game().updateDruidMessage();
  EXPECT_STREQ(game().druidNote().text(), "");
  EXPECT_EQ(game().druidNote().alpha(), 0.0f);
}

// The run and equal-value notes show cards of the field's first colour: never a colour the
// field has no cards of (the sandstone's third field has green and purple cards only).
TEST_F(CampaignEnd, TheCardNotesShowCardsOfAColourTheFieldHas) {
  const struct {
    int field, message;
    const char* picture;
  } table[] = {{0, 4, "data/gfx/solit_3_karten_einer_farbe_c0.dds"},
               {2, 4, "data/gfx/solit_3_karten_einer_farbe_c3.dds"},
               {2, 3, "data/gfx/solit_kartenfolge_c3.dds"},
               {2, 1, "data/gfx/solit_zielstein.dds"}};
  for (const auto& row : table) {
    SCOPED_TRACE(row.picture);
    play(0, row.field, false);
    xq::druvan::Match& m = *game().match;
    m.postDruidMessage(50, 3, row.message);
    m.druidMayAdvance = true;
    game().loadDruidPicture();
    ASSERT_TRUE(game().druidNote().hasPicture());
    EXPECT_STREQ(game().druidNote().picturePath(), row.picture);
    game().freeDruidPicture();
  }
}

TEST_F(CampaignEnd, OutcomePicturesSoundOnceAndTheSequenceIconFollowsItsValue) {
  play(0, 0, false);
  xq::druvan::Match& m = *game().match;
  m.druidMayAdvance = true;
  m.druidMessageId = 6;
  const size_t before = sounds().m_playing.size();
  game().loadDruidPicture();
  game().loadDruidPicture();
  if (!sounds().get(SFX_GAME_WON).empty()) {
    EXPECT_EQ(sounds().m_playing.size(), before + 1);
  }
  EXPECT_EQ(game().druidNote().boxOffset(), 500);
  m.druidMessageId = 3;
  m.druidValueB = 9;
  game().loadDruidPicture();
  EXPECT_EQ(game().druidNote().boxOffset(), 300);
  EXPECT_EQ(game().druidNote().taskIconValue(), 9);
  EXPECT_TRUE(game().druidNote().hasTaskIcon());
}

// The record's box greets its holders inside its panel (x 175 to 850, the title centred
// on 512): a short name in the big font, names too long for it in the small one.
TEST_F(EndGameTest, TheRecordsTitleStaysInsideItsPanel) {
  boot();
  auto* overlay = dynamic_cast<GameStageAchievementOverlay*>(theStageManager->getAchievementOverlay());
  ASSERT_NE(overlay, nullptr);
  const std::string longest(1023, 'W');
  struct Case {
    const char* holders;
    bool big;
    bool whole;  // false: cut with "..." to the panel
  } cases[] = {{"Ana", true, true},
               {"Ana and Bo", true, true},
               {"Alexandra and Bartholomew", false, true},
               {"Alexandra, Bartholomew, Cy and Di", false, true},
               {longest.c_str(), false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.holders).substr(0, 40));
    overlay->show(&game(), c.holders, -4, AchievementLowestScore);
    EXPECT_EQ(std::string(overlay->titleText).find(c.holders) != std::string::npos, c.whole);
    EXPECT_EQ(std::string(overlay->titleText).find("...") != std::string::npos, !c.whole);
    ASSERT_NE(overlay->titleControl->font, nullptr);
    EXPECT_EQ(overlay->titleControl->font == theLayout.fonts[Fonts::Galahad42], c.big);
    EXPECT_LE(overlay->titleControl->font->GetStringWidth(overlay->titleText), 2 * (512.0f - 175.0f));
  }
}

TEST_F(ClassicEnd, NoDruidWindowOutsideTheCampaign) {
  game().match->druidMessageId = 1;
  game().match->druidMayAdvance = true;
  const float alpha = game().druidNote().alpha();
  game().updateDruidMessage();
  game().loadDruidPicture();
  game().renderDruidMessage();
  EXPECT_EQ(game().druidNote().alpha(), alpha);
  EXPECT_STREQ(game().druidNote().text(), "");
  EXPECT_FALSE(game().druidNote().hasPicture());
}

TEST_F(ClassicEnd, TheWishStoneNoticeOpensTheTimedBoxWithItsSound) {
  const size_t before = sounds().m_playing.size();
  game().showWishstoneNotice();
  EXPECT_EQ(theStageManager->currentId, Stage::MessageBoxSmall);
  ASSERT_NE(smallBox(), nullptr);
  EXPECT_EQ(smallBox()->tag, MessageBoxTag::WishStones);
  EXPECT_EQ(smallBox()->type, MessageBoxType::TimedPicture);
  EXPECT_EQ(smallBox()->requester, &game());
  EXPECT_STREQ(smallBox()->text, "");
  if (!sounds().get(SFX_WISHSTONE_SET).empty()) {
    EXPECT_EQ(sounds().m_playing.size(), before + 1);
  }
}

// ---- Achievement viewers ----

TEST_F(EndGameTest, ViewersNumberTheirRecordsAndShowTheirFormats) {
  boot();
  auto* classic =
      dynamic_cast<GameStageAchievementViewer*>(theStageManager->getStage(Stage::HighscoresDruvan));
  auto* moorvale =
      dynamic_cast<GameStageAchievementViewer*>(theStageManager->getStage(Stage::HighscoresMoorvale));
  ASSERT_NE(classic, nullptr);
  ASSERT_NE(moorvale, nullptr);
  EXPECT_EQ(classic->current, 0);
  EXPECT_EQ(moorvale->current, 5);
  struct Case {
    GameStageAchievementViewer* viewer;
    int index;
    const char* selector;
    const char* value;
  };
  const Case cases[] = {
      {classic, 0, "Record 1 of 5", "50 points"},          {classic, 4, "Record 5 of 5", "25 cards"},
      {moorvale, 5, "Record 1 of 6", "50 points"},         {moorvale, 7, "Record 3 of 6", "8 cards"},
      {moorvale, 10, "Record 6 of 6", "5 colour symbols"},
  };
  for (const Case& c : cases) {
    c.viewer->showAchievement(c.index);
    EXPECT_EQ(c.viewer->current, c.index);
    EXPECT_STREQ(c.viewer->selectorText, c.selector);
    EXPECT_STREQ(c.viewer->valueText, c.value);
  }
  // The colour-symbol record is the Moorvale viewer's only.
  classic->showAchievement(10);
  EXPECT_EQ(classic->current, 4);
  EXPECT_STREQ(classic->valueText, "25 cards");
  theStageManager->changeStage(Stage::HighscoresMoorvale);
  EXPECT_EQ(moorvale->current, 5);
}

// ---- As shown: the overlays and the druid window in the engine's own loop ----

// Light pixels of a region of a screenshot of the loop.
int lightPixels(const std::filesystem::path& png, int x0, int y0, int x1, int y1) {
  Picture p;
  if (!readPng(png.string(), &p)) return -1;
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const uint32_t c = p.at(x, y);
      if (((c >> 16) & 0xFF) > 0xB0 && ((c >> 8) & 0xFF) > 0xB0 && (c & 0xFF) > 0x60) ++n;
    }
  return n;
}

TEST_F(EndGameTest, TheRecordOverlayOverTheFinishedBoard) {
  boot("", "45");
  startGame(GameMode::LocalClassic, {"Ana", "*Bo"});
  setResult(0, 1, 75);
  setResult(1, 2, 20);
  game().setSeatCardsPlayed(0, 30);
  game().endSequence().startAt(EndCheckHighestScore);
  runLoop(46, [&](int frame) {
    if (frame == 1) {
      while (game().updateGameOver(Frame)) {
      }
      EXPECT_EQ(theStageManager->currentId, Stage::AchievementOverlay);
      return false;
    }
    return theStageManager->current->update(Frame);
  });
  // Title, "new best", name, value and Continue in the panel.
  EXPECT_GT(lightPixels(dir() / "frame-45.png", 300, 260, 724, 540), 3000);
  // The box names the player and says once that a record was set: the title greets, the
  // line below it names the record.
  auto* overlay = dynamic_cast<GameStageAchievementOverlay*>(theStageManager->getAchievementOverlay());
  ASSERT_NE(overlay, nullptr);
  const std::string title = overlay->titleText;
  EXPECT_NE(title.find("Ana"), std::string::npos) << title;
  std::string both = title + " " + getText("AchievementOverlayBestNew");
  for (char& c : both) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  int records = 0;
  for (size_t at = both.find("record"); at != std::string::npos; at = both.find("record", at + 1)) ++records;
  EXPECT_EQ(records, 1) << both;
}

TEST_F(EndGameTest, TheSolitaireHighscoreOverlayMarksTheNewRow) {
  boot("", "45");
  startGame(GameMode::Solitaire, {"Ana"});
  setResult(0, 1, 82);
  game().endSequence().startAt(EndResult);
  runLoop(46, [&](int frame) {
    if (frame == 1) {
      game().updateGameOver(Frame);
      EXPECT_EQ(theStageManager->currentId, Stage::SolitaireHighscoreOverlay);
      return false;
    }
    return theStageManager->current->update(Frame);
  });
  // The new row is the second: 90 stays first, 82 comes before 80.
  auto* overlay = dynamic_cast<GameStageSolitaireHighscoreOverlay*>(
      theStageManager->getStage(Stage::SolitaireHighscoreOverlay));
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->newRank, 1);
  EXPECT_STREQ(overlay->pointsTexts[1], "82");
  EXPECT_STREQ(overlay->pointsTexts[2], "80");
  EXPECT_GT(lightPixels(dir() / "frame-45.png", 200, 230, 825, 540), 3000);
}

TEST_F(EndGameTest, ADruidTaskMessageWithItsPointsAndTheSequenceIcon) {
  boot("", "3,6");
  MatchSetup setup = game().matchSetup();
  setup.campaignWay = 0;
  setup.campaignField = 0;
  applyMatchSetup(game(), setup);
  startGame(GameMode::CampaignField, {"Ana"});
  xq::druvan::Match& m = *game().match;
  runLoop(7, [&](int frame) {
    if (frame == 1 || frame == 4) {
      m.druidMessageId = 0;
      m.druidQueue.clear();
      if (frame == 1) m.postDruidMessage(120, 0, 1);
      if (frame == 4) m.postDruidMessage(40, 6, 3);
      m.druidMayAdvance = true;
    }
    // Fully shown: 2.5 s into the message.
    m.clock = m.druidShownAt + 2.5f;
    game().updateDruidMessage();
    game().loadDruidPicture();
    return false;
  });
  EXPECT_EQ(game().druidNote().pictureId(), 3);
  EXPECT_EQ(game().druidNote().taskIconValue(), 6);
  EXPECT_GT(lightPixels(dir() / "frame-3.png", 200, 80, 824, 500), 1000);
}

}  // namespace
