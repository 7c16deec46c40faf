// The in-game chat of a LAN match: its pictures, log, input line and sending.
#include "app/screens/game/ChatPanel.h"

#include <cstdio>
#include <string>

#include "app/screens/ContinueOverlay.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/GameStage.h"
#include "presentation/gui/hgeGUIChatWindow.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/FitName.h"

namespace {

// The colour of a chat line by its sender's player index.
constexpr uint32_t ChatSenderColors[4] = {0xFFFF6B6B, 0xFFFFAD3F, 0xFF8F8FFF, 0xFF79FFFD};
constexpr uint32_t ChatNoticeColor = 0xFFF0E2B8;

struct ChatPicture {
  const char* path;
  const char* error;
};

// The panel, then up, down and send, each normal, mouse over and pressed.
constexpr ChatPicture ChatPictures[ChatPictureCount] = {
    {"data/gfx/chat.dds", "Can't load chat"},
    {"data/Gfx/chat_up_norm.dds", "Can't load chat_up_norm"},
    {"data/Gfx/chat_up_over.dds", "Can't load chat_up_over"},
    {"data/Gfx/chat_up_pressed.dds", "Can't load chat_up_pressed"},
    {"data/Gfx/chat_down_norm.dds", "Can't load chat_down_norm"},
    {"data/Gfx/chat_down_over.dds", "Can't load chat_down_over"},
    {"data/Gfx/chat_down_pressed.dds", "Can't load chat_down_pressed"},
    {"data/Gfx/chat_enter_norm.dds", "Can't load chat_enter_norm"},
    {"data/Gfx/chat_enter_over.dds", "Can't load chat_enter_over"},
    {"data/Gfx/chat_enter_pressed.dds", "Can't load chat_enter_pressed"},
};

constexpr int ChatShownLines = 5;
constexpr float ChatButtonWidth = 17.0f;
constexpr float ChatButtonHeight = 35.0f;
constexpr int KeyBackspace = 8;
constexpr int KeyEnter = 13;
constexpr int KeyEscape = 27;

LayoutPoint panelOrigin() {
  return {theLayout.screenOrigin.x + theLayout.chatWindowPosition.x,
          theLayout.screenOrigin.y + theLayout.chatWindowPosition.y};
}

LayoutPoint buttonAt(int button) {
  const LayoutPoint panel = panelOrigin();
  return {panel.x + theLayout.chatButtonOffsets[button].x, panel.y + theLayout.chatButtonOffsets[button].y};
}

bool overButton(int button, float x, float y) {
  const LayoutPoint b = buttonAt(button);
  return b.x <= x && x <= b.x + ChatButtonWidth && b.y <= y && y <= b.y + ChatButtonHeight;
}

// The input line's area: the whole panel.
bool overPanel(float x, float y) {
  const LayoutPoint panel = panelOrigin();
  return x >= panel.x && x <= panel.x + theLayout.chatWindowSize.x - 1.0f && y >= panel.y &&
         y <= panel.y + theLayout.chatWindowSize.y - 1.0f;
}

}  // namespace

ChatPanel::~ChatPanel() { freeTextures(); }

void ChatPanel::loadTextures() {
  for (int i = 0; i < ChatPictureCount; ++i) {
    sprites_[i] = continueoverlay::loadPicture(ChatPictures[i].path, textures_[i], ChatPictures[i].error);
  }
}

void ChatPanel::freeTextures() {
  for (int i = 0; i < ChatPictureCount; ++i) continueoverlay::freePicture(sprites_[i], textures_[i]);
}

void ChatPanel::render(const InputSnapshot& in, bool hover) const {
  const LayoutPoint panel = panelOrigin();
  if (sprites_[0] != nullptr) sprites_[0]->Render(panel.x, panel.y);
  const bool mouse = hover && in.mouseOver;
  for (int b = 0; b < 3; ++b) {
    const int normal = 1 + 3 * b;
    hgeSprite* look = sprites_[normal];
    if (buttonDown_[b]) {
      look = sprites_[normal + 2];
    } else if (mouse && overButton(b, in.x, in.y)) {
      look = sprites_[normal + 1];
    }
    const LayoutPoint at = buttonAt(b);
    if (look != nullptr) look->Render(at.x, at.y);
  }
  hgeFont* font = theLayout.fonts[Fonts::Arial12];
  if (font == nullptr) return;
  font->SetColor(0xFFFFFFFF);
  // A line wider than the input line shows its end, where the cursor stands.
  font->Render(panel.x + theLayout.chatInputOffset.x, panel.y + theLayout.chatInputOffset.y, HGETEXT_LEFT,
               fitNameEnd(line_, sizeof line_, font, theLayout.chatInputWidth).c_str());

  theEngine->Gfx_SetClipping(static_cast<int>(panel.x), static_cast<int>(panel.y),
                             static_cast<int>(theLayout.chatWindowSize.x),
                             static_cast<int>(theLayout.chatWindowSize.y));
  const float lowest = panel.y + theLayout.chatLogOffset.y + (ChatShownLines - 1) * theLayout.chatLineHeight;
  for (int shown = 0; shown < ChatShownLines; ++shown) {
    const std::size_t entry = static_cast<std::size_t>(scroll_) + static_cast<std::size_t>(shown);
    if (scroll_ < 0 || entry >= log_.size()) break;
    font->SetColor(log_[entry].colour);
    font->Render(panel.x + theLayout.chatLogOffset.x, lowest - shown * theLayout.chatLineHeight, HGETEXT_LEFT,
                 log_[entry].text.c_str());
  }
  theEngine->Gfx_SetClipping();
}

void ChatPanel::handleInput(const InputSnapshot& in) {
  const float mx = in.mouseOver ? in.x : 0.0f;
  const float my = in.mouseOver ? in.y : 0.0f;
  if (in.mouseOver && in.leftUp && !editing_ && overPanel(in.x, in.y)) startEditing();
  if (in.leftDown) {
    for (int b = 0; b < 3; ++b) {
      if (overButton(b, mx, my)) buttonDown_[b] = true;
    }
  }
  // Not an else: a quick tap brings its press and its release in the same frame, and
  // the button takes it as it takes a slower click.
  if (in.leftUp) {
    // The press counts wherever the mouse is released.
    if (buttonDown_[0]) {
      buttonDown_[0] = false;
      if (scroll_ < static_cast<int>(log_.size()) - ChatShownLines) ++scroll_;
    }
    if (buttonDown_[1]) {
      buttonDown_[1] = false;
      if (scroll_ > 0) --scroll_;
    }
    if (buttonDown_[2]) {
      buttonDown_[2] = false;
      editline::dropCursor(line_);
      sendLine();
      startEditing();
    }
  }
  if (!editing_) return;

  // A character may come without a key of its own (a letter composed by the keyboard's
  // layout): it is typed all the same.
  const int key = in.key;
  if (key == 0 && in.chr == 0) return;
  if (key == KeyBackspace) {
    editline::erase(line_);
  } else if (key == KeyEnter) {
    editline::dropCursor(line_);
    sendLine();
    startEditing();
  } else if (key == KeyEscape) {
    editing_ = false;
    line_[0] = '\0';
  } else {
    // The typed character goes in before the cursor while the line with its cursor
    // stays shorter than 255 bytes; a line wider than the input line scrolls as drawn.
    editline::type(line_, ChatLineSize - 1, in.chr);
  }
}

void ChatPanel::sendLine() {
  if (line_[0] != '\0' && theNetworkGame != nullptr) theNetworkGame->sendChat(std::string(line_));
  line_[0] = '\0';
}

void ChatPanel::addLine(const std::string& name, int senderIndex, const std::string& text) {
  // A sender outside the four seats has no colour of its own; such a line is dropped.
  if (senderIndex < 0 || senderIndex >= 4) return;
  pushWrapped(ChatSenderColors[senderIndex], chatLineText(name, text, theLayout.fonts[Fonts::Arial12]));
}

void ChatPanel::addNotice(const std::string& sender, const std::string& text) {
  pushWrapped(ChatNoticeColor, sender + ": " + text);
}

// A line wider than the panel's log goes on in the lines below it.
void ChatPanel::pushWrapped(uint32_t colour, const std::string& text) {
  const float room = theLayout.chatWindowSize.x - 2 * theLayout.chatLogOffset.x;
  for (const std::string& piece : wrapText(text, theLayout.fonts[Fonts::Arial12], room)) {
    ChatLogEntry entry;
    entry.colour = colour;
    entry.text = piece;
    push(std::move(entry));
  }
}

void ChatPanel::push(ChatLogEntry entry) {
  log_.push_front(std::move(entry));
  while (log_.size() > static_cast<std::size_t>(ChatLogCapacity)) log_.pop_back();
  scroll_ = 0;
}

// A line sent goes on with an empty line that edits, so the next one can be typed at once.
void ChatPanel::startEditing() {
  editing_ = true;
  std::snprintf(line_, sizeof line_, "_");
}

void ChatPanel::resetInput() {
  editing_ = false;
  line_[0] = '\0';
  scroll_ = 0;
  for (bool& down : buttonDown_) down = false;
}
