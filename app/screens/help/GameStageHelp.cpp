/*
 * Offers the rule sets, the tutorial and the way back as a menu built from a table. Items with a
 * stage in their table row are left to the base class, while the four rule items share one rules
 * screen and so go through choose and showRules, which tells that screen what to show before
 * changing to it.
 */
#include "app/screens/help/GameStageHelp.h"

#include "app/GameStageManager.h"
#include "app/screens/rules/GameStageRules.h"

namespace {

enum : int { DruvanId = 1, SolitaireId = 2, CampaignId = 3, MoorvaleId = 4, TutorialId = 5, BackId = 6 };

// Shows the pages of one rule set from the help menu, to which Back returns.
void showRules(bool solitaire, bool campaign, bool moorvale) {
  auto* rules = static_cast<GameStageRules*>(theStageManager->getRulesStage());
  if (rules == nullptr) return;
  // The pages must be set before the stage changes, as all four items lead to the same screen. At
  // most one of the three flags is true here; all false means the classic rules.
  rules->setup(solitaire, campaign, moorvale, false);
  theStageManager->changeStage(Stage::Rules);
}

}  // namespace

GameStageHelp::GameStageHelp()
    : GameStageMenu("data/UI/menuback.dds",
                    {
                        {DruvanId, "RulesMenuDruvan", 0.0f, "RulesMenuDruvanHelptext"},
                        {SolitaireId, "RulesMenuSolitaire", 0.1f, "RulesMenuSolitaireHelptext"},
                        {CampaignId, "RulesMenuCampaign", 0.2f, "RulesMenuCampaignHelpText"},
                        {MoorvaleId, "RulesMenuMoorvale", 0.3f, "RulesMenuMoorvaleHelpText"},
                        {TutorialId, "RulesMenuTutorial", 0.4f, "RulesMenuTutorialHelpText", Stage::Tutorial},
                        {BackId, "RulesMenuBack", 0.5f, "RulesMenuBackHelptext", Stage::MainMenu},
                    }) {
  backControl = BackId;
}

bool GameStageHelp::choose(int id) {
  switch (id) {
    case DruvanId:
      showRules(false, false, false);
      break;
    case SolitaireId:
      showRules(true, false, false);
      break;
    case CampaignId:
      showRules(false, true, false);
      break;
    case MoorvaleId:
      showRules(false, false, true);
      break;
    default:
      // Tutorial and Back arrive here.
      return GameStageMenu::choose(id);
  }
  return false;
}
