#pragma once
// Every data file and string key the program reads, with what each must be: the common list
// of the generator (which makes them) and the checker (which proves them). Sound and music
// paths come from the audio library's constants; the pictures, fonts and keys that no code
// names yet are listed here.

#include <string>
#include <vector>

struct PictureAsset {
  std::string path;  // as the program spells it ("data/Gfx/..." finds "data/gfx/...")
  int width;
  int height;
};

struct FontAsset {
  std::string path;         // "data/Fonts/<name>.fnt"
  int maxHeight;            // line height limit (0: none)
  std::string sameMetrics;  // path of the font whose height and advances this one shares
};

struct TextKey {
  std::string key;
  std::string
      conversions;  // the printf conversions the code passes, in order ("d", "s", "dd"); empty: verbatim
};

// The cardinal colour names of the pictures.
extern const char* const kCardColorNames[6];    // red, yellow, pink, green, purple, cyan
extern const char* const kPlayerColorNames[4];  // red, orange, blue, cyan
extern const char* const kStoneColorNames[7];   // leer, braun, gelb, rosa, gruen, lila, cyan

const std::vector<PictureAsset>& pictureAssets();
const std::vector<FontAsset>& fontAssets();
std::vector<std::string> soundAssets();
std::vector<std::string> musicAssets();
const std::vector<TextKey>& textKeys();

// The path on disk, relative to the data root: "data/Gfx/" is stored as "data/gfx/".
std::string diskPath(const std::string& path);

// The printf conversions of a text in order ("%d %s" gives "ds"); "%%" counts for none.
// A conversion other than d, i, s or a stray '%' gives "?".
std::string formatConversions(const std::string& text);
