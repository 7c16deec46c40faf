// Where the engine's SDL renderer draws: a desktop window, or an off-screen
// software frame with no display. Both scale the design size to their output.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BackendSettings {
  std::string title;
  int width = 1024;
  int height = 768;
  bool windowed = true;
  bool vsync = true;
  bool hideMouse = false;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the output and its renderer; false with a reason.
  virtual bool Open(const BackendSettings& settings, std::string* error) = 0;
  virtual void Close() = 0;
  virtual SDL_Renderer* Renderer() = 0;
  // True when presenting waits for the display's retrace.
  virtual bool HasVsync() const = 0;
  virtual void SetWindowed(bool windowed) = 0;
  virtual void SetTitle(const char* title) = 0;
  virtual void SetHideMouse(bool hide) = 0;
  // Shows the frame drawn since the last present.
  virtual void Present() = 0;
  // The frame drawn so far (call before Present), as ARGB rows.
  virtual bool ReadFrame(std::vector<uint32_t>* argb, int* width, int* height) = 0;
  // Where the mouse is in design coordinates when it is over the output now;
  // false when it is not (or there is no window).
  virtual bool MouseInside(float* x, float* y) = 0;
  // The next window-system event; false when there is none.
  virtual bool PollEvent(SDL_Event* event) = 0;
  // The modal error box; returns when it is closed. Headless: does nothing.
  virtual void ShowError(const char* title, const char* text) = 0;
  virtual bool IsHeadless() const = 0;
  // The window was destroyed from outside: nothing is to be shown in it any more.
  virtual bool WindowDestroyed() const { return false; }
};

std::unique_ptr<Backend> makeDesktopBackend();
std::unique_ptr<Backend> makeHeadlessBackend();
