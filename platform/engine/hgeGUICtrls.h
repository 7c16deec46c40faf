// The engine's own controls: a static text in a box and a picture button.
#pragma once

#include <string>

#include "platform/engine/HGE.h"
#include "platform/engine/hgeGUI.h"

class hgeFont;
class hgeSprite;

// Static text in a box, vertically centred, from the left edge (HGETEXT_LEFT),
// ending at the right edge (HGETEXT_RIGHT) or centred. Takes no input or focus.
class hgeGUIText : public hgeGUIObject {
 public:
  hgeGUIText(int id, float x, float y, float w, float h, hgeFont* font);

  void SetMode(int align) { align_ = align; }
  // Copies the text; null clears it.
  void SetText(const char* text);
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
  const char* GetText() const { return text_.c_str(); }

  void Render() override;

 private:
  hgeFont* font_;
  std::string text_;
  int align_ = 0;
};

// A button drawn from the region (tx, ty, w, h) of a texture; reports its id
// when the left button is released over it.
class hgeGUIButton : public hgeGUIObject {
 public:
  hgeGUIButton(int id, float x, float y, float w, float h, HTEXTURE tex, float tx, float ty);
  ~hgeGUIButton() override;

  bool GetState() const { return pressed_; }

  void Render() override;
  bool MouseLButton(bool down) override;

 private:
  hgeSprite* sprite_;
  bool pressed_ = false;
};
