#pragma once
// Under X11 without a window manager, a fullscreen request is never carried out: the
// window keeps the size it was opened with while SDL scales and maps the mouse for the
// display's size, so the picture is cut off and clicks miss. This asks the X server
// for the window's real size and, for a fullscreen window that differs, moves and
// sizes the window itself to what SDL scales for. Elsewhere it does nothing.
#include <SDL.h>

// True when the window was brought to SDL's size.
bool matchFullscreenWindowSize(SDL_Window* window);
