#pragma once
// The one way board elements draw a line of text: in one of the shared fonts, in a
// colour, at a design position plus the screen origin. Tests and tools may catch the
// texts instead of drawing them.

#include <cstdint>
#include <string>

// One text as an element asked for it (position before the screen origin is added).
struct BoardTextDraw {
  int32_t font;  // Fonts index
  float x;
  float y;
  int32_t align;  // HGETEXT_LEFT, HGETEXT_RIGHT or HGETEXT_CENTER
  uint32_t colour;
  std::string text;
};

// Draws the text verbatim (never as a format); null or empty text draws nothing.
void drawBoardText(int32_t font, float x, float y, int32_t align, uint32_t colour, const char* text);

// A receiver of the texts in place of the fonts (null restores drawing).
using BoardTextSink = void (*)(const BoardTextDraw& draw);
void setBoardTextSink(BoardTextSink sink);
