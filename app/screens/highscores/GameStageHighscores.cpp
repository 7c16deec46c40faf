#include "app/screens/highscores/GameStageHighscores.h"

#include "app/GameStageManager.h"

namespace {

// Item ids; the table below also gives their order on the screen.
enum : int { BackId = 1, SolitaireId = 2, DruvanId = 3, CampagneId = 4, MoorvaleId = 5 };

}  // namespace

GameStageHighscores::GameStageHighscores()
    : GameStageMenu("data/UI/menuback.dds",
                    {
                        {DruvanId, "HighscoreMenuDruvan", 0.0f, "HighscoreMenuDruvanHelptext"},
                        {SolitaireId, "HighscoreMenuSolitaire", 0.05f, "HighscoreMenuSolitaireHelptext"},
                        {CampagneId, "HighscoreMenuCampagne", 0.1f, "HighscoreMenuCampagneHelptext"},
                        {MoorvaleId, "HighscoreMenuMoorvale", 0.15f, "HighscoreMenuMoorvaleHelptext"},
                        {BackId, "HighscoreMenuBack", 0.2f, "HighscoreMenuBackHelptext"},
                    }) {}

bool GameStageHighscores::choose(int id) {
  switch (id) {
    case DruvanId:
      theStageManager->changeStage(Stage::HighscoresDruvan);
      break;
    case SolitaireId:
      theStageManager->changeStage(Stage::HighscoresSolitaire);
      break;
    case CampagneId:
      theStageManager->changeStage(Stage::HighscoresCampagne);
      break;
    case MoorvaleId:
      theStageManager->changeStage(Stage::HighscoresMoorvale);
      break;
    case BackId:
      theStageManager->changeStage(Stage::MainMenu);
      break;
    default:
      break;
  }
  return false;
}
