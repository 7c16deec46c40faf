/*
 * Builds the set-up screen of a solitaire game and turns its values into a match with one human
 * seat. The difficulty lives in the profile and changes there on each click, while the start level
 * is a member of this screen and the name stays in the edit box until Play. onControl handles the
 * ids that change a value, choose those that leave the screen. The difficulty limits the start
 * level, so a change of difficulty checks the start level again.
 */
#include "app/screens/solitaire/GameStageSolitairePCMenu.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/Selector.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/game/MatchSetup.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// Control ids.
enum : int {
  DifficultyLabelId = 1,
  DifficultyId = 2,
  StartLevelLabelId = 3,
  StartLevelId = 4,
  NameLabelId = 5,
  NameBoxId = 6,
  PlayId = 7,
  BackId = 8,
};

const uint32_t kNameColor = 0xFFD7E884;
const uint32_t kEditingColor = 0xFFFFFFFF;

bool isDifficulty(int32_t d) { return d >= 0 && d < SolitaireDifficulties; }

}  // namespace

int32_t unlockedSolitaireLevel(const int32_t (&unlocked)[3], int32_t difficulty) {
  if (!isDifficulty(difficulty)) return 0;
  const int32_t level = unlocked[difficulty];
  // A stored level out of range counts as nothing unlocked, not as the highest level: 7 gives 0.
  return level >= 0 && level < SolitaireStartLevels ? level : 0;
}

// Levels count from 0 and unlockedLevel itself can be chosen: with 2 unlocked, clicks give 1, 2,
// 0, and with 0 unlocked the level stays 0. The last test keeps the result a valid index even for
// a larger unlockedLevel.
int32_t nextSolitaireStartLevel(int32_t startLevel, int32_t unlockedLevel) {
  if (startLevel >= 0 && startLevel < unlockedLevel && startLevel < SolitaireStartLevels - 1)
    return startLevel + 1;
  return 0;
}

int32_t nextSolitaireDifficulty(int32_t difficulty) {
  // The remainder wraps the last difficulty to the first: (2 + 1) % 3 is 0.
  return isDifficulty(difficulty) ? (difficulty + 1) % SolitaireDifficulties : difficulty;
}

// theSettings and theLayout must be filled before construction, since the name, the difficulty,
// the font and the screen origin are read here.
GameStageSolitairePCMenu::GameStageSolitairePCMenu() : GameStageMenu("data/UI/menuback.dds", {}) {
  gui->AddCtrl(new hgeGUIStaticText(2, NameLabelId, 0.0f, getText("SolitaireMenuPlayername"), 0, 220, 360));
  nameBox = new hgeGUIEditbox(NameBoxId, "data/UI/editboxbig.dds", 0.0f, 453, 358,
                              theSettings->classicPlayers[0].name, theLayout.fonts[Fonts::Galahad28]);
  // The box's area is given in window pixels, hence the added origin; it is 450 wide and 40 high.
  nameBox->rect.Set(453 + theLayout.screenOrigin.x, 358 + theLayout.screenOrigin.y,
                    903 + theLayout.screenOrigin.x, 398 + theLayout.screenOrigin.y);
  nameBox->setChannelTarget(0, kNameColor);
  nameBox->setChannelTarget(1, kEditingColor);
  gui->AddCtrl(nameBox);
  gui->AddCtrl(
      new hgeGUIStaticText(2, StartLevelLabelId, 0.1f, getText("SolitaireMenuStartlevel"), 0, 220, 420));
  startLevelItem = new hgeGUIMenuItem(2, StartLevelId, 0.1f, "", 0, 460, 420);
  gui->AddCtrl(startLevelItem);
  startLevel = 0;
  setStartLevel(0);
  gui->AddCtrl(
      new hgeGUIStaticText(2, DifficultyLabelId, 0.2f, getText("SolitaireMenuDifficulty"), 0, 220, 480));
  difficultyItem = new hgeGUIMenuItem(2, DifficultyId, 0.2f, "", 0, 460, 480);
  gui->AddCtrl(difficultyItem);
  setDifficulty(theSettings->solitaireDifficulty);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, 0.3f, getText("SolitaireMenuBack"), 2, 385, 580));
  backControl = BackId;
  gui->AddCtrl(new hgeGUIMenuItem(0, PlayId, 0.3f, getText("SolitaireMenuPlay"), 2, 645, 580));
}

int32_t GameStageSolitairePCMenu::unlockedLevel() const {
  return unlockedSolitaireLevel(theSettings->unlockedStartLevel, theSettings->solitaireDifficulty);
}

void GameStageSolitairePCMenu::setStartLevel(int32_t level) {
  showSelectorValue(startLevelItem, SolitaireStartLevelKeys, level);
}

void GameStageSolitairePCMenu::setDifficulty(int32_t difficulty) {
  // Stored before the comparison below, because unlockedLevel reads the difficulty from the
  // profile; the other way round, the start level would be checked against the old difficulty. A
  // start level of 3 meeting an unlocked level of 1 falls to 0, not to 1.
  theSettings->solitaireDifficulty = difficulty;
  showSelectorValue(difficultyItem, SolitaireDifficultyKeys, difficulty);
  if (startLevel > unlockedLevel()) {
    startLevel = 0;
    setStartLevel(0);
  }
}

void GameStageSolitairePCMenu::startGame() {
  PlayerSetup& first = theSettings->classicPlayers[0];
  // Kept in the profile so that the constructor can fill the box with it; a name too long for the
  // array is cut and still ends in a zero.
  std::snprintf(first.name, sizeof first.name, "%s", nameBox->text);
  MatchSetup setup;
  setup.addSeat(nameBox->text, true, true, 0, 0);
  setup.mode = GameMode::Solitaire;
  setup.playerCount = 1;
  setup.soloLevel = startLevel;
  // The match takes its difficulty from the profile when the game screen builds it.
  enterMatch(setup);
}

bool GameStageSolitairePCMenu::update(float seconds) {
  updateControls(seconds);
  return false;
}

bool GameStageSolitairePCMenu::onControl(int id) {
  switch (id) {
    case NameBoxId:  // the end of an edit starts nothing
      break;
    case StartLevelId:
      startLevel = nextSolitaireStartLevel(startLevel, unlockedLevel());
      setStartLevel(startLevel);
      break;
    case DifficultyId:
      // A stored difficulty out of range is not stepped, so the click changes nothing; the start
      // level then counts 0 as its unlocked level.
      if (isDifficulty(theSettings->solitaireDifficulty))
        setDifficulty(nextSolitaireDifficulty(theSettings->solitaireDifficulty));
      break;
    default:
      return false;
  }
  return true;
}

bool GameStageSolitairePCMenu::choose(int id) {
  if (id == PlayId) {
    startGame();
  } else if (id == BackId) {
    theStageManager->changeStage(Stage::PlayMenu);
  }
  return false;
}

const char* GameStageSolitairePCMenu::helpKeyOf(int id) const {
  switch (id) {
    case DifficultyId:
      return "SolitaireMenuDifficultyHelptext";
    case StartLevelId:
      // With an unlocked level of 0 a click cannot raise the start level, so the item gets a
      // different help text.
      return unlockedLevel() == 0 ? "SolitaireMenuStartlevelHelptext2" : "SolitaireMenuStartlevelHelptext";
    case NameBoxId:
      return "SolitaireMenuPlayernameHelptext";
    case PlayId:
      return "SolitaireMenuPlayHelptext";
    case BackId:
      return "SolitaireMenuBackHelptext";
    default:
      return nullptr;
  }
}
