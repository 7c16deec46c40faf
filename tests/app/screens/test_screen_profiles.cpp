// An edited or broken Druvan.ini and scores.dat: every screen behind the main menu
// opens and works with them, and the program ends cleanly.
#include <gtest/gtest.h>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"

namespace programtest {
namespace {

void clickAt(Walk& w, At at, int frames) { w.click(at.x, at.y, frames); }

// Every screen once, each selector through more than its full cycle, one rules page
// forward, the options accepted (so that what they show is written back), then Exit.
Walk everyScreen() {
  Walk w;
  w.start();
  clickAt(w, mainMenu::options(), kMenuStep);
  for (At at : {options::sfxVolume, options::gameSpeed}) clickAt(w, at, 3);
  clickAt(w, options::gameSpeed, 3);
  clickAt(w, options::gameSpeed, 3);
  clickAt(w, options::gameSpeed, 3);
  clickAt(w, options::accept, kMenuStep);
  clickAt(w, mainMenu::highscores(), kMenuStep);
  clickAt(w, menuItem(1, 5), kMenuStep);
  for (int i = 0; i < 4; ++i) clickAt(w, tables::difficulty, 3);
  for (int i = 0; i < 5; ++i) clickAt(w, tables::startLevel, 3);
  clickAt(w, tables::back, kMenuStep);
  clickAt(w, menuItem(2, 5), kMenuStep);
  clickAt(w, tables::back, kMenuStep);
  clickAt(w, menuItem(4, 5), kMenuStep);
  clickAt(w, mainMenu::help(), kMenuStep);
  for (int set = 0; set < 4; ++set) {
    clickAt(w, menuItem(set, 6), kMenuStep);
    clickAt(w, rules::next, 3);
    clickAt(w, rules::back, 40);
  }
  clickAt(w, menuItem(5, 6), kMenuStep);
  clickAt(w, mainMenu::credits(), 60);
  w.key(0x20, 0x20, 40);
  clickAt(w, mainMenu::play(), kMenuStep);
  clickAt(w, menuItem(0, 3), kMenuStep);
  clickAt(w, menuItem(1, 5), kMenuStep);
  for (int i = 0; i < 4; ++i) clickAt(w, solitaire::difficulty, 3);
  for (int i = 0; i < 5; ++i) clickAt(w, solitaire::startLevel, 3);
  w.shot("solitaire-setup");
  clickAt(w, solitaire::back, kMenuStep);
  clickAt(w, menuItem(4, 5), kMenuStep);
  clickAt(w, menuItem(2, 3), kMenuStep);
  clickAt(w, mainMenu::exit(), kMenuStep);
  return w;
}

// A scores file of full length: the head, then every byte of the tables the filler,
// so no name ends inside its field and every value is the filler's word.
std::string fullScores(int32_t unlocked, char filler) {
  std::string bytes = scoresWithUnlocked(unlocked, unlocked, unlocked);
  bytes.resize(78148, filler);
  return bytes;
}

TEST(EditedProfiles, EveryScreenOpensWithOutOfRangeAndBrokenValues) {
  const struct {
    const char* name;
    std::string ini;
    std::string scores;          // empty: no scores file
    const char* sfxVolumeAfter;  // what Accept writes back
  } cases[] = {
      {"out-of-range options and campaign",
       "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nSFXVolume=250\nMusicVolume=-40\nGamespeed=-3\n"
       "[Solitaire]\nDifficulty=7\n[Druvan]\nTimelimit=99\n"
       "[Sol_RM]\nway=9\nfield=99\ndruidpoints=-5\naddcards=300\n"
       "[Sol_RM_Gamefield]\nWay_0_Field_0_enabled=7\nWay_3_Field_5_points=abc\n",
       "", "0"},
      {"negative difficulty, unlocked levels far out of range",
       "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nSFXVolume=95\n[Solitaire]\nDifficulty=-2147483648\n",
       scoresWithUnlocked(2147483647, -5, 99), "100"},
      {"tables without a single name end",
       "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nSFXVolume=0\n[Player1]\nName=" + std::string(3000, 'N') +
           "\n",
       fullScores(3, 'W'), "10"},
      {"scores cut short in the middle of an entry", "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n",
       fullScores(1, '\x7F').substr(0, 3000), "0"},
      {"noise in both files",
       std::string("\xFF\xFE[Options\n==\n[]\nSFXVolume\n\0\0", 30) + "\nFullscreen=0\n",
       std::string(78148, '\xA5'), "0"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.writeFile("Druvan.ini", c.ini);
    if (!c.scores.empty()) run.writeFile("scores.dat", c.scores);
    EXPECT_EQ(run.run(everyScreen()), 0) << c.name;
    EXPECT_EQ(run.problems(), std::vector<std::string>{}) << c.name;
    EXPECT_EQ(iniValue(run.ini(), "Options", "SFXVolume"), c.sfxVolumeAfter) << c.name;
    const std::string difficulty = iniValue(run.ini(), "Solitaire", "Difficulty");
    EXPECT_TRUE(difficulty == "0" || difficulty == "1" || difficulty == "2") << c.name << ": " << difficulty;
  }
}

// A scores file whose first campaign name and first record holder fill their whole field,
// with or without the end mark, as an edited or damaged file may: the campaign table and
// the records screen show the part of the name that fits, in the name's column of the
// table and inside the records screen's frame, as they show a short name.
TEST(EditedProfiles, ANameThatFillsItsFieldShowsThePartThatFits) {
  const size_t kFirstRecord = 61700, kFirstCampaignEntry = 73008;
  struct Case {
    const char* name;
    std::string field;  // the 1024 bytes of both names
  } cases[] = {
      {"no name", std::string(1024, '\0')},
      {"a short name", std::string("Orlea") + std::string(1019, '\0')},
      {"1024 wide letters, no end mark", std::string(1024, 'W')},
      {"1023 wide letters, then the end mark", std::string(1023, 'W') + '\0'},
      {"1024 narrow letters, no end mark", std::string(1024, 'i')},
  };
  Walk w;
  w.start();
  clickAt(w, mainMenu::highscores(), kMenuStep);
  clickAt(w, menuItem(2, 5), kMenuStep);
  w.shot("campaign-table");
  clickAt(w, tables::back, kMenuStep);
  clickAt(w, menuItem(0, 5), kMenuStep);
  w.shot("records");
  // The band of the table's first row and of the records screen's holder line, and the
  // stretch of each that a name may use: the name column between the rank and points
  // columns, and the inside of the records screen's frame.
  struct Band {
    const char* shot;
    int y0, y1, x0, x1;
  } const bands[] = {{"campaign-table", 420, 450, 290, 730}, {"records", 460, 500, 80, 944}};
  Picture empty[2];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string scores = fullScores(0, '\0');
    scores.replace(kFirstRecord, 1024, c.field);
    scores.replace(kFirstCampaignEntry, 1024, c.field);
    ProgramRun run;
    run.writeFile("scores.dat", scores);
    ASSERT_EQ(run.run(w), 0);
    EXPECT_EQ(run.problems(), std::vector<std::string>{});
    for (int b = 0; b < 2; ++b) {
      const Band& band = bands[b];
      const Picture shot = run.shot(band.shot);
      if (c.field[0] == '\0') {
        empty[b] = shot;
        continue;
      }
      EXPECT_GT(differing(empty[b], shot, band.x0, band.y0, band.x1, band.y1, 24), 50)
          << band.shot << ": shown";
      EXPECT_EQ(differing(empty[b], shot, 0, band.y0, band.x0, band.y1, 24), 0)
          << band.shot << ": left of it";
      EXPECT_EQ(differing(empty[b], shot, band.x1, band.y0, 1024, band.y1, 24), 0)
          << band.shot << ": right of it";
    }
  }
}

}  // namespace
}  // namespace programtest
