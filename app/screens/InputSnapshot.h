#pragma once
// The mouse, its buttons, the key and its typed character of one frame, read from the
// engine at once: a screen takes one snapshot at the start of its update and hands it to
// its input handlers, instead of each handler asking the engine again.

#include "platform/engine/HGE.h"

struct InputSnapshot {
  bool mouseOver = false;  // the mouse is over the window
  float x = 0.0f;          // mouse position in screen pixels, the last known one when not over
  float y = 0.0f;
  bool leftDown = false;  // the left button went down in this frame
  bool leftUp = false;    // the left button was released in this frame (a click)
  bool rightUp = false;   // the right button was released in this frame
  int key = 0;            // the key pressed in this frame, 0 none
  int chr = 0;            // the character that key typed (a code point), 0 none

  // This frame's input; nothing pressed and the mouse away without an engine.
  static InputSnapshot read() {
    InputSnapshot in;
    if (theEngine == nullptr) return in;
    in.mouseOver = theEngine->Input_IsMouseOver();
    theEngine->Input_GetMousePos(&in.x, &in.y);
    in.leftDown = theEngine->Input_KeyDown(HGEK_LBUTTON);
    in.leftUp = theEngine->Input_KeyUp(HGEK_LBUTTON);
    in.rightUp = theEngine->Input_KeyUp(HGEK_RBUTTON);
    in.key = theEngine->Input_GetKey();
    in.chr = theEngine->Input_GetChar();
    return in;
  }
};
