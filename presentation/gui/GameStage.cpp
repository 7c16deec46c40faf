/*
 * Keeps a screen's background picture in step with whether the screen is shown. Entering loads it
 * from the remembered path and leaving frees it, while the path itself survives, so a later enter
 * loads the picture again. Loading always frees the previous picture first.
 */
#include "presentation/gui/GameStage.h"

#include <cstring>

#include "platform/engine/hgeSprite.h"
#include "presentation/gui/LoadErrorBox.h"
#include "presentation/layout/LayoutData.h"

GameStage::~GameStage() {
  // A screen destroyed while shown still owns its picture.
  freeBackground();
  delete[] backgroundFile;
}

void GameStage::enter() {
  active = true;
  loadBackground();
}

void GameStage::leave() {
  freeBackground();
  active = false;
}

bool GameStage::update(float seconds) {
  (void)seconds;
  return false;
}

void GameStage::render() {
  if (backgroundSprite != nullptr)
    backgroundSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
}

void GameStage::notify(int tag, int button, const char* text) {
  (void)tag;
  (void)button;
  (void)text;
}

void GameStage::setBackground(const char* path) {
  // The old copy goes before path is read, so path must not point into backgroundFile.
  delete[] backgroundFile;
  backgroundFile = nullptr;
  if (path != nullptr) {
    size_t length = std::strlen(path);
    backgroundFile = new char[length + 1];
    std::memcpy(backgroundFile, path, length + 1);
  }
  if (active) loadBackground();
}

void GameStage::loadBackground() {
  freeBackground();
  if (backgroundFile == nullptr) return;
  backgroundTexture = loadPictureOrReport(backgroundFile);
  // No sprite is made without a texture, which is why freeBackground can take a null sprite to
  // mean that nothing is held.
  if (backgroundTexture == 0) return;
  backgroundSprite = new hgeSprite(backgroundTexture, 0, 0, theLayout.screenSize.x, theLayout.screenSize.y);
}

void GameStage::freeBackground() {
  if (backgroundSprite == nullptr) return;
  if (backgroundTexture != 0 && theEngine != nullptr) theEngine->Texture_Free(backgroundTexture);
  backgroundTexture = 0;
  delete backgroundSprite;
  backgroundSprite = nullptr;
}

hgeSprite* destroySprite(hgeSprite* sprite) {
  delete sprite;
  return nullptr;
}
