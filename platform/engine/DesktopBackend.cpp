// The backend with a window: SDL's video subsystem, an accelerated renderer when
// there is one (the software renderer otherwise), and the design size scaled to
// the window or the display.
#include "platform/engine/Backend.h"
#include "platform/engine/StopRequest.h"
#include "platform/engine/X11WindowSize.h"
#include "platform/engine/X11WindowWatch.h"

namespace {

class DesktopBackend : public Backend {
 public:
  ~DesktopBackend() override { Close(); }

  bool Open(const BackendSettings& settings, std::string* error) override {
    // The engine's own handlers take the termination signals, windowed or not.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      *error = std::string("cannot start the video system: ") + SDL_GetError();
      return false;
    }
    videoStarted_ = true;
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Under a window manager the click that brings the window to the front also acts,
    // as the player meant it: without it that first click is swallowed.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // SDL's software renderer shows its frame through the window system's own surface;
    // emulating that surface with an OpenGL texture costs more than the whole frame's
    // drawing where OpenGL itself runs on the processor. The environment may still ask.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    width_ = settings.width;
    height_ = settings.height;
    Uint32 flags = settings.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               settings.width, settings.height, flags);
    if (!window_) {
      *error = std::string("cannot open the window: ") + SDL_GetError();
      Close();
      return false;
    }
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
      *error = std::string("cannot create the renderer: ") + SDL_GetError();
      Close();
      return false;
    }
    // A window destroyed by someone else ends the program as a closed one. (An OpenGL
    // renderer may have made the window anew: its final window is the one watched.)
    watchX11Window(window_);
    SDL_RendererInfo info;
    vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    // SDL letterboxes the design size into the renderer's output size and maps the mouse
    // back through the same scale; it follows the output's size events. The output's
    // size is the window's real one once a fullscreen window has got its size.
    SDL_RenderSetLogicalSize(renderer_, settings.width, settings.height);
    matchFullscreenWindowSize(window_);
    SetHideMouse(settings.hideMouse);
    SDL_StartTextInput();
    return true;
  }

  void Close() override {
    if (window_ != nullptr && windowDestroyed()) {
      // SDL hides a window before it destroys it: under X11 it withdraws the window and
      // waits for the server's word that it is unmapped, and the server says nothing of a
      // window that no longer exists, so the wait would never end. The window, its
      // renderer and the video system are left to the end of the process, which closes
      // the display connection without waiting for anything.
      abandonX11Window();
      renderer_ = nullptr;
      window_ = nullptr;
      videoStarted_ = false;
      return;
    }
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    unwatchX11Window();
    if (videoStarted_) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      // Nothing else of SDL in use: release the rest (its D-Bus connection too).
      if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
    videoStarted_ = false;
  }

  SDL_Renderer* Renderer() override { return renderer_; }
  bool HasVsync() const override { return vsync_; }

  void SetWindowed(bool windowed) override {
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    matchFullscreenWindowSize(window_);
    // Back in a window, at the design size (not every window system restores it).
    if (windowed) {
      SDL_SetWindowSize(window_, width_, height_);
      SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }

  void SetTitle(const char* title) override {
    if (window_) SDL_SetWindowTitle(window_, title);
  }

  void SetHideMouse(bool hide) override {
    if (window_) SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
  }

  void Present() override {
    if (renderer_) SDL_RenderPresent(renderer_);
  }

  bool ReadFrame(std::vector<uint32_t>* argb, int* width, int* height) override {
    if (!renderer_) return false;
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    int w = int(viewport.w * sx + 0.5f), h = int(viewport.h * sy + 0.5f);
    if (w <= 0 || h <= 0) return false;
    argb->resize(size_t(w) * h);
    // A null rectangle reads the whole (logical) viewport.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb->data(), w * 4) != 0)
      return false;
    *width = w;
    *height = h;
    return true;
  }

  bool MouseInside(float* x, float* y) override {
    if (!window_ || SDL_GetMouseFocus() != window_) return false;
    int wx = 0, wy = 0;
    SDL_GetMouseState(&wx, &wy);
    SDL_RenderWindowToLogical(renderer_, wx, wy, x, y);
    return true;
  }

  bool PollEvent(SDL_Event* event) override {
    if (!videoStarted_ || SDL_PollEvent(event) == 0) return false;
    // A window that was shown or changed size may not have the size it was asked for.
    if (event->type == SDL_WINDOWEVENT &&
        (event->window.event == SDL_WINDOWEVENT_SHOWN || event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
      matchFullscreenWindowSize(window_);
    return true;
  }

  void ShowError(const char* title, const char* text) override {
    // A destroyed window is no parent for the box.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, windowDestroyed() ? nullptr : window_);
  }

  bool IsHeadless() const override { return false; }
  bool WindowDestroyed() const override { return windowDestroyed(); }

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int width_ = 1024, height_ = 768;
  bool vsync_ = false;
  bool videoStarted_ = false;
};

}  // namespace

std::unique_ptr<Backend> makeDesktopBackend() { return std::make_unique<DesktopBackend>(); }
