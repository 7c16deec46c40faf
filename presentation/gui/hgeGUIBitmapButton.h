#pragma once
// A button drawn from up to three pictures (normal, mouse over, pressed) that plays the
// click sound and reports its id on release, or on Enter or Space while focused.

#include "platform/engine/HGE.h"
#include "presentation/gui/hgeGUIBaseCtrl.h"

class hgeSprite;

class hgeGUIBitmapButton : public hgeGUIBaseCtrl {
 public:
  // A picture path may be null (no such picture); the click area is width x height at (x, y).
  hgeGUIBitmapButton(int id, float width, float height, float delay, const char* normalPicture,
                     const char* overPicture, float x, float y, const char* pressedPicture);
  ~hgeGUIBitmapButton() override;

  void Render() override;
  void Enter() override;
  void Focus(bool focused) override;
  void MouseOver(bool over) override;
  bool MouseLButton(bool down) override;
  bool KeyClick(int key, int chr) override;

  enum Picture { Normal = 0, Over = 1, Pressed = 2, PictureCount = 3 };

  float x, y;
  bool focused = false;
  bool pressed = false;
  HTEXTURE textures[PictureCount] = {0, 0, 0};
  hgeSprite* sprites[PictureCount] = {nullptr, nullptr, nullptr};  // null: path not given
};
