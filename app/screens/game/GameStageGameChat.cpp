// The in-game chat of a LAN match: its pictures, log, input line and sending.
#include <string>

#include "app/screens/game/GameStageGame.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/layout/LayoutData.h"

namespace {

// The colour of a chat line by its sender's player index.
constexpr uint32_t ChatSenderColors[4] = {0xFFFF6B6B, 0xFFFFAD3F, 0xFF8F8FFF, 0xFF79FFFD};

// One chat picture's file and the message shown when it fails to load. A picture's index here is
// also its index in chatTextures and chatSprites, and renderChat computes those indices, so the
// order must not change.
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

// The button offsets are relative to the chat panel, so the buttons move with it.
LayoutPoint buttonAt(int button) {
  const LayoutPoint panel = panelOrigin();
  return {panel.x + theLayout.chatButtonOffsets[button].x, panel.y + theLayout.chatButtonOffsets[button].y};
}

// The hit area has a fixed size, whatever the size of the loaded picture, and its edges count as
// inside: a button at x 100 takes 100 to 117.
bool overButton(int button, float x, float y) {
  const LayoutPoint b = buttonAt(button);
  return b.x <= x && x <= b.x + ChatButtonWidth && b.y <= y && y <= b.y + ChatButtonHeight;
}

// Gives 0, 0 while the mouse is outside the window. Only drawing uses this; handleChatInput takes
// its position from the frame's input snapshot, with the same fallback.
void mousePosition(float& x, float& y) {
  x = 0.0f;
  y = 0.0f;
  if (theEngine->Input_IsMouseOver()) theEngine->Input_GetMousePos(&x, &y);
}

}  // namespace

// A picture that fails to load is reported and leaves a null sprite, which renderChat skips, so
// the chat still works without it.
void GameStageGame::loadChatTextures() {
  for (int i = 0; i < ChatPictureCount; ++i) {
    chatSprites[i] = nullptr;
    chatTextures[i] = theEngine->Texture_Load(ChatPictures[i].path);
    if (chatTextures[i] == 0) {
      theEngine->System_ErrorBox(ChatPictures[i].error);
      continue;
    }
    chatSprites[i] =
        new hgeSprite(chatTextures[i], 0, 0, static_cast<float>(theEngine->Texture_GetWidth(chatTextures[i])),
                      static_cast<float>(theEngine->Texture_GetHeight(chatTextures[i])));
  }
}

void GameStageGame::renderChat() {
  const LayoutPoint panel = panelOrigin();
  if (chatSprites[0] != nullptr) chatSprites[0]->Render(panel.x, panel.y);
  float mx = 0.0f;
  float my = 0.0f;
  mousePosition(mx, my);
  for (int b = 0; b < 3; ++b) {
    // Index 0 is the panel, so button b starts at 1 + 3 * b: the send button (2) has 7 normal, 8
    // mouse over and 9 pressed. Pressed wins over mouse over.
    const int normal = 1 + 3 * b;
    hgeSprite* look = chatSprites[normal];
    if (chatButtonDown[b]) {
      look = chatSprites[normal + 2];
    } else if (overButton(b, mx, my)) {
      look = chatSprites[normal + 1];
    }
    const LayoutPoint at = buttonAt(b);
    if (look != nullptr) look->Render(at.x, at.y);
  }
  hgeFont* font = theLayout.fonts[Fonts::Arial12];
  // This return has to stay ahead of the clipping below, or the clipping would remain set.
  if (font == nullptr) return;
  font->SetColor(0xFFFFFFFF);
  font->Render(panel.x + theLayout.chatInputOffset.x, panel.y + theLayout.chatInputOffset.y, HGETEXT_LEFT,
               chatLine);

  theEngine->Gfx_SetClipping(static_cast<int>(panel.x), static_cast<int>(panel.y),
                             static_cast<int>(theLayout.chatWindowSize.x),
                             static_cast<int>(theLayout.chatWindowSize.y));
  const float lowest = panel.y + theLayout.chatLogOffset.y + (ChatShownLines - 1) * theLayout.chatLineHeight;
  for (int line = 0; line < ChatShownLines; ++line) {
    // Entry 0 is the newest message. With chatScroll at 2 the panel shows entries 2 to 6, entry 2
    // at the bottom.
    const std::size_t entry = static_cast<std::size_t>(chatScroll) + static_cast<std::size_t>(line);
    if (chatScroll < 0 || entry >= chatLog.size()) break;
    font->SetColor(chatLog[entry].colour);
    font->Render(panel.x + theLayout.chatLogOffset.x, lowest - line * theLayout.chatLineHeight, HGETEXT_LEFT,
                 chatLog[entry].text.c_str());
  }
  // Lifts the clipping to the panel, which would otherwise cut off whatever is drawn next.
  theEngine->Gfx_SetClipping();
}

void GameStageGame::handleChatInput() {
  const InputSnapshot in = frameInput();
  const float mx = in.mouseOver ? in.x : 0.0f;
  const float my = in.mouseOver ? in.y : 0.0f;
  if (in.leftDown) {
    for (int b = 0; b < 3; ++b) {
      if (overButton(b, mx, my)) chatButtonDown[b] = true;
    }
  } else if (in.leftUp) {
    // The press counts wherever the mouse is released.
    if (chatButtonDown[0]) {
      chatButtonDown[0] = false;
      // Stops when the oldest entry reaches the top: 8 entries allow a scroll of up to 3. The cast
      // keeps the subtraction signed, so a log shorter than five lines gives a negative limit
      // instead of a huge one.
      if (chatScroll < static_cast<int>(chatLog.size()) - ChatShownLines) ++chatScroll;
    }
    if (chatButtonDown[1]) {
      chatButtonDown[1] = false;
      if (chatScroll > 0) --chatScroll;
    }
    if (chatButtonDown[2]) {
      chatButtonDown[2] = false;
      chatEditing = false;
      // The cursor is part of the line's text while it is edited, so it is taken out before
      // sending.
      editline::dropCursor(chatLine);
      sendChatLine();
    }
  }
  if (!chatEditing) return;

  const int key = in.key;
  if (key == 0) return;
  if (key == KeyBackspace) {
    editline::erase(chatLine);
  } else if (key == KeyEnter) {
    chatEditing = false;
    editline::dropCursor(chatLine);
    sendChatLine();
  } else if (key == KeyEscape) {
    chatEditing = false;
    chatLine[0] = '\0';
  } else {
    // The typed character goes in before the cursor while the line with its cursor
    // stays shorter than 255 characters and fits the input line.
    editline::type(chatLine, ChatLineSize - 1, in.chr & 0xFF, theLayout.fonts[Fonts::Arial12],
                   theLayout.chatInputWidth);
  }
}

// An empty line is not sent. The input is cleared in any case, even when there is no network game
// to send it.
void GameStageGame::sendChatLine() {
  if (chatLine[0] != '\0' && theNetworkGame != nullptr) theNetworkGame->sendChat(std::string(chatLine));
  chatLine[0] = '\0';
}

void GameStageGame::addChatLine(const std::string& name, const int& senderIndex, const std::string& text) {
  ChatLogEntry entry;
  // A sender outside the four seats has no colour of its own; such a line is dropped.
  if (senderIndex < 0 || senderIndex >= 4) return;
  entry.colour = ChatSenderColors[senderIndex];
  entry.text = name + ": " + text;
  chatLog.push_front(std::move(entry));
  while (chatLog.size() > static_cast<std::size_t>(ChatLogCapacity)) chatLog.pop_back();
  // A new message brings the view back to the newest lines, even if the player had scrolled up.
  chatScroll = 0;
}
