// The edit box, driven by scripted mouse and keys on the headless engine: what the
// first key does, Enter, Escape, Backspace, the accepted characters, the length limit
// (not the width), and how editing keeps the other controls from the focus.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace guitest {
namespace {

const int kBoxId = 5;
const int kItemId = 7;

// One key line of an input script per frame, from frame `first` on.
std::string keyLines(const std::vector<std::pair<int, int>>& keys, int first) {
  std::string script;
  for (const auto& k : keys)
    script +=
        std::to_string(first++) + " key " + std::to_string(k.first) + " " + std::to_string(k.second) + "\n";
  return script;
}

std::vector<std::pair<int, int>> typed(const std::string& chars) {
  std::vector<std::pair<int, int>> keys;
  for (unsigned char c : chars) keys.push_back({c >= 'a' && c <= 'z' ? c - 32 : c, c});
  return keys;
}

class EditboxTest : public GuiTest {
 protected:
  // A box over (100, 100) - (100 + width, 140), with a menu item below it; the mouse
  // rests on the box and clicks it in frames 1 and 2, the keys follow from frame 3.
  std::vector<int> edit(const char* initial, const std::vector<std::pair<int, int>>& keys, float width = 450,
                        const std::string& extra = "") {
    std::string script = "1 mouse 120 110\n2 click left\n" + keyLines(keys, 3) + extra;
    start(script, 4 + static_cast<int>(keys.size()) + 2);
    box = new hgeGUIEditbox(kBoxId, "data/UI/editboxbig.dds", 0, 100, 100, initial);
    box->rect.Set(100, 100, 100 + width, 140);
    item = new hgeGUIMenuItem(2, kItemId, 0, "Weiter", 0, 100, 300);
    gui->AddCtrl(box);
    gui->AddCtrl(item);
    gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
    return runGui();
  }

  static int reports(const std::vector<int>& results, int id) {
    int n = 0;
    for (int r : results) n += r == id;
    return n;
  }

  hgeGUIEditbox* box = nullptr;
  hgeGUIMenuItem* item = nullptr;
};

TEST_F(EditboxTest, KeyScripts) {
  const int kEnter = 0x0D, kEscape = 0x1B, kBackspace = 0x08, kShift = 0x10, kDown = 0x28;
  const int kHome = 0x24, kEnd = 0x23, kLeft = 0x25, kRight = 0x27, kDelete = 0x2E;
  struct Case {
    const char* name;
    const char* initial;
    std::vector<std::pair<int, int>> keys;
    bool editing;
    const char* buffer;  // checked while editing
    const char* text;
    int reports;
    int hovers = 0;  // the item below takes the focus only from the keyboard
  };
  const std::vector<Case> cases = {
      {"first key replaces the old text", "Player", {{0x41, 'A'}}, true, "A_", "Player", 0},
      {"Enter stores and reports", "Player", {{0x41, 'A'}, {kEnter, 0x0D}}, false, nullptr, "A", 1},
      {"Escape keeps the old text", "Player", {{0x41, 'A'}, {kEscape, 0x1B}}, false, nullptr, "Player", 0},
      {"Backspace on the selected old text removes it all",
       "Player",
       {{kBackspace, 8}},
       true,
       "_",
       "Player",
       0},
      {"Delete on the selected old text removes it all", "Player", {{kDelete, 0}}, true, "_", "Player", 0},
      {"Backspace then typing starts a new text",
       "Player",
       {{kBackspace, 8}, {0x58, 'x'}, {kEnter, 13}},
       false,
       nullptr,
       "x",
       1},
      {"Backspace after the selection is gone removes one character",
       "Player",
       {{kEnd, 0}, {kBackspace, 8}, {kBackspace, 8}},
       true,
       "Play_",
       "Player",
       0},
      {"Delete without a selection has nothing behind the cursor",
       "Player",
       {{kEnd, 0}, {kDelete, 0}},
       true,
       "Player_",
       "Player",
       0},
      {"Backspace on an empty buffer", "", {{kBackspace, 8}, {kBackspace, 8}}, true, "_", "", 0},
      {"umlauts and punctuation", "", typed("\xE4\xD6\xDF.-,!? 9"), true, "\xC3\xA4\xC3\x96\xC3\x9F.-,!? 9_",
       "", 0},
      {"letters of Latin-1 and Latin Extended-A go in as UTF-8",
       "",
       {{0, 0xC5}, {0, 0x151}, {0, 0x17F}, {0, 0xFF}},
       true,
       "\xC3\x85\xC5\x91\xC5\xBF\xC3\xBF_",
       "",
       0},
      {"signs of Latin-1, controls and invisible marks are ignored",
       "",
       {{0, 0xD7}, {0, 0xF7}, {0, 0xA9}, {0, 0x80}, {0, 0x200B}, {0, 0x202E}, {0, 0xFEFF}, {0, 0xFFFF}},
       true,
       "_",
       "",
       0},
      {"letters and emoji the fonts lack go in as UTF-8",
       "",
       {{0, 0x180}, {0, 0x4E2D}, {0, 0x2603}, {0, 0x1F600}},
       true,
       "\xC6\x80\xE4\xB8\xAD\xE2\x98\x83\xF0\x9F\x98\x80_",
       "",
       0},
      {"Backspace takes a whole two-byte letter",
       "J\xC3\xBC",
       {{kEnd, 0}, {kBackspace, 8}},
       true,
       "J_",
       "J\xC3\xBC",
       0},
      {"Backspace takes a broken piece as one character",
       "J\xE2\x98",
       {{kEnd, 0}, {kBackspace, 8}},
       true,
       "J_",
       "J\xE2\x98",
       0},
      {"other characters are ignored", "Player", typed("#a/%b"), true, "ab_", "Player", 0},
      {"a key without a character keeps the text",
       "Player",
       {{kShift, 0}, {0x41, 'A'}},
       true,
       "A_",
       "Player",
       0},
      {"End keeps the old text for editing",
       "Player",
       {{kEnd, 0}, {0x58, 'x'}},
       true,
       "Playerx_",
       "Player",
       0},
      {"Home keeps the old text for editing",
       "Player",
       {{kHome, 0}, {0x58, 'x'}},
       true,
       "Playerx_",
       "Player",
       0},
      {"Left keeps the old text for editing",
       "Player",
       {{kLeft, 0}, {0x58, 'x'}},
       true,
       "Playerx_",
       "Player",
       0},
      {"Right keeps the old text for editing",
       "Player",
       {{kRight, 0}, {kEnter, 13}},
       false,
       nullptr,
       "Player",
       1},
      {"Down ends the edit by moving the focus", "Player", {{kDown, 0}}, false, nullptr, "Player", 0, 1},
      {"Enter when not editing does nothing",
       "Player",
       {{kEnter, 13}, {kEnter, 13}},
       false,
       nullptr,
       "Player",
       1},
  };
  for (const Case& c : cases) {
    std::vector<int> results = edit(c.initial, c.keys);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(box->editing, c.editing);
    if (c.buffer != nullptr) {
      EXPECT_STREQ(box->buffer, c.buffer);
    }
    EXPECT_STREQ(box->text, c.text);
    EXPECT_EQ(reports(results, kBoxId), c.reports);
    EXPECT_EQ(countSounds(SFX_MOUSEOVER), c.hovers);
    sounds().clear();
  }
}

// While the first key would replace the old text, the box says so (it draws the text as
// selected); a second click into it keeps the text for editing, as a caret key does.
TEST_F(EditboxTest, TheOldTextIsSelectedUntilASecondClickOrAKey) {
  edit("Player", {}, 450, "");
  EXPECT_TRUE(box->editing);
  EXPECT_TRUE(box->showsSelection());
  edit("Player", {}, 450, "4 click left\n5 key 0 120\n");
  EXPECT_FALSE(box->showsSelection());
  EXPECT_STREQ(box->buffer, "Playerx_");
  edit("Player", {{0x41, 'A'}});
  EXPECT_FALSE(box->showsSelection()) << "the key replaced it";
  edit("", {});
  EXPECT_FALSE(box->showsSelection()) << "nothing to select";
}

// A box that began editing by itself (a box that asks for a line as it opens) takes the
// player's first click into it as a first click: the old text stays selected, and the key
// then typed replaces it.
TEST_F(EditboxTest, AClickIntoABoxThatEditsByItselfKeepsTheSelection) {
  start("1 mouse 120 110\n2 click left\n3 key 0 120\n", 6);
  box = new hgeGUIEditbox(kBoxId, "data/UI/editboxbig.dds", 0, 100, 100, "wrong");
  box->rect.Set(100, 100, 550, 140);
  gui->AddCtrl(box);
  gui->SetFocus(kBoxId);
  box->startEditing();
  runGui();
  EXPECT_STREQ(box->buffer, "x_");
}

TEST_F(EditboxTest, RightClickCommitsWithoutReporting) {
  std::vector<int> results = edit("Player", typed("B"), 450, "5 click right\n");
  EXPECT_FALSE(box->editing);
  EXPECT_STREQ(box->text, "B");
  EXPECT_EQ(reports(results, kBoxId), 0);
}

// A click beside the box, on nothing or on another control, ends the editing and keeps
// the typed text, as Enter does but without a report; a click into the box does not.
TEST_F(EditboxTest, AClickBesideTheBoxKeepsTheTypedText) {
  struct Case {
    const char* name;
    const char* extra;
    bool editing;
    const char* text;
  };
  const Case cases[] = {
      {"on nothing", "5 mouse 700 600\n6 click left\n", false, "B"},
      {"on the menu item", "5 mouse 110 310\n6 click left\n", false, "B"},
      {"into the box", "5 mouse 300 120\n6 click left\n", true, "Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> results = edit("Player", typed("B"), 450, c.extra);
    EXPECT_EQ(box->editing, c.editing);
    EXPECT_STREQ(box->text, c.text);
    EXPECT_EQ(reports(results, kBoxId), 0);
    EXPECT_TRUE(item->interactive || c.editing);
  }
}

// The text grows to 1023 bytes, as long as a name the profile holds, whatever the box's
// width; a two-byte letter that would pass the limit is refused whole, and a long
// initial text is cut between two characters.
TEST_F(EditboxTest, LengthLimit) {
  std::string initial(1020, 'a');
  std::vector<std::pair<int, int>> keys = {{0x23, 0}, {0x08, 8}};  // End keeps the old text, Backspace
  for (int i = 0; i < 10; ++i) keys.push_back({0x42, 'b'});
  edit(initial.c_str(), keys, 450);
  EXPECT_EQ(std::string(box->buffer), std::string(1019, 'a') + std::string(4, 'b') + "_");

  edit(std::string(1021, 'a').c_str(), {{0x23, 0}, {0, 0x151}, {0, 0x151}, {0, 'b'}, {0x0D, 13}}, 450);
  EXPECT_EQ(std::string(box->text), std::string(1021, 'a') + "\xC5\x91");

  edit(std::string(1022, 'a').c_str(), {{0x23, 0}, {0, 0x151}, {0x0D, 13}}, 450);
  EXPECT_EQ(std::string(box->text), std::string(1022, 'a')) << "one byte left: no room for two";

  std::string full(1100, 'c');
  edit(full.c_str(), {{0x0D, 13}}, 450);
  EXPECT_EQ(std::string(box->text), std::string(1023, 'c')) << "the initial text is cut to 1023 bytes";
  EXPECT_FALSE(box->editing);
  edit((std::string(1022, 'c') + "\xC3\xBC").c_str(), {{0x0D, 13}}, 450);
  EXPECT_EQ(std::string(box->text), std::string(1022, 'c')) << "not inside the last letter";
}

// A box 70 px wide (six Galahad28 characters of 7 px with the cursor) keeps typing past
// its width: 19 "W" or 29 digits no longer fill it.
TEST_F(EditboxTest, TextWiderThanTheBoxIsKept) {
  edit("", typed("abcdefghij"), 70);
  EXPECT_STREQ(box->buffer, "abcdefghij_");
  edit("", typed(std::string(40, '7') + "\r"), 70);
  EXPECT_EQ(std::string(box->text), std::string(40, '7'));
}

// The line steps the box shares with the chat line, on a small line of 4 bytes: the
// cursor stays last, a full line or a refused character leaves the line as it was, a
// line without its cursor gets one, and Backspace takes a whole UTF-8 character.
TEST(EditLine, StepsKeepTheCursorLastWithinTheLength) {
  struct Case {
    const char* start;
    int step;  // 'e' erase, 'd' drop the cursor, else the character typed
    const char* after;
    bool typed;
  } const cases[] = {
      {"_", 'x', "x_", true},
      {"ab_", 'c', "abc_", true},
      {"abc_", 'x', "abc_", false},  // four with the cursor: full
      {"ab_", '#', "ab_", false},
      {"ab", 'c', "abc_", true},
      {"ab_", 'e', "a_", false},
      {"_", 'e', "_", false},
      {"ab_", 'd', "ab", false},
      {"ab", 'd', "ab", false},
      {"a_", 0x151, "a\xC5\x91_", true},     // two bytes and the cursor: four
      {"ab_", 0x151, "ab_", false},          // five: refused whole
      {"\xC5\x91_", 'e', "_", false},        // both bytes go
      {"a\xC3\xBC", 'e', "a_", false},       // a line without its cursor
      {"a\xF0\x9F\x98_", 'e', "a_", false},  // a broken piece is one character
  };
  for (const Case& c : cases) {
    char line[8];
    std::snprintf(line, sizeof line, "%s", c.start);
    bool typed = false;
    if (c.step == 'e') {
      editline::erase(line);
    } else if (c.step == 'd') {
      editline::dropCursor(line);
    } else {
      typed = editline::type(line, 4, c.step);
    }
    EXPECT_STREQ(line, c.after) << c.start << " " << c.step;
    EXPECT_EQ(typed, c.typed) << c.start << " " << c.step;
  }
}

// While the box edits, the mouse over the menu item neither focuses nor highlights it
// and plays no sound; after Enter the item works again.
TEST_F(EditboxTest, EditingIsModal) {
  std::string script =
      "1 mouse 120 110\n"
      "2 click left\n"
      "3 key 0x41 0x61\n"
      "4 mouse 110 310\n"
      "5 mouse 112 312\n"
      "6 key 0x0D 0x0D\n"
      "7 mouse 120 110\n"
      "8 mouse 110 310\n";
  start(script, 9);
  box = new hgeGUIEditbox(kBoxId, "data/UI/editboxbig.dds", 0, 100, 100, "Player");
  box->rect.Set(100, 100, 550, 140);
  item = new hgeGUIMenuItem(2, kItemId, 0, "Weiter", 0, 100, 300);
  auto* button = new hgeGUIBitmapButton(8, 60, 30, 0, "data/UI/button_norm.dds", nullptr, 600, 100, nullptr);
  auto* other = new hgeGUIEditbox(6, nullptr, 0, 100, 400, "Other");
  other->rect.Set(100, 400, 300, 440);
  other->enabled = false;
  gui->AddCtrl(box);
  gui->AddCtrl(item);
  gui->AddCtrl(button);
  gui->AddCtrl(other);
  struct Seen {
    int focus;
    bool itemFocused, itemInteractive, buttonInteractive, otherInteractive;
    size_t hovers;
  };
  std::vector<Seen> seen;
  std::vector<int> results;
  run([&](int) {
    results.push_back(gui->Update(theEngine->Timer_GetDelta()));
    seen.push_back({gui->GetFocus(), item->focused, item->interactive, button->interactive,
                    other->interactive, static_cast<size_t>(countSounds(SFX_MOUSEOVER))});
  });
  ASSERT_EQ(seen.size(), 9u);
  EXPECT_FALSE(seen[1].itemInteractive) << "editing clears the others' flag";
  EXPECT_FALSE(seen[1].buttonInteractive);
  EXPECT_TRUE(seen[1].otherInteractive) << "a disabled control is left alone";
  for (int f = 3; f <= 4; ++f) {
    EXPECT_EQ(seen[f].focus, kBoxId) << "frame " << f + 1;
    EXPECT_FALSE(seen[f].itemFocused) << "frame " << f + 1;
    EXPECT_EQ(seen[f].hovers, 0u) << "frame " << f + 1;
  }
  EXPECT_EQ(results[5], kBoxId);
  EXPECT_STREQ(box->text, "a");
  EXPECT_TRUE(seen[5].itemInteractive) << "Enter gives the flags back";
  EXPECT_TRUE(seen[5].buttonInteractive);
  EXPECT_TRUE(box->savedIds.empty());
  EXPECT_EQ(seen[7].focus, kItemId);
  EXPECT_TRUE(seen[7].itemFocused);
  EXPECT_EQ(seen[7].hovers, 1u) << "one hover sound once the edit is over";
}

// Two boxes: a click into the second while the first edits ends the first's edit (its
// typing kept), moves the focus and the caret over, and the next keys edit the second
// only; the flags the first cleared come back, the second's modal mode holds.
TEST_F(EditboxTest, AClickIntoAnotherBoxEndsTheFirstsEditing) {
  std::string script =
      "1 mouse 120 110\n"
      "2 click left\n"
      "3 key 0x41 0x61\n"
      "4 mouse 120 410\n"
      "5 click left\n"
      "6 key 0x42 0x62\n"
      "7 key 0x43 0x63\n";
  start(script, 8);
  box = new hgeGUIEditbox(kBoxId, "data/UI/editboxbig.dds", 0, 100, 100, "First");
  box->rect.Set(100, 100, 550, 140);
  auto* second = new hgeGUIEditbox(6, nullptr, 0, 100, 400, "Second");
  second->rect.Set(100, 400, 550, 440);
  item = new hgeGUIMenuItem(2, kItemId, 0, "Weiter", 0, 100, 300);
  gui->AddCtrl(box);
  gui->AddCtrl(second);
  gui->AddCtrl(item);
  std::vector<int> editingBoxes;
  run([&](int) {
    gui->Update(theEngine->Timer_GetDelta());
    editingBoxes.push_back(int(box->editing) + int(second->editing));
  });
  for (size_t f = 1; f < editingBoxes.size(); ++f) EXPECT_EQ(editingBoxes[f], 1) << "frame " << f + 1;
  EXPECT_FALSE(box->editing);
  EXPECT_STREQ(box->text, "a");
  ASSERT_TRUE(second->editing);
  EXPECT_STREQ(second->buffer, "bc_");
  EXPECT_STREQ(second->text, "Second");
  EXPECT_EQ(gui->GetFocus(), 6);
  EXPECT_FALSE(box->interactive) << "the second box edits modally";
  EXPECT_FALSE(item->interactive);
  second->commit();
  EXPECT_TRUE(box->interactive);
  EXPECT_TRUE(item->interactive);
}

// Entering or leaving the screen while the box edits takes the edit over.
TEST_F(EditboxTest, EnterAndLeaveCommit) {
  for (bool leave : {false, true}) {
    edit("Player", typed("Neu"));
    ASSERT_TRUE(box->editing);
    if (leave)
      box->Leave();
    else
      box->Enter();
    EXPECT_FALSE(box->editing);
    EXPECT_STREQ(box->text, "Neu");
    EXPECT_TRUE(item->interactive);
  }
}

}  // namespace
}  // namespace guitest
