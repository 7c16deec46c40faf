/*
 * Owns one texture and the sprite that shows it. Both constructors and setBitmap go through load,
 * and freePicture undoes it, so texture and sprite are released together. load leaves the sprite
 * null only for a null path, and Render then draws nothing.
 */
#include "presentation/gui/hgeGUIStaticBitmap.h"

#include "platform/engine/hgeSprite.h"
#include "presentation/gui/LoadErrorBox.h"
#include "presentation/layout/LayoutData.h"

hgeGUIStaticBitmap::hgeGUIStaticBitmap(int id_, const char* picture, float delay_, float x, float y)
    : hgeGUIBaseCtrl(id_, x, y, delay_) {
  setChannelTarget(3, 0xFFFFFFFF);
  load(picture, true);
  // The rectangle ends 16 pixels from the given corner whatever the picture's size; a derived
  // control can set its own afterwards, as hgeGUIServerList does.
  rect.Set(x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, x + 16, y + 16);
}

hgeGUIStaticBitmap::hgeGUIStaticBitmap(int id_, const char* picture, float width_, float height_,
                                       float delay_, float x, float y)
    : hgeGUIBaseCtrl(id_, x, y, delay_) {
  setChannelTarget(3, 0xFFFFFFFF);
  // The size must be set before load, which builds the sprite from it.
  width = width_;
  height = height_;
  load(picture, false);
  rect.Set(x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, x + 16, y + 16);
}

hgeGUIStaticBitmap::~hgeGUIStaticBitmap() { freePicture(); }

// Loads the picture into a sprite of its own size or of width x height. A file that
// cannot be loaded is reported and leaves an empty sprite of no size, which draws nothing.
void hgeGUIStaticBitmap::load(const char* picture, bool ownSize) {
  file = picture != nullptr ? picture : "";
  fixedSize = !ownSize;
  if (picture == nullptr) return;
  texture = loadPictureOrReport(picture);
  if (texture == 0) {
    width = 0;
    height = 0;
  } else if (ownSize) {
    width = static_cast<float>(theEngine->Texture_GetWidth(texture));
    height = static_cast<float>(theEngine->Texture_GetHeight(texture));
  }
  sprite = new hgeSprite(texture, 0, 0, width, height);
}

void hgeGUIStaticBitmap::freePicture() {
  if (sprite == nullptr) return;
  // Without an engine there is nothing to return the texture to, but the sprite is still deleted.
  if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
  texture = 0;
  delete sprite;
  sprite = nullptr;
}

void hgeGUIStaticBitmap::setBitmap(const char* picture) {
  freePicture();
  // load returns early for a null path, so the old size has to be cleared here.
  width = 0;
  height = 0;
  load(picture, true);
}

void hgeGUIStaticBitmap::Render() {
  if (sprite == nullptr) return;
  sprite->SetColor(channelColor(3));
  sprite->Render(rect.x1, rect.y1);
}
