#include "platform/engine/X11WindowWatch.h"

#include <SDL_syswm.h>

#include "platform/engine/StopRequest.h"

#if DRUVAN_HAVE_X11 && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

Display* watchedDisplay = nullptr;
::Window watchedWindow = 0;
ErrorHandler previousHandler = nullptr;

// Runs inside Xlib's reply handling: it only notes what happened.
int onXError(Display* display, XErrorEvent* error) {
  const bool ours = display == watchedDisplay && error->resourceid == watchedWindow;
  const bool gone = error->error_code == BadWindow || error->error_code == BadDrawable;
  if ((ours && gone) || windowDestroyed()) {
    noteWindowDestroyed();
    return 0;
  }
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void watchX11Window(SDL_Window* window) {
  if (window == nullptr || watchedDisplay != nullptr) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  watchedDisplay = info.info.x11.display;
  watchedWindow = info.info.x11.window;
  // SDL's own handler (which puts the display mode back before the default handler
  // ends the process) stays behind this one; SDL's short-lived handlers around some
  // calls put this one back when they are done.
  previousHandler = XSetErrorHandler(onXError);
}

void unwatchX11Window() {
  if (watchedDisplay == nullptr) return;
  // The errors of the last requests on a destroyed window arrive with this round trip,
  // while this handler still takes them.
  if (windowDestroyed()) XSync(watchedDisplay, False);
  XSetErrorHandler(previousHandler);
  previousHandler = nullptr;
  watchedDisplay = nullptr;
  watchedWindow = 0;
}

void abandonX11Window() {
  if (watchedDisplay == nullptr) return;
  // A round trip, no wait for an event: the server answers whatever became of the window.
  XSync(watchedDisplay, False);
}

#else

void watchX11Window(SDL_Window*) {}
void unwatchX11Window() {}
void abandonX11Window() {}

#endif
