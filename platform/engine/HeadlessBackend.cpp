// The backend with no display: SDL's software renderer over an off-screen surface.
// No SDL subsystem is started, so it runs without a window system or devices.
#include "platform/engine/Backend.h"

namespace {

class HeadlessBackend : public Backend {
 public:
  ~HeadlessBackend() override { Close(); }

  bool Open(const BackendSettings& settings, std::string* error) override {
    // ARGB8888 puts each pixel in one 32-bit value, the layout ReadFrame hands out, so rows can be
    // copied there without conversion.
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, settings.width, settings.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
      *error = std::string("cannot create the off-screen frame: ") + SDL_GetError();
      return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
      *error = std::string("cannot create the software renderer: ") + SDL_GetError();
      // The error text is built before this, since the SDL calls in Close may replace it. Close
      // then frees the surface that has no renderer.
      Close();
      return false;
    }
    return true;
  }

  void Close() override {
    // The renderer draws into the surface, so it goes first. Nulling both pointers makes a second
    // Close harmless, such as the destructor's after an explicit one.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
  }

  SDL_Renderer* Renderer() override { return renderer_; }
  bool HasVsync() const override { return false; }
  void SetWindowed(bool) override {}
  void SetTitle(const char*) override {}
  void SetHideMouse(bool) override {}
  void Present() override {
    // SDL may queue drawing calls; the flush carries them out on the surface. There is nothing to
    // show.
    if (renderer_) SDL_RenderFlush(renderer_);
  }

  bool ReadFrame(std::vector<uint32_t>* argb, int* width, int* height) override {
    if (!renderer_) return false;
    // Without the flush, drawing still queued would be absent from the copied pixels.
    SDL_RenderFlush(renderer_);
    *width = surface_->w;
    *height = surface_->h;
    argb->resize(size_t(surface_->w) * surface_->h);
    for (int y = 0; y < surface_->h; ++y) {
      // Rows start pitch bytes apart, which may be more than the width times 4, so each is copied
      // alone and the result has no padding: at width 100, 400 bytes a row.
      const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + size_t(y) * surface_->pitch;
      SDL_memcpy(argb->data() + size_t(y) * surface_->w, row, size_t(surface_->w) * 4);
    }
    return true;
  }

  bool MouseInside(float*, float*) override { return false; }
  // Only the renderer's notices of lost targets, when something has started SDL's events.
  bool PollEvent(SDL_Event* event) override {
    // The type range takes just these notices and leaves other events queued; an empty queue (0)
    // or an error (-1) gives false.
    return SDL_WasInit(SDL_INIT_EVENTS) != 0 &&
           SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET) > 0;
  }
  void ShowError(const char*, const char*) override {}
  bool IsHeadless() const override { return true; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }
