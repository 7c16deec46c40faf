/*
 * Places a line of text on an anchor and draws it in a font taken from theLayout when the label is
 * built. setText measures the rectangle once, while Render reads the text anew each time. A style
 * other than 0 or 2 leaves the font null, and nothing is drawn.
 */
#include "presentation/gui/hgeGUIStaticText.h"

#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"

hgeGUIStaticText::hgeGUIStaticText(int style_, int id_, float delay_, const char* text_, int alignment_,
                                   float anchorX_, float anchorY_)
    : hgeGUIBaseCtrl(id_, anchorX_, anchorY_, delay_),
      alignment(alignment_),
      anchorX(anchorX_),
      anchorY(anchorY_),
      style(style_) {
  setChannelTarget(0, theLayout.tableTextColor);
  if (style == 0)
    font = theLayout.fonts[Fonts::Galahad42];
  else if (style == 2)
    font = theLayout.fonts[Fonts::Galahad28];
  setText(text_);
}

void hgeGUIStaticText::setText(const char* text_) {
  text = text_;
  float w = font != nullptr ? font->GetStringWidth(text) : 0.0f;
  float h = font != nullptr ? font->GetHeight() : 0.0f;
  if (alignment == 2)
    rect.Set(anchorX - w / 2, anchorY, anchorX + w / 2, anchorY + h);
  else if (alignment == 1)
    rect.Set(anchorX - w, anchorY, anchorX, anchorY + h);
  else
    rect.Set(anchorX, anchorY, anchorX + w - 1, anchorY + h);
  rect.x1 += theLayout.screenOrigin.x;
  rect.y1 += theLayout.screenOrigin.y;
}

void hgeGUIStaticText::Render() {
  if (font == nullptr || text == nullptr) return;
  font->SetSpacing(0.8f);
  font->SetColor(channelColor(0));
  // Centred and right-aligned text is drawn from the anchor, not from the measured rectangle, so
  // it stays aligned when the buffer is rewritten without setText.
  if (alignment == 2)
    font->Render(anchorX, anchorY, HGETEXT_CENTER, text);
  else if (alignment == 1)
    font->Render(anchorX, anchorY, HGETEXT_RIGHT, text);
  else
    font->Render(rect.x1, rect.y1, HGETEXT_LEFT, text);
  // The font is shared through theLayout.fonts, so the spacing must not stay at 0.8 for the next
  // control.
  font->SetSpacing(1.0f);
}
