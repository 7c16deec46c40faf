#pragma once
// The test of the screens that wait for "any key": a key or a mouse click this frame.

#include "platform/engine/HGE.h"

// True when the engine reports a key, or the release of a mouse button (a click), in
// this frame; players expect a click to do what any key does.
inline bool anyKeyOrClick() {
  if (theEngine == nullptr) return false;
  return theEngine->Input_GetKey() != 0 || theEngine->Input_KeyUp(HGEK_LBUTTON) ||
         theEngine->Input_KeyUp(HGEK_RBUTTON) || theEngine->Input_KeyUp(HGEK_MBUTTON);
}
