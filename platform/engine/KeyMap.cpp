#include "platform/engine/KeyMap.h"

#include "platform/engine/HGE.h"

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

const KeyPair kKeys[] = {
    {SDLK_BACKSPACE, HGEK_BACKSPACE},
    {SDLK_TAB, HGEK_TAB},
    {SDLK_RETURN, HGEK_ENTER},
    {SDLK_KP_ENTER, HGEK_ENTER},
    {SDLK_RETURN2, HGEK_ENTER},
    {SDLK_ESCAPE, HGEK_ESCAPE},
    {SDLK_SPACE, HGEK_SPACE},
    {SDLK_PAGEUP, HGEK_PGUP},
    {SDLK_PAGEDOWN, HGEK_PGDN},
    {SDLK_END, HGEK_END},
    {SDLK_HOME, HGEK_HOME},
    {SDLK_LEFT, HGEK_LEFT},
    {SDLK_UP, HGEK_UP},
    {SDLK_RIGHT, HGEK_RIGHT},
    {SDLK_DOWN, HGEK_DOWN},
    {SDLK_INSERT, HGEK_INSERT},
    {SDLK_DELETE, HGEK_DELETE},
    {SDLK_LSHIFT, HGEK_SHIFT},
    {SDLK_RSHIFT, HGEK_SHIFT},
    {SDLK_LCTRL, HGEK_CTRL},
    {SDLK_RCTRL, HGEK_CTRL},
    {SDLK_LALT, HGEK_ALT},
    {SDLK_RALT, HGEK_ALT},
    {SDLK_PAUSE, HGEK_PAUSE},
    {SDLK_CAPSLOCK, HGEK_CAPSLOCK},
    {SDLK_KP_MULTIPLY, HGEK_MULTIPLY},
    {SDLK_KP_PLUS, HGEK_ADD},
    {SDLK_KP_MINUS, HGEK_SUBTRACT},
    {SDLK_KP_PERIOD, HGEK_DECIMAL},
    {SDLK_KP_DIVIDE, HGEK_DIVIDE},
    {SDLK_SEMICOLON, HGEK_SEMICOLON},
    {SDLK_EQUALS, HGEK_EQUALS},
    {SDLK_PLUS, HGEK_EQUALS},
    {SDLK_COMMA, HGEK_COMMA},
    {SDLK_MINUS, HGEK_MINUS},
    {SDLK_PERIOD, HGEK_PERIOD},
    {SDLK_SLASH, HGEK_SLASH},
    {SDLK_BACKQUOTE, HGEK_GRAVE},
    {SDLK_LEFTBRACKET, HGEK_LBRACKET},
    {SDLK_BACKSLASH, HGEK_BACKSLASH},
    {SDLK_RIGHTBRACKET, HGEK_RBRACKET},
    {SDLK_QUOTE, HGEK_APOSTROPHE},
    {SDLK_KP_0, HGEK_NUMPAD0},
    {SDLK_KP_1, HGEK_NUMPAD0 + 1},
    {SDLK_KP_2, HGEK_NUMPAD0 + 2},
    {SDLK_KP_3, HGEK_NUMPAD0 + 3},
    {SDLK_KP_4, HGEK_NUMPAD0 + 4},
    {SDLK_KP_5, HGEK_NUMPAD0 + 5},
    {SDLK_KP_6, HGEK_NUMPAD0 + 6},
    {SDLK_KP_7, HGEK_NUMPAD0 + 7},
    {SDLK_KP_8, HGEK_NUMPAD0 + 8},
    {SDLK_KP_9, HGEK_NUMPAD0 + 9},
};

// Code points of the bytes 0x80-0x9F of code page 1252 (0 = unassigned).
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

int virtualKeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return HGEK_A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return HGEK_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return HGEK_F1 + (key - SDLK_F1);
  for (const KeyPair& k : kKeys)
    if (k.sdl == key) return k.vk;
  return 0;
}

int cp1252FromCodePoint(uint32_t cp) {
  if ((cp >= 0x20 && cp < 0x7F) || (cp >= 0xA0 && cp <= 0xFF)) return int(cp);
  if (cp == 0) return 0;
  for (int i = 0; i < 32; ++i)
    if (kCp1252High[i] == cp) return 0x80 + i;
  return 0;
}

std::vector<int> cp1252FromUtf8(const char* text) {
  std::vector<int> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (p && *p) {
    uint32_t cp;
    int extra;
    if (*p < 0x80) {
      cp = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      out.push_back(0);  // a stray continuation or invalid lead byte
      ++p;
      continue;
    }
    ++p;
    bool ok = true;
    for (int i = 0; i < extra; ++i) {
      if ((*p & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = cp << 6 | (*p & 0x3F);
      ++p;
    }
    // Overlong forms would smuggle control bytes past the filters.
    static const uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF) {
      out.push_back(0);
      continue;
    }
    out.push_back(cp1252FromCodePoint(cp));
  }
  return out;
}

int controlChar(int vk) {
  switch (vk) {
    case HGEK_BACKSPACE:
    case HGEK_TAB:
    case HGEK_ENTER:
    case HGEK_ESCAPE:
      return vk;
    default:
      return 0;
  }
}
