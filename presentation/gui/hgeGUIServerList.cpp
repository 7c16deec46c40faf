/*
 * Keeps matches in a linked list and draws the part of it that fits the rectangle. addItem appends
 * at the tail; Render skips firstVisible items and draws up to visibleRows() of them. Two kinds of
 * row number occur: selected and firstVisible index the whole list, while rowAt gives a row on
 * screen, so firstVisible has to be added to get from the second to the first. MouseMove stores
 * the position that Render uses for the hovered row and MouseLButton for the clicked one, so a
 * move has to arrive before a click.
 */
#include "presentation/gui/hgeGUIServerList.h"

#include <algorithm>
#include <cstdio>

#include "audio/AudioFileNames.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/GuiSound.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"

namespace {

const char kPicture[] = "data/UI/serverlist.dds";

// Where each drawn column starts, from the list's left edge.
const float kModeColumn = 8.0f;
const float kNameColumn = 170.0f;
const float kAddressColumn = 350.0f;
const float kPlayersColumn = 545.0f;
const float kPasswordColumn = 655.0f;
// A match's name (which names its host by default) keeps this far short of the next column.
const float kColumnGap = 8.0f;

// Cut between two characters where it does not fit.
void copyText(char (&to)[ServerListItem::TextSize], const char* from) { utf8::copyCut(to, sizeof to, from); }

// The display row under a control-local y, or -1 above the list.
int rowAt(float localY) {
  // The cast below rounds toward zero, so without this test a y of -10 would count as row 0.
  if (localY < 0) return -1;
  return static_cast<int>(localY / hgeGUIServerList::RowHeight);
}

}  // namespace

// The base constructor has loaded the picture, set channel 3 and given a small 16-pixel rectangle;
// the last line here replaces that with the list's own, on which visibleRows depends.
hgeGUIServerList::hgeGUIServerList(float width_, float height_, float delay_, float x_, float y_)
    : hgeGUIStaticBitmap(ControlId, kPicture, delay_, x_, y_), x(x_), y(y_) {
  isStatic = false;
  visible = true;
  enabled = true;
  barSprite = new hgeSprite(0, 0, 0, width_, RowHeight);
  font = theLayout.fonts[Fonts::Galahad28];
  highlightFont = theLayout.fonts[Fonts::Galahad28Highlight];
  setChannelTarget(0, theLayout.textColor);
  setChannelTarget(1, theLayout.whiteTextColor);
  setChannelTarget(2, 0xFFFFFFFF);
  // Keeps the red, green and blue of the text colour and replaces its alpha: 0xFFD7E884 becomes
  // 0x40D7E884, about a quarter opaque.
  setChannelTarget(4, (theLayout.textColor & 0x00FFFFFF) | 0x40000000);
  rect.Set(x, y, x + width_ - 1, y + height_);
}

hgeGUIServerList::~hgeGUIServerList() {
  clear();
  delete barSprite;
}

// A row that fits only partly is not counted: a height of 350 gives 10.
int hgeGUIServerList::visibleRows() const { return static_cast<int>((rect.y2 - rect.y1) / RowHeight); }

int hgeGUIServerList::addItem(uint8_t mode, const char* name, const char* address, const char* playersText,
                              const char* passwordText, const char* timeLimitText, int32_t players,
                              int32_t maxPlayers) {
  if (count >= MaxRows) return -1;
  ServerListItem* item = new ServerListItem;
  item->mode = mode;
  copyText(item->name, name);
  copyText(item->address, address);
  copyText(item->playersText, playersText);
  copyText(item->passwordText, passwordText);
  copyText(item->timeLimitText, timeLimitText);
  item->players = players;
  item->maxPlayers = maxPlayers;
  // Walks the links rather than the items, so the empty list needs no case of its own: the new
  // item lands in items or in the last next.
  ServerListItem** end = &items;
  while (*end != nullptr) end = &(*end)->next;
  *end = item;
  ++count;
  return count - 1;
}

void hgeGUIServerList::clear() {
  while (items != nullptr) {
    ServerListItem* next = items->next;
    delete items;
    items = next;
  }
  count = 0;
}

void hgeGUIServerList::scrollTo(int row) {
  // With 20 rows of which 10 fit, 0 to 10 are accepted. With fewer rows than fit, the limit is
  // negative and the call changes nothing.
  if (row >= 0 && row <= count - visibleRows()) firstVisible = row;
}

// The selected row lies on the bar in channel 2's colour, the hovered row is drawn in
// the highlight font, the others plainly. Match names come from the network: they are
// drawn as they are, never used as a format.
void hgeGUIServerList::Render() {
  hgeGUIStaticBitmap::Render();
  int rows = visibleRows();
  int hovered = rowAt(mouseY);
  const ServerListItem* item = items;
  for (int skipped = 0; item != nullptr && skipped < firstVisible; ++skipped) item = item->next;
  for (int row = 0; row < rows && item != nullptr; ++row, item = item->next) {
    float top = rect.y1 + RowHeight * static_cast<float>(row);
    hgeFont* rowFont = font;
    uint32_t color = channelColor(0);
    // The selected row is tested first, so it keeps the plain font even under the mouse.
    if (firstVisible + row == selected) {
      barSprite->SetColor(channelColor(4));
      barSprite->Render(rect.x1, top);
      color = channelColor(2);
    } else if (row == hovered) {
      rowFont = highlightFont;
      color = channelColor(1);
    }
    if (rowFont == nullptr) continue;
    rowFont->SetColor(color);
    const char* modeText = getText(item->mode == 0 ? "NetworkClientMenuMatchGameModeClassic"
                                                   : "NetworkClientMenuMatchGameModeMoorvale");
    rowFont->Render(rect.x1 + kModeColumn, top, HGETEXT_LEFT, modeText);
    const std::string name =
        fitName(item->name, sizeof item->name, rowFont, kAddressColumn - kNameColumn - kColumnGap);
    rowFont->Render(rect.x1 + kNameColumn, top, HGETEXT_LEFT, name.c_str());
    rowFont->Render(rect.x1 + kAddressColumn, top, HGETEXT_LEFT, item->address);
    rowFont->Render(rect.x1 + kPlayersColumn, top, HGETEXT_LEFT, item->playersText);
    rowFont->Render(rect.x1 + kPasswordColumn, top, HGETEXT_LEFT, item->passwordText);
  }
}

bool hgeGUIServerList::MouseMove(float mx, float my) {
  mouseX = mx - theLayout.screenOrigin.x;
  mouseY = my - theLayout.screenOrigin.y;
  return false;
}

bool hgeGUIServerList::MouseLButton(bool down) {
  if (!down) return false;
  int row = rowAt(mouseY);
  if (row < 0) return false;
  int index = row + firstVisible;
  if (index >= count) return false;
  playGuiSound(SFX_CLICK_POS);
  selected = index;
  return true;
}

bool hgeGUIServerList::MouseWheel(int notches) {
  int before = firstVisible;
  // Positive notches move toward the first row. The max is outermost for short lists: 5 rows with
  // room for 10 give a limit of -5, which becomes 0.
  firstVisible = std::max(0, std::min(firstVisible - notches, count - visibleRows()));
  if (firstVisible != before) playGuiSound(SFX_MOUSEOVER);
  return true;
}

bool hgeGUIServerList::KeyClick(int key, int chr) {
  (void)chr;
  if (key == HGEK_UP && selected > 0) {
    playGuiSound(SFX_MOUSEOVER);
    --selected;
    if (selected < firstVisible) firstVisible = selected;
    return true;
  }
  if (key == HGEK_DOWN && selected < count - 1) {
    playGuiSound(SFX_MOUSEOVER);
    ++selected;
    int rows = visibleRows();
    // Scrolls just far enough to show the row at the bottom: with 10 rows shown from 0, moving to
    // row 10 sets firstVisible to 1.
    if (selected > firstVisible + rows - 1) firstVisible = selected - rows + 1;
    return true;
  }
  return false;
}
