/*
 * Builds the menu that leads to the four result screens and back to the main menu. Each table row
 * carries its target stage, so this class has no choose of its own and leaves the change to the
 * base class.
 */
#include "app/screens/highscores/GameStageHighscores.h"

namespace {

// Item ids; the table below also gives their order on the screen.
enum : int { BackId = 1, SolitaireId = 2, DruvanId = 3, CampagneId = 4, MoorvaleId = 5 };

}  // namespace

GameStageHighscores::GameStageHighscores()
    : GameStageMenu(
          "data/UI/menuback.dds",
          {
              {DruvanId, "HighscoreMenuDruvan", 0.0f, "HighscoreMenuDruvanHelptext", Stage::HighscoresDruvan},
              {SolitaireId, "HighscoreMenuSolitaire", 0.05f, "HighscoreMenuSolitaireHelptext",
               Stage::HighscoresSolitaire},
              {CampagneId, "HighscoreMenuCampagne", 0.1f, "HighscoreMenuCampagneHelptext",
               Stage::HighscoresCampagne},
              {MoorvaleId, "HighscoreMenuMoorvale", 0.15f, "HighscoreMenuMoorvaleHelptext",
               Stage::HighscoresMoorvale},
              {BackId, "HighscoreMenuBack", 0.2f, "HighscoreMenuBackHelptext", Stage::MainMenu},
          }) {
  // This must stay the id of the row that leads to the main menu.
  backControl = BackId;
}
