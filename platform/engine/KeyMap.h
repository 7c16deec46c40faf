// SDL keys to Windows virtual-key codes, and typed text to code-page-1252 bytes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The virtual-key code of an SDL key, 0 for keys without one.
int virtualKeyFromSdl(SDL_Keycode key);

// The code-page-1252 byte of a Unicode code point, 0 when there is none.
int cp1252FromCodePoint(uint32_t cp);

// One entry per character of the UTF-8 text: its cp1252 byte, 0 when the
// character has none or the sequence is broken.
std::vector<int> cp1252FromUtf8(const char* text);

// The character a Windows key message carries for a control key (backspace, tab, enter,
// escape): its own code; 0 for every other key.
int controlChar(int vk);
