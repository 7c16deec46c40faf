#pragma once
// The illustrated rules: one full-screen picture per page, paged with previous and next
// buttons. Opened from the help menu, or over a running match (F1), to which Back then
// returns.

#include <cstdint>

#include "app/screens/GameStageMenu.h"

class hgeGUIBitmapButton;

// The four sets of rules pages.
enum class RuleSet { Classic, Solitaire, Campaign, Moorvale };

// The rule set of the flags: the first set one in the order solitaire, campaign,
// Moorvale; none set is the classic game.
RuleSet ruleSetOf(bool solitaire, bool campaign, bool moorvale);
// The number of pages of a rule set (classic 8, solitaire 5, campaign and Moorvale 4).
int rulesPageCount(RuleSet rules);
// The picture of page (from 0) into buffer; false when the page does not exist.
bool rulesPagePicture(RuleSet rules, int page, char* buffer, int size);

class GameStageRules : public GameStageMenu {
 public:
  GameStageRules();

  // Opens at the first page.
  void enter() override;
  bool update(float seconds) override;
  const char* helpKeyOf(int id) const override;

  // Chooses the rule set, and whether Back closes an overlay over the match.
  virtual void setup(bool solitaire, bool campaign, bool moorvale, bool fromGame);
  // Shows page p of the chosen set; a page beyond the last is ignored.
  void showPage(int32_t p);

  int32_t page = 0;
  bool solitaire = false;
  bool campaign = false;
  bool moorvale = false;
  bool fromGame = false;
  hgeGUIBitmapButton* nextButton = nullptr;
  hgeGUIBitmapButton* prevButton = nullptr;

 protected:
  // Back: into the match below, or to the help menu.
  bool choose(int id) override;
};
