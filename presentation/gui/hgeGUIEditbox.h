#pragma once
// A one-line text entry over a box picture. A click starts editing (and ends that of
// any other box of the container), which keeps the other controls of the container
// from taking the focus. Until the first key, which replaces it, the old text is drawn
// as selected, and Backspace or Delete removes it all as they remove a selection; a
// caret key or a second click keeps it for editing instead. Enter (or a right click, a
// click beside the box, or the loss of the focus) takes the edited text over and Escape
// drops it.
// A box without a picture draws a plain frame of its rectangle, so that a player sees
// where to click. A text wider than the box (a long stored name) is drawn cut to it;
// while it is edited, its end with the cursor shows. Texts are UTF-8.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "presentation/gui/hgeGUIStaticBitmap.h"

class hgeFont;
class hgeSprite;

class hgeGUIEditbox : public hgeGUIStaticBitmap {
 public:
  // Bytes of the text: as many as a player's name in the profile holds, so that a stored
  // name passes through a set-up's box whole and a typed one may grow as long.
  static constexpr int MaxLength = 1023;
  static constexpr char Cursor = '_';

  // picture: one of the box pictures; font null: Galahad28. The screen sets the
  // rectangle, which bounds the text width, before the first key.
  hgeGUIEditbox(int id, const char* picture, float delay, float x, float y, const char* initialText,
                hgeFont* font = nullptr);
  ~hgeGUIEditbox() override;

  void Render() override;
  // Fades as its base does; a press of the left button beside the box while it edits ends
  // the editing and keeps the typed text, as Enter does.
  void Update(float dt) override;
  void Enter() override;
  void Leave() override;
  void Focus(bool focused) override;
  void MouseOver(bool over) override;
  bool MouseLButton(bool down) override;
  bool MouseRButton(bool down) override;
  // Edits the buffer while editing; true only for Enter (the screen then reads text).
  bool KeyClick(int key, int chr) override;

  // While the first key would replace the old text, that text is drawn as selected.
  bool showsSelection() const;
  // Starts editing as a click does: the text with the cursor behind it, the first key
  // typed replacing it; nothing while editing already.
  void startEditing();
  // Takes the edited text over (without the cursor) and ends editing.
  void commit();
  // Clears `interactive` on every other enabled, non-static, interactive control of
  // the container and remembers their ids.
  virtual void beginModal();
  // Sets `interactive` again on the controls beginModal cleared.
  virtual void endModal();

  bool editing = false;
  bool firstKey = false;
  // A password box: every character is drawn as '*' (the text itself is kept as typed).
  bool masked = false;
  char text[MaxLength + 1];
  // The edited text and the cursor; one byte more than text, so that a text of full
  // length still has room for its cursor.
  char buffer[MaxLength + 2];
  hgeFont* font = nullptr;
  std::vector<int> savedIds;

  // The frame's colours: a dark field inside a gold line, as the chat window's picture.
  static constexpr uint32_t FrameFill = 0xE01F2730u;
  static constexpr uint32_t FrameLine = 0xFFE2C16Bu;
  static constexpr float FrameLineWidth = 2.0f;
  // The highlight behind a selected text: white text stays readable on it.
  static constexpr uint32_t SelectionColor = 0xC0386FA4u;

 private:
  // The width the text may take inside the box.
  float textRoom() const;
  void renderFrame();
  void renderSelection(const char* shown);
  hgeSprite* frame_ = nullptr;      // untextured; only for a box without a picture
  hgeSprite* selection_ = nullptr;  // untextured
  bool clickedIn_ = false;          // this edit began with a click into the box
};

// The text as a password box shows it: one '*' per character, the edit cursor at the
// end kept when keepCursor; cut to size - 1 characters.
void maskText(const char* text, bool keepCursor, char* out, size_t size);

// True for the characters (code points) an edit box takes: letters a-z and A-Z, digits,
// blank, . - , ! ?, the letters of Latin-1 and Latin Extended-A, and every visible
// character beyond them (other scripts, signs, emoji), which a font without its glyph
// draws as the stand-in glyph.
bool isEditboxCharacter(int chr);

// The editing steps of a one-line input whose cursor stands at its end, shared by the
// edit box and the in-game chat line.
namespace editline {
// The line is UTF-8 with the cursor as its last byte.
// Backspace: the character before the cursor goes, all its bytes.
void erase(char* line);
// Puts an accepted character (a code point) in before the cursor, as UTF-8, while the
// line keeps at most maxLength bytes, its cursor included. The line must hold
// maxLength + 1 bytes. True when it went in.
bool type(char* line, std::size_t maxLength, int chr);
// Takes the cursor off the end of the line.
void dropCursor(char* line);
}  // namespace editline
