#include "presentation/gui/hgeGUIEditbox.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/Utf8.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/FitName.h"

namespace {

const float kTextOffsetX = 8.0f;  // the text stands 8 px inside the box on each side
const float kTextOffsetY = 4.0f;

void copyBounded(char* to, size_t size, const char* from) { utf8::copyCut(to, size, from); }

}  // namespace

bool isEditboxCharacter(int chr) {
  if ((chr >= 'a' && chr <= 'z') || (chr >= 'A' && chr <= 'Z') || (chr >= '0' && chr <= '9')) return true;
  // The letters of Latin-1 (all but the signs for times and divided by) and Latin
  // Extended-A: every font draws them.
  if (chr >= 0xC0 && chr <= 0x17F) return chr != 0xD7 && chr != 0xF7;
  // Beyond them a letter of any script, a sign or an emoji is kept as typed and drawn as
  // the fonts' stand-in glyph; only what draws nothing is left out: surrogates (no
  // character), the non-characters and the invisible marks that steer layout and
  // joining (zero-width and direction marks, the byte-order mark).
  if (chr > 0x17F) {
    if (chr > 0x10FFFF || (chr >= 0xD800 && chr <= 0xDFFF)) return false;
    if ((chr & 0xFFFE) == 0xFFFE || (chr >= 0xFDD0 && chr <= 0xFDEF)) return false;
    if ((chr >= 0x200B && chr <= 0x200F) || (chr >= 0x2028 && chr <= 0x202E) ||
        (chr >= 0x2060 && chr <= 0x206F) || chr == 0xFEFF || (chr >= 0xFFF9 && chr <= 0xFFFB))
      return false;
    return true;
  }
  switch (chr) {
    case ' ':
    case '.':
    case '-':
    case ',':
    case '!':
    case '?':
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
  // While editing, a text wider than the box scrolls so that its end with the cursor
  // shows; otherwise its beginning shows.
  const std::string fitted = editing ? fitNameEnd(shown, sizeof buffer, font, textRoom())
                                     : fitName(shown, sizeof buffer, font, textRoom());
  if (showsSelection()) renderSelection(fitted.c_str());
  font->SetColor(channelColor(editing ? 1 : 0));
  font->Render(rect.x1 + kTextOffsetX, rect.y1 + kTextOffsetY, HGETEXT_LEFT, fitted.c_str());
}

void maskText(const char* text, bool keepCursor, char* out, size_t size) {
  if (size == 0) return;
  const char* from = text != nullptr ? text : "";
  const size_t length = std::strlen(from);
  size_t n = 0;
  for (size_t at = 0; at < length && n + 1 < size; ++n) {
    const size_t begin = at;
    utf8::next(from, length, &at);
    out[n] =
        (keepCursor && at == length && from[begin] == hgeGUIEditbox::Cursor) ? hgeGUIEditbox::Cursor : '*';
  }
  out[n] = '\0';
}

void hgeGUIEditbox::Update(float dt) {
  hgeGUIStaticBitmap::Update(dt);
  if (!editing || theEngine == nullptr || !theEngine->Input_IsMouseOver() ||
      !theEngine->Input_KeyDown(HGEK_LBUTTON))
    return;
  float mx = 0, my = 0;
  theEngine->Input_GetMousePos(&mx, &my);
  if (!rect.TestPoint(mx, my)) KeyClick(HGEK_ENTER, '\r');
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
  // The text may grow to MaxLength bytes, the room of a name in the profile; a text
  // wider than the box scrolls as it is drawn.
  editline::type(buffer, MaxLength + 1, chr);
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
  size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == hgeGUIEditbox::Cursor) --n;  // the characters before the cursor
  if (n == 0) return;
  const size_t last = utf8::lastCharacter(line, n);
  line[last] = hgeGUIEditbox::Cursor;
  line[last + 1] = '\0';
}

bool type(char* line, size_t maxLength, int chr) {
  size_t n = std::strlen(line);
  if (n > 0 && line[n - 1] == hgeGUIEditbox::Cursor) --n;  // the characters before the cursor
  if (!isEditboxCharacter(chr)) return false;
  std::string typed;
  utf8::append(typed, static_cast<uint32_t>(chr));
  if (n + typed.size() + 1 > maxLength) return false;  // the character and the cursor must fit
  std::memcpy(line + n, typed.data(), typed.size());
  line[n + typed.size()] = hgeGUIEditbox::Cursor;
  line[n + typed.size() + 1] = '\0';
  return true;
}

void dropCursor(char* line) {
  const size_t length = std::strlen(line);
  if (length > 0 && line[length - 1] == hgeGUIEditbox::Cursor) line[length - 1] = '\0';
}

}  // namespace editline
