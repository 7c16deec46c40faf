// Keys as Windows virtual-key codes and typed text as code-page-1252 bytes.
#include <gtest/gtest.h>

#include "platform/engine/HGE.h"
#include "platform/engine/KeyMap.h"

namespace {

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

TEST(KeyMapTest, Utf8TextToCp1252Bytes) {
  struct Case {
    const char* name;
    const char* utf8;
    std::vector<int> bytes;
  } cases[] = {
      {"ascii", "aZ0 .-,!?", {'a', 'Z', '0', ' ', '.', '-', ',', '!', '?'}},
      {"umlauts",
       "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F\xC3\x84\xC3\x96\xC3\x9C",
       {0xE4, 0xF6, 0xFC, 0xDF, 0xC4, 0xD6, 0xDC}},
      {"euro and quotes", "\xE2\x82\xAC\xE2\x80\x9C\xC5\xA0", {0x80, 0x93, 0x8A}},
      {"no cp1252 byte", "\xE6\x97\xA5\xF0\x9F\x98\x80", {0, 0}},
      {"C1 control", "\xC2\x81", {0}},
      {"overlong slash", "\xC0\xAF", {0}},
      {"cut sequence", "\xC3", {0}},
      {"stray continuation",
       "\x80"
       "a",
       {0, 'a'}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(cp1252FromUtf8(c.utf8), c.bytes) << c.name;
}

}  // namespace
