#pragma once
// Which control's help line a screen shows when the line follows the mouse (the set-up
// screens, where an editing box keeps the focus while the player looks elsewhere): the
// control under the mouse while the mouse moves or rests on one, none where it rests on
// no control, and the focused control after a key has moved the focus until the mouse
// moves again (or while the mouse is away from the window).

class hgeGUI;
struct InputSnapshot;

// The topmost visible control of the container whose rectangle holds the point, static
// ones included (a label may have a help line); 0 for none.
int controlUnder(const hgeGUI& gui, float x, float y);

class HoverHelp {
 public:
  // Follows one frame's mouse and focus; call after the container's update.
  void update(const hgeGUI& gui, const InputSnapshot& in);
  // Forgets the mouse and the focus, as a screen does when it is entered.
  void reset();
  // The id of the control whose help line is shown; 0 for none.
  int subject() const { return subject_; }

 private:
  bool mouseKnown_ = false;  // the mouse was over the window in the last frame, at (x_, y_)
  float x_ = 0.0f;
  float y_ = 0.0f;
  int focus_ = 0;           // the focus in the last frame
  bool keyChosen_ = false;  // a key moved the focus since the mouse last moved
  int subject_ = 0;
};
