/*
 * Translates SDL key codes into Windows virtual-key codes and typed UTF-8 text into code points.
 * Letters, digits and F1 to F12 are worked out by offset; other keys are looked up in a table, and
 * a key found in neither gives 0. The functions share no state that changes, so they can be called
 * in any order.
 */
#include "platform/engine/KeyMap.h"

#include <cstring>

#include "platform/engine/HGE.h"
#include "platform/engine/Utf8.h"

namespace {

struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

// Several SDL keys may give one code, as the left and right Shift do. The search stops at the
// first match, so a second row for the same SDL key would have no effect.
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

}  // namespace

int virtualKeyFromSdl(SDL_Keycode key) {
  // Relies on both sets of codes running without gaps: SDLK_c is SDLK_a + 2 and gives HGEK_A + 2.
  if (key >= SDLK_a && key <= SDLK_z) return HGEK_A + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return HGEK_0 + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return HGEK_F1 + (key - SDLK_F1);
  for (const KeyPair& k : kKeys)
    if (k.sdl == key) return k.vk;
  return 0;
}

std::vector<int> typedCharacters(const char* text) {
  std::vector<int> out;
  // Null text counts as empty and gives an empty list.
  const std::size_t size = text != nullptr ? std::strlen(text) : 0;
  for (std::size_t at = 0; at < size;) {
    // The loop has no step of its own; it ends because this call moves at forward.
    const uint32_t cp = utf8::next(text, size, &at);
    out.push_back(cp == utf8::Replacement ? 0 : int(cp));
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
