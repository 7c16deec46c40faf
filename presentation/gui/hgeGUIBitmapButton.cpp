/*
 * Draws one of up to three pictures according to the pressed and focused flags, tinted by the base
 * control's fade. The constructor loads the pictures and the destructor frees them, each sprite
 * with its texture. Mouse and key input only change the flags and play the click; the return value
 * of the handlers tells the caller that the button was activated.
 */
#include "presentation/gui/hgeGUIBitmapButton.h"

#include "audio/AudioFileNames.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/GuiSound.h"
#include "presentation/gui/LoadErrorBox.h"
#include "presentation/layout/LayoutData.h"

hgeGUIBitmapButton::hgeGUIBitmapButton(int id_, float width, float height, float delay_,
                                       const char* normalPicture, const char* overPicture, float x_, float y_,
                                       const char* pressedPicture)
    : hgeGUIBaseCtrl(id_, x_, y_, delay_), x(x_), y(y_) {
  isStatic = false;
  const char* paths[PictureCount] = {normalPicture, overPicture, pressedPicture};
  for (int i = 0; i < PictureCount; ++i) {
    if (paths[i] == nullptr) continue;
    // A picture that failed to load becomes an empty sprite that draws nothing.
    textures[i] = loadPictureOrReport(paths[i]);
    float w = 0;
    float h = 0;
    if (textures[i] != 0) {
      w = static_cast<float>(theEngine->Texture_GetWidth(textures[i]));
      h = static_cast<float>(theEngine->Texture_GetHeight(textures[i]));
    }
    sprites[i] = new hgeSprite(textures[i], 0, 0, w, h);
  }
  rect.Set(x, y, x + width, y + height);
  rect.x1 += theLayout.screenOrigin.x;
  rect.y1 += theLayout.screenOrigin.y;
}

hgeGUIBitmapButton::~hgeGUIBitmapButton() {
  for (int i = 0; i < PictureCount; ++i) {
    if (sprites[i] == nullptr) continue;
    if (textures[i] != 0 && theEngine != nullptr) theEngine->Texture_Free(textures[i]);
    delete sprites[i];
  }
}

void hgeGUIBitmapButton::Render() {
  hgeSprite* sprite = sprites[Normal];
  // Pressed wins over focused, and a missing picture falls through: a pressed, focused button
  // without a pressed picture shows the over picture, or the normal one if that is missing too.
  if (pressed && sprites[Pressed] != nullptr)
    sprite = sprites[Pressed];
  else if (focused && sprites[Over] != nullptr)
    sprite = sprites[Over];
  if (sprite == nullptr) return;
  sprite->SetColor(channelColor(3));
  sprite->Render(rect.x1, rect.y1);
}

void hgeGUIBitmapButton::Enter() {
  // Flags left from the last time the button was shown would otherwise pick the wrong picture
  // during the fade in.
  focused = false;
  pressed = false;
  hgeGUIBaseCtrl::Enter();
}

void hgeGUIBitmapButton::Focus(bool value) { focused = value; }

void hgeGUIBitmapButton::MouseOver(bool over) {
  // A control whose interactive flag is cleared, as an edit box does to its neighbours while
  // editing, must not take the focus by hovering.
  if (over && interactive && owner != nullptr) owner->SetFocus(id);
}

bool hgeGUIBitmapButton::MouseLButton(bool down) {
  if (down) {
    playGuiSound(SFX_CLICK_POS);
    pressed = true;
    return false;
  }
  pressed = false;
  return true;
}

bool hgeGUIBitmapButton::KeyClick(int key, int chr) {
  (void)chr;
  if (key != HGEK_ENTER && key != HGEK_SPACE) return false;
  // Press and release run in one call, so a key gives the same sound and the same true result as a
  // mouse click, and pressed ends up false.
  MouseLButton(true);
  return MouseLButton(false);
}
