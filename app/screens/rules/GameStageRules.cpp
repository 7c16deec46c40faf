/*
 * Shows illustrated rules pages as the background picture of a menu screen. The solitaire,
 * campaign and moorvale flags stored by setup pick the rule set, and fromGame decides where Back
 * leads. showPage turns the set and a page index into a file name and adjusts the arrows, while
 * update routes clicks to paging or to choose. setup has to run before enter, because enter shows
 * page 0 from the flags as they stand then.
 */
#include "app/screens/rules/GameStageRules.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/resources/Resources.h"

namespace {

enum : int { PrevId = 1, NextId = 2, BackId = 3 };

// The arrows' click areas.
const float kArrowWidth = 35;
const float kArrowHeight = 22;

void showButton(hgeGUI* gui, hgeGUIBitmapButton* button, bool shown) {
  button->visible = shown;
  button->enabled = shown;
  // A hidden arrow keeps neither the focus nor its help line.
  if (!shown && gui->GetFocus() == button->id) gui->SetFocus(0);
}

}  // namespace

RuleSet ruleSetOf(bool solitaire, bool campaign, bool moorvale) {
  if (solitaire) return RuleSet::Solitaire;
  if (campaign) return RuleSet::Campaign;
  if (moorvale) return RuleSet::Moorvale;
  return RuleSet::Classic;
}

int rulesPageCount(RuleSet rules) {
  switch (rules) {
    case RuleSet::Classic:
      return 8;
    case RuleSet::Solitaire:
      return 5;
    case RuleSet::Campaign:
    case RuleSet::Moorvale:
      return 4;
  }
  // Reached only with a value outside the enumeration; the count 0 then makes rulesPagePicture
  // refuse whatever page is asked for.
  return 0;
}

// Pages count from 0 but the files from 01: Solitaire page 0 gives data/UI/rules_soli_01.dds and
// Classic page 7 gives data/UI/rules08.dds.
bool rulesPagePicture(RuleSet rules, int page, char* buffer, int size) {
  if (page < 0 || page >= rulesPageCount(rules)) return false;
  const char* stem = "data/UI/rules";
  switch (rules) {
    case RuleSet::Solitaire:
      stem = "data/UI/rules_soli_";
      break;
    case RuleSet::Campaign:
      stem = "data/UI/rules_kamp_";
      break;
    case RuleSet::Moorvale:
      stem = "data/UI/rules_mv_";
      break;
    default:
      break;
  }
  const int n = std::snprintf(buffer, static_cast<size_t>(size), "%s%02d.dds", stem, page + 1);
  // snprintf returns the length the whole name needs without its closing zero, so n equal to size
  // already means a cut name and counts as failure.
  return n > 0 && n < size;
}

GameStageRules::GameStageRules() : GameStageMenu("data/UI/rules01.dds", {}) {
  prevButton =
      new hgeGUIBitmapButton(PrevId, kArrowWidth, kArrowHeight, 0.0f, "data/Gfx/tut_left_norm.dds",
                             "data/Gfx/tut_left_over.dds", 430, 655, "data/Gfx/tut_left_pressed.dds");
  gui->AddCtrl(prevButton);
  nextButton =
      new hgeGUIBitmapButton(NextId, kArrowWidth, kArrowHeight, 0.0f, "data/Gfx/tut_right_norm.dds",
                             "data/Gfx/tut_right_over.dds", 565, 655, "data/Gfx/tut_right_pressed.dds");
  gui->AddCtrl(nextButton);
  gui->AddCtrl(new hgeGUIMenuItem(0, BackId, 0.0f, getText("RulesBack"), 2, 260, 638));
  backControl = BackId;
}

void GameStageRules::setup(bool solitaire_, bool campaign_, bool moorvale_, bool fromGame_) {
  solitaire = solitaire_;
  campaign = campaign_;
  moorvale = moorvale_;
  fromGame = fromGame_;
}

void GameStageRules::enter() {
  showPage(0);
  GameStageMenu::enter();
}

// The file name is built first and doubles as the range check: when it fails, page, background and
// arrows all stay as they were and still match. With the 4 Campaign pages, p = 3 hides the next
// arrow and p = 4 returns early.
void GameStageRules::showPage(int32_t p) {
  const RuleSet rules = ruleSetOf(solitaire, campaign, moorvale);
  const int count = rulesPageCount(rules);
  char picture[64];
  if (!rulesPagePicture(rules, p, picture, sizeof picture)) return;
  page = p;
  setBackground(picture);
  showButton(gui, prevButton, p > 0);
  showButton(gui, nextButton, p < count - 1);
}

bool GameStageRules::choose(int id) {
  if (id != BackId) return false;
  if (fromGame) {
    // The click on Back must not reach the board in the frame the match comes back.
    theStageManager->inputBlocked = true;
    theStageManager->closeOverlay(false);
  } else {
    theStageManager->changeStage(Stage::Help);
  }
  return false;
}

bool GameStageRules::update(float seconds) {
  switch (updateGui(seconds)) {
    case PrevId:
      if (page - 1 >= 0) showPage(page - 1);
      break;
    case NextId:
      // No bound test is needed: on the last page, page + 1 equals the page count, which showPage
      // ignores.
      showPage(page + 1);
      break;
    case BackId:
      // Back acts at once, without the controls' fade-out.
      choose(BackId);
      break;
    default:
      break;
  }
  return false;
}

const char* GameStageRules::helpKeyOf(int id) const {
  switch (id) {
    case PrevId:
      return "RulesPrevHelptext";
    case NextId:
      return "RulesNextHelptext";
    case BackId:
      // Back leads where the rules were opened from: the game or the rules menu.
      return fromGame ? "RulesBackToGameHelptext" : "RulesBackHelptext";
    default:
      return nullptr;
  }
}
