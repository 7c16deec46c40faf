// Which control's help line a screen whose help line follows the mouse shows, frame by
// frame: the control under the mouse, none over empty space, the focused one after a
// key has moved the focus until the mouse moves again.
#include <gtest/gtest.h>

#include "app/screens/HoverHelp.h"
#include "app/screens/InputSnapshot.h"
#include "platform/engine/hgeGUI.h"

namespace {

hgeGUIObject* control(int id, float x1, float y1, float x2, float y2, bool isStatic = false) {
  auto* c = new hgeGUIObject();
  c->id = id;
  c->isStatic = isStatic;
  c->rect.Set(x1, y1, x2, y2);
  return c;
}

TEST(HoverHelp, FollowsTheMouseAndAKeyThatMovesTheFocus) {
  hgeGUI gui;
  gui.AddCtrl(control(1, 100, 100, 300, 140));        // a name box
  gui.AddCtrl(control(2, 100, 200, 300, 240));        // a menu item
  gui.AddCtrl(control(3, 400, 100, 500, 140, true));  // a label with a help line of its own
  struct Frame {
    const char* what;
    bool over;
    float x, y;
    int focus;  // the container's focus in that frame
    int subject;
  } frames[] = {
      {"the mouse away: the focused control", false, 0, 0, 0, 0},
      {"over the name box", true, 150, 120, 0, 1},
      {"the box edits and keeps the focus; the mouse on the item", true, 150, 220, 1, 2},
      {"resting on the item", true, 150, 220, 1, 2},
      {"over empty space", true, 600, 600, 1, 0},
      {"resting there", true, 600, 600, 1, 0},
      {"a key moves the focus", true, 600, 600, 2, 2},
      {"the mouse stands still", true, 600, 600, 2, 2},
      {"the mouse moves again", true, 610, 600, 2, 0},
      {"over the label", true, 450, 120, 2, 3},
      {"the mouse leaves the window", false, 450, 120, 2, 2},
  };
  HoverHelp help;
  for (const Frame& f : frames) {
    gui.SetFocus(f.focus);
    InputSnapshot in;
    in.mouseOver = f.over;
    in.x = f.x;
    in.y = f.y;
    help.update(gui, in);
    EXPECT_EQ(help.subject(), f.subject) << f.what;
  }
  help.reset();
  EXPECT_EQ(help.subject(), 0);
}

TEST(HoverHelp, TheTopmostShownControlUnderThePoint) {
  hgeGUI gui;
  gui.AddCtrl(control(1, 0, 0, 100, 100));
  gui.AddCtrl(control(2, 50, 50, 150, 150));
  hgeGUIObject* hidden = control(3, 0, 0, 200, 200);
  hidden->visible = false;
  gui.AddCtrl(hidden);
  EXPECT_EQ(controlUnder(gui, 75, 75), 2);
  EXPECT_EQ(controlUnder(gui, 25, 25), 1);
  EXPECT_EQ(controlUnder(gui, 175, 175), 0);
}

}  // namespace
