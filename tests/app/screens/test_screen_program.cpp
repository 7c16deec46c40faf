// The options, the campaign reset and the solitaire set-up as a player uses them: the
// real program, headless, clicks at the screens' positions, and what reaches Druvan.ini,
// the log and the screenshots.
#include <gtest/gtest.h>

#include "tests/app/screens/ProgramRun.h"
#include "tests/app/screens/ScreenPositions.h"

namespace programtest {
namespace {

void clickAt(Walk& w, At at, int frames) { w.click(at.x, at.y, frames); }

// Into the options from the main menu, then each value item clicked once: the effect
// volume 90 to 100, the music volume 100 to 0, the game speed 1 to 2, full screen on.
Walk optionsChanged() {
  Walk w;
  w.start();
  clickAt(w, mainMenu::options(), kMenuStep);
  for (At at : {options::sfxVolume, options::musicVolume, options::gameSpeed, options::fullscreen})
    clickAt(w, at, 5);
  w.shot("changed");
  return w;
}

TEST(OptionsScreen, AcceptKeepsTheEditedValuesAndCancelDropsThem) {
  const struct {
    const char* name;
    At button;
    const char *sfxVolume, *musicVolume, *gameSpeed, *fullscreen;
  } cases[] = {
      {"accept", options::accept, "100", "0", "2", "1"},
      {"cancel", options::cancel, "90", "100", "1", "0"},
  };
  for (const auto& c : cases) {
    Walk w = optionsChanged();
    clickAt(w, c.button, kMenuStep);
    w.shot("after");
    ProgramRun run;
    ASSERT_EQ(run.run(w), 0) << c.name;
    EXPECT_EQ(run.problems(), std::vector<std::string>{}) << c.name;
    const std::string ini = run.ini();
    EXPECT_EQ(iniValue(ini, "Options", "SFXVolume"), c.sfxVolume) << c.name;
    EXPECT_EQ(iniValue(ini, "Options", "MusicVolume"), c.musicVolume) << c.name;
    EXPECT_EQ(iniValue(ini, "Options", "Gamespeed"), c.gameSpeed) << c.name;
    EXPECT_EQ(iniValue(ini, "Options", "Fullscreen"), c.fullscreen) << c.name;
  }
}

TEST(OptionsScreen, AVolumeAtTheTopStepsToZeroAndAStoredOutlierIsClamped) {
  ProgramRun run;
  run.writeFile("Druvan.ini",
                "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\nSFXVolume=100\nMusicVolume=250\n");
  Walk w;
  w.start();
  clickAt(w, mainMenu::options(), kMenuStep);
  clickAt(w, options::sfxVolume, 5);
  clickAt(w, options::accept, kMenuStep);
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(iniValue(run.ini(), "Options", "SFXVolume"), "0");
  EXPECT_EQ(iniValue(run.ini(), "Options", "MusicVolume"), "100") << "written back clamped";
}

TEST(OptionsScreen, AcceptWithoutChangesStillWritesTheProfile) {
  ProgramRun run;
  run.writeFile("Druvan.ini", "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n");
  Walk w;
  w.start();
  clickAt(w, mainMenu::options(), kMenuStep);
  clickAt(w, options::accept, kMenuStep);
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(iniValue(run.ini(), "Options", "Gamespeed"), "1");
  EXPECT_EQ(iniValue(run.ini(), "LanPlayer1", "Type"), "0") << "every section of the options is written";
}

// A campaign under way: the third way's fourth field next, the first field won.
const char kCampaignIni[] =
    "[Options]\nFullscreen=0\nSFXOn=0\nMusicOn=0\n"
    "[Sol_RM]\naddcards=2\ndruidpoints=500\nsolBonusRepeat=1\nsolBonusPoints=1\nsymbolPieces=1\n"
    "doublePieces=1\ncoins=3\nway=2\nfield=3\n"
    "[Sol_RM_Gamefield]\nWay_0_Field_0_enabled=1\nWay_0_Field_0_points=123\nWay_0_Field_0_druidpoints=40\n";

TEST(OptionsScreen, TheCampaignResetAsksFirstAndIsFinalAtOnce) {
  const struct {
    const char* name;
    At answer;
    const char *way, *druidpoints, *fieldPoints;
  } cases[] = {
      {"ok", boxOk, "0", "0", ""},
      {"cancel", boxCancel, "2", "500", "123"},
  };
  for (const auto& c : cases) {
    ProgramRun run;
    run.writeFile("Druvan.ini", kCampaignIni);
    Walk w;
    w.start();
    clickAt(w, mainMenu::options(), kMenuStep);
    clickAt(w, options::resetCampaign, kMenuStep);
    w.shot("question");
    clickAt(w, c.answer, kMenuStep);
    // The options are left with Cancel: the reset does not wait for Accept.
    clickAt(w, options::cancel, kMenuStep);
    ASSERT_EQ(run.run(w), 0) << c.name;
    EXPECT_EQ(run.problems(), std::vector<std::string>{}) << c.name;
    const std::string ini = run.ini();
    EXPECT_EQ(iniValue(ini, "Sol_RM", "way"), c.way) << c.name;
    EXPECT_EQ(iniValue(ini, "Sol_RM", "druidpoints"), c.druidpoints) << c.name;
    const std::string points = iniValue(ini, "Sol_RM_Gamefield", "Way_0_Field_0_points");
    if (*c.fieldPoints != '\0') {
      EXPECT_EQ(points, c.fieldPoints) << c.name;
    } else {
      EXPECT_TRUE(points.empty() || points == "0") << c.name << ": " << points;
    }
  }
}

// Play, Local game, Solitaire: the solitaire set-up.
Walk toSolitaireSetup() {
  Walk w;
  w.start();
  clickAt(w, mainMenu::play(), kMenuStep);
  clickAt(w, menuItem(0, 3), kMenuStep);
  clickAt(w, menuItem(1, 5), kMenuStep);
  return w;
}

TEST(SolitaireSetup, PlaySeatsTheNamedPlayerAtTheChosenLevelAndDifficulty) {
  ProgramRun run;
  run.writeFile("scores.dat", scoresWithUnlocked(0, 2, 0));
  Walk w = toSolitaireSetup();
  // Nothing unlocked for Normal: the start level stays at the first.
  clickAt(w, solitaire::startLevel, 5);
  w.shot("normal");
  // Hard has levels 1 to 3: two clicks reach the third.
  clickAt(w, solitaire::difficulty, 5);
  clickAt(w, solitaire::startLevel, 5);
  clickAt(w, solitaire::startLevel, 5);
  w.shot("hard-3");
  // The name: the box's text replaced by typing, Enter ends the edit and starts nothing.
  clickAt(w, solitaire::nameBox, 2);
  for (char c : std::string("Ada")) w.key(0, c, 2);
  w.key(0x0D, 0x0D, 30).shot("named");
  clickAt(w, solitaire::play, kMenuStep + 200);
  w.shot("match");
  // F1 shows the solitaire rules over the match, Back returns to it.
  w.key(0x70, 0, 40).shot("rules");
  clickAt(w, rules::back, 40);
  w.shot("match-again");
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
  const std::string log = run.log();
  EXPECT_NE(log.find("GameMode: 1"), std::string::npos) << log;
  EXPECT_NE(log.find("NumPlayers: 1"), std::string::npos);
  EXPECT_NE(log.find("Player 1: human"), std::string::npos);
  // Back on the rules lies over a hand card; closing the rules blocks the board's input
  // in that frame, so no card is laid.
  EXPECT_EQ(log.find("setPlayCard"), std::string::npos);
  // The entered name became the first player's name; the difficulty is Hard.
  const std::string ini = run.ini();
  EXPECT_EQ(iniValue(ini, "Player1", "Name"), "Ada");
  EXPECT_EQ(iniValue(ini, "Solitaire", "Difficulty"), "1");
}

TEST(SolitaireSetup, BackLeadsToThePlayMenuAndStartsNothing) {
  ProgramRun run;
  Walk w = toSolitaireSetup();
  clickAt(w, solitaire::back, kMenuStep);
  w.shot("play-menu");
  ASSERT_EQ(run.run(w), 0);
  EXPECT_EQ(run.log().find("GameMode:"), std::string::npos);
  EXPECT_EQ(run.problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace programtest
