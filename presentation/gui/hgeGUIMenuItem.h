#pragma once
// A focusable text item: the plain text in one font, the focused text in a highlight
// font (style 0 framed as "* text *"). Plays the hover sound on focus and the click
// sound on a press; reports its id on release, or on Enter or Space while focused.

#include <cstdint>

#include "presentation/gui/hgeGUIBaseCtrl.h"

class hgeFont;

class hgeGUIMenuItem : public hgeGUIBaseCtrl {
 public:
  // style 0: the Galahad42 pair; style 2: the Galahad28 pair. alignment 0 left,
  // 1 right, 2 centred on the anchor. The text is not copied.
  hgeGUIMenuItem(int style, int id, float delay, const char* text, int alignment, float anchorX,
                 float anchorY);

  // Replaces the text (not copied) and lays the rectangle out around the anchor.
  void setText(const char* text);

  void Render() override;
  void Enter() override;
  void Focus(bool focused) override;
  void MouseOver(bool over) override;
  bool MouseLButton(bool down) override;
  bool KeyClick(int key, int chr) override;

  const char* text = nullptr;
  hgeFont* font = nullptr;
  hgeFont* highlightFont = nullptr;
  int32_t alignment;
  float anchorX, anchorY;
  float pressOffset = 0;
  int32_t style;
  bool focused = false;
  float currentPressOffset = 0;
  float textShiftX = 0, textShiftY = 0;
};
