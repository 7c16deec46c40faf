#include "platform/engine/hgeGUI.h"

#include "platform/engine/HGE.h"
#include "platform/engine/hgeSprite.h"

hgeGUI::~hgeGUI() {
  for (hgeGUIObject* c : ctrls_) delete c;
}

void hgeGUI::AddCtrl(hgeGUIObject* ctrl) {
  if (!ctrl) return;
  ctrl->owner = this;
  ctrls_.push_back(ctrl);
}

hgeGUIObject* hgeGUI::GetCtrl(int id) const {
  for (hgeGUIObject* c : ctrls_)
    if (c->id == id) return c;
  return nullptr;
}

bool hgeGUI::canFocus(const hgeGUIObject* ctrl) const {
  return ctrl && !ctrl->isStatic && ctrl->visible && ctrl->enabled;
}

void hgeGUI::SetFocus(int id) { focusControl(id ? GetCtrl(id) : nullptr, id == 0); }

// Moves the focus to ctrl (or to none when allowed); the old control hears
// of the loss first, then the new one of the gain.
void hgeGUI::focusControl(hgeGUIObject* ctrl, bool none) {
  if (!none && !canFocus(ctrl)) return;
  if (ctrl == focus_) return;
  hgeGUIObject* old = focus_;
  focus_ = ctrl;
  if (old) old->Focus(false);
  if (ctrl) ctrl->Focus(true);
}

int hgeGUI::GetFocus() const { return focus_ ? focus_->id : 0; }

void hgeGUI::Enter() {
  for (hgeGUIObject* c : ctrls_) c->Enter();
  hover_ = lPressed_ = rPressed_ = nullptr;
  phase_ = Phase::Entering;
}

void hgeGUI::Leave() {
  for (hgeGUIObject* c : ctrls_) c->Leave();
  phase_ = Phase::Leaving;
}

int hgeGUI::Update(float dt) {
  for (hgeGUIObject* c : ctrls_) c->Update(dt);
  bool done = true;
  if (phase_ == Phase::Entering || phase_ == Phase::Leaving)
    for (hgeGUIObject* c : ctrls_) done = c->IsDone() && done;
  switch (phase_) {
    case Phase::Entering:
      // Input waits for the next frame after the fade-in.
      if (done) phase_ = Phase::Normal;
      return 0;
    case Phase::Leaving:
      if (!done) return 0;
      phase_ = Phase::Left;
      return -1;
    case Phase::Left:
      return 0;
    case Phase::Normal:
      break;
  }
  return dispatchInput();
}

// The topmost (last-added) control that takes mouse input at the point;
// hidden controls count, so invisible click areas work.
hgeGUIObject* hgeGUI::controlAt(float x, float y) const {
  for (auto it = ctrls_.rbegin(); it != ctrls_.rend(); ++it) {
    hgeGUIObject* c = *it;
    if (c->enabled && !c->isStatic && c->rect.TestPoint(x, y)) return c;
  }
  return nullptr;
}

// Steps the focus to the previous (-1) or next (+1) control that can take it;
// from no focus, Up starts at the last control and Down at the first.
void hgeGUI::moveFocus(int step) {
  int n = int(ctrls_.size());
  if (n == 0) return;
  bool cycled = navMode_ & HGEGUI_CYCLED;
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (ctrls_[i] == focus_) start = i;
  int i = start;
  if (start < 0) i = step > 0 ? -1 : n;
  for (int k = 0; k < n; ++k) {
    i += step;
    if (i < 0 || i >= n) {
      if (!cycled) return;
      i = (i + n) % n;
    }
    if (canFocus(ctrls_[i])) {
      focusControl(ctrls_[i], false);
      return;
    }
  }
}

int hgeGUI::dispatchInput() {
  HGE* e = theEngine;
  if (!e) return 0;
  int result = 0;
  float mx = 0, my = 0;
  e->Input_GetMousePos(&mx, &my);
  bool over = e->Input_IsMouseOver();

  hgeGUIObject* target = over ? controlAt(mx, my) : nullptr;
  if (target != hover_) {
    if (hover_) hover_->MouseOver(false);
    hover_ = target;
    if (target) target->MouseOver(true);
  }
  if (target) target->MouseMove(mx - target->rect.x1, my - target->rect.y1);

  // A press goes to the control under the mouse; its release goes to the same
  // control and reports it only while the mouse is still over it.
  struct Button {
    int key;
    hgeGUIObject** pressed;
    bool (hgeGUIObject::*handler)(bool);
  } buttons[] = {
      {HGEK_LBUTTON, &lPressed_, &hgeGUIObject::MouseLButton},
      {HGEK_RBUTTON, &rPressed_, &hgeGUIObject::MouseRButton},
  };
  for (const Button& b : buttons) {
    if (e->Input_KeyDown(b.key) && target) {
      *b.pressed = target;
      if ((target->*b.handler)(true)) result = target->id;
    }
    if (e->Input_KeyUp(b.key) && *b.pressed) {
      hgeGUIObject* c = *b.pressed;
      *b.pressed = nullptr;
      if ((c->*b.handler)(false) && c == target) result = c->id;
    }
  }

  int notches = e->Input_GetMouseWheel();
  if (notches && target) target->MouseWheel(notches);  // never reports an id

  int key = e->Input_GetKey(), chr = e->Input_GetChar();
  if (key || chr) {
    bool taken = false;
    if (focus_ && focus_->visible && focus_->enabled && focus_->KeyClick(key, chr)) {
      result = focus_->id;
      taken = true;
    }
    if (!taken && (navMode_ & HGEGUI_UPDOWN) && (key == HGEK_UP || key == HGEK_DOWN))
      moveFocus(key == HGEK_UP ? -1 : 1);
    if (!taken && (navMode_ & HGEGUI_LEFTRIGHT) && (key == HGEK_LEFT || key == HGEK_RIGHT))
      moveFocus(key == HGEK_LEFT ? -1 : 1);
  }
  return result;
}

void hgeGUI::Render() {
  for (hgeGUIObject* c : ctrls_)
    if (c->visible) c->Render();
  if (cursor_ && theEngine && theEngine->Input_IsMouseOver()) {
    float mx = 0, my = 0;
    theEngine->Input_GetMousePos(&mx, &my);
    cursor_->Render(mx, my);
  }
}
