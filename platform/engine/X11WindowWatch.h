#pragma once
// Under X11, another client may destroy the program's window (a window manager's kill,
// `xdotool windowclose`). Xlib then reports every later request on the window as an
// error, and its default error handler ends the process at once. The watch takes the
// errors about the watched window (and, once it is gone, every error, as the program
// is on its way out) as the note that the window was destroyed (StopRequest.h), so that
// the frame loop ends the program as a closed window does. Other errors go on to the
// handler that was installed before. Elsewhere it does nothing.
#include <SDL.h>

// Starts watching the window; its X display's errors come here from now on.
void watchX11Window(SDL_Window* window);
// Takes in the errors still on their way about a destroyed window, then gives the
// display's errors back to the previous handler. Call it after the window is destroyed
// and before the video system is shut down.
void unwatchX11Window();
// The window was destroyed from outside and is left as it is, with its renderer and the
// video system, to the end of the process: takes in the errors still on their way and
// keeps taking every error of the display, so that none ends the process on its way out.
void abandonX11Window();
