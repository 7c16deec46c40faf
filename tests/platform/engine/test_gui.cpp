// The GUI container's update contract and focus rules, with fake controls.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeGUICtrls.h"
#include "tests/platform/engine/EngineRun.h"

namespace {

// Drives a real hgeGUI with fake controls through scripted headless engine runs and compares what
// came out with exact expectations. A script holds lines of frame number and input; runGui feeds
// them to the engine, calls Update once a frame and keeps the non-zero results. On the way the
// container calls the fakes, and their notes land in this list as "id:what", which callsOf filters
// by prefix. The list is shared by the whole file, so GuiTest empties it before each test. The
// controls are allocated with new and handed to the container, which deletes them.
std::vector<std::string> calls;  // what the fake controls heard, in order

// A control that records every call and answers as configured.
class FakeCtrl : public hgeGUIObject {
 public:
  // Takes a position and a size, while the rectangle stores two corners: (1, 100, 200, 200, 68)
  // covers x 100 to 300 and y 200 to 268.
  FakeCtrl(int id_, float x, float y, float w, float h) {
    id = id_;
    rect.Set(x, y, x + w, y + h);
  }
  ~FakeCtrl() override { note("deleted"); }

  void Render() override { note("Render"); }
  // Counts a running fade down by one per call, whatever the delta, so fade lengths in these tests
  // are whole frames and do not depend on timing.
  void Update(float) override {
    ++updates;
    if (fadeLeft > 0) --fadeLeft;
  }
  // Starts the countdown that IsDone waits for. With fadeFrames left at 0 the control is done at
  // once, so tests that never set it have no fade to wait out.
  void Enter() override { fadeLeft = fadeFrames; }
  void Leave() override { fadeLeft = fadeFrames; }
  bool IsDone() override { return fadeLeft == 0; }
  void Focus(bool f) override { note(f ? "Focus+" : "Focus-"); }
  // The note comes before SetFocus because SetFocus calls back into Focus; that gives the order
  // "Over+", "Focus+" the hover test expects. The owner is set when the control is added to a
  // container.
  void MouseOver(bool over) override {
    note(over ? "Over+" : "Over-");
    if (over && interactive && owner) owner->SetFocus(id);
  }
  // Keeps the last position for the tests to read and makes no note, since moves would clutter the
  // call lists.
  bool MouseMove(float x, float y) override {
    lastX = x;
    lastY = y;
    return false;
  }
  // The answer decides whether the container reports this control's id, so press and release can
  // be configured apart: a button answers on release, a list on press.
  bool MouseLButton(bool down) override {
    note(down ? "LDown" : "LUp");
    return down ? reportOnPress : reportOnRelease;
  }
  bool MouseRButton(bool down) override {
    note(down ? "RDown" : "RUp");
    return !down && reportOnRelease;
  }
  // Answers true on purpose: the hover test shows that the container still reports no id for a
  // wheel turn.
  bool MouseWheel(int n) override {
    note("Wheel" + std::to_string(n));
    return true;
  }
  // Claims Enter and the one key in keepKey; for other keys the false answer leaves the container
  // free to navigate. The default of -1 matches no key the scripts send.
  bool KeyClick(int key, int chr) override {
    note("Key" + std::to_string(key) + "/" + std::to_string(chr));
    return key == keepKey || key == HGEK_ENTER;
  }

  void note(const std::string& what) { calls.push_back(std::to_string(id) + ":" + what); }

  int fadeFrames = 0, fadeLeft = 0, updates = 0, keepKey = -1;
  bool reportOnPress = false, reportOnRelease = true;
  float lastX = -1, lastY = -1;
};

// Runs the GUI for a script: each frame first runs the step for that frame
// (if any), then records the result of hgeGUI::Update.
std::map<int, int> runGui(hgeGUI& gui, const std::string& script, int frames,
                          std::map<int, std::function<void()>> steps = {}) {
  std::map<int, int> results;
  HGE* e = startHeadless(script, frames);
  EngineRun run;
  // The step runs before Update, so a change made for frame f already counts for the input of
  // frame f. Returning false keeps the loop going; the frame count given to startHeadless ends the
  // run.
  run.onFrame = [&] {
    int f = theEngine->Timer_GetFrame();
    // The count check matters: steps[f] alone would insert an empty function for a frame without a
    // step, and calling that throws.
    if (steps.count(f)) steps[f]();
    int r = gui.Update(theEngine->Timer_GetDelta());
    // Zero results are left out, so comparing the whole map also proves that every frame not
    // listed returned 0.
    if (r) results[f] = r;
    return false;
  };
  run.onRender = [&] { gui.Render(); };
  EXPECT_TRUE(runEngine(e, run));
  return results;
}

// Leaves out Render notes, which come once per drawn frame and would bury the rest. An empty
// prefix matches every other note; "1:L" picks the left button notes of control 1.
std::vector<std::string> callsOf(const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& c : calls)
    if (c.compare(0, prefix.size(), prefix) == 0 && c.find("Render") == std::string::npos) out.push_back(c);
  return out;
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(GuiTest, FadesTakeNoInputAndALeaveEndsWithMinusOneOnce) {
  hgeGUI gui;
  auto* a = new FakeCtrl(1, 0, 0, 100, 100);
  a->fadeFrames = 3;
  gui.AddCtrl(a);
  std::string script;
  for (int f = 1; f <= 10; ++f)
    script += std::to_string(f) + " mouse 50 50\n" + std::to_string(f) + " click left\n";
  // fadeLeft starts at 3 before the Update of frame 1 and reaches 0 in frame 3; after Leave in
  // frame 5 it reaches 0 in frame 7. The script clicks in all ten frames, yet just frame 4 lies
  // outside both fades, and the frames after the leave stay silent too.
  auto results = runGui(gui, script, 10, {{1, [&] { gui.Enter(); }}, {5, [&] { gui.Leave(); }}});
  // Enter in frame 1 is done in frame 3, input from frame 4; the leave of frame 5 is done in frame 7.
  EXPECT_EQ(results, (std::map<int, int>{{4, 1}, {7, -1}}));
  EXPECT_EQ(callsOf("1:L"), (std::vector<std::string>{"1:LDown", "1:LUp"}));
}

TEST_F(GuiTest, ButtonsReportOnTheRightEdgeAndOnlyOverTheSameControl) {
  hgeGUI gui;
  auto* a = new FakeCtrl(1, 0, 0, 100, 100);
  auto* b = new FakeCtrl(2, 200, 0, 100, 100);
  auto* list = new FakeCtrl(3, 400, 0, 100, 100);
  list->reportOnPress = true;
  list->reportOnRelease = false;
  gui.AddCtrl(a);
  gui.AddCtrl(b);
  gui.AddCtrl(list);
  auto results = runGui(gui,
                        "2 mouse 50 50\n2 down left\n"              // press on a ...
                        "3 mouse 250 50\n3 up left\n"               // ... released over b: a hears it, no id
                        "5 click left\n"                            // press and release on b in one frame
                        "7 mouse 450 50\n7 down left\n9 up left\n"  // list reports on the press
                        "11 mouse 50 50\n11 click right\n",
                        12);
  // Frame 2 gives 0 because a does not report on press, and frame 3 because the release came over
  // b. Frame 9 gives 0 because the list answers false on release, though it still hears it.
  EXPECT_EQ(results, (std::map<int, int>{{5, 2}, {7, 3}, {11, 1}}));
  // The LUp here is the release over b in frame 3: the control that took the press gets the
  // release. The next list shows b hearing nothing of it, just its own click from frame 5.
  EXPECT_EQ(callsOf("1:L"), (std::vector<std::string>{"1:LDown", "1:LUp"}));
  EXPECT_EQ(callsOf("2:L"), (std::vector<std::string>{"2:LDown", "2:LUp"}));
  EXPECT_EQ(callsOf("3:L"), (std::vector<std::string>{"3:LDown", "3:LUp"}));
}

TEST_F(GuiTest, MouseTargetRules) {
  hgeGUI gui;
  // Lies beneath the other three, so a click that skips one of them reports 1 instead of nothing.
  // That tells "passed through" from "lost".
  auto* under = new FakeCtrl(1, 0, 0, 500, 500);
  auto* hidden = new FakeCtrl(2, 0, 0, 100, 100);  // hidden but enabled: still clickable
  hidden->visible = false;
  auto* fixed = new FakeCtrl(3, 200, 0, 100, 100);  // static: never a target
  fixed->isStatic = true;
  auto* off = new FakeCtrl(4, 400, 0, 100, 100);  // disabled: never a target
  off->enabled = false;
  gui.AddCtrl(under);
  gui.AddCtrl(hidden);
  gui.AddCtrl(fixed);
  gui.AddCtrl(off);
  auto results = runGui(gui,
                        "1 click left\n"                   // the mouse is not over the window yet
                        "2 mouse 100 100\n2 click left\n"  // border counts as inside
                        "3 mouse 250 50\n3 click left\n"
                        "4 mouse 450 50\n4 click left\n"
                        "5 leave\n5 click left\n",
                        6);
  // In frame 2 the point (100, 100) is the far corner of the hidden control and lies inside both
  // it and the large one. The result 2 shows that the control added later wins.
  EXPECT_EQ(results, (std::map<int, int>{{2, 2}, {3, 1}, {4, 1}}));
  EXPECT_TRUE(callsOf("3:").empty());
  EXPECT_TRUE(callsOf("4:").empty());
}

TEST_F(GuiTest, HoverAndLocalCoordinatesAndWheel) {
  hgeGUI gui;
  auto* a = new FakeCtrl(1, 100, 200, 200, 68);
  auto* b = new FakeCtrl(2, 400, 200, 100, 100);
  a->interactive = false;
  gui.AddCtrl(a);
  gui.AddCtrl(b);
  auto results = runGui(gui, "1 mouse 150 234\n2 mouse 151 235\n3 wheel 2\n4 mouse 450 250\n5 leave\n", 6);
  EXPECT_TRUE(results.empty()) << "the wheel reports no id";
  // Over+ appears once although the mouse moved twice inside the control: hover is noted on
  // change, not per move. There is no Focus+ because this control is not interactive.
  EXPECT_EQ(callsOf("1:"), (std::vector<std::string>{"1:Over+", "1:Wheel2", "1:Over-"}));
  EXPECT_EQ(callsOf("2:"), (std::vector<std::string>{"2:Over+", "2:Focus+", "2:Over-"}))
      << "an interactive control takes the focus on mouse-over";
  // Positions arrive relative to the control's top left corner: 151 - 100 = 51 and 235 - 200 = 35.
  EXPECT_FLOAT_EQ(a->lastX, 51);
  EXPECT_FLOAT_EQ(a->lastY, 35);
  // The mouse left the window in frame 5, but the focus stays where the hover put it.
  EXPECT_EQ(gui.GetFocus(), 2);
}

TEST_F(GuiTest, FocusSkipsStaticHiddenAndDisabledControls) {
  hgeGUI gui;
  // Seven slots so that the index equals the id; slot 0 stays empty because id 0 stands for no
  // focus.
  FakeCtrl* c[7] = {};
  for (int id = 1; id <= 6; ++id) gui.AddCtrl(c[id] = new FakeCtrl(id, 0, float(id * 50), 100, 40));
  c[1]->isStatic = true;
  c[3]->visible = false;
  c[4]->enabled = false;
  // The order of the cases matters, as each starts from the focus the one before left. Requests
  // for 1, 3, 4 and 99 are refused and keep 2, while 0 clears the focus.
  struct Case {
    int request, expected;
  } cases[] = {{2, 2}, {1, 2}, {3, 2}, {4, 2}, {99, 2}, {5, 5}, {0, 0}, {6, 6}};
  for (const Case& k : cases) {
    gui.SetFocus(k.request);
    EXPECT_EQ(gui.GetFocus(), k.expected) << "after SetFocus(" << k.request << ")";
  }
  // A refused request causes no call at all, not even a Focus- on the current holder. Control 5
  // hears its Focus- from the request for 0.
  EXPECT_EQ(callsOf(""),
            (std::vector<std::string>{"2:Focus+", "2:Focus-", "5:Focus+", "5:Focus-", "6:Focus+"}));
}

// The menus ask for their navigation by the number 6: up and down keys, wrapping around.
TEST_F(GuiTest, UpDownNavigationWrapsAround) {
  hgeGUI gui;
  FakeCtrl* c[7] = {};
  for (int id = 1; id <= 6; ++id) gui.AddCtrl(c[id] = new FakeCtrl(id, 0, float(id * 50), 100, 40));
  c[1]->isStatic = true;
  c[3]->visible = false;
  c[4]->enabled = false;
  gui.SetNavMode(6);
  std::map<int, int> focus;
  std::string script;
  // Controls 2, 5 and 6 can take the focus. Four times Down from no focus gives 2, 5, 6 and,
  // wrapping, 2; three times Up then gives 6, 5, 2.
  const int keys[] = {HGEK_DOWN, HGEK_DOWN, HGEK_DOWN, HGEK_DOWN, HGEK_UP, HGEK_UP, HGEK_UP};
  for (int i = 0; i < 7; ++i) script += std::to_string(i + 1) + " key " + std::to_string(keys[i]) + "\n";
  script += "8 key 0x26\n9 key 0x0D\n";
  HGE* e = startHeadless(script, 9);
  std::map<int, int> results;
  EngineRun run;
  run.onFrame = [&] {
    int f = theEngine->Timer_GetFrame();
    // Set before Update, so the Up key of this same frame is already claimed. The focused control
    // is asked first, and navigation follows when it answers false.
    if (f == 8) c[2]->keepKey = HGEK_UP;  // a control that uses Up itself keeps the focus
    if (int r = gui.Update(0.02f)) results[f] = r;
    focus[f] = gui.GetFocus();
    return false;
  };
  ASSERT_TRUE(runEngine(e, run));
  EXPECT_EQ(focus,
            (std::map<int, int>{{1, 2}, {2, 5}, {3, 6}, {4, 2}, {5, 6}, {6, 5}, {7, 2}, {8, 2}, {9, 2}}));
  EXPECT_EQ(results, (std::map<int, int>{{8, 2}, {9, 2}})) << "a key the control takes reports it";
}

TEST_F(GuiTest, KeysGoOnlyToAVisibleEnabledFocusAndUpStopsWithoutWrap) {
  hgeGUI gui;
  auto* a = new FakeCtrl(1, 0, 0, 10, 10);
  auto* b = new FakeCtrl(2, 0, 20, 10, 10);
  gui.AddCtrl(a);
  gui.AddCtrl(b);
  gui.SetNavMode(HGEGUI_UPDOWN);
  gui.SetFocus(2);
  auto results = runGui(gui, "1 key 0x0D\n2 key 0 0xE4\n3 key 0x0D\n4 key 0x28\n5 key 0x26\n6 key 0x26\n", 6,
                        {{3, [&] { b->visible = false; }}, {4, [&] { b->visible = true; }}});
  // Enter counts in frame 1, but in frame 3 the focused control is hidden and the same key reaches
  // nobody. The focus itself survives the hiding, since frame 4 delivers to control 2 again.
  EXPECT_EQ(results, (std::map<int, int>{{1, 2}}));
  EXPECT_EQ(gui.GetFocus(), 1) << "Down at the last control stays, Up moves, Up at the first stays";
  // The character in frame 2 arrives with key 0. Down and Up are heard before they navigate, so
  // the Up that moves the focus away in frame 5 is still listed; the one in frame 6 goes to
  // control 1.
  EXPECT_EQ(callsOf("2:Key"),
            (std::vector<std::string>{"2:Key13/13", "2:Key0/228", "2:Key40/0", "2:Key38/0"}));
}

TEST_F(GuiTest, EveryControlUpdatesAndTheContainerOwnsThem) {
  // Declared outside the block that holds the container, whose end deletes the control. After that
  // the pointer dangles, so the last checks read the call list instead.
  FakeCtrl* hidden;
  {
    hgeGUI gui;
    hidden = new FakeCtrl(1, 0, 0, 10, 10);
    hidden->visible = false;
    gui.AddCtrl(hidden);
    gui.AddCtrl(new FakeCtrl(2, 0, 0, 10, 10));
    EXPECT_EQ(hidden->owner, &gui);
    EXPECT_EQ(gui.GetCtrl(2)->id, 2);
    EXPECT_EQ(gui.GetCtrl(3), nullptr);
    runGui(gui, "", 3);
    EXPECT_EQ(hidden->updates, 3);
    // Counted by hand because callsOf drops Render notes.
    int renders1 = 0, renders2 = 0;
    for (const std::string& c : calls) {
      renders1 += c == "1:Render";
      renders2 += c == "2:Render";
    }
    EXPECT_EQ(renders1, 0) << "hidden controls are not drawn";
    EXPECT_EQ(renders2, 3);
  }
  EXPECT_EQ(callsOf("1:deleted").size(), 1u);
  EXPECT_EQ(callsOf("2:deleted").size(), 1u);
}

TEST_F(GuiTest, EngineControls) {
  hgeGUI gui;
  const uint32_t white = 0xFFFFFFFF;
  HGE* probe = hgeCreate(HGE_VERSION);
  HTEXTURE tex = probe->Texture_FromPixels(&white, 1, 1);
  // Covers 100 to 164 both ways, so the mouse at (164, 164) sits on its last corner and still
  // hits. The id 25 comes with the release in frame 3, not with the press.
  auto* field = new hgeGUIButton(25, 100, 100, 64, 64, tex, 0, 0);
  field->visible = false;  // the campaign map's click areas are hidden
  auto* label = new hgeGUIText(7, 0, 0, 100, 40, nullptr);
  gui.AddCtrl(label);
  gui.AddCtrl(field);
  gui.SetFocus(7);
  EXPECT_EQ(gui.GetFocus(), 0) << "a text takes no focus";
  EXPECT_TRUE(label->IsDone());
  label->Printf("%d", 1234);
  EXPECT_STREQ(label->GetText(), "1234");
  // The click in frame 5 lands inside the label's rectangle and must report nothing.
  auto results = runGui(gui, "2 mouse 164 164\n2 down left\n3 up left\n5 mouse 10 10\n5 click left\n", 6);
  EXPECT_EQ(results, (std::map<int, int>{{3, 25}}));
  probe->Texture_Free(tex);
  probe->Release();
}

}  // namespace
