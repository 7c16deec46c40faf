/*
 * Runs a program's frame loop over an SDL renderer and serves it input, settings, a log, textures
 * and quad drawing. System_Initiate opens the backend with the states set so far; System_Start
 * then repeats input, clock, frame function and render function until something ends the loop.
 * System_Shutdown frees the textures before it closes the backend whose renderer they belong to. A
 * quad, clear or clipping call is recorded while a capture list is set, dropped while pixels_ is
 * off, and otherwise reaches the renderer. In test mode a fixed step replaces the real clock.
 */
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/engine/DdsReader.h"
#include "platform/engine/KeyMap.h"
#include "platform/engine/PathResolve.h"
#include "platform/engine/QuadGrid.h"
#include "platform/engine/StopRequest.h"
#include "platform/engine/WinCompat.h"
#include "platform/files/FileAccess.h"

// Set by hgeCreate and cleared by the last Release; logLine and GetTickCount check it for null, so
// both may be called when no engine exists.
HGE* theEngine = nullptr;

namespace {

// Fills what the renderer draws into with opaque black, whatever blending is set.
void clearToBlack(SDL_Renderer* r) {
  // The blend mode is renderer state that later fills rely on, so it is put back at the end. The
  // draw colour stays black, because the fills and clears here set their own first.
  SDL_BlendMode old;
  SDL_GetRenderDrawBlendMode(r, &old);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, old);
}

// Longest value Ini_GetString hands out (the program's name buffers hold 1024 bytes).
constexpr size_t kIniValueMax = 1023;

// An empty list counts as opaque too, which is why Texture_Load resets the flag for a picture
// whose pixels are still in its file.
bool allOpaque(const std::vector<uint32_t>& argb) {
  return std::all_of(argb.begin(), argb.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
}

// Writes one line of a test helper into the log.
void logLine(const char* line) {
  // The line goes in as an argument, not as the format, so a percent sign in it is printed as it
  // is.
  if (theEngine != nullptr) theEngine->System_Log("%s", line);
}

// The casts to a byte drop the higher bits: 0x80FF4000 gives red 255, green 64, blue 0 and alpha
// 128.
SDL_Color toSdlColor(uint32_t argb) {
  return SDL_Color{uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb), uint8_t(argb >> 24)};
}

}  // namespace

// origin_ is the zero that realSeconds counts from, on a steady clock, so setting the system's
// time does not make a frame's delta jump.
Engine::Engine() : origin_(std::chrono::steady_clock::now()) { ini_.Open(""); }

Engine::~Engine() {
  if (initiated_) System_Shutdown();
  if (log_) std::fclose(log_);
}

// The global is cleared before the delete, so that hgeCreate makes a new engine afterwards and
// does not hand out one that is gone.
void Engine::Release() {
  if (--refs_ > 0) return;
  if (theEngine == this) theEngine = nullptr;
  delete this;
}

double Engine::realSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

// A call while already initiated changes nothing and returns true. A failure leaves the reason in
// error_ and initiated_ false; a backend that would not open is dropped, so the other methods see
// no backend at all.
bool Engine::System_Initiate() {
  if (initiated_) return true;
  error_.clear();
  readTestSettings(&test_);
  // readTestSettings may have changed test_, so the frame list is handed on again here as well as
  // when the state is set.
  shots_.setFrames(test_.screenshots);
  if (!script_.load(test_.scriptPath, &error_)) return false;
  if (!pacer_.openStep(testMode(), test_.frameFile, test_.paceWith, &error_)) return false;

  // A termination signal ends the run as a quit does, headless or in a window.
  installStopSignals();
  backend_ = test_.headless ? makeHeadlessBackend() : makeDesktopBackend();
  BackendSettings settings;
  settings.title = title_;
  settings.width = screenWidth_;
  settings.height = screenHeight_;
  settings.windowed = windowed_;
  settings.vsync = fps_ == HGEFPS_VSYNC;
  settings.hideMouse = hideMouse_;
  if (!backend_->Open(settings, &error_)) {
    backend_.reset();
    return false;
  }
  // Quads without a texture are drawn as filled rectangles, which use the renderer's own blend
  // mode; SDL's default would ignore their alpha.
  SDL_SetRenderDrawBlendMode(backend_->Renderer(), SDL_BLENDMODE_BLEND);
  // A window that opens under the mouse may never hear it enter.
  input_.mouseOver = backend_->MouseInside(&input_.mouseX, &input_.mouseY);

  // The pacer is told whether the renderer really waits for the retrace, not whether that was
  // asked for: the request can go unmet, for example with the software renderer as fallback.
  pacer_.choose(testMode(), fps_, backend_->HasVsync());
  initiated_ = true;
  return true;
}

// Must run while the renderer is still open, since SDL frees its textures with it. The targets
// hold nothing but ids of entries in textures_, so they are dropped together.
void Engine::destroyTextures() {
  for (auto& entry : textures_)
    if (entry.second.sdl) SDL_DestroyTexture(entry.second.sdl);
  textures_.clear();
  targets_.clear();
  drawTarget_ = 0;
}

void Engine::System_Shutdown() {
  if (!initiated_) return;
  // From here on a termination signal ends the program at once: a shutdown that hangs
  // can still be ended from outside.
  noteEnding();
  destroyTextures();
  backend_->Close();
  backend_.reset();
  initiated_ = false;
}

// Runs the loop on the calling thread and returns true however it ends: by the frame function, by
// a quit or at the exit frame. False means that it never began, with the reason in error_.
bool Engine::System_Start() {
  if (!initiated_) {
    error_ = "System_Start: the engine is not initiated";
    return false;
  }
  if (!frameFunc_) {
    error_ = "System_Start: no frame function";
    return false;
  }
  quit_ = false;
  // Taken just before the loop, or the first delta would include the time spent on loading.
  lastFrameReal_ = realSeconds();
  for (;;) {
    pacer_.beforeFrame(logLine);
    held_ = script_.held(frame_, logLine);
    // A held frame keeps the number of the one before it, so scripted events and screenshots,
    // which go by that number, are not passed over while the script waits.
    if (!held_) ++frame_;
    beginFrameInput();
    takeStopRequest();
    // A quit found among the events, or a stop request, leaves before the frame function runs
    // again.
    if (quit_) break;
    if (testMode()) {
      // The virtual time is a sum of whole microseconds, so it gathers no float error: a step of
      // 0.0166667 s adds 16667 each time, and 60 steps give 1.00002 s. It moves on in held frames
      // too.
      virtualMicros_ += std::llround(double(test_.fixedDelta) * 1e6);
      delta_ = test_.fixedDelta;
      time_ = float(double(virtualMicros_) / 1e6);
    } else {
      double now = realSeconds();
      // The difference is taken in doubles and narrowed last; two floats subtracted late in a long
      // run would have lost the small digits.
      delta_ = float(std::max(0.0, now - lastFrameReal_));
      lastFrameReal_ = now;
      time_ = float(now);
    }
    // True ends the loop at once: this frame is neither drawn nor paced.
    if (frameFunc_()) break;
    // A headless test run may put pixels only into the frames it takes a picture of.
    // The drawing code still runs in every frame, so that what it leaves on shared
    // objects (a font's colour) is the same as with every frame drawn.
    pixels_ = !(test_.headless && test_.drawShotsOnly) || (!held_ && shots_.listed(frame_));
    if (renderFunc_) renderFunc_();
    // Switched back on right after the render function, so that drawing done elsewhere, such as in
    // the frame function, is not dropped.
    pixels_ = true;
    // The exit frame is still run and drawn: with exitAfter at 10 the loop ends after the frame
    // numbered 10. 0 sets no limit.
    if (quit_ || (!held_ && test_.exitAfter > 0 && frame_ >= test_.exitAfter)) break;
    pacer_.afterFrame(delta_, lastFrameReal_, realSeconds());
  }
  held_ = false;
  pacer_.end();
  return true;
}

// Works in two passes: the first vsnprintf only measures and the second fills a string of that
// size, so long lines are not cut. Callers give no line break, as it is added here.
void Engine::System_Log(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  // One pass uses up a va_list, so the measuring pass gets its own copy.
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n >= 0) {
    // The extra character takes vsnprintf's closing zero, which the line break then replaces:
    // "abc" measures 3 and ends up as four characters.
    std::string line(size_t(n) + 1, '\0');
    std::vsnprintf(&line[0], line.size(), format, args);
    line.back() = '\n';
    // The flush is checked as well as the write, because fwrite may only fill a buffer and a full
    // disk then shows at the flush. It also puts each line in the file before the program goes on.
    if (log_ && (std::fwrite(line.data(), 1, line.size(), log_) != line.size() || std::fflush(log_) != 0)) {
      // A full disk (or a file size limit) takes the log away: the program goes on without
      // it, as without a log from the start.
      const int cause = errno;
      std::fclose(log_);
      log_ = nullptr;
      std::fprintf(stderr, "Druvan: the log file '%s' cannot be written (%s); running without it\n",
                   logPath_.c_str(), std::strerror(cause));
    }
    // Without a log, an error (a save that failed, a box) still reaches the player.
    if (!log_ && line.rfind("Error", 0) == 0) std::fprintf(stderr, "Druvan: %s", line.c_str());
  }
  va_end(args);
}

// States may be set before there is a backend: they are kept, and System_Initiate passes the
// window's ones on. With a backend open, window mode and mouse hiding also take effect at once.
void Engine::System_SetState(hgeBoolState state, bool value) {
  switch (state) {
    case HGE_WINDOWED:
      // A mode that is already set must not reach the backend: the desktop one would give the
      // window its design size again and move it to the centre.
      if (windowed_ != value && backend_) backend_->SetWindowed(value);
      windowed_ = value;
      break;
    case HGE_ZBUFFER:
      zbuffer_ = value;
      break;
    case HGE_TEXTUREFILTER:
      textureFilter_ = value;
      break;
    case HGE_USESOUND:
      useSound_ = value;
      break;
    case HGE_DONTSUSPEND:
      dontSuspend_ = value;
      break;
    case HGE_HIDEMOUSE:
      hideMouse_ = value;
      if (backend_) backend_->SetHideMouse(value);
      break;
    case HGE_SHOWSPLASH:
      showSplash_ = value;
      break;
    case HGE_HEADLESS:
      // The backend is chosen once, in System_Initiate, so a change after that is ignored.
      if (!initiated_) test_.headless = value;
      break;
  }
}

// The render and focus functions may be null and are then skipped. The frame function is checked
// only before the loop starts, so it must stay set while the loop runs.
void Engine::System_SetState(hgeFuncState state, hgeCallback value) {
  switch (state) {
    case HGE_FRAMEFUNC:
      frameFunc_ = value;
      break;
    case HGE_RENDERFUNC:
      renderFunc_ = value;
      break;
    case HGE_FOCUSLOSTFUNC:
      focusLostFunc_ = value;
      break;
    case HGE_FOCUSGAINFUNC:
      focusGainFunc_ = value;
      break;
  }
}

// Width and height are the design size that the renderer scales and that coversOutput and
// renderGrid test against, so they are fixed while the engine is initiated. Zero and negative
// sizes are ignored.
void Engine::System_SetState(hgeIntState state, int value) {
  switch (state) {
    case HGE_SCREENWIDTH:
      if (!initiated_ && value > 0) screenWidth_ = value;
      break;
    case HGE_SCREENHEIGHT:
      if (!initiated_ && value > 0) screenHeight_ = value;
      break;
    case HGE_SCREENBPP:
      screenBpp_ = value;
      break;
    case HGE_FPS:
      if (!initiated_) fps_ = value;
      break;
    case HGE_EXITAFTERFRAMES:
      test_.exitAfter = std::max(0, value);
      break;
  }
}

void Engine::System_SetState(hgeFloatState state, float value) {
  switch (state) {
    case HGE_FIXEDDELTA:
      if (!initiated_) test_.fixedDelta = clampFixedDelta(value);
      break;
  }
}

void Engine::System_SetState(hgeStringState state, const char* value) {
  if (state == HGE_ICON) {
    // Unlike the other strings, the icon is kept as the caller's own pointer, null included, so
    // its text must live as long as anyone may ask for it.
    icon_ = value;
    return;
  }
  std::string v = value ? value : "";
  switch (state) {
    case HGE_ICON:
      break;
    case HGE_TITLE:
      title_ = v;
      if (backend_) backend_->SetTitle(title_.c_str());
      break;
    case HGE_INIFILE:
      iniPath_ = v;
      ini_.Open(v);
      // The settings file and the log may be named in either order, so both cases call this; it
      // writes nothing until a log is open.
      reportUnreadableSettings();
      break;
    case HGE_LOGFILE:
      // The old log is closed before the new one is opened, since both names may lead to the same
      // file. An empty name just ends logging.
      if (log_) std::fclose(log_);
      log_ = nullptr;
      logPath_ = v;
      // Each run starts a new log, written only into a regular file: a FIFO, a device or a
      // folder there would block the start or take the lines elsewhere, and a hard link
      // would empty the file under its other name.
      if (!v.empty()) log_ = openRegularFileForWriting(v);
      if (!v.empty() && !log_) {
        const int cause = errno;
        // For these causes the system's own wording would tell the player little, so they share a
        // message that says what is expected of the path.
        if (cause == ELOOP || cause == ENXIO || cause == EISDIR || cause == EINVAL || cause == EMLINK)
          std::fprintf(stderr,
                       "Druvan: the log file '%s' cannot be written as a plain file; running without it\n",
                       v.c_str());
        else
          std::fprintf(stderr,
                       "Druvan: the log file '%s' cannot be opened for writing (%s); running without it\n",
                       v.c_str(), std::strerror(cause));
      }
      reportUnreadableSettings();
      break;
    case HGE_INPUTSCRIPT:
      test_.scriptPath = v;
      break;
    case HGE_SCREENSHOTS:
      test_.screenshots = v;
      shots_.setFrames(v);
      break;
    case HGE_SCREENSHOTDIR:
      test_.screenshotDir = v.empty() ? "." : v;
      break;
  }
}

bool Engine::System_GetState(hgeBoolState state) {
  switch (state) {
    case HGE_WINDOWED:
      return windowed_;
    case HGE_ZBUFFER:
      return zbuffer_;
    case HGE_TEXTUREFILTER:
      return textureFilter_;
    case HGE_USESOUND:
      return useSound_;
    case HGE_DONTSUSPEND:
      return dontSuspend_;
    case HGE_HIDEMOUSE:
      return hideMouse_;
    case HGE_SHOWSPLASH:
      return showSplash_;
    case HGE_HEADLESS:
      return test_.headless;
  }
  return false;
}

hgeCallback Engine::System_GetState(hgeFuncState state) {
  switch (state) {
    case HGE_FRAMEFUNC:
      return frameFunc_;
    case HGE_RENDERFUNC:
      return renderFunc_;
    case HGE_FOCUSLOSTFUNC:
      return focusLostFunc_;
    case HGE_FOCUSGAINFUNC:
      return focusGainFunc_;
  }
  return nullptr;
}

int Engine::System_GetState(hgeIntState state) {
  switch (state) {
    case HGE_SCREENWIDTH:
      return screenWidth_;
    case HGE_SCREENHEIGHT:
      return screenHeight_;
    case HGE_SCREENBPP:
      return screenBpp_;
    case HGE_FPS:
      return fps_;
    case HGE_EXITAFTERFRAMES:
      return test_.exitAfter;
  }
  return 0;
}

float Engine::System_GetState(hgeFloatState state) {
  switch (state) {
    case HGE_FIXEDDELTA:
      return test_.fixedDelta;
  }
  return 0;
}

// Apart from the icon, the pointers lead into the engine's own strings and hold only until the
// same state is set again.
const char* Engine::System_GetState(hgeStringState state) {
  switch (state) {
    case HGE_ICON:
      return icon_;
    case HGE_TITLE:
      return title_.c_str();
    case HGE_INIFILE:
      return iniPath_.c_str();
    case HGE_LOGFILE:
      return logPath_.c_str();
    case HGE_INPUTSCRIPT:
      return test_.scriptPath.c_str();
    case HGE_SCREENSHOTS:
      return test_.screenshots.c_str();
    case HGE_SCREENSHOTDIR:
      return test_.screenshotDir.c_str();
  }
  return "";
}

// The text is stored and logged before it is decided whether to show a box, so a headless run
// leaves the same record as one with a window.
void Engine::System_ErrorBox(const char* text) {
  const char* t = text ? text : "";
  errorBoxes_.push_back(t);
  System_Log("Error: %s", t);
  // Headless and test runs never show a box, so nothing waits for a click.
  if (test_.headless || testMode()) return;
  // An error before the window opens, or after it is closed, still gets a box, only without a
  // parent.
  if (backend_)
    backend_->ShowError("Error", t);
  else
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", t, nullptr);
}

void Engine::Ini_SetInt(const char* section, const char* name, int value) {
  Ini_SetString(section, name, std::to_string(value).c_str());
}

// Leading blanks and a sign are accepted and whatever follows the digits is ignored, so "12px"
// gives 12. Text without a number, or a number that does not fit an int, gives def_val and not a
// clamped value.
int Engine::Ini_GetInt(const char* section, const char* name, int def_val) {
  std::string v;
  if (!section || !name || !ini_.Get(section, name, &v)) return def_val;
  const char* s = v.c_str();
  while (*s == ' ' || *s == '\t') ++s;
  const char* digits = (*s == '-' || *s == '+') ? s + 1 : s;
  // strtol returns 0 when it finds no digits, which could not be told from a real 0, so the first
  // digit is checked here.
  if (*digits < '0' || *digits > '9') return def_val;
  errno = 0;
  long n = std::strtol(s, nullptr, 10);
  // Both tests are needed: with a 64-bit long, 3000000000 passes strtol and fails only the int
  // range, while with a 32-bit long only ERANGE tells.
  if (errno == ERANGE || n < INT_MIN || n > INT_MAX) return def_val;
  return int(n);
}

// Does nothing when no settings file is open; a null value is stored as an empty one. The caller
// is not told of a failed save, which goes to the log.
void Engine::Ini_SetString(const char* section, const char* name, const char* value) {
  if (!section || !name || !ini_.IsOpen()) return;
  reportSettingsSave(ini_.Set(section, name, value ? value : ""));
}

void Engine::Ini_BeginBatch() { ini_.BeginBatch(); }

void Engine::Ini_EndBatch() { reportSettingsSave(ini_.EndBatch()); }

void Engine::reportUnreadableSettings() {
  if (log_ && ini_.Unreadable())
    System_Log("The settings file '%s' cannot be read; the settings start from their defaults",
               iniPath_.c_str());
}

// The news of a file that was set aside is given whether or not the save worked. The failure lines
// begin with "Error", so System_Log sends them to stderr when there is no log; a file that cannot
// be moved is mentioned only when TakeUnmovableNotice agrees.
void Engine::reportSettingsSave(bool written) {
  const std::string keptAs = ini_.TakeSetAside();
  if (!keptAs.empty())
    System_Log("The settings file '%s' that could not be read is kept as '%s'", iniPath_.c_str(),
               keptAs.c_str());
  if (written) return;
  if (ini_.TooLarge())
    System_Log("Error: the settings file '%s' would grow past the %zu MiB a start reads; it is not saved",
               iniPath_.c_str(), kTextFileLimit >> 20);
  else if (!ini_.Unmovable())
    System_Log("Error: cannot write the settings file '%s'", iniPath_.c_str());
  else if (ini_.TakeUnmovableNotice())
    System_Log(
        "Error: the settings file '%s' that could not be read cannot be moved aside; the settings "
        "are not saved while it stands there",
        iniPath_.c_str());
}

// The result points into iniValue_, which the next call overwrites, so copy it before asking for
// another value. The default comes back as the caller's own pointer.
const char* Engine::Ini_GetString(const char* section, const char* name, const char* def_val) {
  if (!section || !name || !ini_.Get(section, name, &iniValue_)) return def_val;
  // 1023 bytes and the closing zero just fill a buffer of 1024.
  if (iniValue_.size() > kIniValueMax) iniValue_.resize(kIniValueMax);
  return iniValue_.c_str();
}

// Milliseconds that wrap to 0 after 2^32, about 49.7 days; an unsigned difference of two readings
// stays right across the wrap. The step through uint64_t is needed because converting a double
// that is too big for uint32_t is undefined. In test mode the value changes only from frame to
// frame.
uint32_t Engine::Timer_GetTickCount() {
  if (testMode()) return uint32_t(uint64_t(virtualMicros_ / 1000));
  return uint32_t(uint64_t(realSeconds() * 1000.0));
}

void Engine::Input_GetMousePos(float* x, float* y) {
  if (x) *x = input_.mouseX;
  if (y) *y = input_.mouseY;
}

// Tells of a press that came in this frame, not of a key being held, since beginFrameInput clears
// the table each time. A code outside 0 to 255 would index past it and counts as not pressed.
bool Engine::Input_KeyDown(int key) { return key >= 0 && key < 256 && input_.down[key]; }

bool Engine::Input_KeyUp(int key) { return key >= 0 && key < 256 && input_.up[key]; }

// Forms this frame's input: the window system's events, then the script's
// events of this frame; one queued key reaches the program per frame.
void Engine::beginFrameInput() {
  // Presses, releases and the wheel belong to one frame and start empty; the mouse position and
  // the queue of keys carry over.
  std::memset(input_.down, 0, sizeof input_.down);
  std::memset(input_.up, 0, sizeof input_.up);
  input_.wheel = 0;
  key_ = chr_ = 0;
  lastKeyTakesText_ = false;
  // Window events are read in held frames too, so that a waiting program can still be closed.
  if (backend_) {
    SDL_Event ev;
    while (backend_->PollEvent(&ev)) handleEvent(ev);
  }
  // A held frame gets no scripted input, and its queued keys wait.
  if (held_) return;
  script_.play(frame_, &input_);
  // Three keys that arrive together are handed out one by one, in this frame and the next two that
  // are not held.
  if (!input_.keys.empty()) {
    key_ = input_.keys.front().key;
    chr_ = input_.keys.front().chr;
    input_.keys.pop_front();
  }
}

// A request from outside ends the loop as a quit: once, with the reason in the log.
void Engine::takeStopRequest() {
  // System_Start resets quit_ but not stopNoted_, so a request ends one loop and a program that
  // starts another is not stopped again by the same cause.
  if (quit_ || stopNoted_) return;
  if (backend_ && backend_->WindowDestroyed()) {
    System_Log("The window was destroyed from outside; the program ends as when it is closed");
  } else if (const int signal = stopSignal(); signal != 0) {
    System_Log("Signal %d (%s) received; the program ends as when it is closed", signal,
               signal == SIGTERM  ? "SIGTERM"
               : signal == SIGINT ? "SIGINT"
                                  : "?");
  } else {
    return;
  }
  stopNoted_ = true;
  quit_ = true;
}

// Records one event in input_ or in the engine's flags. The focus functions are the exception:
// they run at once, while the frame's input is still being gathered.
void Engine::handleEvent(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_QUIT:
      if (!quit_) System_Log("The window was closed; the program ends");
      quit_ = true;
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // What the targets held is gone; whoever keeps a picture in one draws it again.
      ++targetsLost_;
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_ENTER:
          input_.mouseOver = true;
          break;
        case SDL_WINDOWEVENT_LEAVE:
          input_.mouseOver = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (focusLostFunc_) focusLostFunc_();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (focusGainFunc_) focusGainFunc_();
          break;
      }
      break;
    case SDL_KEYDOWN: {
      int vk = virtualKeyFromSdl(ev.key.keysym.sym);
      // A key without a virtual code is dropped here, but a character it types still arrives as
      // text.
      if (!vk) break;
      // Auto-repeat queues the key again, as a text field expects, but is not a new press for
      // Input_KeyDown.
      if (!ev.key.repeat) input_.down[vk] = true;
      int chr = controlChar(vk);
      input_.queueKey(vk, chr);
      // A key with no control character waits for the text event after it: pressing A queues the
      // key with character 0, and the text "a" then completes that entry, so the program sees one
      // key and not two.
      lastKeyTakesText_ = chr == 0;
      break;
    }
    case SDL_KEYUP: {
      int vk = virtualKeyFromSdl(ev.key.keysym.sym);
      if (vk) input_.up[vk] = true;
      break;
    }
    case SDL_TEXTINPUT:
      // Only the first character can join the waiting key; the others of a longer text are queued
      // with key 0.
      for (int c : typedCharacters(ev.text.text)) {
        if (!c) continue;
        // The character belongs to the key that produced it.
        if (lastKeyTakesText_ && !input_.keys.empty() && input_.keys.back().chr == 0)
          input_.keys.back().chr = c;
        else
          input_.queueKey(0, c);
        lastKeyTakesText_ = false;
      }
      break;
    case SDL_MOUSEMOTION:
      // With the renderer's logical size set, SDL reports the mouse already in design coordinates,
      // so no scaling is done here.
      input_.mouseX = float(ev.motion.x);
      input_.mouseY = float(ev.motion.y);
      input_.mouseOver = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Other buttons give 0: they update the position but press nothing.
      int vk = ev.button.button == SDL_BUTTON_LEFT     ? HGEK_LBUTTON
               : ev.button.button == SDL_BUTTON_RIGHT  ? HGEK_RBUTTON
               : ev.button.button == SDL_BUTTON_MIDDLE ? HGEK_MBUTTON
                                                       : 0;
      input_.mouseX = float(ev.button.x);
      input_.mouseY = float(ev.button.y);
      if (vk) (ev.type == SDL_MOUSEBUTTONDOWN ? input_.down : input_.up)[vk] = true;
      break;
    }
    case SDL_MOUSEWHEEL:
      // A flipped wheel reports the opposite sign, which is undone so that a positive value keeps
      // its meaning.
      input_.wheel += ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y;
      break;
  }
}

// Target 0 opens the frame's scene, any other id a scene inside it that draws into a texture. With
// pixels off it reports success but opens nothing, so the drawing code still runs and Gfx_EndScene
// has nothing to present.
bool Engine::Gfx_BeginScene(HTARGET target) {
  if (!backend_) return false;
  if (!pixels_) return true;
  SDL_Renderer* r = backend_->Renderer();
  if (target != 0) {
    // Only from the frame: drawing into one target at a time, inside the frame's scene.
    auto it = targets_.find(target);
    if (!inScene_ || drawTarget_ != 0 || it == targets_.end()) return false;
    auto tex = textures_.find(it->second);
    if (tex == textures_.end() || !tex->second.sdl || SDL_SetRenderTarget(r, tex->second.sdl) != 0)
      return false;
    drawTarget_ = target;
    SDL_RenderSetClipRect(r, nullptr);
    clearToBlack(r);
    // Blending over opaque black keeps the alpha at 255, so the target can later be copied without
    // blending, unless Gfx_Clear fills it with a see-through colour.
    tex->second.opaque = true;
    return true;
  }
  inScene_ = true;
  SDL_RenderSetClipRect(r, nullptr);
  // The frame starts black; the clear waits for the first drawing, which may cover it all.
  clearPending_ = true;
  return true;
}

// Called before the first drawing that does not cover the output, and by Gfx_EndScene for a frame
// in which nothing was drawn.
void Engine::clearPending() {
  if (!clearPending_ || !backend_) return;
  clearPending_ = false;
  clearToBlack(backend_->Renderer());
}

// Decides whether the black clear can be skipped. A false answer costs one clear, but a wrong true
// would leave old pixels on show, so every doubt gives false. The corners run top left, top right,
// bottom right, bottom left.
bool Engine::coversOutput(const hgeQuad& q, bool opaqueTexture) const {
  if (!opaqueTexture || q.tex == 0) return false;
  const hgeVertex* v = q.v;
  for (int i = 0; i < 4; ++i)
    if ((v[i].col >> 24) != 0xFF) return false;
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
  if (v[1].tx != v[2].tx || v[0].tx != v[3].tx || v[0].ty != v[1].ty || v[2].ty != v[3].ty) return false;
  if (!(v[0].x <= 0 && v[0].y <= 0 && v[1].x >= float(screenWidth_) && v[3].y >= float(screenHeight_)))
    return false;
  SDL_Renderer* r = backend_->Renderer();
  if (SDL_RenderIsClipEnabled(r)) return false;
  // The design area must be the whole output: no bars beside or above a scaled frame.
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0) return false;
  SDL_Rect viewport;
  SDL_RenderGetViewport(r, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(r, &sx, &sy);
  // A 1024 by 768 design on a 1920 by 1080 output is scaled by 1.40625 to 1440 by 1080; bars
  // remain at the sides, so the answer is false.
  return viewport.x == 0 && viewport.y == 0 && std::lround(viewport.w * sx) == ow &&
         std::lround(viewport.h * sy) == oh;
}

// Closes the inner scene first: with a target open the frame's scene goes on, and a second call
// ends and shows it.
void Engine::Gfx_EndScene() {
  if (!backend_) return;
  if (drawTarget_ != 0) {
    // Back to the frame, with its own clipping and scale.
    SDL_SetRenderTarget(backend_->Renderer(), nullptr);
    drawTarget_ = 0;
    return;
  }
  if (!inScene_) return;
  clearPending();
  inScene_ = false;
  // Taken before Present, after which the frame can no longer be read back reliably. A held frame
  // has the number of an earlier one and would take that picture again.
  if (!held_) shots_.take(frame_, test_.screenshotDir, *backend_, logLine);
  SDL_RenderSetClipRect(backend_->Renderer(), nullptr);
  backend_->Present();
}

void Engine::Gfx_Clear(uint32_t color) {
  // While a capture list is set, calls are only noted in it and the renderer is left alone;
  // Gfx_Replay carries them out later.
  if (capture_) {
    hgeCommand c;
    c.kind = hgeCommand::Clear;
    c.color = color;
    capture_->push_back(c);
    return;
  }
  if (!backend_ || !pixels_) return;
  SDL_Color c = toSdlColor(color);
  SDL_Renderer* r = backend_->Renderer();
  SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
  SDL_BlendMode old;
  SDL_GetRenderDrawBlendMode(r, &old);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, old);
  if (drawTarget_ == 0) {
    // The frame has just been filled, so the black clear still waiting would wipe this colour out.
    clearPending_ = false;
  } else if (auto it = textures_.find(targets_[drawTarget_]); it != textures_.end()) {
    // A see-through fill means that the target's texture must be blended when it is drawn.
    it->second.opaque = c.a == 255;
  }
}

// Makes the SDL texture on first use: reads the file that Texture_Load noted, uploads the pixels
// and frees them. A picture that is never drawn thus costs no more than its header check. Null
// means that there is nothing to draw.
SDL_Texture* Engine::uploaded(Texture& t) {
  if (t.sdl || !backend_) return t.sdl;
  if (!t.file.empty()) {
    DdsImage image;
    const bool read = readDdsFile(t.file, &image) == DdsResult::Ok;
    // Callers may have worked out texture coordinates from the size given at load time, so a file
    // that has changed its size since is refused.
    if (read && image.width == t.width && image.height == t.height) {
      t.pixels = std::move(image.argb);
      t.opaque = allOpaque(t.pixels);
    } else {
      // Changed or gone since it was loaded: the texture stays empty and draws nothing.
      System_Log("Error: the picture '%s' cannot be read any more", t.file.c_str());
    }
    // Cleared after a failure too, so a lost picture is logged once and not at every draw.
    t.file.clear();
  }
  if (t.pixels.empty()) return nullptr;
  SDL_Renderer* r = backend_->Renderer();
  t.sdl = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.width, t.height);
  // The pixels are kept here, so the next draw tries again.
  if (!t.sdl) return nullptr;
  SDL_UpdateTexture(t.sdl, nullptr, t.pixels.data(), t.width * 4);
  SDL_SetTextureBlendMode(t.sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t.sdl, SDL_ScaleModeNearest);
  t.smooth = false;
  // The swap gives the memory back, where clear() would keep the capacity.
  std::vector<uint32_t>().swap(t.pixels);
  return t.sdl;
}

// Most quads are unrotated rectangles of one colour over a whole-pixel region
// of their texture; those go through the renderer's copy and fill paths, which
// are far cheaper than triangles on the software renderer. False: not such a quad.
bool Engine::renderAxisAligned(const hgeQuad& q, SDL_Texture* tex, bool opaque) {
  const hgeVertex* v = q.v;
  uint32_t col = v[0].col;
  if (v[1].col != col || v[2].col != col || v[3].col != col) return false;
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
  // Empty and mirrored rectangles go on to the triangles, as the width and height of dst must be
  // positive.
  if (!(v[1].x > v[0].x) || !(v[3].y > v[0].y)) return false;
  SDL_Renderer* r = backend_->Renderer();
  SDL_Color c = toSdlColor(col);
  SDL_FRect dst{v[0].x, v[0].y, v[1].x - v[0].x, v[3].y - v[0].y};
  if (!tex) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(r, &dst);
    return true;
  }
  if (v[1].tx != v[2].tx || v[0].tx != v[3].tx || v[0].ty != v[1].ty || v[2].ty != v[3].ty) return false;
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  float sx0 = v[0].tx * tw, sy0 = v[0].ty * th, sx1 = v[1].tx * tw, sy1 = v[3].ty * th;
  // Only whole-pixel regions, not mirrored; anything else keeps the exact triangle path.
  auto whole = [](float f) { return std::fabs(f - std::round(f)) < 1e-3f; };
  // A coordinate made by dividing by the texture's size may come back as 32.99999 instead of 33.
  // That is near enough to pass, and lround below makes it 33, where a plain cast would give 32.
  if (!whole(sx0) || !whole(sy0) || !whole(sx1) || !whole(sy1) || !(sx1 > sx0) || !(sy1 > sy0)) return false;
  SDL_Rect src{int(std::lround(sx0)), int(std::lround(sy0)), int(std::lround(sx1 - sx0)),
               int(std::lround(sy1 - sy0))};
  // Both factors stay with the texture and not with the call, so they are set back to neutral
  // after the copy.
  SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(tex, c.a);
  // An opaque picture drawn opaque covers the frame: blending would give the same pixels, slower.
  bool cover = opaque && c.a == 255;
  if (cover) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
  SDL_RenderCopyF(r, tex, &src, &dst);
  if (cover) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

// Takes the cheapest way that fits: a rectangle copy or fill, two triangles, or a grid of cells. A
// captured quad also notes the filter state of this moment, since another may be set when it is
// replayed.
void Engine::Gfx_RenderQuad(const hgeQuad* quad) {
  if (!quad) return;
  if (capture_) {
    hgeCommand c;
    c.kind = hgeCommand::Quad;
    c.smooth = textureFilter_;
    c.quad = *quad;
    capture_->push_back(c);
    return;
  }
  if (!backend_ || !pixels_) return;
  SDL_Texture* tex = nullptr;
  bool opaqueTexture = false;
  if (quad->tex) {
    auto it = textures_.find(quad->tex);
    if (it == textures_.end()) return;  // freed or never loaded: nothing to draw
    tex = uploaded(it->second);
    if (!tex) return;
    // Read after uploaded, which finds out the flag when a picture's pixels are first read.
    opaqueTexture = it->second.opaque;
    // The filter state is read at draw time, also for textures loaded earlier.
    if (it->second.smooth != textureFilter_) {
      SDL_SetTextureScaleMode(tex, textureFilter_ ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      it->second.smooth = textureFilter_;
    }
  }
  // With a target open the frame's clear has to wait, because clearing now would wipe the target
  // instead.
  if (clearPending_ && drawTarget_ == 0) {
    // A picture over the whole output leaves nothing of the clear to see.
    if (coversOutput(*quad, opaqueTexture))
      clearPending_ = false;
    else
      clearPending();
  }
  if (renderAxisAligned(*quad, tex, opaqueTexture)) return;
  // Without a texture the side counts as 1, so the load that renderGrid tests is the area alone.
  int side = 1;
  if (tex) {
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    side = std::max(tw, th);
  }
  float x[4], y[4];
  for (int i = 0; i < 4; ++i) {
    x[i] = quad->v[i].x;
    y[i] = quad->v[i].y;
  }
  const QuadGrid grid = quadGrid(x, y, side);
  if (grid.columns == 1 && grid.rows == 1) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
      v[i].position = SDL_FPoint{x[i], y[i]};
      v[i].color = toSdlColor(quad->v[i].col);
      v[i].tex_coord = SDL_FPoint{quad->v[i].tx, quad->v[i].ty};
    }
    // The two triangles share the diagonal from corner 0 to corner 2.
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(backend_->Renderer(), tex, v, 4, kIndices, 6);
    return;
  }
  renderGrid(*quad, tex, grid, side);
}

// Draws a quad as a grid of cells whose corners are shared, so that the renderer's
// fill rule leaves neither gaps nor double-blended seams between them. Cells outside the
// screen are left out; a cell still too large for the renderer is not drawn at all.
void Engine::renderGrid(const hgeQuad& q, SDL_Texture* tex, QuadGrid grid, int textureSide) {
  float x[4], y[4], tx[4], ty[4], channel[4][4];
  for (int i = 0; i < 4; ++i) {
    x[i] = q.v[i].x;
    y[i] = q.v[i].y;
    tx[i] = q.v[i].tx;
    ty[i] = q.v[i].ty;
    // Channel 0 is blue, 1 green, 2 red and 3 alpha, so the colour is put together below in the
    // order 2, 1, 0, 3.
    for (int k = 0; k < 4; ++k) channel[k][i] = float((q.v[i].col >> (8 * k)) & 0xFF);
  }
  // Corners outnumber cells by one each way: 3 columns and 2 rows need 4 by 3 nodes, and the node
  // in row 1, column 2 has index 1 * 4 + 2 = 6.
  const int across = grid.columns + 1;
  std::vector<SDL_Vertex> nodes(size_t(across) * (grid.rows + 1));
  for (int r = 0; r <= grid.rows; ++r)
    for (int c = 0; c <= grid.columns; ++c) {
      const double u = double(c) / grid.columns, v = double(r) / grid.rows;
      SDL_Vertex& n = nodes[size_t(r) * across + c];
      gridPoint(x, y, u, v, &n.position.x, &n.position.y);
      gridPoint(tx, ty, u, v, &n.tex_coord.x, &n.tex_coord.y);
      float value[4];
      for (int k = 0; k < 4; ++k) {
        // gridPoint works on a pair of values, so the channel is passed twice and the second
        // result dropped.
        float unused;
        gridPoint(channel[k], channel[k], u, v, &value[k], &unused);
      }
      // Without the clamp a value that rounds to 256 would wrap to 0 in a byte.
      auto byte = [](float f) { return uint8_t(std::lround(std::clamp(f, 0.0f, 255.0f))); };
      n.color = SDL_Color{byte(value[2]), byte(value[1]), byte(value[0]), byte(value[3])};
    }
  std::vector<int> indices;
  indices.reserve(size_t(grid.columns) * grid.rows * 6);
  for (int r = 0; r < grid.rows; ++r)
    for (int c = 0; c < grid.columns; ++c) {
      // The same corner order as in the quad itself, so the index pattern of the two triangles
      // fits here too.
      const int corner[4] = {r * across + c, r * across + c + 1, (r + 1) * across + c + 1,
                             (r + 1) * across + c};
      float cx[4], cy[4];
      for (int i = 0; i < 4; ++i) {
        cx[i] = nodes[size_t(corner[i])].position.x;
        cy[i] = nodes[size_t(corner[i])].position.y;
      }
      // A cell goes only when its bounding box lies wholly beyond one edge; one that crosses an
      // edge is kept.
      if (*std::max_element(cx, cx + 4) < 0 || *std::min_element(cx, cx + 4) > screenWidth_ ||
          *std::max_element(cy, cy + 4) < 0 || *std::min_element(cy, cy + 4) > screenHeight_)
        continue;
      if (largerTriangleArea(cx, cy) * textureSide > kTriangleLoadLimit) continue;
      for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(corner[i]);
    }
  if (indices.empty()) return;
  SDL_RenderGeometry(backend_->Renderer(), tex, nodes.data(), int(nodes.size()), indices.data(),
                     int(indices.size()));
}

void Engine::Gfx_SetClipping(int x, int y, int w, int h) {
  if (capture_) {
    hgeCommand c;
    c.kind = hgeCommand::Clip;
    c.clip[0] = x;
    c.clip[1] = y;
    c.clip[2] = w;
    c.clip[3] = h;
    capture_->push_back(c);
    return;
  }
  if (!backend_ || !pixels_) return;
  // A negative width or height counts as 0. A captured command keeps the raw numbers and comes
  // through here when it is replayed.
  SDL_Rect rect{x, y, std::max(0, w), std::max(0, h)};
  SDL_RenderSetClipRect(backend_->Renderer(), &rect);
}

void Engine::Gfx_SetClipping() {
  if (capture_) {
    hgeCommand c;
    c.kind = hgeCommand::ClipOff;
    capture_->push_back(c);
    return;
  }
  if (backend_ && pixels_) SDL_RenderSetClipRect(backend_->Renderer(), nullptr);
}

// False as soon as the design is stretched, for example 1024 by 768 on a larger fullscreen
// display. The output is asked each time, since its size can change.
bool Engine::Gfx_IsUnscaled() {
  if (!backend_) return false;
  SDL_Renderer* r = backend_->Renderer();
  int ow = 0, oh = 0;
  if (SDL_GetRendererOutputSize(r, &ow, &oh) != 0) return false;
  return ow == screenWidth_ && oh == screenHeight_;
}

// Goes through the normal drawing calls, so with a capture list set the commands are copied into
// that list; they must not lie in it themselves, as it may move while it grows. Quads whose
// texture has been freed meanwhile draw nothing.
void Engine::Gfx_Replay(const hgeCommand* commands, size_t count) {
  if (!commands) return;
  // Each quad sets its own filter state, so the engine's is put back at the end.
  const bool filter = textureFilter_;
  for (size_t i = 0; i < count; ++i) {
    const hgeCommand& c = commands[i];
    switch (c.kind) {
      case hgeCommand::Quad:
        textureFilter_ = c.smooth;
        Gfx_RenderQuad(&c.quad);
        break;
      case hgeCommand::Clip:
        Gfx_SetClipping(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
        break;
      case hgeCommand::ClipOff:
        Gfx_SetClipping();
        break;
      case hgeCommand::Clear:
        Gfx_Clear(c.color);
        break;
    }
  }
  textureFilter_ = filter;
}

bool Engine::Gfx_SaveScreenshot(const char* path) {
  if (!backend_ || !path) return false;
  return shots_.save(*backend_, path);
}

bool Engine::Gfx_ReadFrame(std::vector<uint32_t>* argb, int* width, int* height) {
  return backend_ && argb && width && height && backend_->ReadFrame(argb, width, height);
}

// Checks the header and the file's length and notes the path; uploaded reads the pixels at the
// first draw. No backend is needed yet. 0 means failure.
HTEXTURE Engine::Texture_Load(const char* filename, uint32_t size, bool mipmap) {
  (void)size;
  (void)mipmap;
  if (!filename) return 0;
  const std::string path = resolvePathCaseInsensitive(filename);
  int width = 0;
  int height = 0;
  if (readDdsSize(path, &width, &height) != DdsResult::Ok) return 0;
  const HTEXTURE id = addTexture({}, width, height);
  textures_[id].file = path;
  textures_[id].opaque = false;  // known once the pixels are read
  return id;
}

// The pixels are copied, so the caller may free them afterwards; argb must hold width times height
// words.
HTEXTURE Engine::Texture_FromPixels(const uint32_t* argb, int width, int height) {
  if (!argb || width <= 0 || height <= 0 || width > kDdsMaxSide || height > kDdsMaxSide) return 0;
  return addTexture(std::vector<uint32_t>(argb, argb + size_t(width) * height), width, height);
}

HTEXTURE Engine::addTexture(std::vector<uint32_t>&& argb, int width, int height) {
  Texture t;
  t.width = width;
  t.height = height;
  t.pixels = std::move(argb);
  t.opaque = allOpaque(t.pixels);
  // 0 stands for no texture and is skipped when the counter wraps. Ids count upwards, so one that
  // was freed finds nothing until then, instead of a newer picture.
  HTEXTURE id = nextTexture_++;
  if (nextTexture_ == 0) nextTexture_ = 1;
  textures_[id] = std::move(t);
  return id;
}

void Engine::Texture_Free(HTEXTURE tex) {
  auto it = textures_.find(tex);
  // A target's texture belongs to the target and goes only with Target_Free; unknown ids are
  // ignored.
  if (it == textures_.end() || it->second.target) return;
  if (it->second.sdl) SDL_DestroyTexture(it->second.sdl);
  textures_.erase(it);
}

int Engine::Texture_GetWidth(HTEXTURE tex, bool) {
  auto it = textures_.find(tex);
  return it == textures_.end() ? 0 : it->second.width;
}

int Engine::Texture_GetHeight(HTEXTURE tex, bool) {
  auto it = textures_.find(tex);
  return it == textures_.end() ? 0 : it->second.height;
}

// Enters the new texture twice: in textures_ under the id that quads use, and in targets_ under an
// id of its own. Unlike loading a picture, this needs an open backend.
HTARGET Engine::Target_Create(int width, int height, bool zbuffer) {
  (void)zbuffer;  // drawing is in painter's order only
  if (!backend_ || width <= 0 || height <= 0 || width > kDdsMaxSide || height > kDdsMaxSide) return 0;
  SDL_Renderer* r = backend_->Renderer();
  SDL_Texture* sdl = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!sdl) return 0;
  SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(sdl, SDL_ScaleModeNearest);
  // Opaque black until drawn into, whatever the renderer leaves in a new texture.
  SDL_Texture* current = SDL_GetRenderTarget(r);
  if (SDL_SetRenderTarget(r, sdl) != 0) {
    SDL_DestroyTexture(sdl);
    return 0;
  }
  clearToBlack(r);
  // Returns to whatever was being drawn into, so a target can be made in the middle of a scene.
  SDL_SetRenderTarget(r, current);
  Texture t;
  t.width = width;
  t.height = height;
  t.sdl = sdl;
  t.opaque = true;
  t.target = true;
  HTEXTURE tex = nextTexture_++;
  if (nextTexture_ == 0) nextTexture_ = 1;
  textures_[tex] = std::move(t);
  HTARGET id = nextTarget_++;
  if (nextTarget_ == 0) nextTarget_ = 1;
  targets_[id] = tex;
  return id;
}

void Engine::Target_Free(HTARGET target) {
  auto it = targets_.find(target);
  if (it == targets_.end()) return;
  // A target freed while it is being drawn into has its scene ended first, so the renderer is back
  // on the frame before the texture goes.
  if (drawTarget_ == target) Gfx_EndScene();
  auto tex = textures_.find(it->second);
  // Removed directly, because Texture_Free refuses the textures of targets.
  if (tex != textures_.end()) {
    if (tex->second.sdl) SDL_DestroyTexture(tex->second.sdl);
    textures_.erase(tex);
  }
  targets_.erase(it);
}

HTEXTURE Engine::Target_GetTexture(HTARGET target) {
  auto it = targets_.find(target);
  return it == targets_.end() ? 0 : it->second;
}

std::string Engine::Resource_MakePath(const char* filename) {
  return filename ? resolvePathCaseInsensitive(filename) : std::string();
}

// Every call shares one engine, made by the first; later calls add a reference, so each successful
// call needs its own Release. Another version gets null and adds none.
HGE* hgeCreate(int ver) {
  if (ver != HGE_VERSION) return nullptr;
  if (theEngine) {
    static_cast<Engine*>(theEngine)->AddRef();
    return theEngine;
  }
  theEngine = new Engine();
  return theEngine;
}

// Stands in for the Windows function of this name but reads the engine's clock, so test runs see
// virtual time; without an engine it gives 0.
uint32_t GetTickCount() { return theEngine ? theEngine->Timer_GetTickCount() : 0; }
