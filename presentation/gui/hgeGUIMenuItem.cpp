/*
 * Draws a clickable line of text and turns mouse and key input into a press. The constructor picks
 * a pair of fonts from theLayout, and setText measures the text in both, so the rectangle has room
 * for the wider form and does not change with focus. Focus and MouseOver set the focused flag,
 * which Render reads to choose font and colour. MouseLButton sets an offset that shifts the drawn
 * text until the release.
 */
#include "presentation/gui/hgeGUIMenuItem.h"

#include <cstdio>

#include "audio/AudioFileNames.h"
#include "platform/engine/hgeFont.h"
#include "presentation/gui/GuiSound.h"
#include "presentation/layout/LayoutData.h"

namespace {

const float kMinimumWidth = 50.0f;  // an item is never narrower than this much plain text

float widthOf(const hgeFont* font, const char* text) {
  return font != nullptr ? font->GetStringWidth(text) : 0.0f;
}

float heightOf(const hgeFont* font) { return font != nullptr ? font->GetHeight() : 0.0f; }

}  // namespace

// theLayout.fonts must be filled before this runs, because the pointers are copied here and not
// looked up again. A style other than 0 or 2 leaves both fonts null, and Render then draws
// nothing.
hgeGUIMenuItem::hgeGUIMenuItem(int style_, int id_, float delay_, const char* text_, int alignment_,
                               float anchorX_, float anchorY_)
    : hgeGUIBaseCtrl(id_, anchorX_, anchorY_, delay_),
      alignment(alignment_),
      anchorX(anchorX_),
      anchorY(anchorY_),
      style(style_) {
  isStatic = false;
  if (style == 0) {
    font = theLayout.fonts[Fonts::Galahad42];
    highlightFont = theLayout.fonts[Fonts::Galahad42Highlight];
    pressOffset = 4.0f;
  } else if (style == 2) {
    font = theLayout.fonts[Fonts::Galahad28];
    highlightFont = theLayout.fonts[Fonts::Galahad28Highlight];
    pressOffset = 0.0f;
  }
  setText(text_);
}

// The rectangle holds the wider, framed text; textShiftX places the plain text so that
// it ends at the anchor (right) or is centred on it (centre).
void hgeGUIMenuItem::setText(const char* text_) {
  text = text_;
  textShiftX = 0;
  textShiftY = (heightOf(font) - heightOf(highlightFont)) * 0.5f;
  float plainWidth = widthOf(font, text);
  float framedWidth = widthOf(highlightFont, text);
  if (style != 2) framedWidth += widthOf(highlightFont, "*  *");
  if (plainWidth < kMinimumWidth) {
    // The framed width grows by the same amount as the plain one: with 30 and 60 they become 50
    // and 80.
    framedWidth += kMinimumWidth - plainWidth;
    plainWidth = kMinimumWidth;
  }
  float h = heightOf(font);
  switch (alignment) {
    case 0:
      rect.Set(anchorX, anchorY, anchorX + framedWidth - 1, anchorY + h);
      break;
    case 1:
      rect.Set(anchorX - framedWidth, anchorY, anchorX, anchorY + h);
      // Render subtracts this negative shift: with widths 100 and 130 it is -30, so the plain text
      // starts 30 right of the left edge and ends at the anchor.
      textShiftX = plainWidth - framedWidth;
      break;
    case 2:
      rect.Set(anchorX - framedWidth / 2, anchorY, anchorX + framedWidth / 2, anchorY + h);
      textShiftX = (plainWidth - framedWidth) / 2;
      break;
    default:
      break;
  }
  rect.x1 += theLayout.screenOrigin.x;
  rect.y1 += theLayout.screenOrigin.y;
}

void hgeGUIMenuItem::Render() {
  // A missing string-table text shows as an empty item.
  const char* shown = text != nullptr ? text : "";
  if (focused) {
    if (highlightFont == nullptr) return;
    char framed[256];
    if (style == 2)
      std::snprintf(framed, sizeof framed, "%s", shown);
    else
      std::snprintf(framed, sizeof framed, "* %s *", shown);
    highlightFont->SetColor(channelColor(1));
    highlightFont->Render(rect.x1 + currentPressOffset, rect.y1 + currentPressOffset, HGETEXT_LEFT, framed);
  } else {
    if (font == nullptr) return;
    font->SetColor(channelColor(0));
    font->Render(rect.x1 - currentPressOffset - textShiftX, rect.y1 - currentPressOffset - textShiftY,
                 HGETEXT_LEFT, shown);
  }
}

void hgeGUIMenuItem::Enter() {
  focused = false;
  hgeGUIBaseCtrl::Enter();
}

void hgeGUIMenuItem::Focus(bool value) {
  if (value) playGuiSound(SFX_MOUSEOVER);
  focused = value;
}

// An item that is not interactive (another control edits modally) ignores the mouse
// coming over it: no focus, no highlight and no sound.
void hgeGUIMenuItem::MouseOver(bool over) {
  if (over && !interactive) return;
  if (over && owner != nullptr) owner->SetFocus(id);
  // SetFocus may already have set the flag through Focus, which plays the sound itself; testing it
  // afterwards keeps the sound from playing twice.
  if (!focused && over) playGuiSound(SFX_MOUSEOVER);
  focused = over;
}

bool hgeGUIMenuItem::MouseLButton(bool down) {
  if (down) {
    playGuiSound(SFX_CLICK_POS);
    currentPressOffset = pressOffset;
    return false;
  }
  currentPressOffset = 0.0f;
  return true;
}

bool hgeGUIMenuItem::KeyClick(int key, int chr) {
  (void)chr;
  if (key != HGEK_ENTER && key != HGEK_SPACE) return false;
  // Press and release in one call: the click sound plays, and the offset is back at 0 before the
  // next drawing.
  MouseLButton(true);
  return MouseLButton(false);
}
