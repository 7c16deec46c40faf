#pragma once
// The check that every text drawn into a box of fixed size fits that box in the font it is
// drawn with: the campaign map's briefings and field-end texts, the help lines on their
// bars, the small box's texts, the rules pages, the druid's notes and the players' score
// badges.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

using CheckResult = std::function<void(bool ok, const std::string& what, const std::string& why)>;

// The ink of a .fnt's glyph: where the byte's letter lies from the pen (x right, y down), and
// how far the pen moves on.
struct GlyphInk {
  int xoff = 0, yoff = 0, w = 0, h = 0, advance = 0;
  bool present = false;
};
// A .fnt's line height, its glyphs by byte (256 of them; absent ones not present) and
// those of its code-point lines.
struct FontGlyphs {
  int height = 0;
  std::vector<GlyphInk> glyphs;
  std::map<long, GlyphInk> chars;
};
// Reads the lines of a .fnt file: its height and its glyphs.
FontGlyphs readFontGlyphs(const std::string& path);

// Reads a picture of the data tree as the engine reads it: 0xAARRGGBB pixels, rows top first.
bool readPixels(const std::string& path, int& width, int& height, std::vector<uint32_t>& argb);

class hgeFont;

// Where a string-table text is drawn: the game screen's help line (the classic, solitaire
// and Moorvale boards and the campaign field), the menus' help line, or the small message
// box.
enum class TextPlace { GameHelpLine, MenuHelpLine, SmallMessageBox };

// An argument the code passes a text: a number from lowest to highest, a player's name, or
// a word from a list.
struct TextArgument {
  bool name = false;
  int lowest = 0, highest = 0;
  // A word from a short list (a seat's colour): the widest of them, instead of a name.
  const char* widest = nullptr;
};

// A text, every place it is drawn, and the arguments the code passes it, in order.
struct PlacedText {
  std::string key;
  std::vector<TextPlace> places;
  std::vector<TextArgument> arguments;
};

// The texts drawn on a help line or in the small box, from the string table's keys: where
// the screens draw a text beside a bar its name does not tell (a silence line, the panel
// clock's line, the lobby's Start box), the table says so; every other help line stands on
// its key's bar.
std::vector<PlacedText> placedTexts();

// The fonts the places draw in: Arnold18 on the help lines, Galahad28 in the small box.
struct PlaceFonts {
  hgeFont& helpLine;
  hgeFont& box;
};
// Checks one text at each of its places, with the widest form of each argument in the
// place's font: the widest number of its range, a name as eight capital Ws.
void checkPlacedText(const PlacedText& placed, const std::string& text, const PlaceFonts& fonts,
                     const CheckResult& result);

// Checks every such box of the data tree in the current folder.
void checkTextBoxes(const CheckResult& result);

// Checks one panel picture (0xAARRGGBB pixels, rows top first) against the score font:
// every score from the lowest to the highest the panel shows, centred on the score point,
// keeps its letters on the badge's dark inside.
void checkScoreBadge(const std::vector<uint32_t>& argb, int width, int height, const std::string& fontPath,
                     const std::string& what, const CheckResult& result);
