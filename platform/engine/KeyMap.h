// SDL keys to Windows virtual-key codes, and typed text to its characters.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// The virtual-key code of an SDL key, 0 for keys without one.
int virtualKeyFromSdl(SDL_Keycode key);

// One entry per character of the UTF-8 text: its code point, 0 where the sequence is
// broken.
std::vector<int> typedCharacters(const char* text);

// The character a Windows key message carries for a control key (backspace, tab, enter,
// escape): its own code; 0 for every other key.
int controlChar(int vk);
