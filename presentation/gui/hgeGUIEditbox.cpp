#include "presentation/gui/hgeGUIEditbox.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/FitName.h"

namespace {

const float kTextOffsetX = 8.0f;  // the text stands 8 px inside the box on each side
const float kTextOffsetY = 4.0f;

void copyBounded(char* to, size_t size, const char* from) {
  std::snprintf(to, size, "%s", from != nullptr ? from : "");
}

}  // namespace

bool isEditboxCharacter(int chr) {
  if ((chr >= 'a' && chr <= 'z') || (chr >= 'A' && chr <= 'Z') || (chr >= '0' && chr <= '9')) return true;
  switch (chr) {
    case ' ':
    case '.':
    case '-':
    case ',':
    case '!':
    case '?':
    case 0xE4:
    case 0xF6:
    case 0xFC:
    case 0xDF:
    case 0xC4:
    case 0xD6:
    case 0xDC:
      return true;
    default:
      return false;
  }
}

hgeGUIEditbox::hgeGUIEditbox(int id_, const char* picture, float delay_, float x, float y,
                             const char* initialText, hgeFont* font_)
    : hgeGUIStaticBitmap(id_, picture, delay_, x, y) {
  isStatic = false;
  copyBounded(text, sizeof text, initialText);
  buffer[0] = '\0';
  setChannelTarget(0, theLayout.textColor);
  setChannelTarget(1, theLayout.whiteTextColor);
  font = font_ != nullptr ? font_ : theLayout.fonts[Fonts::Galahad28];
  if (picture == nullptr) frame_ = new hgeSprite(0, 0, 0, 1, 1);
  selection_ = new hgeSprite(0, 0, 0, 1, 1);
}

hgeGUIEditbox::~hgeGUIEditbox() {
  delete frame_;
  delete selection_;
}

float hgeGUIEditbox::textRoom() const { return (rect.x2 - rect.x1) + 1 - 2 * kTextOffsetX; }

bool hgeGUIEditbox::showsSelection() const { return editing && firstKey && text[0] != '\0'; }

// The old text that the first key would replace, behind the text: as wide as the text
// drawn (the cursor left out) and as high as the font's line.
void hgeGUIEditbox::renderSelection(const char* shown) {
  char selected[sizeof buffer];
  std::snprintf(selected, sizeof selected, "%s", shown);
  editline::dropCursor(selected);
  const float width = font->GetStringWidth(selected);
  if (width <= 0.0f) return;
  const uint32_t fade = channelColor(3) >> 24;
  selection_->SetColor((((SelectionColor >> 24) * fade / 255u) << 24) | (SelectionColor & 0x00FFFFFFu));
  selection_->RenderEx(rect.x1 + kTextOffsetX - 1.0f, rect.y1 + kTextOffsetY, 0.0f, width + 2.0f,
                       font->GetHeight());
}

// The frame fades in and out with the control, like a picture would.
void hgeGUIEditbox::renderFrame() {
  const uint32_t fade = channelColor(3) >> 24;
  auto faded = [fade](uint32_t argb) { return (((argb >> 24) * fade / 255u) << 24) | (argb & 0x00FFFFFFu); };
  const float x = rect.x1, y = rect.y1, w = rect.x2 - rect.x1, h = rect.y2 - rect.y1, t = FrameLineWidth;
  frame_->SetColor(faded(FrameFill));
  frame_->RenderEx(x, y, 0.0f, w, h);
  frame_->SetColor(faded(FrameLine));
  frame_->RenderEx(x, y, 0.0f, w, t);
  frame_->RenderEx(x, y + h - t, 0.0f, w, t);
  frame_->RenderEx(x, y, 0.0f, t, h);
  frame_->RenderEx(x + w - t, y, 0.0f, t, h);
}

void hgeGUIEditbox::Render() {
  if (frame_ != nullptr) renderFrame();
  hgeGUIStaticBitmap::Render();
  if (font == nullptr) return;
  char hidden[sizeof buffer];
  const char* shown = editing ? buffer : text;
  if (masked) {
    maskText(shown, editing, hidden, sizeof hidden);
    shown = hidden;
  }
  const std::string fitted = fitName(shown, sizeof buffer, font, textRoom());
  if (showsSelection()) renderSelection(fitted.c_str());
  font->SetColor(channelColor(editing ? 1 : 0));
  font->Render(rect.x1 + kTextOffsetX, rect.y1 + kTextOffsetY, HGETEXT_LEFT, fitted.c_str());
}

void maskText(const char* text, bool keepCursor, char* out, size_t size) {
  if (size == 0) return;
  size_t n = 0;
  for (const char* c = text != nullptr ? text : ""; *c != '\0' && n + 1 < size; ++c, ++n)
    out[n] = (keepCursor && c[1] == '\0' && *c == hgeGUIEditbox::Cursor) ? *c : '*';
  out[n] = '\0';
}

void hgeGUIEditbox::Enter() {
  if (editing) commit();
  hgeGUIStaticBitmap::Enter();
}

void hgeGUIEditbox::Leave() {
  if (editing) commit();
  hgeGUIStaticBitmap::Leave();
}

void hgeGUIEditbox::Focus(bool focused) {
  if (!focused && editing) KeyClick(HGEK_ENTER, '\r');
}

void hgeGUIEditbox::MouseOver(bool over) {
  if (over && interactive && owner != nullptr) owner->SetFocus(id);
}

bool hgeGUIEditbox::MouseLButton(bool down) {
  if (down) return false;
  // A second click keeps the old text for editing at the caret. A box that began editing
  // by itself takes the player's first click as a first one: the selection stays.
  if (editing) {
    if (clickedIn_) firstKey = false;
    clickedIn_ = true;
    return false;
  }
  // Only one box edits at a time: a click here ends the editing of any other box of the
  // container, and the keys go where the caret now is.
  if (owner != nullptr) {
    for (hgeGUIObject* other : owner->GetCtrls()) {
      auto* box = dynamic_cast<hgeGUIEditbox*>(other);
      if (box != nullptr && box != this && box->editing) box->commit();
    }
    owner->SetFocus(id);
  }
  startEditing();
  clickedIn_ = true;
  return false;
}

void hgeGUIEditbox::startEditing() {
  if (editing) return;
  beginModal();
  editing = true;
  firstKey = true;
  clickedIn_ = false;
  std::snprintf(buffer, sizeof buffer, "%s%c", text, Cursor);
}

bool hgeGUIEditbox::MouseRButton(bool down) {
  if (!down && editing) KeyClick(HGEK_ENTER, '\r');
  return false;
}

bool hgeGUIEditbox::KeyClick(int key, int chr) {
  if (!editing) return false;
  // The old text drawn selected is a selection: Backspace or Delete takes it all away and
  // leaves the box empty for typing. Otherwise Backspace takes the character before the
  // cursor, and Delete has none behind it to take.
  if ((key == HGEK_BACKSPACE || key == HGEK_DELETE) && showsSelection()) {
    firstKey = false;
    buffer[0] = Cursor;
    buffer[1] = '\0';
    return false;
  }
  switch (key) {
    case HGEK_BACKSPACE:
      editline::erase(buffer);
      firstKey = false;
      return false;
    case HGEK_ENTER:
      commit();
      firstKey = false;
      return true;
    case HGEK_ESCAPE:
      editing = false;
      endModal();
      firstKey = false;
      return false;
    default:
      break;
  }
  // A key without a character (an arrow, Shift, a function key) types nothing and so
  // neither replaces nor changes the text; a caret key keeps the old text for editing
  // at the caret instead of having the next key replace it.
  if (chr == 0) {
    if (key == HGEK_HOME || key == HGEK_END || key == HGEK_LEFT || key == HGEK_RIGHT) firstKey = false;
    return false;
  }
  if (firstKey) {
    firstKey = false;
    buffer[0] = Cursor;
    buffer[1] = '\0';
  }
  // Text wider than the box, less 8 px on each side, is refused.
  editline::type(buffer, MaxLength, chr, font, textRoom());
  return false;
}

void hgeGUIEditbox::commit() {
  editline::dropCursor(buffer);
  copyBounded(text, sizeof text, buffer);
  editing = false;
  endModal();
}

void hgeGUIEditbox::beginModal() {
  if (owner == nullptr) return;
  for (hgeGUIObject* other : owner->GetCtrls()) {
    if (other == this || !other->enabled || other->isStatic || !other->interactive) continue;
    other->interactive = false;
    savedIds.push_back(other->id);
  }
}

void hgeGUIEditbox::endModal() {
  if (owner != nullptr)
    for (int saved : savedIds)
      if (hgeGUIObject* other = owner->GetCtrl(saved)) other->interactive = true;
  savedIds.clear();
}

namespace editline {

void erase(char* line) {
  const size_t length = std::strlen(line);
  if (length > 1) {
    line[length - 2] = hgeGUIEditbox::Cursor;
    line[length - 1] = '\0';
  }
}

bool type(char* line, size_t maxLength, int chr, hgeFont* font, float maxWidth) {
  size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == hgeGUIEditbox::Cursor) --n;  // the characters before the cursor
  if (!isEditboxCharacter(chr) || n + 1 >= maxLength) return false;
  line[n] = static_cast<char>(chr);
  line[n + 1] = hgeGUIEditbox::Cursor;
  line[n + 2] = '\0';
  if (font != nullptr && font->GetStringWidth(line) > maxWidth) {
    line[n] = hgeGUIEditbox::Cursor;
    line[n + 1] = '\0';
    return false;
  }
  return true;
}

void dropCursor(char* line) {
  const size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == hgeGUIEditbox::Cursor) line[length - 1] = '\0';
}

}  // namespace editline
