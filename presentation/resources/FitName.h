#pragma once
// A player's name fitted to the room it is drawn in, so that a long one (up to the 1023
// characters a profile or a LAN peer may give) stays inside its box or panel.

#include <cstddef>
#include <string>
#include <vector>

class hgeFont;

// The name as it is drawn in `width` pixels of `font`: the whole of it when it fits, else
// its longest beginning that fits with "..." behind it (empty when not even "..." fits),
// cut between two of its UTF-8 characters, never inside one.
// At most `maxBytes` bytes of `name` are read (a name field may lack its end mark), and
// the result is no longer than that. A null font fits everything.
std::string fitName(const char* name, size_t maxBytes, const hgeFont* font, float width);

// The name as a field being typed into shows it in `width` pixels: the whole of it when
// it fits, else its longest end that fits with "..." before it (empty when not even "..."
// fits), so that the last character typed shows. At most `maxBytes` bytes are read.
std::string fitNameEnd(const char* name, size_t maxBytes, const hgeFont* font, float width);

// The text broken into lines no wider than `width` in `font`, so that a long chat message
// shows whole: at blanks where it can (the blank goes), between two characters inside a
// word only where the word alone is wider; every line holds at least one character. A
// null font or a text that fits gives the text as its one line.
std::vector<std::string> wrapText(const std::string& text, const hgeFont* font, float width);

// The same into `out` of `size` bytes, always terminated.
void fitName(char* out, size_t size, const char* name, const hgeFont* font, float width);

// The room of the names in a sentence about players (a box's text, a notice line), in the
// small box's font: the rest of such a sentence keeps inside the small box with them.
constexpr float NameInTextWidth = 240.0f;
// A player's name as a sentence naming `names` players shows it: cut to its share of
// NameInTextWidth.
std::string nameInText(const std::string& name, int names = 1);
