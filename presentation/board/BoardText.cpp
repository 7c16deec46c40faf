/*
 * Drops empty texts and font indexes outside the table, then passes the request to the sink or
 * draws it.
 */
#include "presentation/board/BoardText.h"

#include "platform/engine/hgeFont.h"
#include "presentation/layout/LayoutData.h"

namespace {

BoardTextSink textSink = nullptr;

}  // namespace

void drawBoardText(int32_t font, float x, float y, int32_t align, uint32_t colour, const char* text) {
  if (text == nullptr || text[0] == '\0' || font < 0 || font >= Fonts::Count) return;
  if (textSink != nullptr) {
    textSink(BoardTextDraw{font, x, y, align, colour, text});
    return;
  }
  hgeFont* shared = theLayout.fonts[font];
  if (shared == nullptr) return;
  // The font object is shared between callers, so the colour is set before each draw and does not
  // carry over.
  shared->SetColor(colour);
  shared->Render(x + theLayout.screenOrigin.x, y + theLayout.screenOrigin.y, align, text);
}

void setBoardTextSink(BoardTextSink sink) { textSink = sink; }
