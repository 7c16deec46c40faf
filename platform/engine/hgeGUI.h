// The control base and the container that owns the controls of one screen,
// routes mouse and keyboard to them and keeps the focus.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/hgeRect.h"

class hgeGUI;
class hgeSprite;

// Keyboard navigation modes (bits) for hgeGUI::SetNavMode.
#define HGEGUI_NONAVKEYS 0
#define HGEGUI_LEFTRIGHT 1
#define HGEGUI_UPDOWN 2
#define HGEGUI_CYCLED 4

class hgeGUIObject {
 public:
  hgeGUIObject() = default;
  virtual ~hgeGUIObject() = default;
  hgeGUIObject(const hgeGUIObject&) = delete;
  hgeGUIObject& operator=(const hgeGUIObject&) = delete;

  virtual void Render() {}
  // Called every frame for every control, hidden ones included.
  virtual void Update(float dt) { (void)dt; }
  virtual void Enter() {}
  virtual void Leave() {}
  virtual void Reset() {}
  // The container finishes an enter or leave once every control is done.
  virtual bool IsDone() { return true; }
  virtual void Focus(bool focused) { (void)focused; }
  virtual void MouseOver(bool over) { (void)over; }
  // Coordinates are relative to the rectangle's left and top. The mouse and
  // key handlers return true to have the container report the control's id.
  virtual bool MouseMove(float x, float y) {
    (void)x;
    (void)y;
    return false;
  }
  virtual bool MouseLButton(bool down) {
    (void)down;
    return false;
  }
  virtual bool MouseRButton(bool down) {
    (void)down;
    return false;
  }
  // The result never reports an id.
  virtual bool MouseWheel(int notches) {
    (void)notches;
    return false;
  }
  // key: virtual-key code, chr: the typed character as a Unicode code point (either may be 0).
  virtual bool KeyClick(int key, int chr) {
    (void)key;
    (void)chr;
    return false;
  }
  virtual void SetColor(uint32_t col) { color = col; }

  int id = 0;
  bool isStatic = false;    // never takes focus or mouse input
  bool visible = true;      // hidden controls are not drawn and take no focus
  bool enabled = true;      // disabled controls take no input
  bool interactive = true;  // may take the focus when the mouse moves over it
  hgeRect rect;
  uint32_t color = 0xFFFFFFFF;
  hgeGUI* owner = nullptr;  // set by hgeGUI::AddCtrl
};

class hgeGUI {
 public:
  hgeGUI() = default;
  ~hgeGUI();
  hgeGUI(const hgeGUI&) = delete;
  hgeGUI& operator=(const hgeGUI&) = delete;

  // Takes ownership; list order is drawing and navigation order.
  void AddCtrl(hgeGUIObject* ctrl);
  // The control with this id, or null.
  hgeGUIObject* GetCtrl(int id) const;
  // Every control in list order.
  const std::vector<hgeGUIObject*>& GetCtrls() const { return ctrls_; }

  void SetNavMode(int mode) { navMode_ = mode; }
  int GetNavMode() const { return navMode_; }
  // Drawn at the mouse after the controls; not owned; null for none.
  void SetCursor(hgeSprite* sprite) { cursor_ = sprite; }

  // Moves the focus to the control (0 = none) unless it is static, hidden or disabled.
  void SetFocus(int id);
  int GetFocus() const;

  void Enter();
  void Leave();
  // 0 = nothing, the id of an activated control, -1 once when a leave has finished.
  int Update(float dt);
  // Visible controls in list order, then the cursor while the mouse is over the window.
  void Render();

 private:
  enum class Phase { Normal, Entering, Leaving, Left };

  bool canFocus(const hgeGUIObject* ctrl) const;
  void focusControl(hgeGUIObject* ctrl, bool none);
  hgeGUIObject* controlAt(float x, float y) const;
  void moveFocus(int step);
  int dispatchInput();

  std::vector<hgeGUIObject*> ctrls_;
  hgeGUIObject* focus_ = nullptr;
  hgeGUIObject* hover_ = nullptr;
  hgeGUIObject* lPressed_ = nullptr;
  hgeGUIObject* rPressed_ = nullptr;
  hgeSprite* cursor_ = nullptr;
  int navMode_ = HGEGUI_NONAVKEYS;
  Phase phase_ = Phase::Normal;
};
