/*
 * Shows the three entries of the LAN menu and turns the chosen id into a change of stage.
 */
#include "app/screens/lan/GameStageNetworkgameMenu.h"

#include "app/GameStageManager.h"

GameStageNetworkgameMenu::GameStageNetworkgameMenu()
    : GameStageMenu("data/UI/menuback.dds",
                    {
                        {1, "NetworkgameMenuServer", 0.0f, "NetworkgameMenuServerHelptext"},
                        {2, "NetworkgameMenuClient", 0.1f, "NetworkgameMenuClientHelptext"},
                        {3, "NetworkgameMenuBack", 0.2f, "NetworkgameMenuBackHelptext"},
                    }) {
  // Has to match the id of the Back row above and its case in choose.
  backControl = 3;
}

// An id without a case changes nothing, and the result is false either way.
bool GameStageNetworkgameMenu::choose(int id) {
  if (theStageManager == nullptr) return false;
  switch (id) {
    case 1:
      theStageManager->changeStage(Stage::NetworkServerMenu);
      break;
    case 2:
      theStageManager->changeStage(Stage::NetworkClientMenu);
      break;
    case 3:
      theStageManager->changeStage(Stage::DruvanMenu);
      break;
  }
  return false;
}
