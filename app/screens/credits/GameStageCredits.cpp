/*
 * Scrolls the credits text upward through the layout's text window, clipped to it, until a key or
 * click changes to the main menu. enter() puts the first line at the window's bottom, update()
 * lowers scrollOffset by the time passed, and render() places the lines from that one offset. Both
 * take the line spacing from lineHeight(), so the restart comes just when the last drawn line has
 * left.
 */
#include "app/screens/credits/GameStageCredits.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "app/screens/AnyKey.h"
#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

namespace {

float windowHeight() { return theLayout.textWindow.bottom - theLayout.textWindow.top; }

float lineHeight() {
  const hgeFont* font = theLayout.fonts[Fonts::Galahad28];
  return font != nullptr ? font->GetHeight() : 0.0f;
}

}  // namespace

float nextCreditsOffset(float offset, float seconds, float lineHeight_, float windowHeight_) {
  offset -= seconds * CreditsScrollSpeed;
  // The whole text is 90 lines tall: with a line height of 30 it restarts once the offset drops
  // below -2700.
  if (offset < -(lineHeight_ * CreditsLineCount)) offset = windowHeight_;
  return offset;
}

GameStageCredits::GameStageCredits() { setBackground("data/UI/menuback.dds"); }

void GameStageCredits::enter() {
  GameStage::enter();
  for (int f : {Fonts::Galahad42Highlight, Fonts::Galahad28})
    if (theLayout.fonts[f] != nullptr) theLayout.fonts[f]->SetColor(theLayout.textColor);
  scrollOffset = windowHeight();
}

bool GameStageCredits::update(float seconds) {
  // As on the logos and the title, a click counts as a key.
  if (anyKeyOrClick()) {
    theStageManager->changeStage(Stage::MainMenu);
    return false;
  }
  scrollOffset = nextCreditsOffset(scrollOffset, seconds, lineHeight(), windowHeight());
  return false;
}

void GameStageCredits::render() {
  GameStage::render();
  const LayoutRect& w = theLayout.textWindow;
  const LayoutPoint& origin = theLayout.screenOrigin;
  // The + 1 counts the right and bottom edges in: left 10 and right 19 clip to 10 pixels.
  theEngine->Gfx_SetClipping(static_cast<int>(origin.x + w.left), static_cast<int>(origin.y + w.top),
                             static_cast<int>(w.right - w.left + 1), static_cast<int>(w.bottom - w.top + 1));
  const float h = lineHeight();
  for (int i = 0; i < CreditsLineCount; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "Credits%02d", i);
    const char* text = getText(key);
    hgeFont* font = theLayout.fonts[i == 0 ? Fonts::Galahad42Highlight : Fonts::Galahad28];
    // A missing line is skipped but keeps its place, because i * h depends on the index alone.
    if (text == nullptr || font == nullptr) continue;
    font->Render(origin.x + theLayout.screenSize.x * 0.5f, origin.y + w.top + scrollOffset + i * h,
                 HGETEXT_CENTER, text);
  }
  theEngine->Gfx_SetClipping();
}
