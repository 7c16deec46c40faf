#pragma once
// The LAN client menu's list of matches: rows of 34 pixels with a selected row, a
// hovered row and scrolling by the wheel and the Up and Down keys.

#include <cstdint>

#include "presentation/gui/hgeGUIStaticBitmap.h"

class hgeFont;
class hgeSprite;

// One match of the list. Texts are copied and cut to 255 characters.
struct ServerListItem {
  static constexpr int TextSize = 256;

  uint8_t mode = 0;  // 0 classic, any other value the Moorvale variant
  char name[TextSize] = {};
  char address[TextSize] = {};
  char playersText[TextSize] = {};
  char passwordText[TextSize] = {};
  char timeLimitText[TextSize] = {};
  int32_t players = 0;
  int32_t maxPlayers = 0;
  ServerListItem* next = nullptr;
};

class hgeGUIServerList : public hgeGUIStaticBitmap {
 public:
  static constexpr int ControlId = 12;
  static constexpr float RowHeight = 34.0f;
  // Rows the list holds at most; a row beyond them is not added.
  static constexpr int MaxRows = 64;

  hgeGUIServerList(float width, float height, float delay, float x, float y);
  ~hgeGUIServerList() override;
  hgeGUIServerList(const hgeGUIServerList&) = delete;
  hgeGUIServerList& operator=(const hgeGUIServerList&) = delete;

  // Appends a row and returns its index, or -1 when the list is full (MaxRows). Null
  // texts count as empty.
  int addItem(uint8_t mode, const char* name, const char* address, const char* playersText,
              const char* passwordText, const char* timeLimitText, int32_t players, int32_t maxPlayers);
  // Removes every row; the selected and first visible rows stay as they are.
  void clear();
  // Makes the row the top one when 0 <= row <= count - visible rows.
  void scrollTo(int row);
  // How many rows the rectangle shows.
  int visibleRows() const;

  void Render() override;
  bool MouseMove(float x, float y) override;
  bool MouseLButton(bool down) override;
  bool MouseWheel(int notches) override;
  bool KeyClick(int key, int chr) override;

  hgeFont* font = nullptr;
  hgeFont* highlightFont = nullptr;
  float x, y;
  hgeSprite* barSprite = nullptr;  // owned, untextured: the selection bar
  int32_t count = 0;
  int32_t selected = 0;
  int32_t firstVisible = 0;
  float mouseX = -1, mouseY = -1;  // negative: the mouse has not been over the list
  ServerListItem* items = nullptr;
};
