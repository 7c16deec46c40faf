#pragma once
// The lobby's chat log: at most 100 coloured lines, newest first, 8 of them shown,
// scrolled by the wheel and the Up and Down keys. A message wider than the window is
// wrapped onto as many lines as it needs, so that none runs past the window's edge and
// under the scroll buttons beside it.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "presentation/gui/hgeGUIStaticBitmap.h"

class hgeFont;

// One line of the log: the sender's name, ": " and the message, in the line's colour.
struct ChatLine {
  uint32_t color;
  std::string text;
};

// A player's name as a chat log shows it in `font`: cut to half the width of a chat input
// line, so that a long one leaves room for the message beside it.
std::string chatName(const std::string& name, const hgeFont* font);
// "name: text" as a chat log shows it in `font`, the name as chatName cuts it.
std::string chatLineText(const std::string& name, const std::string& text, const hgeFont* font);

class hgeGUIChatWindow : public hgeGUIStaticBitmap {
 public:
  static constexpr int ControlId = 11;
  static constexpr int MaxLines = 100;
  static constexpr int VisibleLines = 8;
  // The lines stand this far inside the picture's left edge, and end as far inside its
  // right edge.
  static constexpr float LineMargin = 14.0f;

  hgeGUIChatWindow(float delay, float x, float y);
  ~hgeGUIChatWindow() override = default;

  // Puts "name: text" (see chatLineText) at the front in the colour, wrapped to the
  // window's width (its first line the oldest), drops lines beyond 100 and scrolls to
  // the newest; returns the number of lines minus 1.
  int addLine(uint32_t color, const char* name, const char* text);
  // Moves the offset by n lines, kept within 0 and lines - 8.
  void scroll(int n);

  // The width a line may take: the picture's width less the margin on both sides.
  float lineWidth() const;

  void Render() override;
  bool MouseMove(float x, float y) override;
  bool MouseWheel(int notches) override;
  bool KeyClick(int key, int chr) override;

  hgeFont* font = nullptr;
  float x, y;
  float mouseX = -1, mouseY = -1;
  int32_t scrollOffset = 0;  // how many of the newest lines are scrolled past
  std::deque<ChatLine> lines;

 private:
  void clampScroll();
};
