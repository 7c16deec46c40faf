/*
 * Two ready-made controls for an hgeGUI container, which draws them while visible and hands mouse
 * presses to the button. Both turn position and size into the corner rectangle that places their
 * drawing.
 */
#include "platform/engine/hgeGUICtrls.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"

namespace {

constexpr size_t kPrintfBuffer = 1024;

}  // namespace

hgeGUIText::hgeGUIText(int id_, float x, float y, float w, float h, hgeFont* font) : font_(font) {
  id = id_;
  isStatic = true;
  interactive = false;
  rect.Set(x, y, x + w, y + h);
}

void hgeGUIText::SetText(const char* text) { text_ = text ? text : ""; }

void hgeGUIText::Printf(const char* format, ...) {
  if (!format) {
    text_.clear();
    return;
  }
  // Output past 1023 characters is cut off. Formatting into a local buffer first lets an argument
  // point into the current text_.
  char buffer[kPrintfBuffer];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  text_ = buffer;
}

// The text block (all its lines) is centred vertically in the box.
void hgeGUIText::Render() {
  if (!font_ || text_.empty()) return;
  int lines = 1;
  for (char c : text_) lines += c == '\n';
  float scale = font_->GetScale();
  // With height 20, scale 1, spacing 1.5 and three lines the block is 80 high, so a box 100 high
  // starts it 10 below its top.
  float block = font_->GetHeight() * scale * (1 + (lines - 1) * font_->GetSpacing());
  float ty = rect.y1 + ((rect.y2 - rect.y1) - block) / 2;
  float tx = align_ == HGETEXT_RIGHT ? rect.x2 : align_ == HGETEXT_CENTER ? (rect.x1 + rect.x2) / 2 : rect.x1;
  font_->SetColor(color);
  font_->Render(tx, ty, align_, text_.c_str());
}

hgeGUIButton::hgeGUIButton(int id_, float x, float y, float w, float h, HTEXTURE tex, float tx, float ty)
    : sprite_(new hgeSprite(tex, tx, ty, w, h)) {
  id = id_;
  rect.Set(x, y, x + w, y + h);
}

hgeGUIButton::~hgeGUIButton() { delete sprite_; }

void hgeGUIButton::Render() {
  sprite_->SetColor(color);
  sprite_->Render(rect.x1, rect.y1);
}

bool hgeGUIButton::MouseLButton(bool down) {
  pressed_ = down;
  // Only the release asks for a report, and the container drops it when the mouse is no longer
  // over this button.
  return !down;
}
