/*
 * Fills the shared menu pattern with the items of three menus and the screens they lead to. Most
 * choices are plain data: the base class looks up the item's next screen and changes to it. Code
 * is added only where that is not enough, for leaving the program and for preparing the local game
 * screen before it is entered.
 */
#include "app/screens/GameStageMenus.h"

#include "app/GameStageManager.h"
#include "app/screens/GameStageLocalgameMenu.h"

namespace {

const char kMenuBackground[] = "data/UI/menuback.dds";

// Screen 10 shows the classic or the Moorvale player rows; it is told which before it
// is entered.
void setLocalgameMode(GameStage* localgameMenu, bool moorvale) {
  // The cast gives null for a null stage as well as for one of another type, and the mode is then
  // left alone.
  if (auto* setUp = dynamic_cast<GameStageLocalgameMenu*>(localgameMenu)) setUp->setMode(moorvale);
}

}  // namespace

// Item 6 names no next screen, so the base choose would do nothing with it. backControl stays 0,
// so Esc chooses nothing in this menu.
GameStageMainMenu::GameStageMainMenu()
    : GameStageMenu(kMenuBackground,
                    {
                        {1, "MainMenuPlay", 0.0f, "MainMenuPlayHelptext", Stage::DruvanMenu},
                        {2, "MainMenuHighscores", 0.1f, "MainMenuHighscoresHelptext", Stage::Highscores},
                        {3, "MainMenuHelp", 0.2f, "MainMenuHelpHelpText", Stage::Help},
                        {4, "MainMenuOptions", 0.3f, "MainMenuOptionsHelptext", Stage::Options},
                        {5, "MainMenuCredits", 0.4f, "MainMenuCreditsHelptext", Stage::Credits},
                        {6, "MainMenuExit", 0.5f, "MainMenuExitHelptext"},
                    }) {}

// Exit ends the program.
bool GameStageMainMenu::choose(int id) { return id == 6 || GameStageMenu::choose(id); }

GameStageDruvanMenu::GameStageDruvanMenu()
    : GameStageMenu(
          kMenuBackground,
          {
              {1, "DruvanMenuLocalgame", 0.0f, "DruvanMenuLocalgameHelptext", Stage::PlayMenu},
              {2, "DruvanMenuNetworkgame", 0.1f, "DruvanMenuNetworkgameHelptext", Stage::NetworkgameMenu},
              {3, "DruvanMenuBack", 0.2f, "DruvanMenuBackHelptext", Stage::MainMenu},
          }) {
  // Must equal the id of the Back item above: Esc then returns 3, which fades the menu out and
  // leads to the main menu just as a click does.
  backControl = 3;
}

// Items 1 and 4 lead to the same screen and differ only by what choose tells it first.
GameStagePlayMenu::GameStagePlayMenu()
    : GameStageMenu(kMenuBackground,
                    {
                        {1, "PlayMenuDruvan", 0.0f, "PlayMenuDruvanHelptext", Stage::LocalgameMenu},
                        {2, "PlayMenuSolitaire", 0.0f, "PlayMenuSolitaireHelptext", Stage::SolitairePCMenu},
                        {3, "PlayMenuCampagne", 0.1f, "PlayMenuCampagneHelptext", Stage::SolitaireMenu},
                        {4, "PlayMenuMoorvale", 0.2f, "PlayMenuMoorvaleHelptext", Stage::LocalgameMenu},
                        {5, "PlayMenuBack", 0.4f, "PlayMenuBackHelptext", Stage::DruvanMenu},
                    }) {
  backControl = 5;
}

// The local set-up is told first whether it shows the classic or the Moorvale rows.
bool GameStagePlayMenu::choose(int id) {
  // Item 1 passes false and item 4 true, so choosing 1 also overwrites a mode set by an earlier 4.
  if ((id == 1 || id == 4) && theStageManager != nullptr)
    setLocalgameMode(theStageManager->getStage(Stage::LocalgameMenu), id == 4);
  return GameStageMenu::choose(id);
}
