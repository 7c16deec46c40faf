/*
 * Decides between mouse and keyboard each frame by comparing the mouse position and focus with
 * those remembered from the previous update().
 */
#include "app/screens/HoverHelp.h"

#include "app/screens/InputSnapshot.h"
#include "platform/engine/hgeGUI.h"

int controlUnder(const hgeGUI& gui, float x, float y) {
  const auto& controls = gui.GetCtrls();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    // Going backwards lets the later of two overlapping controls win.
    const hgeGUIObject* c = *it;
    if (c->visible && c->rect.TestPoint(x, y)) return c->id;
  }
  return 0;
}

void HoverHelp::update(const hgeGUI& gui, const InputSnapshot& in) {
  const int focus = gui.GetFocus();
  const bool moved = in.mouseOver && (!mouseKnown_ || in.x != x_ || in.y != y_);
  mouseKnown_ = in.mouseOver;
  x_ = in.x;
  y_ = in.y;
  // Mouse movement is tested first, so it wins when the focus changes in the same frame.
  if (moved) {
    keyChosen_ = false;
  } else if (focus != focus_) {
    keyChosen_ = true;
  }
  focus_ = focus;
  subject_ = keyChosen_ || !in.mouseOver ? focus : controlUnder(gui, in.x, in.y);
}

void HoverHelp::reset() {
  mouseKnown_ = false;
  focus_ = 0;
  keyChosen_ = false;
  subject_ = 0;
}
