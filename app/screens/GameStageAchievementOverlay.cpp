/*
 * Announces a record by formatting its title and value into the screen's own buffers and handing
 * these to the controls. The constructor builds the controls with empty texts, so show() has to
 * run before the overlay is opened. From then on enter, update and render pass the screen's state
 * to the continueoverlay functions, which also close it.
 */
#include "app/screens/GameStageAchievementOverlay.h"

#include <cstring>

#include "app/GameStageManager.h"
#include "app/screens/ContinueOverlay.h"
#include "app/screens/TextFormat.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"

namespace {

constexpr int BigStyle = 0;
constexpr int SmallStyle = 2;
constexpr int Centred = 2;
// The widest title the panel (x 175 to 850) holds with a margin on each side; a wider
// one (a long name, or the names of winners who share the record) goes into the small
// font.
constexpr float TitleWidth = 635.0f;
using continueoverlay::ContinueId;

}  // namespace

const char* achievementValueKey(int32_t achievementId) {
  // Tested before the remainder below, because id 10 gives 10 % 5 = 0 and would be shown as
  // points.
  if (achievementId == AchievementMostWishstones) return "AchievementOverlayWishstones";
  if (achievementId < 0 || achievementId > AchievementMostWishstones) return nullptr;
  // The ids 5 to 9 repeat the kinds of 0 to 4, so one switch serves both sets: id 9 gives 4, the
  // fewest cards needed, and is counted in cards.
  switch (achievementId % 5) {
    case AchievementMostCardsInOneColor:
    case AchievementFewestCardsNeeded:
      return "AchievementOverlayCards";
    default:
      return "AchievementOverlayPoints";
  }
}

void formatAchievementValue(char* out, std::size_t size, int32_t achievementId, int32_t value) {
  const char* key = achievementValueKey(achievementId);
  // The "d" names the one integer argument the text's format has to take. An unknown id passes a
  // null format instead of looking up a text.
  formatChecked(out, size, key != nullptr ? getText(key) : nullptr, "d", static_cast<int>(value));
}

GameStageAchievementOverlay::GameStageAchievementOverlay() {
  gui = new hgeGUI();
  titleControl = new hgeGUIStaticText(BigStyle, 2, 0.0f, titleText, Centred, 512, 265);
  gui->AddCtrl(titleControl);
  gui->AddCtrl(
      new hgeGUIStaticText(SmallStyle, 3, 0.1f, getText("AchievementOverlayBestNew"), Centred, 512, 342));
  nameControl = new hgeGUIStaticText(BigStyle, 4, 0.2f, nullptr, Centred, 512, 378);
  gui->AddCtrl(nameControl);
  valueControl = new hgeGUIStaticText(BigStyle, 5, 0.3f, valueText, Centred, 512, 433);
  gui->AddCtrl(valueControl);
  gui->AddCtrl(new hgeGUIMenuItem(BigStyle, ContinueId, 0.4f, getText("AchievementOverlayContinue"), Centred,
                                  512, 510));
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);

  pictureSprite = continueoverlay::loadPicture(continueoverlay::OverlayPicture, pictureTexture,
                                               continueoverlay::OverlayPictureError);
}

GameStageAchievementOverlay::~GameStageAchievementOverlay() {
  // Deleting the GUI deletes its controls too, so titleControl, nameControl and valueControl must
  // not be deleted separately.
  delete gui;
  continueoverlay::freePicture(pictureSprite, pictureTexture);
}

void GameStageAchievementOverlay::show(GameStage* under_, const char* playerName, int value,
                                       int achievementId) {
  under = under_;
  // The holders' names whole in the big font where they fit, else in the small one, and cut
  // with "..." only where even that is too wide for the panel.
  const char* holders = playerName != nullptr ? playerName : "";
  const char* title = getText("AchievementOverlayTitle");
  formatChecked(titleText, sizeof titleText, title, "s", holders);
  hgeFont* big = theLayout.fonts[Fonts::Galahad42];
  hgeFont* small = theLayout.fonts[Fonts::Galahad28];
  // Without the big font nothing can be measured, and the title then counts as fitting.
  const bool fits = big == nullptr || big->GetStringWidth(titleText) <= TitleWidth;
  titleControl->font = fits ? big : small;
  // Reached with titleText still holding the full names, now measured in the small font; it is
  // rebuilt only when that is too wide as well.
  if (!fits && small != nullptr && small->GetStringWidth(titleText) > TitleWidth) {
    char rest[sizeof titleText];
    // The title with an empty name gives the width of its fixed words, and the names get what is
    // left: fixed words 235 wide would leave 635 - 235 = 400.
    formatChecked(rest, sizeof rest, title, "s", "");
    const float room = TitleWidth - small->GetStringWidth(rest);
    formatChecked(titleText, sizeof titleText, title, "s",
                  fitName(holders, std::strlen(holders), small, room).c_str());
  }
  titleControl->setText(titleText);
  // Keeps an id outside the table from reaching getAchievementName; the name line then stays
  // empty.
  const bool known = achievementId >= 0 && achievementId < AchievementCount;
  nameControl->setText(known ? getAchievementName(achievementId) : nullptr);
  formatAchievementValue(valueText, sizeof valueText, achievementId, value);
  valueControl->setText(valueText);
}

void GameStageAchievementOverlay::enter() {
  GameStage::enter();
  // Resets the choice and brings the controls in on each opening, since the same object can be
  // shown again for another record.
  continueoverlay::enter(gui, chosenId);
}

bool GameStageAchievementOverlay::update(float seconds) {
  continueoverlay::update(gui, chosenId, seconds);
  return false;
}

void GameStageAchievementOverlay::render() { continueoverlay::render(under, pictureSprite, gui); }
