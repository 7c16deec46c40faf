#pragma once
// A static label in the table text colour; it shows the text it is given without
// copying it, so a screen that rewrites the buffer changes the label.

#include <cstdint>

#include "presentation/gui/hgeGUIBaseCtrl.h"

class hgeFont;

class hgeGUIStaticText : public hgeGUIBaseCtrl {
 public:
  // style 0 Galahad42, style 2 Galahad28; alignment 0 left, 2 centred on the anchor.
  hgeGUIStaticText(int style, int id, float delay, const char* text, int alignment, float anchorX,
                   float anchorY);

  // Replaces the text (null: nothing drawn) and lays the rectangle out around the anchor.
  void setText(const char* text);

  void Render() override;

  const char* text = nullptr;
  hgeFont* font = nullptr;
  int32_t alignment;
  float anchorX, anchorY;
  int32_t style;
};
