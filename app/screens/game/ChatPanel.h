#pragma once
// The in-game chat panel of a LAN match: its pictures, the log of received lines, the
// input line and its three buttons (scroll up, scroll down, send). It takes the frame's
// input snapshot, and the network game reaches it through the screen's addChatLine.

#include <cstdint>
#include <deque>
#include <string>

#include "app/screens/InputSnapshot.h"
#include "platform/engine/HGE.h"

class hgeSprite;

// One line of the in-game chat: colour (ARGB) and the finished text ("name: text").
struct ChatLogEntry {
  uint32_t colour = 0xFFFFFFFFu;
  std::string text;
};

// The chat panel picture and its three buttons (up, down, send) in three looks each.
constexpr int ChatPictureCount = 10;
constexpr int ChatLogCapacity = 100;
constexpr int ChatLineSize = 256;

class ChatPanel {
 public:
  ChatPanel() = default;
  ~ChatPanel();
  ChatPanel(const ChatPanel&) = delete;
  ChatPanel& operator=(const ChatPanel&) = delete;

  // Loads the panel and button pictures; a picture that fails is reported and left out.
  void loadTextures();
  void freeTextures();
  // The panel is drawn only when its picture loaded.
  bool hasPanel() const { return sprites_[0] != nullptr; }
  // Draws the panel; a button under the snapshot's mouse looks lit when hover allows it.
  void render(const InputSnapshot& in, bool hover) const;
  // One frame of the panel's input: a released click on the panel starts editing, the
  // buttons count on their release, and the frame's key edits the line.
  void handleInput(const InputSnapshot& in);
  // Sends the input line (when not empty and a network game runs) and empties it.
  void sendLine();
  // A received or own line goes on top of the log, which scrolls back to the newest.
  void addLine(const std::string& name, int senderIndex, const std::string& text);
  // A line of the game itself (who left, whose connection broke), under the host's name
  // in the light colour of the lobby's connection lines.
  void addNotice(const std::string& sender, const std::string& text);
  // Edits an empty line: the cursor alone.
  void startEditing();
  // A new entry of the screen: not editing, an empty line at the newest entry.
  void resetInput();
  void clearLog() { log_.clear(); }

  bool editing() const { return editing_; }
  const char* line() const { return line_; }
  int32_t scroll() const { return scroll_; }
  const std::deque<ChatLogEntry>& log() const { return log_; }

 private:
  void pushWrapped(uint32_t colour, const std::string& text);
  void push(ChatLogEntry entry);

  bool editing_ = false;                       // the input line is being edited
  char line_[ChatLineSize] = {};               // the input line
  int32_t scroll_ = 0;                         // index of the newest log entry shown
  bool buttonDown_[3] = {};                    // up, down, send pressed and not yet released
  HTEXTURE textures_[ChatPictureCount] = {};   // panel, then the buttons in three looks
  hgeSprite* sprites_[ChatPictureCount] = {};  // null where the picture failed
  std::deque<ChatLogEntry> log_;               // newest first, at most ChatLogCapacity entries
};
