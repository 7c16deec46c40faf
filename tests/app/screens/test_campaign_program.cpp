// The campaign as a player goes through it: the real program, headless, from the main
// menu to the campaign map, way 0 played field by field by the test mode's scripted user,
// one fresh process per field that reads the progress the previous one wrote.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"

namespace programtest {
namespace {

// Fast board animations, so that a field is over in a few thousand frames.
const char kCampaignIni[] =
    "[Options]\nFullscreen=0\nSFXOn=0\nSFXVolume=90\nMusicOn=0\nMusicVolume=100\nGamespeed=3\n";

const At kMapPlay{550, 640}, kMapContinue{370, 640};
const At kLocalGame = menuItem(0, 3), kCampaign = menuItem(2, 5);

// Frames from Play on the map until a field of way 0 is surely over and its panel shown.
constexpr int kFieldFrames = 4000;

// The main menu, the play menus and the map; then Play. The frame of the click on Play
// seeds the field's match, so each field waits its own number of frames on the map.
Walk playField(int waitOnMap) {
  Walk w;
  w.start();
  w.click(mainMenu::play().x, mainMenu::play().y, 71);
  w.click(kLocalGame.x, kLocalGame.y, 71);
  w.click(kCampaign.x, kCampaign.y, 70 + waitOnMap);
  w.shot("map");
  w.click(kMapPlay.x, kMapPlay.y, kFieldFrames);
  w.shot("panel");
  w.click(kMapContinue.x, kMapContinue.y, 100);
  w.shot("after");
  return w;
}

TEST(CampaignProgram, WayZeroFieldByFieldToTheWayEndPanelAndTheNextWay) {
  // What each field leaves in Druvan.ini: the stored field after it, and the waiting
  // frames on the map that give a match the scripted user wins.
  const struct {
    int waitOnMap;
    const char *way, *field;
  } fields[] = {{0, "0", "1"}, {2, "0", "2"}, {2, "0", "3"}, {2, "1", "0"}};
  std::string ini = kCampaignIni;
  // The centre of way 1's first field: its picture on the first map and at the end.
  uint32_t closedWayStart = 0, openedWayStart = 0;
  for (int k = 0; k < 4; ++k) {
    ProgramRun run;
    run.extraEnv = {"DRUVAN_CAMPAIGN_AUTOPLAY=1"};
    run.writeFile("Druvan.ini", ini);
    ASSERT_EQ(run.run(playField(fields[k].waitOnMap)), 0) << "field " << k;
    EXPECT_EQ(run.problems(), std::vector<std::string>{}) << "field " << k;
    EXPECT_NE(run.log().find("GameMode: 2"), std::string::npos) << "field " << k << " started";
    ini = run.ini();
    const std::string won = "Way_0_Field_" + std::to_string(k) + "_enabled";
    ASSERT_EQ(iniValue(ini, "Sol_RM_Gamefield", won), "1") << "field " << k << " won";
    EXPECT_EQ(iniValue(ini, "Sol_RM", "way"), fields[k].way) << "field " << k;
    EXPECT_EQ(iniValue(ini, "Sol_RM", "field"), fields[k].field) << "field " << k;
    for (const char* shot : {"map", "panel", "after"})
      ASSERT_EQ(run.shot(shot).width, 1024) << "field " << k << " " << shot;
    if (k == 0) closedWayStart = run.shot("map").at(273, 369);
    if (k == 3) openedWayStart = run.shot("after").at(273, 369);
  }
  EXPECT_NE(closedWayStart, openedWayStart) << "way 1's first field is shown open and selected";
  EXPECT_EQ(iniValue(ini, "Sol_RM_Gamefield", "Way_1_Field_0_enabled"), "1") << "the next way is stored open";
  // The way's last field keeps its result.
  EXPECT_NE(iniValue(ini, "Sol_RM_Gamefield", "Way_0_Field_3_druidpoints"), "");
}

// The two round joker buttons under the hand have no label: the mouse over one of them
// puts on the help line what it does and how many are left; on way 1, with the jokers
// that the last field of way 0 left, the points joker's value as well.
TEST(CampaignProgram, TheJokerButtonsSayOnTheHelpLineWhatTheyDo) {
  Walk w;
  w.start();
  w.click(mainMenu::play().x, mainMenu::play().y, 71);
  w.click(kLocalGame.x, kLocalGame.y, 71);
  w.click(kCampaign.x, kCampaign.y, 70);
  w.click(kMapPlay.x, kMapPlay.y, 600);
  for (const char* place : {"600 300", "240 705", "320 705"}) {
    w.line(w.frame(), std::string("mouse ") + place);
    w.wait(20).shot(place);
  }
  for (const char* stored : {"",
                             "[Sol_RM]\nway=1\nfield=0\n[Sol_RM_Gamefield]\nWay_0_Field_3_enabled=1\n"
                             "Way_0_Field_3_solBonusPoints=2\nWay_0_Field_3_solBonusRepeat=1\n"}) {
    SCOPED_TRACE(stored);
    ProgramRun run;
    run.writeFile("Druvan.ini", std::string(kCampaignIni) + stored);
    ASSERT_EQ(run.run(w), 0);
    EXPECT_EQ(run.problems(), std::vector<std::string>{});
    EXPECT_NE(run.log().find("GameMode: 2"), std::string::npos);
    // The help band above the hand: the card question's line away from the buttons, each
    // button's own line over it.
    const Picture away = run.shot("600 300"), repeat = run.shot("240 705"), points = run.shot("320 705");
    EXPECT_GT(differing(away, repeat, 100, 528, 700, 552, 24), 100);
    EXPECT_GT(differing(away, points, 100, 528, 700, 552, 24), 100);
    EXPECT_GT(differing(repeat, points, 100, 528, 700, 552, 24), 100);
  }
}

}  // namespace
}  // namespace programtest
