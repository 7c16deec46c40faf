// The campaign map, its result panels and the campaign highscore screens inside a
// headless engine, on prepared profiles, with recording screens around them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameStageManager.h"
#include "app/screens/campaign/CampaignMapRules.h"
#include "app/screens/campaign/GameStageCampagneHighscore.h"
#include "app/screens/campaign/GameStageCampagneHighscoreName.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "audio/AudioFileNames.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeGUICtrls.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "tests/app/FakeStage.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace {

// Drives the real campaign map through a stage manager whose other screens are fakes or, in some
// tests, the real highscore screens. A test calls build first, which writes the profile, starts
// the engine and enters the map. It then either lets the engine loop play a script of clicks or
// calls the map's methods and steps it by hand. A result panel appears only when the settings are
// changed and the map is left and entered again. Settings, manager and the list of played sounds
// are shared globals, so table cases that build again are parted by TearDown and SetUp.
const char kStrings[] =
    "SolitaireFieldEnd=Hand %d, pile %d, reserve %d, owed %d: you carry %d cards on.\n"
    "SolitaireFieldEndNoCards=No cards are left.\n"
    "SolitaireLooseData=Lose the way?\n"
    "SolitaireWon=Won.\n"
    "SolitaireBriefingWay01Field01=Brief 1 1\n"
    "SolitaireBriefingWay04Field06=Brief 4 6\n"
    "SolitaireMenuFieldHelptext=%s way, field %d\n"
    "SolitaireMenuWayStartHelptext=%s way, field %d, a way's start\n"
    "SolitaireMenuWayEndDoubleHelptext=%d double, %d each, %d\n"
    "SolitaireMenuWayEndCoinsHelptext=%d coins, %d by the %s table\n"
    "SolitaireMenuWayEndBonusHelptext=%d for the %s way\n"
    "SolitaireMenuWayEndPointsHelptext=%d + %d = %d\n"
    "SolitaireMenuWayEndRewardsHelptext=%d earned these, more from %d\n"
    "SolitaireMenuGoalHelptext=The goal\n"
    "SolitaireWayName1=Sandstone\n"
    "SolitaireWayName2=Granite\n";

// The campaign at way 1, field 2 (position 6): way 0 and the first two fields of way 1
// won; what field (1, 1) handed on is 700 points, 2 coins, 1 points joker.
const char kInsideWay1[] =
    "[Sol_RM]\nway=1\nfield=2\n"
    "[Sol_RM_Gamefield]\n"
    "Way_0_Field_0_enabled=1\nWay_0_Field_1_enabled=1\nWay_0_Field_2_enabled=1\nWay_0_Field_3_enabled=1\n"
    "Way_1_Field_0_enabled=1\nWay_1_Field_1_enabled=1\n"
    "Way_1_Field_1_druidpoints=700\nWay_1_Field_1_coins=2\nWay_1_Field_1_solBonusPoints=1\n"
    "Way_1_Field_1_addcards=3\nWay_0_Field_3_druidpoints=450\n";

// A finished campaign: every field won, the goal stored.
std::string finishedCampaign() {
  // Way 4, field 0 is the goal: it lies one past the last field, at position 4 + 5 + 5 + 6 = 20.
  std::string ini = "[Sol_RM]\nway=4\nfield=0\n[Sol_RM_Gamefield]\n";
  // The number of fields in each way. The ways therefore start at positions 0, 4, 9 and 14, the
  // numbers used throughout these tests.
  const int fields[4] = {4, 5, 5, 6};
  for (int w = 0; w < 4; ++w)
    for (int f = 0; f < fields[w]; ++f)
      ini += "Way_" + std::to_string(w) + "_Field_" + std::to_string(f) + "_enabled=1\n";
  return ini;
}

// The list lives in a function because the sound hook is a plain function pointer and can carry no
// fixture state. SetUp empties it, so a count covers one build only.
std::vector<std::string>& played() {
  static std::vector<std::string> list;
  return list;
}
void recordPlayed(const std::string& path) { played().push_back(path); }
int playedCount(const std::string& path) {
  int n = 0;
  for (const std::string& p : played()) n += p == path;
  return n;
}

// The fixture for tests that need the engine. Call build before touching map, manager or
// theSettings, and add extra screens or changed settings after it. SetUp alone creates none of the
// three.
class CampaignMapTest : public guitest::GuiTest {
 protected:
  void SetUp() override {
    GuiTest::SetUp();
    guitest::writeBytes("data/Text/strings.tbl", kStrings);
    journal().clear();
    played().clear();
    // The map plays its sounds through this static pointer, so replacing it lets a test count
    // sounds although the profile has them switched off.
    GameStageSolitaireMenu::playSound = recordPlayed;
  }
  // Also runs by hand between table cases, and at the end of such a test after a SetUp that no
  // build followed. It must therefore cope with an empty manager and null settings, which reset
  // and delete both accept. The engine goes last, after the screens and settings made on top of
  // it.
  void TearDown() override {
    theStageManager = nullptr;
    manager.reset();
    delete theSettings;
    theSettings = nullptr;
    GuiTest::TearDown();
  }

  // The engine with an input script, the profile from the ini text, recording screens
  // and the real map, entered.
  void build(const std::string& ini, const std::string& script = "", int frames = 2,
             const std::string& shots = "") {
    // The options come first and the test's text follows, so that text has to open with its own
    // section header. The temporary stream closes at the end of this statement, which puts the
    // whole file on disk before the engine reads it.
    std::ofstream("Druvan.ini") << (std::string("[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n") + ini);
    start(script, frames, 0.02f, shots);
    // The engine must know the file before the settings and the map are built, because the stored
    // way, field and won fields reach them through it.
    theEngine->System_SetState(HGE_INIFILE, "Druvan.ini");
    theSettings = new GameSettings();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    theStageManager = manager.get();
    // These are the screens the map can move to in these tests. The fakes let a test see the
    // change in currentId without running a menu, a game or a real message box.
    for (StageId id : {Stage::PlayMenu, Stage::Game, Stage::MessageBoxSmall})
      manager->registerStage(id, new FakeStage(std::to_string(id)));
    map = new GameStageSolitaireMenu();
    manager->registerStage(Stage::SolitaireMenu, map);
    // Entering the map works out positions, points and panel at once, so tests may check them
    // straight after build, before any frame has run.
    manager->changeStage(Stage::SolitaireMenu);
  }

  // The campaign's name entry and table screens, registered with the manager, over a
  // table of five totals from 35500 down to 30800.
  struct CampaignTables {
    GameStageCampagneHighscoreName* name;
    GameStageCampagneHighscore* table;
  };
  // Needs the manager and settings from build. The totals stand in falling order, and the last
  // one, 30800, is what a new total has to beat to enter the table.
  CampaignTables addCampaignTables() {
    CampaignTables screens{new GameStageCampagneHighscoreName(), new GameStageCampagneHighscore()};
    manager->registerStage(Stage::CampagneHighscoreName, screens.name);
    manager->registerStage(Stage::CampagneHighscore, screens.table);
    const int values[5] = {35500, 34200, 32500, 31200, 30800};
    for (int r = 0; r < 5; ++r) theSettings->campaignHighscores[r].value = values[r];
    return screens;
  }

  // DRUVAN_KEEP_SHOTS=DIR keeps the run's pictures of the given frames for a look.
  static void keepShots(std::initializer_list<int> frames, const std::string& prefix = "") {
    // Without the variable nothing is copied. The frames named must be among the shots asked for
    // in build, since copy_file throws when its source does not exist.
    const char* keep = std::getenv("DRUVAN_KEEP_SHOTS");
    if (keep == nullptr) return;
    for (int frame : frames) {
      const std::string file = "frame-" + std::to_string(frame) + ".png";
      // The prefix keeps tests that share a target folder from replacing each other's pictures; a
      // repeated run replaces its own.
      std::filesystem::copy_file(file, std::filesystem::path(keep) / (prefix + file),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }

  // Runs the loop through the current screen.
  void runStages() {
    // Looks up the current screen anew in each frame, so the loop follows a change of stage made
    // by the update before.
    run([&](int) {
      if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
    });
  }

  // Updates the map frame by frame until the predicate holds (at most frames times).
  template <class Done>
  int step(Done done, int frames, float dt = 0.02f) {
    // The predicate is asked before the first update, so a state already reached costs no frame
    // and gives 0. With a predicate that stays false exactly the given number of updates run: 25
    // of 0.02 s make 0.5 s. No engine frame passes, so scripted input plays no part here.
    int n = 0;
    while (!done() && n < frames) {
      map->update(dt);
      ++n;
    }
    return n;
  }

  // A control counts only when it is both shown and enabled. An id the map does not have gives
  // false too, so a false result alone does not prove that the control exists.
  bool visible(int id) const {
    const hgeGUIObject* c = map->gui->GetCtrl(id);
    return c != nullptr && c->visible && c->enabled;
  }
  // The left edge of the druid's picture. It stands 35 left of and 45 above the point of its
  // field, hence the subtractions in the expected values.
  float druidX() const { return map->druid->rect.x1; }
  float druidY() const { return map->druid->rect.y1; }

  std::unique_ptr<GameStageManager> manager;
  // The manager gets this screen in build; the fixture does not delete it. After a TearDown the
  // pointer is stale until the next build sets it.
  GameStageSolitaireMenu* map = nullptr;
};

TEST(CampaignMapRules, PositionsWaysAndFields) {
  // Covers the first and last field of ways and the goal, then pairs just outside: way 0 has no
  // field 4 and way 3 no field 6, so both give -1 instead of running on into the next way.
  const struct {
    int way, field, position;
  } cases[] = {{0, 0, 0},  {0, 3, 3},  {1, 0, 4},  {1, 4, 8},  {2, 0, 9},  {3, 0, 14},
               {3, 5, 19}, {4, 0, 20}, {0, 4, -1}, {3, 6, -1}, {5, 0, -1}, {-1, 0, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(campaignmap::positionOf(c.way, c.field), c.position) << c.way << "," << c.field;
    // The way back is checked for valid positions only, as -1 stands for no single way and field.
    if (c.position >= 0) {
      EXPECT_EQ(campaignmap::wayOf(c.position), c.way);
      EXPECT_EQ(campaignmap::fieldOf(c.position), c.field);
    }
  }
  // Past the goal the way stays 4, while below zero there is no way at all.
  EXPECT_EQ(campaignmap::wayOf(25), 4);
  EXPECT_EQ(campaignmap::wayOf(-3), -1);
}

// With position 6 stored, the starts 0 and 4 and the field 6 itself may be chosen. Field 5 is
// refused because it lies inside the way, and start 9 because it is above the highest position
// reached. The goal at 20 is refused even when it is the stored position.
TEST(CampaignMapRules, OnlyWayStartsAndTheStoredFieldMayBeChosen) {
  const struct {
    int position, stored, highest;
    bool accepted;
  } cases[] = {
      {0, 0, 0, true},   {1, 0, 0, false},    {4, 0, 0, false},    {0, 6, 6, true},
      {4, 6, 6, true},   {6, 6, 6, true},     {5, 6, 6, false},    {9, 6, 6, false},
      {9, 20, 20, true}, {19, 20, 20, false}, {20, 20, 20, false}, {-1, 0, 20, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(campaignmap::choiceAccepted(c.position, c.stored, c.highest), c.accepted)
        << c.position << " stored " << c.stored << " highest " << c.highest;
}

TEST(CampaignMapRules, AWayEndLineCountsInStepsOfFour) {
  std::vector<int> moved;
  // The tick takes at most four points, so 10 goes 4, 4, 2 and the last tick takes just the rest.
  // The loop ends only because every tick moves something while points remain.
  for (int remaining = 10; remaining > 0;) {
    const campaignmap::CountTick tick = campaignmap::countTick(remaining);
    moved.push_back(tick.moved);
    remaining = tick.remaining;
  }
  EXPECT_EQ(moved, (std::vector<int>{4, 4, 2}));
  const int order[] = {0, 1, 2, 3, 6, 4, 5};
  for (int step = 0; step < 7; ++step) EXPECT_EQ(campaignmap::lineOfStep(step), order[step]);
}

TEST_F(CampaignMapTest, AFreshProfileOffersOnlyTheFirstField) {
  // Clicks on field 1 and way 1's start (not reached), then on field 0.
  build("",
        "80 mouse 167 492\n81 click left\n85 mouse 273 369\n86 click left\n90 mouse 160 546\n91 click left\n",
        95);
  EXPECT_EQ(map->storedPosition, 0);
  EXPECT_EQ(map->highestPosition, 0);
  EXPECT_EQ(map->shownPoints, 0);
  EXPECT_FALSE(map->coinDisplay.shown);
  EXPECT_FALSE(map->bonusRowShown);
  EXPECT_STREQ(map->briefingText->GetText(), "Brief 1 1");
  runStages();
  // The clicks on positions 1 and 4 are refused without a sound. Position 0 is also selected at
  // the start, so the sound is what shows that the third click was taken.
  EXPECT_EQ(playedCount(SFX_CLICK_POS), 1) << "only the click on field 0 is taken";
  EXPECT_EQ(map->selectedPosition, 0);
  // Starting leaves the chosen field in campaignStart and sets the starting flag. No question
  // comes up, because a fresh profile has no progress to lose.
  map->playSelectedField(false);
  EXPECT_TRUE(map->starting);
  EXPECT_EQ(theSettings->campaignStart.way, 0);
  EXPECT_EQ(theSettings->campaignStart.field, 0);
}

TEST_F(CampaignMapTest, TheMouseOverAFieldNamesItsWayAndField) {
  const struct {
    int position;  // where the mouse rests; -1 beside every field
    const char* line;
  } cases[] = {
      {0, "Sandstone way, field 1, a way's start"},  // under the druid, who stands on it
      {6, "Granite way, field 3"},
      {campaignmap::GoalPosition, "The goal"},
      {-1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    // The stored points are moved by 40 and 20 below so that the mouse rests inside the field. The
    // help line counts fields from 1: position 6 is way 1, field 2 and reads "field 3".
    const LayoutPoint at = c.position >= 0 ? theLayout.campaignMapPositions[c.position] : LayoutPoint{20, 20};
    build(kInsideWay1,
          "30 mouse " + std::to_string(int(at.x) + 40) + " " + std::to_string(int(at.y) + 20) + "\n", 40);
    runStages();
    EXPECT_EQ(map->hoveredPosition(), c.position);
    EXPECT_EQ(map->fieldHelpLine(map->hoveredPosition()), c.line);
    // The script and profile are fixed when the engine starts, so another mouse position needs a
    // whole new run.
    TearDown();
    SetUp();
  }
}

TEST_F(CampaignMapTest, InsideAWayTheFieldPanelShowsWhatThePreviousFieldHandedOn) {
  // Field 5 (between the way's start and the stored field), then way 1's start.
  build(kInsideWay1, "40 mouse 268 427\n41 click left\n45 mouse 273 369\n46 click left\n", 50);
  EXPECT_EQ(map->storedPosition, 6);
  EXPECT_EQ(map->highestPosition, 6);
  // What a field starts with comes from the field before it. Position 6 takes the 700 points of
  // position 5, which is way 1, field 1.
  EXPECT_EQ(map->shownPoints, 700);
  EXPECT_EQ(theSettings->campaignStart.druidpoints, 700);
  EXPECT_EQ(theSettings->campaignStart.coins, 2);
  EXPECT_TRUE(map->coinDisplay.shown);
  EXPECT_STREQ(map->coinDisplay.countText, "2x");
  EXPECT_FALSE(map->extraCardsDisplay.shown) << "the map never shows the extra cards";
  EXPECT_TRUE(map->bonusRowShown);
  EXPECT_TRUE(map->startDisplays[3].shown);
  EXPECT_FALSE(map->startDisplays[0].shown);
  runStages();
  // The click on field 5 is refused and only the one on way 1's start is taken. The field before
  // that start is position 3, the last of way 0, so the points change from 700 to 450.
  EXPECT_EQ(playedCount(SFX_CLICK_POS), 1);
  EXPECT_EQ(map->selectedPosition, 4);
  EXPECT_EQ(map->shownPoints, 450) << "way 1's start takes what way 0's last field handed on";
}

TEST_F(CampaignMapTest, LeavingAWayUnfinishedAsksAndOkDropsItsProgress) {
  const struct {
    const char* name;
    int button;
  } cases[] = {{"cancel", 1}, {"ok", 3}};
  for (const auto& c : cases) {
    build(kInsideWay1);
    // Set directly in place of a click. Position 4 is the start of the way whose field 6 is
    // stored, so playing it would throw away the fields won since.
    map->selectedPosition = 4;
    ASSERT_TRUE(map->wouldLoseWayProgress()) << c.name;
    map->playSelectedField(false);
    EXPECT_TRUE(map->awaitingAnswer) << c.name;
    EXPECT_EQ(manager->currentId, Stage::MessageBoxSmall) << c.name;
    // The message box is a fake and cannot answer, so the test delivers the answer itself under
    // the box's id 59, with the button as the second value.
    map->notify(59, c.button, nullptr);
    EXPECT_FALSE(map->awaitingAnswer);
    const GamefieldEntry* field5 = theSettings->getGamefieldEntry(1, 1);
    if (c.button == 3) {
      // Ok must change the settings in memory and the ini file alike, or the given-up field would
      // be back at the next load. The stored place falls back to way 1, field 0.
      EXPECT_FALSE(field5->enabled) << "the way's won field is given up";
      EXPECT_TRUE(theSettings->getGamefieldEntry(1, 0)->enabled) << "the way's first field stays open";
      EXPECT_EQ(theEngine->Ini_GetInt("Sol_RM_Gamefield", "Way_1_Field_1_enabled", -1), 0);
      EXPECT_EQ(theEngine->Ini_GetInt("Sol_RM", "way", -1), 1);
      EXPECT_EQ(theEngine->Ini_GetInt("Sol_RM", "field", -1), 0);
      EXPECT_TRUE(map->starting);
    } else {
      EXPECT_TRUE(field5->enabled) << c.name;
      EXPECT_FALSE(map->starting) << "Cancel starts nothing";
    }
    TearDown();
    SetUp();
  }
}

TEST_F(CampaignMapTest, NoQuestionAtAWayStartAtTheGoalOrForAFinishedWay) {
  const struct {
    const char* name;
    std::string ini;
    // The ini text ends inside the section of the won fields, so a line joined to it lands in that
    // section. With way 2 open, way 1 counts as finished and playing it again loses nothing.
    int selected;
  } cases[] = {
      {"finished way", std::string(kInsideWay1) + "Way_2_Field_0_enabled=1\n", 4},
      {"way start", "[Sol_RM]\nway=1\nfield=0\n[Sol_RM_Gamefield]\nWay_1_Field_0_enabled=1\n", 0},
      {"goal", finishedCampaign(), 14},
      {"same field", kInsideWay1, 6},
  };
  for (const auto& c : cases) {
    build(c.ini);
    map->selectedPosition = c.selected;
    EXPECT_FALSE(map->wouldLoseWayProgress()) << c.name;
    TearDown();
    SetUp();
  }
}

TEST_F(CampaignMapTest, AtTheGoalTheDruidStandsThereAndPlayIsHidden) {
  build(finishedCampaign(), "40 mouse 273 369\n41 click left\n", 45);
  EXPECT_EQ(map->storedPosition, 20);
  EXPECT_FALSE(visible(1));
  EXPECT_STREQ(map->briefingText->GetText(), "Won.");
  // 597 and 340 are the goal's point on the map.
  EXPECT_FLOAT_EQ(druidX(), 597 - 35);
  EXPECT_FLOAT_EQ(druidY(), 340 - 45);
  runStages();
  // Position 4 is a way start below the goal, so it may be replayed, and Play comes back with the
  // choice.
  EXPECT_EQ(map->selectedPosition, 4);
  EXPECT_TRUE(visible(1)) << "a way start chosen shows Play again";
}

TEST_F(CampaignMapTest, AStoredWayOutsideTheMapIsClampedOnLoad) {
  const struct {
    const char* ini;
    int position;
  } cases[] = {
      {"[Sol_RM]\nway=9\nfield=-4\n", 20},
      // Nothing won: a field outside its way is the way's first field.
      {"[Sol_RM]\nway=-2\nfield=77\n", 0},
      // Two fields won: the highest position they reach, not the way's last field.
      {"[Sol_RM]\nway=0\nfield=9\n[Sol_RM_Gamefield]\nWay_0_Field_0_enabled=1\nWay_0_Field_1_enabled=1\n",
       1}};
  for (const auto& c : cases) {
    build(c.ini);
    EXPECT_EQ(map->storedPosition, c.position) << c.ini;
    // Only fields are held to the highest position won; the goal is left out of this comparison.
    if (c.position < 20) {
      EXPECT_LE(map->storedPosition, map->highestPosition) << c.ini;
    }
    EXPECT_FALSE(map->wouldLoseWayProgress());
    TearDown();
    SetUp();
  }
}

TEST_F(CampaignMapTest, ALostFieldReturnsToTheMapWithNoPanel) {
  build(kInsideWay1);
  // No field result is pending after a plain build, so entering the map leads straight to Play
  // without a panel to continue from.
  EXPECT_EQ(map->panelState, PanelMap);
  EXPECT_FALSE(visible(3));
  EXPECT_TRUE(visible(1));
  EXPECT_TRUE(visible(2));
}

TEST_F(CampaignMapTest, AWonFieldShowsTheFieldEndPanelAndTheDruidWalksOn) {
  build(kInsideWay1);
  // As the game-over sequence leaves it after field (1, 1): field 2 next, the panel due.
  // The parts the field counted, each named: 0 + 0 + 2 + 1 = 3.
  theSettings->fieldResultPending = true;
  const int32_t parts[FieldEndCardParts] = {0, 0, 2, 1};
  std::copy(parts, parts + FieldEndCardParts, theSettings->fieldEndCards);
  // The panel is chosen on entering the map, so the test leaves it and comes back. The pending
  // flag is used up by that entry, and a later visit shows the plain map.
  manager->changeStage(Stage::PlayMenu);
  manager->changeStage(Stage::SolitaireMenu);
  EXPECT_EQ(map->panelState, PanelFieldEnd);
  EXPECT_FALSE(theSettings->fieldResultPending);
  EXPECT_STREQ(map->briefingText->GetText(), "Hand 0, pile 0, reserve 2, owed 1: you carry 3 cards on.");
  EXPECT_FALSE(visible(1));
  EXPECT_FALSE(visible(2));
  EXPECT_TRUE(visible(3));
  // The next field is already stored as position 6, yet the druid still stands on position 5 until
  // Continue is pressed.
  EXPECT_FLOAT_EQ(druidX(), 236 - 35) << "on the finished field";
  EXPECT_FLOAT_EQ(druidY(), 395 - 45);
  map->continuePressed();
  EXPECT_EQ(map->panelState, PanelDruidWalk);
  EXPECT_EQ(playedCount(SFX_FIGURE_SET), 1);
  step([&] { return false; }, 25);
  EXPECT_EQ(map->panelState, PanelDruidWalk) << "half way after 0.5 s";
  // The walk takes about one second. Half of the way from 201 to 205 is 203, cut to a whole pixel
  // as the map does it.
  EXPECT_FLOAT_EQ(druidX(), std::trunc(201 + (205 - 201) * 0.5f));
  // Thirty frames are 0.6 s, a little more than the half second left, so rounding in the summed
  // time cannot fail the test.
  step([&] { return map->panelState == PanelMap; }, 30);
  EXPECT_EQ(map->panelState, PanelMap);
  EXPECT_FLOAT_EQ(druidX(), 240 - 35);
  EXPECT_FLOAT_EQ(druidY(), 445 - 45);
  EXPECT_TRUE(visible(1));
  EXPECT_FALSE(visible(3));
  EXPECT_EQ(map->selectedPosition, 6);

  // Without carried cards the other text.
  theSettings->campaignStart.field = 2;
  // The finished field's addcards decides between the two texts: 3 gave the long one above, 0
  // gives this one.
  theSettings->getGamefieldEntry(1, 1)->addcards = 0;
  theSettings->fieldResultPending = true;
  manager->changeStage(Stage::PlayMenu);
  manager->changeStage(Stage::SolitaireMenu);
  EXPECT_STREQ(map->briefingText->GetText(), "No cards are left.");
}

// The profile after way 1's last field: way 2 next, the result's seven amounts.
void wayOneDone(GameSettings& s, const int (&amounts)[7]) {
  // The seven amounts are what the way's end adds to the last field's own 1000 points. For 10, 8
  // and 5 the sum is 23 and the total 1023.
  int sum = 0;
  for (int a : amounts) sum += a;
  GamefieldEntry& last = *s.getGamefieldEntry(1, 4);
  last.enabled = true;
  last.druidpoints = 1000 + sum;
  last.prevdoublePieces = 1;
  last.prevcoins = 3;
  last.solBonusRepeat = 2;  // the reward for way 2
  // Opening way 2 marks way 1 as finished, and the stored place moves to position 9.
  s.getGamefieldEntry(2, 0)->enabled = true;
  s.campaignStart.way = 2;
  s.campaignStart.field = 0;
  s.setLastGameResult(1000 + sum, amounts[0], amounts[1], amounts[2], amounts[3], amounts[4], amounts[5],
                      amounts[6]);
}

TEST_F(CampaignMapTest, TheWayEndPanelCountsEachLineIntoThePoints) {
  build(std::string(kInsideWay1) + "Way_1_Field_2_enabled=1\nWay_1_Field_3_enabled=1\n");
  wayOneDone(*theSettings, {10, 0, 0, 0, 8, 0, 5});
  manager->changeStage(Stage::PlayMenu);
  manager->changeStage(Stage::SolitaireMenu);
  ASSERT_EQ(map->panelState, PanelCounting);
  EXPECT_EQ(map->storedPosition, 9);
  EXPECT_EQ(map->totalPoints, 1023);
  EXPECT_EQ(map->shownPoints, 1000) << "the counting starts from the last field's own points";
  EXPECT_STREQ(map->endDisplays[0].countText, "1x");
  EXPECT_STREQ(map->coinDisplay.countText, "3x");
  EXPECT_STREQ(map->lineTexts[0], "= 10");
  EXPECT_TRUE(visible(3));
  EXPECT_FALSE(visible(1));
  // Continue during the counting does nothing.
  map->continuePressed();
  EXPECT_EQ(map->panelState, PanelCounting);

  std::vector<int> shown;
  step(
      [&] {
        // The predicate runs before each update and once more after the last, so every new value
        // is caught, the final total included. Values that stay the same over several frames are
        // noted once.
        if (shown.empty() || shown.back() != map->shownPoints) shown.push_back(map->shownPoints);
        return map->panelState != PanelCounting;
      },
      200);
  // Line 0 (10 points) in 4, 4, 2; then the end bonus (5) before the coins (8).
  EXPECT_EQ(shown, (std::vector<int>{1000, 1004, 1008, 1010, 1014, 1015, 1019, 1023}));
  EXPECT_EQ(playedCount(SFX_COUNT_POINTS), 7) << "one sound per step";
  EXPECT_STREQ(map->lineTexts[0], "= 10") << "a counted line keeps its amount";
  EXPECT_STREQ(map->lineTexts[1], "= 0") << "a line of 0 keeps its amount";
  // Each row's help line: what was left, what each is worth on the granite way (its
  // level's figure multiplier), what the rows add, and which total earned the rewards.
  using Menu = GameStageSolitaireMenu;
  const struct {
    float x, y;
    int row;
    const char* line;
  } rows[] = {
      {800, 240, Menu::RowDoublePieces, "1 double, 200 each, 10"},
      {800, 470, Menu::RowCoins, "3 coins, 8 by the Granite table"},
      {800, 430, Menu::RowWayEnd, "5 for the Granite way"},
      {800, 560, Menu::RowPoints, "1000 + 23 = 1023"},
      {800, 650, Menu::RowRewards, "1023 earned these, more from 6300"},
      {600, 470, -1, ""},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(Menu::wayEndRowAt(r.x, r.y), r.row);
    if (r.row >= 0) {
      EXPECT_EQ(map->wayEndHelpLine(r.row), r.line);
    }
  }
  EXPECT_EQ(map->panelState, PanelCountDone);
  // The controls of the reward row are numbered from 51 by display index, so display 2 is control
  // 53. Its "2x" is the solBonusRepeat set on the way's last field.
  EXPECT_TRUE(visible(51 + 2)) << "the reward row (repeat jokers) after the counting";
  EXPECT_STREQ(map->startDisplays[2].countText, "2x");
  map->continuePressed();
  EXPECT_EQ(map->panelState, PanelMap);
  EXPECT_EQ(map->selectedPosition, 9);
  EXPECT_TRUE(visible(1));
  EXPECT_FALSE(visible(55));
}

TEST_F(CampaignMapTest, TheLastWayEndsInTheNameEntryOnlyAboveTheFifthHighscore) {
  const struct {
    int total;
    StageId next;
  } cases[] = {{30800, Stage::CampagneHighscore}, {30801, Stage::CampagneHighscoreName}};
  // The fifth total is 30800. A total equal to it stays out, and one point more is enough to
  // enter.
  for (const auto& c : cases) {
    build("[Sol_RM]\nway=4\nfield=0\n");
    const auto [name, table] = addCampaignTables();
    theSettings->setLastGameResult(c.total, 0, 0, 0, 0, 0, 0, 0);
    manager->changeStage(Stage::PlayMenu);
    manager->changeStage(Stage::SolitaireMenu);
    EXPECT_EQ(map->totalPoints, c.total);
    step([&] { return map->panelState == PanelCountDone; }, 100);
    ASSERT_EQ(map->panelState, PanelCountDone);
    EXPECT_FALSE(visible(51)) << "no reward row after the last way";
    map->continuePressed();
    EXPECT_EQ(manager->currentId, c.next) << c.total;
    if (c.next == Stage::CampagneHighscore) {
      // With no new entry no row is marked, and the table lies directly over the map.
      EXPECT_EQ(table->highlightRow, -1);
      EXPECT_EQ(table->under, map);
    } else {
      EXPECT_EQ(name->points, c.total);
    }
    TearDown();
    SetUp();
  }
}

TEST_F(CampaignMapTest, TheNameEntryInsertsTheTotalAndTheTableReturnsToTheMap) {
  // 32500 equals the third total and is put below it, in row 3 counted from 0: an older entry
  // keeps its place in a tie. 35501 beats the best total and takes row 0.
  const struct { int total, row; } cases[] = {{32500, 3}, {35501, 0}};
  for (const auto& c : cases) {
    build("[Sol_RM]\nway=4\nfield=0\n[Player1]\nName=Mira\n");
    const auto [name, table] = addCampaignTables();
    manager->changeStage(Stage::CampagneHighscoreName);
    name->setPoints(c.total);
    EXPECT_STREQ(name->nameBox->text, "Mira");
    // Stands in for pressing the button: the id says which control was used, and Leave starts the
    // items moving out. The screen changes only once that is over, hence the updates that follow,
    // limited to 100 so that a failure cannot hang the test.
    GameStageCampagneHighscoreName::lastActivatedId = 1;
    name->gui->Leave();
    for (int f = 0; f < 100 && manager->currentId == Stage::CampagneHighscoreName; ++f) name->update(0.02f);
    ASSERT_EQ(manager->currentId, Stage::CampagneHighscore);
    EXPECT_EQ(table->highlightRow, c.row);
    EXPECT_EQ(table->under, name);
    EXPECT_STREQ(theSettings->campaignHighscores[c.row].name, "Mira");
    EXPECT_EQ(theSettings->campaignHighscores[c.row].value, c.total);
    if (c.row == 3) {
      EXPECT_EQ(theSettings->campaignHighscores[4].value, 31200) << "31200 moves down, 30800 drops out";
      EXPECT_STREQ(table->pointsTexts[3], "32500");
    }
    EXPECT_TRUE(std::filesystem::exists("scores.dat"));
    GameStageCampagneHighscore::lastActivatedId = 1;
    table->gui->Leave();
    for (int f = 0; f < 100 && manager->currentId == Stage::CampagneHighscore; ++f) table->update(0.02f);
    EXPECT_EQ(manager->currentId, Stage::SolitaireMenu);
    EXPECT_EQ(map->panelState, PanelMap);
    EXPECT_FLOAT_EQ(druidX(), 597 - 35) << "the druid on the goal";
    TearDown();
    SetUp();
  }
}

// The same with the generated data tree, drawn: the screens as a player sees them.
class CampaignEndScreens : public CampaignMapTest {
 protected:
  void SetUp() override {
    // The base must run first. It writes its own strings file under data, and once data is a link
    // that write would land in the shared tree. The folder then has to go, since a link cannot
    // take the name of an existing one.
    CampaignMapTest::SetUp();
    std::filesystem::remove_all("data");
    std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data", "data");
  }
};

TEST_F(CampaignEndScreens, TheLastWayEndsThroughTheNameEntryAndTheTableOnTheMapsGoal) {
  build(finishedCampaign() + "[Player1]\nName=Mira\n", "", 430, "150,230,330,420");
  // Plain pointers: the frame lambda below uses both.
  const CampaignTables screens = addCampaignTables();
  // Names from a structured binding cannot be captured by a lambda before C++20.
  GameStageCampagneHighscoreName* name = screens.name;
  GameStageCampagneHighscore* table = screens.table;
  GamefieldEntry& last = *theSettings->getGamefieldEntry(3, 5);
  last.prevdoublePieces = 2;
  last.prevsolBonusRepeat = 1;
  last.prevaddcards = 6;
  // The amounts add up to 172, so the counting runs from 32328 to 32500 in 10 + 5 + 3 + 25 = 43
  // steps. It has to be finished by frame 160, because Continue does nothing before that.
  theSettings->setLastGameResult(32500, 40, 0, 20, 0, 0, 12, 100);
  manager->changeStage(Stage::PlayMenu);
  manager->changeStage(Stage::SolitaireMenu);
  ASSERT_EQ(map->panelState, PanelCounting);
  run(
      [&](int f) {
        // Every action comes ten frames after a shot, so the pictures show the counted panel, the
        // name entry, the table and then the map at rest.
        if (f == 160) map->continuePressed();
        if (f == 240) {
          GameStageCampagneHighscoreName::lastActivatedId = 1;
          name->gui->Leave();
        }
        if (f == 340) {
          GameStageCampagneHighscore::lastActivatedId = 1;
          table->gui->Leave();
        }
        if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
      },
      [&] {
        if (manager->current != nullptr) manager->current->render();
      });
  EXPECT_EQ(table->highlightRow, 3);
  EXPECT_STREQ(theSettings->campaignHighscores[3].name, "Mira");
  // The new row's points are drawn in the highlight colour, the row above in the table's.
  const guitest::Picture shown = screenshot(330);
  // Counts pure yellow pixels, alpha ignored, in a box 60 wide and 16 high. Rows are 25 apart, so
  // the boxes around rows 3 and 2, centred on y 437 and 412, do not overlap.
  auto yellowIn = [&](int x0, int y0) {
    int n = 0;
    for (int y = y0 - 8; y < y0 + 8; ++y)
      for (int x = x0 - 30; x < x0 + 30; ++x) n += (shown.at(x, y) & 0x00FFFFFFu) == 0x00FFFF00u;
    return n;
  };
  EXPECT_GT(yellowIn(765, 350 + 25 * 3 + 12), 0);
  EXPECT_EQ(yellowIn(765, 350 + 25 * 2 + 12), 0);
  EXPECT_EQ(manager->currentId, Stage::SolitaireMenu);
  EXPECT_EQ(map->panelState, PanelMap);
  EXPECT_FLOAT_EQ(druidX(), 597 - 35);
  EXPECT_FALSE(visible(1)) << "no Play at the goal";
  for (int frame : {150, 230, 330, 420}) EXPECT_EQ(screenshot(frame).width, 1024) << frame;
  keepShots({150, 230, 330, 420});
}

// After the last way, a total that does not enter the table shows the table over the map
// directly: the map under it keeps its picture and shows none of its own panel texts or
// controls (its Continue among them).
TEST_F(CampaignEndScreens, TheTableShownOverTheMapKeepsTheMapPictureWithoutItsControls) {
  build(finishedCampaign(), "", 260, "120,250");
  const auto [name, table] = addCampaignTables();
  // 30000 is below the fifth total, so Continue skips the name entry and opens the table.
  theSettings->setLastGameResult(30000, 40, 0, 20, 0, 0, 12, 100);
  manager->changeStage(Stage::PlayMenu);
  manager->changeStage(Stage::SolitaireMenu);
  ASSERT_EQ(map->panelState, PanelCounting);
  run(
      [&](int f) {
        // Five frames after the first shot, so that shot still holds the way-end panel with its
        // texts.
        if (f == 125) map->continuePressed();
        if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
      },
      [&] {
        if (manager->current != nullptr) manager->current->render();
      });
  ASSERT_EQ(manager->currentId, Stage::CampagneHighscore);
  EXPECT_EQ(table->under, map);
  const guitest::Picture before = screenshot(120);  // the way-end panel on the map
  const guitest::Picture shown = screenshot(250);   // the table over the map
  keepShots({120, 250}, "table-over-map-");
  // Pixels of a region that are not black.
  auto lit = [](const guitest::Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += (p.at(x, y) & 0x00F0F0F0u) != 0;
    // The mask drops the low four bits of each channel, so nearly black pixels count as black as
    // well.
    return n;
  };
  // The map's picture shows around the table, as on the map itself.
  EXPECT_GT(lit(shown, 20, 20, 180, 180), 160 * 160 * 9 / 10);
  EXPECT_GT(lit(before, 20, 20, 180, 180), 160 * 160 * 9 / 10);
  // Sharp edges, as texts make them, between neighbouring pixels of a region.
  auto edges = [](const guitest::Picture& p, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x + 1 < x1; ++x) {
        const uint32_t a = p.at(x, y), b = p.at(x + 1, y);
        for (int shift : {0, 8, 16}) {
          const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
          // One channel differing by more than 48 is enough, and the break counts a pixel pair
          // once however many channels differ.
          if (d > 48 || d < -48) {
            ++n;
            break;
          }
        }
      }
    return n;
  };
  // The map's own Continue (370, 640) and its points (right edge at x 910, y 565) are
  // there on the map, and not under the table.
  EXPECT_GT(edges(before, 280, 640, 460, 685), 50);
  // An exact 0 is asked for, so the region is compared with the count above: the same test finds
  // more than 50 edges there while the button is drawn.
  EXPECT_EQ(edges(shown, 280, 640, 460, 685), 0) << "no second Continue";
  EXPECT_GT(edges(before, 830, 570, 915, 600), 20);
  EXPECT_EQ(edges(shown, 830, 570, 915, 600), 0) << "no panel texts";
}

}  // namespace
