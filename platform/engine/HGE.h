// The engine interface: one object, reached through the global theEngine, that
// owns the window (or the off-screen frame of a headless run), the frame loop,
// the clocks, input, textures and quad drawing, the ini file and the log file.
// Everything runs on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define HGE_VERSION 0x180

// Frame-rate settings for HGE_FPS.
#define HGEFPS_UNLIMITED 0
#define HGEFPS_VSYNC -1

// Texture handle; 0 is "no texture".
typedef uint32_t HTEXTURE;
// Render target handle (a picture that can be drawn into); 0 is the frame.
typedef uint32_t HTARGET;

// Frame, render and focus callbacks.
typedef bool (*hgeCallback)();

enum hgeBoolState {
  HGE_WINDOWED = 1,   // windowed (true) or fullscreen; may change at any time
  HGE_ZBUFFER,        // accepted; drawing is in painter's order only
  HGE_TEXTUREFILTER,  // smooth sampling for every later draw
  HGE_USESOUND,       // accepted; the layer plays no sound
  HGE_DONTSUSPEND,    // accepted; the loop never suspends
  HGE_HIDEMOUSE,      // hide the system cursor over the window
  HGE_SHOWSPLASH,     // accepted; there is no splash
  HGE_HEADLESS,       // (ours) no window: draw into an off-screen frame
};

enum hgeFuncState {
  HGE_FRAMEFUNC = 1,
  HGE_RENDERFUNC,
  HGE_FOCUSLOSTFUNC,
  HGE_FOCUSGAINFUNC,
};

enum hgeIntState {
  HGE_SCREENWIDTH = 1,
  HGE_SCREENHEIGHT,
  HGE_SCREENBPP,
  HGE_FPS,              // HGEFPS_VSYNC, HGEFPS_UNLIMITED or frames per second
  HGE_EXITAFTERFRAMES,  // (ours) test mode: end the loop after this many frames (0 = never)
};

enum hgeFloatState {
  HGE_FIXEDDELTA = 1,  // (ours) test mode: fixed time step in seconds and a virtual clock (0 = real clock)
};

enum hgeStringState {
  HGE_ICON = 1,  // a resource id (MAKEINTRESOURCE) or a picture path; resource ids are ignored
  HGE_TITLE,
  HGE_INIFILE,
  HGE_LOGFILE,
  HGE_INPUTSCRIPT,    // (ours) test mode: file of timed input events
  HGE_SCREENSHOTS,    // (ours) test mode: frame numbers to capture, e.g. "1,10,20"
  HGE_SCREENSHOTDIR,  // (ours) test mode: folder of the captures ("frame-N.png")
};

// Windows virtual-key codes, as the program compares them.
enum {
  HGEK_LBUTTON = 0x01,
  HGEK_RBUTTON = 0x02,
  HGEK_MBUTTON = 0x04,
  HGEK_BACKSPACE = 0x08,
  HGEK_TAB = 0x09,
  HGEK_ENTER = 0x0D,
  HGEK_SHIFT = 0x10,
  HGEK_CTRL = 0x11,
  HGEK_ALT = 0x12,
  HGEK_PAUSE = 0x13,
  HGEK_CAPSLOCK = 0x14,
  HGEK_ESCAPE = 0x1B,
  HGEK_SPACE = 0x20,
  HGEK_PGUP = 0x21,
  HGEK_PGDN = 0x22,
  HGEK_END = 0x23,
  HGEK_HOME = 0x24,
  HGEK_LEFT = 0x25,
  HGEK_UP = 0x26,
  HGEK_RIGHT = 0x27,
  HGEK_DOWN = 0x28,
  HGEK_INSERT = 0x2D,
  HGEK_DELETE = 0x2E,
  HGEK_0 = 0x30,        // digits 0x30-0x39
  HGEK_A = 0x41,        // letters 0x41-0x5A
  HGEK_NUMPAD0 = 0x60,  // numpad digits 0x60-0x69
  HGEK_MULTIPLY = 0x6A,
  HGEK_ADD = 0x6B,
  HGEK_SUBTRACT = 0x6D,
  HGEK_DECIMAL = 0x6E,
  HGEK_DIVIDE = 0x6F,
  HGEK_F1 = 0x70,  // F1-F12: 0x70-0x7B
  HGEK_F2,
  HGEK_F3,
  HGEK_F4,
  HGEK_F5,
  HGEK_F6,
  HGEK_F7,
  HGEK_F8,
  HGEK_F9,
  HGEK_F10,
  HGEK_F11,
  HGEK_F12,
  HGEK_SEMICOLON = 0xBA,
  HGEK_EQUALS = 0xBB,
  HGEK_COMMA = 0xBC,
  HGEK_MINUS = 0xBD,
  HGEK_PERIOD = 0xBE,
  HGEK_SLASH = 0xBF,
  HGEK_GRAVE = 0xC0,
  HGEK_LBRACKET = 0xDB,
  HGEK_BACKSLASH = 0xDC,
  HGEK_RBRACKET = 0xDD,
  HGEK_APOSTROPHE = 0xDE,
};

// Blend modes of a quad. The default multiplies the picture by the vertex
// colour and alpha-blends it over the frame.
#define BLEND_DEFAULT 0

// One corner of a quad: design-space position, ARGB colour, texture coordinates (0..1).
struct hgeVertex {
  float x, y;
  uint32_t col;
  float tx, ty;
};

// A quad in the corner order top-left, top-right, bottom-right, bottom-left.
struct hgeQuad {
  hgeVertex v[4];
  HTEXTURE tex;  // 0: untextured, drawn in the vertex colours
  int blend;
};

// One drawing call kept by a capture (Gfx_BeginCapture): a quad with the texture
// filtering of its moment, a clipping change, or a clear.
struct hgeCommand {
  enum Kind : uint8_t { Quad, Clip, ClipOff, Clear };
  Kind kind = Quad;
  bool smooth = false;  // Quad: texture filtering when it was drawn
  hgeQuad quad{};       // Quad
  int clip[4] = {};     // Clip: x, y, w, h
  uint32_t color = 0;   // Clear
};

class HGE {
 public:
  virtual ~HGE() = default;

  // Drops the interface; the pointer handed out by hgeCreate is invalid afterwards.
  virtual void Release() = 0;

  // --- System ---
  virtual bool System_Initiate() = 0;
  virtual void System_Shutdown() = 0;
  virtual bool System_Start() = 0;
  virtual const char* System_GetErrorMessage() = 0;
  virtual void System_Log(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;

  virtual void System_SetState(hgeBoolState state, bool value) = 0;
  virtual void System_SetState(hgeFuncState state, hgeCallback value) = 0;
  virtual void System_SetState(hgeIntState state, int value) = 0;
  virtual void System_SetState(hgeFloatState state, float value) = 0;
  virtual void System_SetState(hgeStringState state, const char* value) = 0;
  virtual bool System_GetState(hgeBoolState state) = 0;
  virtual hgeCallback System_GetState(hgeFuncState state) = 0;
  virtual int System_GetState(hgeIntState state) = 0;
  virtual float System_GetState(hgeFloatState state) = 0;
  virtual const char* System_GetState(hgeStringState state) = 0;

  // The modal "Error" box. On a desktop it waits until closed; in headless
  // and test runs it never shows or blocks. Every text is logged and kept.
  virtual void System_ErrorBox(const char* text) = 0;
  // Every text shown through System_ErrorBox so far, in order.
  virtual const std::vector<std::string>& System_GetErrorBoxes() = 0;

  // --- Ini file ---
  virtual void Ini_SetInt(const char* section, const char* name, int value) = 0;
  virtual int Ini_GetInt(const char* section, const char* name, int def_val) = 0;
  virtual void Ini_SetString(const char* section, const char* name, const char* value) = 0;
  // The text stays valid until the next Ini_GetString.
  virtual const char* Ini_GetString(const char* section, const char* name, const char* def_val) = 0;
  // One change of several keys: between the outermost begin and its end the Ini_Set*
  // calls change only what the Ini_Get* calls read, and the end writes the file once.
  // Calls nest; a single Ini_Set* outside them writes at once.
  virtual void Ini_BeginBatch() = 0;
  virtual void Ini_EndBatch() = 0;

  // --- Timer ---
  virtual float Timer_GetTime() = 0;
  virtual float Timer_GetDelta() = 0;
  // Milliseconds of the engine clock (the GetTickCount of the program).
  virtual uint32_t Timer_GetTickCount() = 0;
  // Frames begun since System_Start (1 in the first frame).
  virtual int Timer_GetFrame() = 0;

  // --- Input ---
  virtual void Input_GetMousePos(float* x, float* y) = 0;
  void Input_GetMousePos(float& x, float& y) { Input_GetMousePos(&x, &y); }
  virtual int Input_GetMouseWheel() = 0;
  virtual bool Input_IsMouseOver() = 0;
  virtual bool Input_KeyDown(int key) = 0;
  virtual bool Input_KeyUp(int key) = 0;
  virtual int Input_GetKey() = 0;
  // The typed character of the frame's key as a Unicode code point, 0 for none.
  virtual int Input_GetChar() = 0;

  // --- Graphics ---
  // Without a target: begins the frame, which starts black; the clear is left out when
  // the first thing drawn is an opaque picture over the whole frame. With a target
  // (inside the frame's scene): later drawing goes into the target, cleared to opaque
  // black, until Gfx_EndScene returns to the frame.
  virtual bool Gfx_BeginScene(HTARGET target = 0) = 0;
  virtual void Gfx_EndScene() = 0;
  virtual void Gfx_Clear(uint32_t color) = 0;
  virtual void Gfx_RenderQuad(const hgeQuad* quad) = 0;
  virtual void Gfx_SetClipping(int x, int y, int w, int h) = 0;
  // Switches clipping off.
  virtual void Gfx_SetClipping() = 0;
  // Writes the frame drawn last as a PNG file; false on failure.
  virtual bool Gfx_SaveScreenshot(const char* path) = 0;
  // (ours) The frame drawn so far as ARGB rows, the pixels a screenshot would hold; false
  // when there is no frame.
  virtual bool Gfx_ReadFrame(std::vector<uint32_t>* argb, int* width, int* height) = 0;
  // (ours) Until Gfx_EndCapture, quads, clipping changes and clears are appended to
  // the list instead of drawn. The list must outlive the capture.
  virtual void Gfx_BeginCapture(std::vector<hgeCommand>* into) = 0;
  virtual void Gfx_EndCapture() = 0;
  // (ours) Draws captured calls as they were drawn when captured.
  virtual void Gfx_Replay(const hgeCommand* commands, size_t count) = 0;
  // (ours) The frame's pixels are the design's: the output is not scaled (a window at
  // the design size, or the off-screen frame).
  virtual bool Gfx_IsUnscaled() = 0;
  // (ours) False in a frame whose drawing puts no pixels anywhere (a headless run that
  // draws only its screenshot frames): what is drawn then is not kept.
  virtual bool Gfx_DrawsPixels() = 0;

  // --- Render targets ---
  // A target of the size in pixels (opaque black until drawn into); 0 on failure.
  virtual HTARGET Target_Create(int width, int height, bool zbuffer) = 0;
  virtual void Target_Free(HTARGET target) = 0;
  // The target's picture, to draw with sprites; it stays the target's (never freed by
  // Texture_Free). 0 for an unknown target.
  virtual HTEXTURE Target_GetTexture(HTARGET target) = 0;
  // (ours) How often the renderer has lost what its targets hold (the targets or the
  // whole device were reset); a picture kept in a target before the count last changed
  // is gone and must be drawn again.
  virtual uint32_t Target_LostCount() = 0;

  // --- Textures ---
  virtual HTEXTURE Texture_Load(const char* filename, uint32_t size = 0, bool mipmap = false) = 0;
  // Makes a texture from 32-bit ARGB pixels (row by row, top first).
  virtual HTEXTURE Texture_FromPixels(const uint32_t* argb, int width, int height) = 0;
  virtual void Texture_Free(HTEXTURE tex) = 0;
  virtual int Texture_GetWidth(HTEXTURE tex, bool original = false) = 0;
  virtual int Texture_GetHeight(HTEXTURE tex, bool original = false) = 0;

  // --- Files ---
  // The path as it exists on disk, matching every component case-insensitively
  // when the exact spelling is absent; the path itself when nothing matches.
  virtual std::string Resource_MakePath(const char* filename) = 0;
};

// The one engine interface of the program (null before hgeCreate and after Release).
extern HGE* theEngine;

// Creates the engine interface (once; later calls return the same object) and
// stores it in theEngine. Null for a version other than HGE_VERSION.
HGE* hgeCreate(int ver);
