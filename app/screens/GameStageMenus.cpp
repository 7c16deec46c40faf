#include "app/screens/GameStageMenus.h"

#include "app/GameStageManager.h"
#include "app/screens/GameStageLocalgameMenu.h"

namespace {

const char kMenuBackground[] = "data/UI/menuback.dds";

void changeTo(StageId id) {
  if (theStageManager != nullptr) theStageManager->changeStage(id);
}

// Screen 10 shows the classic or the Moorvale player rows; it is told which before it
// is entered.
void setLocalgameMode(GameStage* localgameMenu, bool moorvale) {
  if (auto* setUp = dynamic_cast<GameStageLocalgameMenu*>(localgameMenu)) setUp->setMode(moorvale);
}

}  // namespace

GameStageMainMenu::GameStageMainMenu()
    : GameStageMenu(kMenuBackground, {
                                         {1, "MainMenuPlay", 0.0f, "MainMenuPlayHelptext"},
                                         {2, "MainMenuHighscores", 0.1f, "MainMenuHighscoresHelptext"},
                                         {3, "MainMenuHelp", 0.2f, "MainMenuHelpHelpText"},
                                         {4, "MainMenuOptions", 0.3f, "MainMenuOptionsHelptext"},
                                         {5, "MainMenuCredits", 0.4f, "MainMenuCreditsHelptext"},
                                         {6, "MainMenuExit", 0.5f, "MainMenuExitHelptext"},
                                     }) {}

bool GameStageMainMenu::choose(int id) {
  switch (id) {
    case 1:
      changeTo(Stage::DruvanMenu);
      break;
    case 2:
      changeTo(Stage::Highscores);
      break;
    case 3:
      changeTo(Stage::Help);
      break;
    case 4:
      changeTo(Stage::Options);
      break;
    case 5:
      changeTo(Stage::Credits);
      break;
    case 6:
      return true;
  }
  return false;
}

GameStageDruvanMenu::GameStageDruvanMenu()
    : GameStageMenu(kMenuBackground, {
                                         {1, "DruvanMenuLocalgame", 0.0f, "DruvanMenuLocalgameHelptext"},
                                         {2, "DruvanMenuNetworkgame", 0.1f, "DruvanMenuNetworkgameHelptext"},
                                         {3, "DruvanMenuBack", 0.2f, "DruvanMenuBackHelptext"},
                                     }) {}

bool GameStageDruvanMenu::choose(int id) {
  switch (id) {
    case 1:
      changeTo(Stage::PlayMenu);
      break;
    case 2:
      changeTo(Stage::NetworkgameMenu);
      break;
    case 3:
      changeTo(Stage::MainMenu);
      break;
  }
  return false;
}

GameStagePlayMenu::GameStagePlayMenu()
    : GameStageMenu(kMenuBackground, {
                                         {1, "PlayMenuDruvan", 0.0f, "PlayMenuDruvanHelptext"},
                                         {2, "PlayMenuSolitaire", 0.0f, "PlayMenuSolitaireHelptext"},
                                         {3, "PlayMenuCampagne", 0.1f, "PlayMenuCampagneHelptext"},
                                         {4, "PlayMenuMoorvale", 0.2f, "PlayMenuMoorvaleHelptext"},
                                         {5, "PlayMenuBack", 0.4f, "PlayMenuBackHelptext"},
                                     }) {}

bool GameStagePlayMenu::choose(int id) {
  switch (id) {
    case 1:
    case 4:
      if (theStageManager != nullptr)
        setLocalgameMode(theStageManager->getStage(Stage::LocalgameMenu), id == 4);
      changeTo(Stage::LocalgameMenu);
      break;
    case 2:
      changeTo(Stage::SolitairePCMenu);
      break;
    case 3:
      changeTo(Stage::SolitaireMenu);
      break;
    case 5:
      changeTo(Stage::DruvanMenu);
      break;
  }
  return false;
}
