/*
 * Pages through a fixed, inclusive range of achievement records, one at a time. showAchievement is
 * the one place that changes the record shown: it sets current and refills the selector, name,
 * holder and value from the profile. The selector's click calls it with the next index, while Back
 * is noted in chosenId and acted on after the fade-out. The two classes at the end differ only in
 * their range.
 */
#include "app/screens/GameStageHighscoresAchievements.h"

#include "app/GameStageManager.h"
#include "app/screens/GameStageAchievementOverlay.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/TextFormat.h"
#include "app/screens/highscores/HighscoreTable.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

constexpr int BigStyle = 0;
constexpr int SmallStyle = 2;
constexpr int Centred = 2;
constexpr int BackId = 1;
constexpr int SelectorId = 2;
// The room of the holder's name: the inside of the background's frame (x 80 to 944),
// less a glyph's reach past its advance.
constexpr float kHolderWidth = 856;

}  // namespace

// Both ends are inclusive. They must be set before showAchievement runs, which checks against
// them, and that call stands last in the body because it writes to the controls created before it.
GameStageAchievementViewer::GameStageAchievementViewer(int first, int last) : first_(first), last_(last) {
  setBackground("data/UI/menuback.dds");
  gui = new hgeGUI();
  selectorControl = new hgeGUIMenuItem(BigStyle, SelectorId, 0.0f, selectorText, Centred, 512, 320);
  gui->AddCtrl(selectorControl);
  nameControl = new hgeGUIStaticText(SmallStyle, 3, 0.1f, nullptr, Centred, 512, 400);
  gui->AddCtrl(nameControl);
  holderControl = new hgeGUIStaticText(BigStyle, 4, 0.2f, nullptr, Centred, 512, 460);
  gui->AddCtrl(holderControl);
  valueControl = new hgeGUIStaticText(BigStyle, 5, 0.3f, valueText, Centred, 512, 505);
  gui->AddCtrl(valueControl);
  gui->AddCtrl(new hgeGUIMenuItem(BigStyle, BackId, 0.4f, getText("HighscoreMenuBack"), Centred, 512, 580));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
  showAchievement(first_);
}

GameStageAchievementViewer::~GameStageAchievementViewer() { delete gui; }

void GameStageAchievementViewer::showAchievement(int index) {
  // An index outside the range leaves the record and its texts as they were. The check also guards
  // the array access below, which uses index directly.
  if (index < first_ || index > last_) return;
  current = index;
  // The selector counts within this viewer from 1, not by record id: record 7 in the range 5 to 10
  // shows 7 - 5 + 1 = 3 and a total of 10 - 5 + 1 = 6.
  formatChecked(selectorText, sizeof selectorText, getText("HighscoreMenuChangeAchievement"), "dd",
                index - first_ + 1, last_ - first_ + 1);
  selectorControl->setText(selectorText);
  nameControl->setText(getAchievementName(index));
  const HighscoreEntry* entry = theSettings != nullptr ? &theSettings->achievements[index] : nullptr;
  // Cut to fit in the control's own font; without a profile the holder is blank, and the value is
  // emptied below to match.
  fitName(holderText, sizeof holderText, entry != nullptr ? entry->name : "", holderControl->font,
          kHolderWidth);
  holderControl->setText(holderText);
  if (entry != nullptr) {
    formatAchievementValue(valueText, sizeof valueText, index, entry->value);
  } else {
    valueText[0] = '\0';
  }
  valueControl->setText(valueText);
}

void GameStageAchievementViewer::enter() {
  GameStage::enter();
  // Clears a Back from the last visit, which would otherwise count as chosen at the next -1.
  chosenId = 0;
  gui->Enter();
  // The selector is the page's way to the next record: focused, it stands out and its
  // help line says what a click on it does, wherever the mouse rests.
  gui->SetFocus(SelectorId);
  gui->Update(0.0f);
  showAchievement(first_);
}

bool GameStageAchievementViewer::update(float seconds) {
  const int id = updateWithBack(*gui, seconds, BackId);
  if (id == -1) {
    // Only a finished fade-out that Back started leaves the page.
    if (chosenId != BackId || theStageManager == nullptr) return false;
    // The stage may still be this one after the call, hence the check that follows; enter() also
    // clears chosenId, so the change is not requested again on the next frame.
    theStageManager->changeStage(Stage::Highscores);
    // Without the chooser in this program the viewer stays: bring its controls back.
    if (theStageManager->current == this) enter();
    return false;
  }
  if (id == SelectorId) {
    // Wraps at the viewer's own end: in the range 0 to 4, a click on record 4 goes back to 0.
    showAchievement(current < last_ ? current + 1 : first_);
  } else if (id == BackId) {
    chosenId = id;
    gui->Leave();
  }
  return false;
}

// The help follows the keyboard focus, which enter() puts on the selector, so a line shows from
// the first frame.
void GameStageAchievementViewer::renderHelpLine() { drawHelpLine(gui, helpKeyOf(gui->GetFocus())); }

const char* GameStageAchievementViewer::helpKeyOf(int id) const {
  return id == BackId       ? "HighscoreTableBackHelptext"
         : id == SelectorId ? "HighscoreMenuChangeAchievementHelptext"
                            : nullptr;
}

void GameStageAchievementViewer::render() {
  GameStage::render();
  renderHelpLine();
  gui->Render();
}

// The range relies on these ids being consecutive, because the selector steps by adding one.
GameStageHighscoresDruvan::GameStageHighscoresDruvan()
    : GameStageAchievementViewer(AchievementHighestScore, AchievementFewestCardsNeeded) {}

GameStageHighscoresMoorvale::GameStageHighscoresMoorvale()
    : GameStageAchievementViewer(AchievementMoorvaleHighestScore, AchievementMostWishstones) {}
