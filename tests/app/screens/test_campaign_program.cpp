// The campaign as a player goes through it: the real program, headless, from the main
// menu to the campaign map, way 0 played field by field by the test mode's scripted user,
// one fresh process per field that reads the progress the previous one wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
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

// From the main menu through the play menus to the campaign map, then `waitOnMap` frames
// more there.
Walk toMap(int waitOnMap = 0) {
  Walk w;
  w.start();
  w.click(mainMenu::play().x, mainMenu::play().y, 71);
  w.click(kLocalGame.x, kLocalGame.y, 71);
  w.click(kCampaign.x, kCampaign.y, 70 + waitOnMap);
  return w;
}

// The map, then Play. The frame of the click on Play seeds the field's match, so each
// field waits its own number of frames on the map.
Walk playField(int waitOnMap) {
  Walk w = toMap(waitOnMap);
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
    const std::string field = "Way_0_Field_" + std::to_string(k);
    ASSERT_EQ(iniValue(ini, "Sol_RM_Gamefield", field + "_enabled"), "1") << "field " << k << " won";
    // The cards left over, part by part as the field-end panel names them, make the count
    // the next field's pile is given.
    int hand = -1, pile = -1, reserve = -1, owed = -1, cards = -1;
    for (const std::string& l : lines(run.log()))
      std::sscanf(l.c_str(), "Field end cards: hand %d, pile %d, reserve %d, owed %d = %d", &hand, &pile,
                  &reserve, &owed, &cards);
    EXPECT_GE(std::min({hand, pile, reserve, owed}), 0) << "field " << k;
    // Cards that can no longer be laid leave without a click: the help line says how many
    // from where, each time.
    int notices = 0;
    for (const std::string& l : lines(run.log())) notices += l.rfind("Board notice: Dead cards", 0) == 0;
    EXPECT_GT(notices, 0) << "field " << k;
    EXPECT_EQ(hand + pile + reserve + owed, cards) << "field " << k;
    // The way's last field turns them into points and keeps the count it had.
    EXPECT_EQ(iniValue(ini, "Sol_RM_Gamefield", field + (k == 3 ? "_prevaddcards" : "_addcards")),
              std::to_string(cards))
        << "field " << k;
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

// The way-end panel after the last sandstone field, played with leftovers carried in from
// the field before: each row keeps its amount once counted, and the rows add up to what
// the points gained; the mouse over a row puts its help line under the panel.
TEST(CampaignProgram, TheWayEndPanelsRowsAddUpToThePointsGained) {
  ProgramRun run;
  run.extraEnv = {"DRUVAN_CAMPAIGN_AUTOPLAY=1"};
  run.writeFile("Druvan.ini", std::string(kCampaignIni) +
                                  "[Sol_RM]\nway=0\nfield=3\n[Sol_RM_Gamefield]\nWay_0_Field_0_enabled=1\n"
                                  "Way_0_Field_1_enabled=1\nWay_0_Field_2_enabled=1\n"
                                  "Way_0_Field_2_druidpoints=1500\nWay_0_Field_2_addcards=10\n"
                                  "Way_0_Field_2_coins=2\nWay_0_Field_2_solBonusRepeat=1\n"
                                  "Way_0_Field_2_solBonusPoints=1\n");
  Walk w = toMap();
  w.click(kMapPlay.x, kMapPlay.y, kFieldFrames);
  for (const char* place : {"800 510", "800 640", "800 165", "300 300"}) {
    w.line(w.frame(), std::string("mouse ") + place);
    w.wait(5).shot(place);
  }
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  int parts[7] = {}, counts[6] = {}, start = 0, gained = 0, total = 0, counted = -1;
  for (const std::string& l : lines(run.log())) {
    if (l.rfind("Way 0 end: ", 0) == 0) {
      ASSERT_EQ(
          std::sscanf(
              l.c_str(),
              "Way 0 end: double figures %d = %d, symbol figures %d = %d, clover jokers %d = %d, "
              "points jokers %d = %d, way end = %d, coins %d = %d, cards %d = %d; points %d + %d = %d",
              &counts[0], &parts[0], &counts[1], &parts[1], &counts[2], &parts[2], &counts[3], &parts[3],
              &parts[6], &counts[4], &parts[4], &counts[5], &parts[5], &start, &gained, &total),
          16)
          << l;
    }
    std::sscanf(l.c_str(), "Way 0 end counted: points %d", &counted);
  }
  ASSERT_GT(total, 0) << "the way-end panel was shown";
  int sum = 0;
  for (int p : parts) sum += p;
  EXPECT_EQ(sum, gained);
  EXPECT_EQ(start + gained, total);
  EXPECT_EQ(counted, total) << "the counting ends at the way's total";
  // The sandstone way pays 15 points a card left and 300 for its end, nothing for jokers.
  EXPECT_EQ(parts[5], 15 * counts[5]);
  EXPECT_EQ(parts[6], 300);
  EXPECT_EQ(parts[2] + parts[3], 0);
  EXPECT_EQ(iniValue(run.ini(), "Sol_RM_Gamefield", "Way_0_Field_3_druidpoints"), std::to_string(total));
  // The help line under the panel follows the mouse over the rows.
  const Picture cards = run.shot("800 510"), rewards = run.shot("800 640"), carried = run.shot("800 165"),
                away = run.shot("300 300");
  ASSERT_EQ(away.width, 1024);
  EXPECT_GT(differing(away, cards, 60, 704, 964, 738, 24), 100) << "the cards row has a help line";
  EXPECT_GT(differing(away, rewards, 60, 704, 964, 738, 24), 100) << "the rewards row has a help line";
  EXPECT_GT(differing(away, carried, 60, 704, 964, 738, 24), 100) << "the fields' row has a help line";
  EXPECT_GT(differing(cards, rewards, 60, 704, 964, 738, 24), 100);
  EXPECT_GT(differing(cards, carried, 60, 704, 964, 738, 24), 100);
}

// The two round joker buttons under the hand have no label: the mouse over one of them
// puts on the help line what it does and how many are left; on way 1, with the jokers
// that the last field of way 0 left, the points joker's value as well.
TEST(CampaignProgram, TheJokerButtonsSayOnTheHelpLineWhatTheyDo) {
  Walk w = toMap();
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

// The parts of a granite field's board that tell how points are earned and kept: a path
// step's value, a row of the wish-stone table, the coin pile and the score board each put
// their own line on the help band above the hand.
TEST(CampaignProgram, TheBoardsPointPartsSayOnTheHelpLineWhatTheyCount) {
  Walk w = toMap();
  w.click(kMapPlay.x, kMapPlay.y, 600);
  const char* const places[] = {"600 300", "750 315", "880 450", "883 80", "850 610"};
  for (const char* place : places) {
    w.line(w.frame(), std::string("mouse ") + place);
    w.wait(10).shot(place);
  }
  ProgramRun run;
  run.writeFile("Druvan.ini", std::string(kCampaignIni) +
                                  "[Sol_RM]\nway=1\nfield=0\n[Sol_RM_Gamefield]\n"
                                  "Way_0_Field_3_enabled=1\n");
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  for (size_t i = 0; i < std::size(places); ++i)
    for (size_t j = i + 1; j < std::size(places); ++j)
      EXPECT_GT(differing(run.shot(places[i]), run.shot(places[j]), 100, 528, 700, 552, 24), 100)
          << places[i] << " and " << places[j] << " show different lines";
  // The total, 0 at the way's start, stands in white: red would warn of a total below zero.
  const Picture board = run.shot("600 300");
  int white = 0, red = 0;
  for (int y = 596; y < 628; ++y)
    for (int x = 892; x < 1008; ++x) {
      const uint32_t c = board.at(x, y);
      const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
      white += r > 200 && g > 200 && b > 200;
      red += r > 200 && g < 140 && b < 140;
    }
  EXPECT_GT(white, 20);
  EXPECT_EQ(red, 0);
}

}  // namespace
}  // namespace programtest
