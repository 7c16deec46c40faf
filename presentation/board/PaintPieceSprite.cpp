/*
 * Loads up to three pictures as engine textures with sprites and draws them at design positions
 * shifted by the screen origin. Each draw first asks spritesFor, which swaps in a ready-turned
 * copy when the rotation equals a prepared angle. Those copies are built from the files named in
 * files_, so replacing the main or glow picture drops them all and prepareTurns must run again to
 * get them back. The object owns its textures and sprites, turned ones included, and frees them in
 * its destructor.
 */
#include "presentation/board/PaintPieceSprite.h"

#include <cstdio>

#include "platform/engine/hgeSprite.h"
#include "presentation/board/TurnedPicture.h"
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
  // The colour stays on the sprite between draws, so it is set each time; otherwise a translucent
  // draw would carry over into the next opaque one.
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
  // A name is stored only after its picture loaded, because prepareTurns reads the pixels again
  // from that file.
  if (mainFile != nullptr) files_[0] = mainFile;
  if (glowFile != nullptr && !load(glowFile, glowTexture, glowSprite)) return;
  if (glowFile != nullptr) files_[1] = glowFile;
  if (overFile != nullptr && load(overFile, overTexture, overSprite)) files_[2] = overFile;
}

PaintPieceSprite::~PaintPieceSprite() {
  releaseTurns();
  release(mainTexture, mainSprite);
  release(glowTexture, glowSprite);
  release(overTexture, overSprite);
}

// Expects an empty pair: it overwrites the texture handle without freeing it. On failure the
// texture is 0 and the sprite is left untouched.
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

// Leaves the pair empty, so releasing it again does nothing.
void PaintPieceSprite::release(HTEXTURE& texture, hgeSprite*& sprite) {
  delete sprite;
  sprite = nullptr;
  if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
  texture = 0;
}

void PaintPieceSprite::spritesFor(float& rotation, hgeSprite*& main, hgeSprite*& glow,
                                  hgeSprite*& over) const {
  main = mainSprite;
  glow = glowSprite;
  over = overSprite;
  if (rotation == 0.0f) return;
  for (const Turned& turned : turns_) {
    // The comparison is exact, without tolerance: with 1.5f prepared, a draw at 1.5f uses the
    // copy, while 1.5001f turns the upright sprites.
    if (turned.angle != rotation) continue;
    main = turned.sprites[0];
    glow = turned.sprites[1];
    over = turned.sprites[2];
    // The copy's pixels are already turned, so keeping the rotation would turn them twice.
    rotation = 0.0f;
    return;
  }
}

void PaintPieceSprite::Render(float x, float y, float rotation, float scale, bool translucent) {
  hgeSprite *main, *glow, *over;
  spritesFor(rotation, main, glow, over);
  draw(main, x, y, rotation, scale, translucent ? theLayout.translucentColor : Opaque);
}

void PaintPieceSprite::RenderGlow(float x, float y, float rotation, float scale, uint32_t colour) {
  hgeSprite *main, *glow, *over;
  spritesFor(rotation, main, glow, over);
  draw(main, x, y, rotation, scale, Opaque);
  draw(glow, x, y, rotation, scale, colour);
}

void PaintPieceSprite::RenderOver(float x, float y, float rotation, float scale) {
  hgeSprite *main, *glow, *over;
  spritesFor(rotation, main, glow, over);
  draw(main, x, y, rotation, scale, Opaque);
  drawOwnColour(over, x, y, rotation, scale);
}

void PaintPieceSprite::replaceMainPicture(const char* file) {
  releaseTurns();
  release(mainTexture, mainSprite);
  // Cleared before loading, so a null file or a failed load leaves no name behind for an empty
  // sprite.
  files_[0].clear();
  if (file != nullptr && load(file, mainTexture, mainSprite)) files_[0] = file;
}

void PaintPieceSprite::replaceGlowPicture(const char* file) {
  releaseTurns();
  release(glowTexture, glowSprite);
  files_[1].clear();
  if (file != nullptr && load(file, glowTexture, glowSprite)) files_[1] = file;
}

void PaintPieceSprite::prepareTurns(const float* angles, int count) {
  releaseTurns();
  if (hotspotMode != HotspotCentre || theEngine == nullptr || angles == nullptr) return;
  // Every picture that is shown must be turned too, or the turned look would lack it.
  const hgeSprite* const shown[3] = {mainSprite, glowSprite, overSprite};
  PicturePixels upright[3];
  bool readable[3] = {};
  for (int k = 0; k < 3; ++k) {
    if (shown[k] == nullptr) continue;
    readable[k] = readPicturePixels(files_[k].c_str(), upright[k]);
    // One unreadable picture gives up all angles; no copies exist yet at this point, so nothing
    // needs freeing.
    if (!readable[k]) return;
  }
  for (int a = 0; a < count; ++a) {
    if (angles[a] == 0.0f) continue;
    Turned turned;
    turned.angle = angles[a];
    bool complete = true;
    for (int k = 0; k < 3 && complete; ++k) {
      // Only a picture that is not shown gets here unreadable; its turned sprite stays null and
      // draws nothing.
      if (!readable[k]) continue;
      const PicturePixels pixels = turnPicture(upright[k], angles[a]);
      turned.textures[k] = theEngine->Texture_FromPixels(pixels.argb.data(), pixels.width, pixels.height);
      complete = turned.textures[k] != 0;
      if (!complete) continue;
      const float width = static_cast<float>(pixels.width);
      const float height = static_cast<float>(pixels.height);
      turned.sprites[k] = new hgeSprite(turned.textures[k], 0, 0, width, height);
      // The hot spot comes from the turned picture's own size, which may differ from the upright
      // one's.
      turned.sprites[k]->SetHotSpot(width / 2, height / 2);
    }
    if (complete) {
      // Turned holds bare handles and has no destructor, so the list entry now owns them until
      // releaseTurns frees them; clearing the list alone would leak them.
      turns_.push_back(turned);
    } else {
      // This angle keeps drawing the upright pictures turned.
      for (int k = 0; k < 3; ++k) release(turned.textures[k], turned.sprites[k]);
    }
  }
}

void PaintPieceSprite::releaseTurns() {
  for (Turned& turned : turns_)
    for (int k = 0; k < 3; ++k) release(turned.textures[k], turned.sprites[k]);
  turns_.clear();
}
