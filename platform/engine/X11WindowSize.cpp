/*
 * Checks in turn that there is a window, that it is fullscreen, that SDL runs on X11 and that the
 * two sizes differ; it returns false at the first check that fails.
 */
#include "platform/engine/X11WindowSize.h"

#include <SDL_syswm.h>

#if DRUVAN_HAVE_X11
#include <X11/Xlib.h>
#endif

bool matchFullscreenWindowSize(SDL_Window* window) {
#if DRUVAN_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
  if (window == nullptr || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) return false;
  SDL_SysWMinfo info;
  // SDL reads this version to learn which layout of the structure the caller was built with, so it
  // is filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const ::Window x11Window = info.info.x11.window;
  XWindowAttributes real;
  if (XGetWindowAttributes(display, x11Window, &real) == 0) return false;
  int w = 0, h = 0, x = 0, y = 0;
  SDL_GetWindowSize(window, &w, &h);
  if (w <= 0 || h <= 0 || (real.width == w && real.height == h)) return false;
  SDL_GetWindowPosition(window, &x, &y);
  XMoveResizeWindow(display, x11Window, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
  // Waits until the server has processed the resize.
  XSync(display, False);
  return true;
#else
  (void)window;
  return false;
#endif
}
