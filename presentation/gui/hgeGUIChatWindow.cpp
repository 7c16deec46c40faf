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

namespace {

// A UTF-8 continuation byte: no character begins there.
bool continues(const std::string& text, size_t at) {
  return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
}

// The end of the character that begins at `at`.
size_t nextCharacter(const std::string& text, size_t at) {
  size_t end = at + 1;
  while (continues(text, end)) ++end;
  return std::min(end, text.size());
}

}  // namespace

std::vector<std::string> wrapChatText(const std::string& text, const hgeFont* font, float width) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const std::string rest = text.substr(start);
    if (font == nullptr || font->GetStringWidth(rest.c_str()) <= width) {
      out.push_back(rest);
      break;
    }
    // The ends of the rest's characters; the longest beginning that fits ends at one of
    // them (a longer beginning is never narrower), and it holds at least the first
    // character, fitting or not.
    std::vector<size_t> ends;
    for (size_t at = start; at < text.size(); at = nextCharacter(text, at))
      ends.push_back(nextCharacter(text, at));
    size_t fitsAt = 0, widerAt = ends.size() - 1;  // the whole rest is too wide
    while (widerAt - fitsAt > 1) {
      const size_t middle = fitsAt + (widerAt - fitsAt) / 2;
      if (font->GetStringWidth(text.substr(start, ends[middle] - start).c_str()) <= width)
        fitsAt = middle;
      else
        widerAt = middle;
    }
    const size_t fits = ends[fitsAt];
    // Words stay whole where a space within the line allows it.
    size_t end = fits;
    if (text[fits] != ' ') {
      const size_t space = text.rfind(' ', fits - 1);
      if (space != std::string::npos && space > start) end = space;
    }
    size_t kept = end;
    while (kept > start && text[kept - 1] == ' ') --kept;
    out.push_back(text.substr(start, (kept > start ? kept : end) - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  if (out.empty()) out.emplace_back();
  return out;
}

float hgeGUIChatWindow::lineWidth() const { return width - 2 * LineMargin; }

int hgeGUIChatWindow::addLine(uint32_t color, const char* name, const char* text) {
  const std::string whole = chatLineText(name != nullptr ? name : "", text != nullptr ? text : "", font);
  // Without the picture's size there is no edge to keep to.
  const float room = lineWidth();
  for (std::string& row : wrapChatText(whole, room > 0 ? font : nullptr, room))
    lines.push_front(ChatLine{color, std::move(row)});
  while (lines.size() > static_cast<size_t>(MaxLines)) lines.pop_back();
  scrollOffset = 0;
  return static_cast<int>(lines.size()) - 1;
}

void hgeGUIChatWindow::clampScroll() {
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
    font->SetColor(tint & line.color);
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
  if (key == HGEK_UP)
    scroll(1);
  else if (key == HGEK_DOWN)
    scroll(-1);
  return false;
}
