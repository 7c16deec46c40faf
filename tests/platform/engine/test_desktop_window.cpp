// The desktop window's settings towards the window system, on SDL's display-less video
// driver (no real display is needed to open a window there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Backend.h"

namespace {

// Under a window manager the click that raises the window must reach the program: SDL
// is told so before the window exists.
TEST(DesktopWindow, TheClickThatRaisesTheWindowActs) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_ResetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  std::unique_ptr<Backend> backend = makeDesktopBackend();
  BackendSettings settings;
  settings.title = "Druvan";
  settings.vsync = false;
  std::string error;
  ASSERT_TRUE(backend->Open(settings, &error)) << error;
  const char* hint = SDL_GetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH);
  ASSERT_NE(hint, nullptr);
  EXPECT_STREQ(hint, "1");
  backend->Close();
}

}  // namespace
