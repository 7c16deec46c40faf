#include "presentation/board/PaintPieceSprite.h"

#include <cstdio>

#include "platform/engine/hgeSprite.h"
#include "presentation/layout/LayoutData.h"

namespace {

constexpr uint32_t Opaque = 0xFFFFFFFFu;

// Shows "Can't load '<file>'" in the engine's "Error" box (logged, never blocking in
// headless runs).
void reportLoadFailure(const char* file) {
  if (theEngine == nullptr) return;
  char message[1024];
  std::snprintf(message, sizeof message, "Can't load '%s'", file);
  theEngine->System_ErrorBox(message);
}

// Draws one sprite of the picture in the colour at the design position.
void draw(hgeSprite* sprite, float x, float y, float rotation, float scale, uint32_t colour) {
  if (sprite == nullptr) return;
  sprite->SetColor(colour);
  sprite->RenderEx(x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, rotation, scale);
}

// Draws one sprite in whatever colour it has.
void drawOwnColour(hgeSprite* sprite, float x, float y, float rotation, float scale) {
  if (sprite == nullptr) return;
  sprite->RenderEx(x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, rotation, scale);
}

}  // namespace

PaintPieceSprite::PaintPieceSprite(const char* mainFile, const char* glowFile, const char* overFile, int mode)
    : hotspotMode(mode) {
  if (mainFile != nullptr && !load(mainFile, mainTexture, mainSprite)) return;
  if (glowFile != nullptr && !load(glowFile, glowTexture, glowSprite)) return;
  if (overFile != nullptr) load(overFile, overTexture, overSprite);
}

PaintPieceSprite::~PaintPieceSprite() {
  release(mainTexture, mainSprite);
  release(glowTexture, glowSprite);
  release(overTexture, overSprite);
}

bool PaintPieceSprite::load(const char* file, HTEXTURE& texture, hgeSprite*& sprite) {
  texture = theEngine != nullptr ? theEngine->Texture_Load(file, 0, false) : 0;
  if (texture == 0) {
    reportLoadFailure(file);
    return false;
  }
  const float width = static_cast<float>(theEngine->Texture_GetWidth(texture));
  const float height = static_cast<float>(theEngine->Texture_GetHeight(texture));
  sprite = new hgeSprite(texture, 0, 0, width, height);
  if (hotspotMode == HotspotCentre) sprite->SetHotSpot(width / 2, height / 2);
  return true;
}

void PaintPieceSprite::release(HTEXTURE& texture, hgeSprite*& sprite) {
  delete sprite;
  sprite = nullptr;
  if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
  texture = 0;
}

void PaintPieceSprite::Render(float x, float y, float rotation, float scale, bool translucent) {
  draw(mainSprite, x, y, rotation, scale, translucent ? theLayout.translucentColor : Opaque);
}

void PaintPieceSprite::RenderGlow(float x, float y, float rotation, float scale, uint32_t colour) {
  draw(mainSprite, x, y, rotation, scale, Opaque);
  draw(glowSprite, x, y, rotation, scale, colour);
}

void PaintPieceSprite::RenderOver(float x, float y, float rotation, float scale) {
  draw(mainSprite, x, y, rotation, scale, Opaque);
  drawOwnColour(overSprite, x, y, rotation, scale);
}

void PaintPieceSprite::replaceMainPicture(const char* file) {
  release(mainTexture, mainSprite);
  if (file != nullptr) load(file, mainTexture, mainSprite);
}

void PaintPieceSprite::replaceGlowPicture(const char* file) {
  release(glowTexture, glowSprite);
  if (file != nullptr) load(file, glowTexture, glowSprite);
}
