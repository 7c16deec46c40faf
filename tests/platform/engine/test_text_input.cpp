// Keys as Windows virtual-key codes, typed text as code points, and UTF-8 cut by character.
#include <gtest/gtest.h>

#include "platform/engine/HGE.h"
#include "platform/engine/KeyMap.h"
#include "platform/engine/Utf8.h"

namespace {

// Several keys may share a code (both Enter keys give 0x0D), but keypad digits stay apart from the
// top row: 0x60 against 0x30. Letters give the code of their capital, left Shift gives the general
// Shift code, and a key without an entry gives 0.
TEST(KeyMapTest, SdlKeysToVirtualKeys) {
  struct Case {
    SDL_Keycode sdl;
    int vk;
  } cases[] = {
      {SDLK_BACKSPACE, 0x08}, {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_ESCAPE, 0x1B},
      {SDLK_SPACE, 0x20},     {SDLK_UP, 0x26},     {SDLK_DOWN, 0x28},     {SDLK_LEFT, 0x25},
      {SDLK_RIGHT, 0x27},     {SDLK_F1, 0x70},     {SDLK_F5, 0x74},       {SDLK_F12, 0x7B},
      {SDLK_a, 0x41},         {SDLK_z, 0x5A},      {SDLK_0, 0x30},        {SDLK_9, 0x39},
      {SDLK_KP_0, 0x60},      {SDLK_KP_9, 0x69},   {SDLK_TAB, 0x09},      {SDLK_DELETE, 0x2E},
      {SDLK_LSHIFT, 0x10},    {SDLK_COMMA, 0xBC},  {SDLK_MINUS, 0xBD},    {SDLK_PERIOD, 0xBE},
      {SDLK_UNKNOWN, 0},      {SDLK_F13, 0},       {SDLK_MUTE, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(virtualKeyFromSdl(c.sdl), c.vk) << SDL_GetKeyName(c.sdl);
}

// One number comes out for each character, and bytes that form none give 0 instead of being
// dropped: the overlong C0 AF yields two zeros, one per byte. For a valid pair, C5 91 is 0x05 << 6
// | 0x11 = 0x151.
TEST(KeyMapTest, TypedUtf8TextToCodePoints) {
  struct Case {
    const char* name;
    const char* utf8;
    std::vector<int> chars;
  } cases[] = {
      {"ascii", "aZ0 .-,!?", {'a', 'Z', '0', ' ', '.', '-', ',', '!', '?'}},
      {"umlauts",
       "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xC3\x96\xC3\x9C",
       {0xE4, 0xF6, 0xFC, 0xDF, 0xC4, 0xD6, 0xDC}},
      {"Latin Extended-A", "\xC5\x91\xC5\x82", {0x151, 0x142}},
      {"beyond", "\xE6\x97\xA5\xF0\x9F\x98\x80", {0x65E5, 0x1F600}},
      {"overlong slash", "\xC0\xAF", {0, 0}},
      {"cut sequence", "\xC3", {0}},
      {"stray continuation",
       "\x80"
       "a",
       {0, 'a'}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(typedCharacters(c.utf8), c.chars) << c.name;
}

// Cutting by bytes keeps whole characters; a broken piece counts as one character.
TEST(Utf8Test, CutsAndCountsBetweenCharacters) {
  // fits and last count bytes, characters counts characters. In "Jürgen" the ü takes bytes 1 and
  // 2, so a limit of 2 leaves only the J, and the n starts at byte 6. The broken E2 98 is kept
  // whole like a letter, so a limit of 1 takes nothing of it.
  struct Case {
    const char* what;
    std::string text;
    size_t maxBytes;
    size_t fits;        // utf8::fitBytes
    size_t characters;  // utf8::length
    size_t last;        // utf8::lastCharacter
  } cases[] = {
      {"ascii", "Anna", 3, 3, 4, 3},
      {"cut before a two-byte letter", "J\xC3\xBCrgen", 2, 1, 6, 6},
      {"two-byte letter kept", "J\xC3\xBCrgen", 3, 3, 6, 6},
      {"three-byte letter", "a\xE2\x98\x83", 3, 1, 2, 1},
      {"four-byte letter", "\xF0\x9F\x98\x80z", 4, 4, 2, 4},
      {"broken piece is one character",
       "\xE2\x98"
       "A",
       1, 0, 2, 2},
      {"stray bytes are one each", "\x80\x80", 1, 1, 2, 1},
      {"fits whole", "\xC5\x91", 9, 2, 1, 0},
      {"empty", "", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8::fitBytes(c.text.data(), c.text.size(), c.maxBytes), c.fits) << c.what;
    EXPECT_EQ(utf8::length(c.text.data(), c.text.size()), c.characters) << c.what;
    EXPECT_EQ(utf8::lastCharacter(c.text.data(), c.text.size()), c.last) << c.what;
  }
  // 127 two-byte letters and a "W", 255 bytes, into a field of 100 bytes: 49 letters.
  std::string name;
  for (int i = 0; i < 127; ++i) name += "\xC3\x84";
  name += "W";
  char field[100];
  // The terminator needs one of the 100 bytes. Of the 99 left the last would split the 50th
  // letter, so the copy stops at 98.
  utf8::copyCut(field, sizeof field, name.c_str());
  EXPECT_EQ(std::string(field), name.substr(0, 98));
  // A field of one byte has room for the terminator only and becomes an empty string.
  utf8::copyCut(field, 1, name.c_str());
  EXPECT_EQ(field[0], '\0');
}

TEST(Utf8Test, EncodesAndReadsCodePage1252) {
  std::string out;
  // The first five need one, two, two, three and four bytes. The last two are no valid characters,
  // a surrogate and a value above 0x10FFFF, and each is written as U+FFFD (EF BF BD).
  for (uint32_t cp : {0x41u, 0xE4u, 0x151u, 0x2603u, 0x1F600u, 0xD800u, 0x110000u}) utf8::append(out, cp);
  EXPECT_EQ(out, "A\xC3\xA4\xC5\x91\xE2\x98\x83\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD");
  // FC and DF have the same value in Unicode, but 0x80 is the euro sign, U+20AC, and so needs a
  // table. 0x8D is unassigned in code page 1252 and becomes U+FFFD.
  EXPECT_EQ(utf8::fromCp1252("Gr\xFC\xDF\x80\x8D"), "Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC\xEF\xBF\xBD");
}

}  // namespace
