/*
 * Turns a list of item specs into a container of fading controls and carries a choice from the
 * click to the next screen. An id reported by the container goes to leaveWith, which stores it and
 * starts the fade-out; when the container later reports -1, choose acts on the stored id. Screens
 * with controls of their own can run their frame through updateControls instead of the plain
 * update. The free functions give other screens the same entry, Esc handling and help line.
 */
#include "app/screens/GameStageMenu.h"

#include "app/GameStageManager.h"
#include "app/screens/InputSnapshot.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

void bringInControls(hgeGUI* gui) {
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
}

GameStageMenu::GameStageMenu(const char* background, std::vector<MenuItemSpec> items)
    : items_(std::move(items)) {
  setBackground(background);
  gui = new hgeGUI();
  const int count = static_cast<int>(items_.size());
  for (int i = 0; i < count; ++i) {
    const MenuItemSpec& item = items_[i];
    // The position depends on the number of items as well as the index, so adding an item can move
    // the others.
    LayoutPoint at = menuItemPosition(i, count);
    gui->AddCtrl(new hgeGUIMenuItem(0, item.id, item.delay, getText(item.textKey), 2, at.x, at.y));
  }
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
}

// The container owns the item controls, so they are not deleted one by one.
GameStageMenu::~GameStageMenu() { delete gui; }

void GameStageMenu::enter() {
  GameStage::enter();
  hoverHelp_.reset();
  bringInControls(gui);
}

int GameStageMenu::updateGui(float seconds) {
  const int id = updateWithBack(*gui, seconds, backControl);
  if (helpFollowsMouse) hoverHelp_.update(*gui, InputSnapshot::read());
  return id;
}

bool GameStageMenu::update(float seconds) {
  int id = updateGui(seconds);
  if (id == -1) {
    if (choose(chosenId)) return true;
    // A choice that led nowhere (its screen is not part of this program) leaves the
    // menu current: bring the items back rather than show an empty screen.
    if (theStageManager != nullptr && theStageManager->current == this) bringInControls(gui);
    return false;
  }
  if (id != 0) leaveWith(id);
  return false;
}

// The result of choose is dropped here, so unlike in update a true from it does not end the
// program.
void GameStageMenu::updateControls(float seconds) {
  const int id = updateGui(seconds);
  if (id == -1) {
    choose(chosenId);
  } else if (id != 0 && !onControl(id)) {
    leaveWith(id);
  }
}

bool GameStageMenu::onControl(int /*id*/) { return false; }

void GameStageMenu::leaveWith(int id) {
  // Stored before the fade starts, because the -1 that ends it does not say which item was meant.
  chosenId = id;
  gui->Leave();
}

void GameStageMenu::render() {
  GameStage::render();
  renderHelpLine();
  gui->Render();
}

// An item without a next screen changes nothing here, so an override has to act on it. The loop
// does not stop at a match, so ids must be unique: two items sharing one would each change the
// screen.
bool GameStageMenu::choose(int id) {
  for (const MenuItemSpec& item : items_)
    if (item.id == id && item.next != Stage::None && theStageManager != nullptr)
      theStageManager->changeStage(item.next);
  return false;
}

const char* GameStageMenu::helpKeyOf(int id) const {
  for (const MenuItemSpec& item : items_)
    if (item.id == id) return item.helpKey;
  return nullptr;
}

int GameStageMenu::helpSubject() const { return helpFollowsMouse ? hoverHelp_.subject() : gui->GetFocus(); }

void GameStageMenu::renderHelpLine() {
  const int id = helpSubject();
  drawHelpLineAfter(gui->GetCtrl(id), helpKeyOf(id));
}

void drawHelpLine(hgeGUI* gui, const char* key) { drawHelpLineAfter(gui->GetCtrl(gui->GetFocus()), key); }

void drawHelpLineAfter(hgeGUIObject* control, const char* key) {
  const char* help = key != nullptr ? getText(key) : nullptr;
  // The control serves only for its fade state; the text stands in the same place whichever
  // control it belongs to.
  if (help == nullptr || control == nullptr || !control->IsDone()) return;
  drawHelpLineText(help);
}

int updateWithBack(hgeGUI& gui, float seconds, int backId) {
  // Taken before the frame, as the container takes input only once every control has
  // faded in. An edit box that types keeps the other controls from taking input (Esc
  // there drops the typed text instead), and so it keeps Back from taking Esc as well.
  const hgeGUIObject* back = backId != 0 ? gui.GetCtrl(backId) : nullptr;
  bool ready = back != nullptr && back->visible && back->enabled && back->interactive;
  // A single control still fading is enough to hold Esc back, even when Back itself has finished.
  for (hgeGUIObject* control : gui.GetCtrls()) ready = ready && control->IsDone();
  const int id = gui.Update(seconds);
  // Whatever the container reports wins over Esc in the same frame, be it a click or the -1 that
  // ends a fade-out.
  if (id != 0 || !ready || theEngine == nullptr || theEngine->Input_GetKey() != HGEK_ESCAPE) return id;
  return backId;
}

void drawHelpLineText(const char* text) {
  hgeFont* font = theLayout.fonts[Fonts::Arnold18];
  if (text == nullptr || font == nullptr) return;
  font->SetColor(theLayout.textColor);
  font->Render(theLayout.screenOrigin.x + theLayout.screenSize.x * 0.5f,
               theLayout.screenOrigin.y + GameStageMenu::HelpLineY, HGETEXT_CENTER, text);
}
