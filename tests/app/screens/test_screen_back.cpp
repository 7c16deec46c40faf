// Every screen's Back inside a headless engine, with the generated data tree: Esc leads
// where Back leads, and Back's help line names that screen.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameStageManager.h"
#include "app/screens/GameStageHighscoresAchievements.h"
#include "app/screens/GameStageLocalgameMenu.h"
#include "app/screens/GameStageMenus.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "app/screens/help/GameStageHelp.h"
#include "app/screens/highscores/GameStageHighscores.h"
#include "app/screens/highscores/GameStageHighscoresCampagne.h"
#include "app/screens/highscores/GameStageHighscoresSolitaire.h"
#include "app/screens/lan/GameStageNetworkClientMenu.h"
#include "app/screens/lan/GameStageNetworkServerMenu.h"
#include "app/screens/lan/GameStageNetworkgameMenu.h"
#include "app/screens/options/GameStageOptions.h"
#include "app/screens/rules/GameStageRules.h"
#include "app/screens/solitaire/GameStageSolitairePCMenu.h"
#include "audio/vox.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"
#include "tests/app/FakeStage.h"
#include "tests/app/screens/StageTest.h"

namespace {

// What a Back's help line says of the screen it leads to.
const char* backLineTo(StageId target) {
  // Only the screens that are a Back target in kBackCases have a line here, so a new row with
  // another target needs its own case or a helpLine.
  switch (target) {
    case Stage::MainMenu:
      return "Back to the main menu";
    case Stage::PlayMenu:
      return "Back to the game choice";
    case Stage::DruvanMenu:
      return "Back to the choice between this computer and the network";
    case Stage::NetworkgameMenu:
      return "Back to the network menu";
    case Stage::Highscores:
      return "Back to the choice of highscores";
    case Stage::Help:
      return "Back to the rules menu";
    default:
      // An unlisted target cannot pass by accident against a control without help, because textOf
      // gives "(none)" for that and not an empty string.
      return "";
  }
}

// The help key a screen gives its control.
const char* helpKeyOf(GameStage* screen, int id) {
  // The screens share no base through which the key could be asked for, so each family is tried by
  // its runtime type. A screen of none of these types gives null, which textOf turns into
  // "(none)".
  if (auto* menu = dynamic_cast<GameStageMenu*>(screen)) return menu->helpKeyOf(id);
  if (auto* setUp = dynamic_cast<GameStageLocalgameMenu*>(screen)) return setUp->helpKeyOf(id);
  if (auto* viewer = dynamic_cast<GameStageAchievementViewer*>(screen)) return viewer->helpKeyOf(id);
  if (auto* map = dynamic_cast<GameStageSolitaireMenu*>(screen)) return map->helpKeyOf(id);
  return nullptr;
}

// Accepts null and always gives a printable string: a missing key and a key without text both
// become "(none)", so a failed comparison shows readable text and no std::string is built from a
// null pointer.
std::string textOf(const char* key) {
  const char* text = key != nullptr ? getText(key) : nullptr;
  return text != nullptr ? text : "(none)";
}

class ScreenBackTest : public StageTest {
 protected:
  void SetUp() override {
    StageTest::SetUp();
    // The tests call SetUp again for each case, and making the link throws if the name is already
    // taken. remove_all deletes a symbolic link itself without following it, so the generated tree
    // behind it stays.
    std::filesystem::remove_all("data");
    std::filesystem::create_directory_symlink(std::filesystem::path(DRUVAN_DATA_ROOT) / "data", "data");
    journal().clear();
  }

  // The screen under test as the one current screen, a recording one under its Back's
  // target, and the loop run through the script.
  void runScreen(const std::string& script, StageId id, std::function<GameStage*()> make, StageId target,
                 std::function<void(GameStage*, int)> before = {}) {
    // The latest event in the scripts here comes at 66, so 150 frames leave time for a change of
    // screen to finish.
    start(script, 150);
    // The options give the stored volumes back on Cancel.
    vox::start();
    audio_ = true;
    theSettings = new GameSettings();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    // A plain pointer to the manager that the fixture's unique_ptr owns.
    theStageManager = manager.get();
    // Made only now, so that the screen's constructor finds the engine, the settings and the
    // manager in place.
    screen = make();
    manager->registerStage(id, screen);
    if (target != id) manager->registerStage(target, new FakeStage("target"));
    manager->changeStage(id);
    // The current screen is looked up anew each frame, so once Esc has changed it, the recording
    // screen gets the updates.
    run([&](int f) {
      if (before) before(screen, f);
      if (manager->current != nullptr) manager->current->update(theEngine->Timer_GetDelta());
    });
  }

  // Set anew by runScreen; the tests read it after the loop and before the TearDown that follows.
  GameStage* screen = nullptr;
};

// One screen and where its Back must lead. The screen is given as a function because the table is
// built before any engine or settings exist.
struct BackCase {
  const char* name;
  StageId id;
  std::function<GameStage*()> make;
  int backId;  // the Back control (Cancel in the options)
  StageId target;
  const char* helpLine;  // null: the line that names the target
};

const BackCase kBackCases[] = {
    {"choice of this computer or the network", Stage::DruvanMenu, [] { return new GameStageDruvanMenu(); }, 3,
     Stage::MainMenu, nullptr},
    {"game choice", Stage::PlayMenu, [] { return new GameStagePlayMenu(); }, 5, Stage::DruvanMenu, nullptr},
    {"local set-up", Stage::LocalgameMenu, [] { return new GameStageLocalgameMenu(); }, 18, Stage::PlayMenu,
     nullptr},
    {"solitaire set-up", Stage::SolitairePCMenu, [] { return new GameStageSolitairePCMenu(); }, 8,
     Stage::PlayMenu, nullptr},
    {"campaign map", Stage::SolitaireMenu, [] { return new GameStageSolitaireMenu(); }, 2, Stage::PlayMenu,
     nullptr},
    {"network menu", Stage::NetworkgameMenu, [] { return new GameStageNetworkgameMenu(); }, 3,
     Stage::DruvanMenu, nullptr},
    {"host set-up", Stage::NetworkServerMenu, [] { return new GameStageNetworkServerMenu(); }, 24,
     Stage::NetworkgameMenu, nullptr},
    {"join a game", Stage::NetworkClientMenu, [] { return new GameStageNetworkClientMenu(); }, 15,
     Stage::NetworkgameMenu, nullptr},
    {"options (Cancel)", Stage::Options, [] { return new GameStageOptions(); }, 2, Stage::MainMenu,
     "Back to the main menu; the settings stay as they were, a confirmed campaign reset stays"},
    {"highscore choice", Stage::Highscores, [] { return new GameStageHighscores(); }, 1, Stage::MainMenu,
     nullptr},
    {"solitaire table", Stage::HighscoresSolitaire, [] { return new GameStageHighscoresSolitaire(); }, 1,
     Stage::Highscores, nullptr},
    {"campaign table", Stage::HighscoresCampagne, [] { return new GameStageHighscoresCampagne(); }, 1,
     Stage::Highscores, nullptr},
    {"classic records", Stage::HighscoresDruvan, [] { return new GameStageHighscoresDruvan(); }, 1,
     Stage::Highscores, nullptr},
    {"help menu", Stage::Help, [] { return new GameStageHelp(); }, 6, Stage::MainMenu, nullptr},
    {"rules pages", Stage::Rules, [] { return new GameStageRules(); }, 3, Stage::Help, nullptr},
};

TEST_F(ScreenBackTest, EscGoesWhereBackGoesAndBacksHelpLineNamesIt) {
  for (const BackCase& c : kBackCases) {
    SCOPED_TRACE(c.name);
    // Esc once everything has faded in.
    runScreen("60 key 0x1B\n", c.id, c.make, c.target);
    EXPECT_EQ(manager->currentId, c.target);
    // For the rules pages, control 3 has to say "Back to the rules menu", the line for
    // Stage::Help. Only the options row brings a line of its own.
    EXPECT_EQ(textOf(helpKeyOf(screen, c.backId)), c.helpLine != nullptr ? c.helpLine : backLineTo(c.target));
    // gtest calls the pair once per test, so each row renews the fixture itself. Ending on SetUp
    // leaves a live fixture for gtest's own closing TearDown.
    TearDown();
    SetUp();
  }
}

// Only the last flag of setup differs between the two calls. Using one object for both also shows
// that a later setup replaces the line of the earlier one.
TEST_F(ScreenBackTest, TheRulesOpenedOverAGameSayTheirBackLeadsBackToIt) {
  start("", 1);
  GameStageRules rules;
  rules.setup(false, false, false, true);
  EXPECT_EQ(textOf(helpKeyOf(&rules, 3)), "Back to the game");
  rules.setup(false, false, false, false);
  EXPECT_EQ(textOf(helpKeyOf(&rules, 3)), "Back to the rules menu");
}

// The counterpart of the test above: the target is registered here too, so an Esc that wrongly
// left would show as a changed currentId.
TEST_F(ScreenBackTest, EscStaysWhileTheControlsFadeInOrANameIsTyped) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"during the fade-in", "2 key 0x1B\n"},
      // Esc drops the typed name and ends the typing, and goes nowhere.
      {"while typing a name", "60 mouse 600 378\n61 click left\n64 key 0 65\n66 key 0x1B\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    runScreen(
        c.script, Stage::SolitairePCMenu, [] { return new GameStageSolitairePCMenu(); }, Stage::PlayMenu);
    EXPECT_EQ(manager->currentId, Stage::SolitairePCMenu);
    // The cast holds because both cases build the solitaire set-up, which is a GameStageMenu. In
    // the second case the click at 61 starts the typing and the Esc at 66 must have ended it.
    for (hgeGUIObject* control : static_cast<GameStageMenu*>(screen)->gui->GetCtrls())
      if (auto* box = dynamic_cast<hgeGUIEditbox*>(control)) {
        EXPECT_FALSE(box->editing);
      }
    TearDown();
    SetUp();
  }
}

}  // namespace
