#pragma once
// The pattern the menu screens share: centred big-font items that fade in one after
// another, keyboard navigation with wrap-around, a help line for the focused item, and
// an action that runs only once every item has faded out again.

#include <vector>

#include "app/StageIds.h"
#include "app/screens/HoverHelp.h"
#include "presentation/gui/GameStage.h"

class hgeGUI;
class hgeGUIObject;

// One item of a menu: its control id, text key, entry delay in seconds, help key (null:
// no help line) and the screen it leads to (none: the menu's own choose says).
struct MenuItemSpec {
  int id;
  const char* textKey;
  float delay;
  const char* helpKey;
  StageId next = Stage::None;
};

// Brings a screen's controls in with the first one focused: how every screen built on
// its controls enters.
void bringInControls(hgeGUI* gui);

// Draws the help line of the key (null: none) once the focused control has faded in.
void drawHelpLine(hgeGUI* gui, const char* key);
// Draws the help line of the key (null: none) once the control has faded in.
void drawHelpLineAfter(hgeGUIObject* control, const char* key);
// A help line's text of its own (not a string-table key), where the help line stands.
void drawHelpLineText(const char* text);

// One frame of a screen's controls, as hgeGUI::Update reports it, in which Esc counts as
// a click on the Back control (backId; 0: the screen has none) once that control has
// faded in and takes input: every screen with a Back reads its controls through this.
int updateWithBack(hgeGUI& gui, float seconds, int backId);

class GameStageMenu : public GameStage {
 public:
  // Centred x and y of the help line.
  static constexpr float HelpLineY = 720.0f;

  // The background picture and the items, stacked in the text window in the given order.
  GameStageMenu(const char* background, std::vector<MenuItemSpec> items);
  ~GameStageMenu() override;

  void enter() override;
  // Reports the chosen item once the fade-out has finished; true ends the program.
  bool update(float seconds) override;
  void render() override;

  // The help key of an item id, or null. Screens with controls of their own say theirs.
  virtual const char* helpKeyOf(int id) const;

  hgeGUI* gui = nullptr;
  int chosenId = 0;  // the item last chosen

 protected:
  // What the chosen item does once the items have faded out; by default the item's
  // screen follows; true ends the program.
  virtual bool choose(int id);
  // One frame of a menu whose own controls act at once (selectors, boxes, lists): the
  // end of the fade-out runs the chosen item, a frame without an event does nothing, an
  // id that onControl takes stays on the screen, and any other id is chosen.
  void updateControls(float seconds);
  // A control of the screen's own was used; false when the id is an item to choose.
  virtual bool onControl(int id);
  // Remembers the chosen item and fades the controls out; choose runs once they are gone.
  void leaveWith(int id);
  // Draws the help line between the screen and the controls: by default the focused
  // item's (or, where the line follows the mouse, the one under it), once it has faded in.
  virtual void renderHelpLine();
  // The control whose help line is shown.
  int helpSubject() const;

  // One frame of the container, Esc counting as a click on Back; -1, 0 or the id it reports.
  int updateGui(float seconds);

  // The help line names the control under the mouse rather than the focused one.
  bool helpFollowsMouse = false;
  // The control that Esc clicks: the screen's Back (Cancel in the options); 0 for none.
  int backControl = 0;

 private:
  HoverHelp hoverHelp_;
  std::vector<MenuItemSpec> items_;
};
