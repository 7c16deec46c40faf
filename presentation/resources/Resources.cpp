/*
 * Creates and deletes the string table, fonts and cursors behind theLayout, and answers text and
 * menu position lookups from them. Textures are loaded and released through theEngine, so both
 * loadResources and freeResources belong inside the engine's lifetime. A second load needs
 * freeResources first, because loading overwrites the handles without deleting what they held.
 */
#include "presentation/resources/Resources.h"

#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "platform/engine/hgeStringTable.h"
#include "presentation/layout/LayoutPositions.h"

namespace {

const char kStringTableFile[] = "data/Text/strings.tbl";

struct FontFile {
  const char* path;
  // Names the colour field and not its value, so the colour is read from theLayout when the font
  // is loaded.
  uint32_t LayoutData::*color;
};

// In the order of Fonts.
const FontFile kFontFiles[Fonts::Count] = {
    {"data/Fonts/Galahad42.fnt", &LayoutData::textColor},
    {"data/Fonts/Galahad42Highlight.fnt", &LayoutData::textColor},
    {"data/Fonts/Galahad28.fnt", &LayoutData::textColor},
    {"data/Fonts/Galahad28Highlight.fnt", &LayoutData::textColor},
    {"data/Fonts/Arnold18.fnt", &LayoutData::smallTextColor},
    {"data/Fonts/Galahad42Outline.fnt", &LayoutData::whiteTextColor},
    {"data/Fonts/Galahad42glow.fnt", &LayoutData::whiteTextColor},
    {"data/Fonts/Galahad28Outline.fnt", &LayoutData::whiteTextColor},
    {"data/Fonts/Arial12.fnt", &LayoutData::whiteTextColor},
    {"data/Fonts/Galahad28Space.fnt", &LayoutData::textColor},
    {"data/Fonts/Galahad28SpaceGlow.fnt", &LayoutData::textColor},
};

// A sprite over the whole texture with its hot spot at the centre; a texture that could
// not be loaded (0) gives a sprite without a picture.
hgeSprite* makeCursor(uint32_t texture) {
  float width = 0;
  float height = 0;
  if (texture != 0 && theEngine != nullptr) {
    width = static_cast<float>(theEngine->Texture_GetWidth(texture));
    height = static_cast<float>(theEngine->Texture_GetHeight(texture));
  }
  hgeSprite* sprite = new hgeSprite(texture, 0, 0, width, height);
  // A 32 by 32 texture gets the hot spot 16, 16; without a texture it stays at 0, 0.
  sprite->SetHotSpot(width / 2, height / 2);
  return sprite;
}

uint32_t loadTexture(const char* path) { return theEngine != nullptr ? theEngine->Texture_Load(path) : 0; }

// Takes the handle by reference and zeroes it, so freeing it again does nothing.
void freeTexture(uint32_t& texture) {
  if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
  texture = 0;
}

}  // namespace

void loadResources() {
  LayoutData& layout = theLayout;
  layout.stringTable = new hgeStringTable(kStringTableFile);
  for (int i = 0; i < Fonts::Count; ++i) {
    layout.fonts[i] = new hgeFont(kFontFiles[i].path, false);
    // The layout's colours must be set before this runs: the font gets the present value, and a
    // later change of the field does not reach it by itself.
    layout.fonts[i]->SetColor(layout.*kFontFiles[i].color);
  }
  layout.menuCursorTexture = loadTexture("data/UI/menucursor.dds");
  layout.menuCursor = makeCursor(layout.menuCursorTexture);
  layout.gameCursorTexture = loadTexture("data/UI/menucursor2.dds");
  layout.gameCursor = makeCursor(layout.gameCursorTexture);
}

void freeResources() {
  LayoutData& layout = theLayout;
  delete layout.stringTable;
  layout.stringTable = nullptr;
  // By reference, so that the null lands in the layout's array and not in a copy.
  for (hgeFont*& font : layout.fonts) {
    delete font;
    font = nullptr;
  }
  // The cursor sprites go before their textures, so that no sprite is left holding a freed
  // texture.
  delete layout.menuCursor;
  layout.menuCursor = nullptr;
  delete layout.gameCursor;
  layout.gameCursor = nullptr;
  freeTexture(layout.menuCursorTexture);
  freeTexture(layout.gameCursorTexture);
}

const char* getText(const char* key) {
  if (theLayout.stringTable == nullptr || key == nullptr) return nullptr;
  return theLayout.stringTable->GetString(key);
}

LayoutPoint menuItemPosition(int index, int count) {
  const hgeFont* font = theLayout.fonts[Fonts::Galahad42];
  return menuItemPositionForHeight(index, count, font != nullptr ? font->GetHeight() : 0.0f);
}
