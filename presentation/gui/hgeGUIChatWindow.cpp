/*
 * Keeps a bounded chat log and draws a window of it over the picture. New messages are cut into
 * rows and put at the front of the deque, so index 0 is the newest row and scrollOffset is the
 * index of the lowest row drawn. Wheel and keys move that offset through scroll, which clamps it.
 */
#include "presentation/gui/hgeGUIChatWindow.h"

#include <algorithm>

#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/FitName.h"

namespace {

const char kPicture[] = "data/Gfx/chat_multi.dds";
const float kNewestLineY = 121.0f;  // top of the newest line shown
const float kLineStep = 15.0f;      // each older line stands this much higher

}  // namespace

hgeGUIChatWindow::hgeGUIChatWindow(float delay_, float x_, float y_)
    : hgeGUIStaticBitmap(ControlId, kPicture, delay_, x_, y_), x(x_), y(y_) {
  isStatic = false;
  visible = true;
  enabled = true;
  font = theLayout.fonts[Fonts::Arial12];
  setChannelTarget(0, theLayout.textColor);
  rect.Set(x, y, x + width - 1, y + height);
}

std::string chatName(const std::string& name, const hgeFont* font) {
  return fitName(name.c_str(), name.size(), font, theLayout.chatInputWidth / 2);
}

std::string chatLineText(const std::string& name, const std::string& text, const hgeFont* font) {
  return chatName(name, font) + ": " + text;
}

float hgeGUIChatWindow::lineWidth() const { return width - 2 * LineMargin; }

int hgeGUIChatWindow::addLine(uint32_t color, const char* name, const char* text) {
  const std::string whole = chatLineText(name != nullptr ? name : "", text != nullptr ? text : "", font);
  // Without the picture's size there is no edge to keep to.
  const float room = lineWidth();
  // Rows are pushed in reading order, so the last row of a message ends at index 0. As Render
  // draws upwards from there, the message still reads from top to bottom.
  for (std::string& row : wrapText(whole, room > 0 ? font : nullptr, room))
    lines.push_front(ChatLine{color, std::move(row)});
  while (lines.size() > static_cast<size_t>(MaxLines)) lines.pop_back();
  // The indexes have shifted, so the view returns to the newest row.
  scrollOffset = 0;
  return static_cast<int>(lines.size()) - 1;
}

void hgeGUIChatWindow::clampScroll() {
  // The upper bound is negative for a short log, so the clamp to 0 must come second: 3 lines give
  // -5, then 0.
  scrollOffset = std::min(scrollOffset, static_cast<int32_t>(lines.size()) - VisibleLines);
  scrollOffset = std::max(scrollOffset, 0);
}

void hgeGUIChatWindow::scroll(int n) {
  scrollOffset += n;
  clampScroll();
}

// Names and messages come from other players: they are drawn as they are, never
// used as a format.
void hgeGUIChatWindow::Render() {
  hgeGUIStaticBitmap::Render();
  if (font == nullptr) return;
  uint32_t tint = channelColor(3);
  for (int row = 0; row < VisibleLines; ++row) {
    size_t index = static_cast<size_t>(scrollOffset) + static_cast<size_t>(row);
    if (index >= lines.size()) break;
    const ChatLine& line = lines[index];
    // The bitwise AND lets a white tint pass its fading alpha on to an opaque line: 0x80FFFFFF
    // with 0xFFFF0000 gives 0x80FF0000.
    font->SetColor(tint & line.color);
    // Row 0 stands at 121 and row 7 at 121 - 7 * 15 = 16 below the picture's top.
    font->Render(rect.x1 + LineMargin, rect.y1 + kNewestLineY - kLineStep * static_cast<float>(row),
                 HGETEXT_LEFT, line.text.c_str());
  }
}

bool hgeGUIChatWindow::MouseMove(float mx, float my) {
  mouseX = mx - theLayout.screenOrigin.x;
  mouseY = my - theLayout.screenOrigin.y;
  return false;
}

bool hgeGUIChatWindow::MouseWheel(int notches) {
  scroll(notches);
  return true;
}

bool hgeGUIChatWindow::KeyClick(int key, int chr) {
  (void)chr;
  // Up moves towards older lines, as a positive wheel notch does.
  if (key == HGEK_UP)
    scroll(1);
  else if (key == HGEK_DOWN)
    scroll(-1);
  return false;
}
