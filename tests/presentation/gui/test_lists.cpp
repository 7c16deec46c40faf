// The chat window and the server list: line limits, scrolling and its clamp, where
// lines and rows are drawn, selection by mouse and keys, and texts from the network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/hgeFont.h"
#include "presentation/gui/hgeGUIChatWindow.h"
#include "presentation/gui/hgeGUIServerList.h"
#include "presentation/layout/LayoutData.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace guitest {
namespace {

TEST_F(GuiTest, ChatWindowKeepsTheNewestHundredLines) {
  start("", 0);
  hgeGUIChatWindow chat(0, 600, 300);
  EXPECT_EQ(chat.id, 11);
  EXPECT_FALSE(chat.isStatic);
  EXPECT_FLOAT_EQ(chat.rect.x2, 600 + 285 - 1) << "the rectangle is the picture's";
  EXPECT_FLOAT_EQ(chat.rect.y2, 300 + 140);
  int last = -1;
  for (int i = 0; i <= 100; ++i) {
    chat.scroll(50);
    last = chat.addLine(0xFFFFFFFF, "Anna", ("line " + std::to_string(i)).c_str());
  }
  EXPECT_EQ(last, 99);
  EXPECT_EQ(chat.lines.size(), 100u);
  EXPECT_EQ(chat.lines.front().text, "Anna: line 100");
  EXPECT_EQ(chat.lines.back().text, "Anna: line 1") << "the oldest line is gone";
  EXPECT_EQ(chat.scrollOffset, 0) << "a new line scrolls back to the newest";
}

// A message wider than the window goes on in the lines below it, each within the
// window's 285 px less 14 on each side, in the message's colour.
TEST_F(GuiTest, ChatWindowWrapsALongMessage) {
  start("", 0);
  hgeGUIChatWindow chat(0, 600, 300);
  std::string message;
  for (int i = 0; i < 60; ++i) message += i == 0 ? "word" : " word";
  const int last = chat.addLine(0xFF00FF00, "Anna", message.c_str());
  ASSERT_GT(chat.lines.size(), 1u);
  EXPECT_EQ(last, static_cast<int>(chat.lines.size()) - 1);
  EXPECT_EQ(chat.lines.back().text.rfind("Anna: word", 0), 0u) << "the first piece is the oldest line";
  std::string joined;
  for (auto it = chat.lines.rbegin(); it != chat.lines.rend(); ++it) {
    EXPECT_LE(chat.font->GetStringWidth(it->text.c_str()), 285 - 28) << it->text;
    EXPECT_EQ(it->color, 0xFF00FF00u);
    joined += (joined.empty() ? "" : " ") + it->text;
  }
  EXPECT_EQ(joined, "Anna: " + message) << "nothing is lost";
}

// The wheel (through the container, with the mouse over the window), the keys and
// scroll all keep the offset within 0 and lines - 8.
TEST_F(GuiTest, ChatWindowScrollClamp) {
  struct Case {
    const char* name;
    int lines;
    std::string script;
    int offset;
  };
  const Case cases[] = {
      {"five lines never scroll", 5, "2 wheel 3\n", 0},
      {"twenty lines: up to twelve", 20, "2 wheel 30\n", 12},
      {"twenty lines: back to zero", 20, "2 wheel 5\n3 wheel -30\n", 0},
      {"some notches", 20, "2 wheel 4\n3 wheel -1\n", 3},
      {"Up and Down keys", 20, "2 key 0x26\n3 key 0x26\n4 key 0x26\n5 key 0x28\n", 2},
      {"Down stops at zero", 20, "2 key 0x28\n", 0},
  };
  for (const Case& c : cases) {
    start("1 mouse 700 350\n" + c.script, 6);
    auto* chat = new hgeGUIChatWindow(0, 600, 300);
    gui->AddCtrl(chat);
    gui->SetFocus(11);
    for (int i = 0; i < c.lines; ++i) chat->addLine(0xFFFFFFFF, "A", "b");
    std::vector<int> results = runGui();
    EXPECT_EQ(chat->scrollOffset, c.offset) << c.name;
    EXPECT_EQ(results, std::vector<int>(6, 0)) << c.name << ": the wheel and the keys report nothing";
  }
  start("", 0);
  hgeGUIChatWindow chat(0, 0, 0);
  for (int i = 0; i < 20; ++i) chat.addLine(0xFFFFFFFF, "A", "b");
  const int steps[][2] = {{5, 5}, {10, 12}, {-4, 8}, {-100, 0}};
  for (const auto& s : steps) {
    chat.scroll(s[0]);
    EXPECT_EQ(chat.scrollOffset, s[1]) << "scroll by " << s[0];
  }
}

// Arial12 blocks stand 2 px below a line's top; the newest shown line's top is 121 px
// below the window's, each older one 15 px higher, from 14 px right of its left edge.
// Each line keeps its colour; names are drawn as they are, never as a format.
TEST_F(GuiTest, ChatWindowLinePositionsColoursAndLiteralText) {
  start("", 1, 0.02f, "1");
  auto* chat = new hgeGUIChatWindow(0, 600, 300);
  gui->AddCtrl(chat);
  for (int i = 0; i < 9; ++i) chat->addLine(0xFF0000FF, "x", "y");  // the ninth from the front stays hidden
  chat->addLine(0xFFFF0000, "%s%n", "%x");
  chat->scroll(1);  // shows lines 1 to 8
  chat->scroll(-1);
  runGui();
  Picture shot = screenshot(1);
  const int left = 600 + 14;
  EXPECT_EQ(shot.at(left + 1, 300 + 121 + 3) & 0xFFFFFF, 0xFF0000u) << "newest line in its own colour";
  EXPECT_EQ(shot.at(left + 1, 300 + 121 - 15 + 3) & 0xFFFFFF, 0x0000FFu) << "the next older line";
  EXPECT_EQ(shot.at(left + 1, 300 + 121 - 7 * 15 + 3) & 0xFFFFFF, 0x0000FFu) << "the eighth line";
  EXPECT_EQ(shot.at(left + 1, 300 + 121 - 8 * 15 + 3) & 0xFFFFFF, kChatColor & 0xFFFFFF) << "no ninth line";
  // "%s%n: %x" is 8 characters of 5 px: ink up to 40 px, the picture after it.
  EXPECT_EQ(shot.at(left + 38, 300 + 124) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shot.at(left + 41, 300 + 124) & 0xFFFFFF, kChatColor & 0xFFFFFF);
}

// The window holds each row of a wrapped message as a line, its first row the oldest, and
// no line is wider than the picture less its margins (285 - 2 x 14 px).
TEST_F(GuiTest, ChatWindowWrapsALongMessageIntoItsWidth) {
  start("", 0);
  hgeGUIChatWindow chat(0, 600, 300);
  EXPECT_FLOAT_EQ(chat.lineWidth(), 257);
  std::string message;
  for (int i = 0; i < 30; ++i) message += (i > 0 ? " word" : "word") + std::to_string(i);
  // 25 characters of name and colon, 199 of message: 51 characters of 5 px a line.
  EXPECT_EQ(chat.addLine(0xFF00FF00, std::string(1023, 'W').c_str(), message.c_str()), 4);
  ASSERT_EQ(chat.lines.size(), 5u);
  EXPECT_EQ(chat.lines.back().text.rfind(std::string(20, 'W') + "...: word0 word1", 0), 0u)
      << chat.lines.back().text;
  EXPECT_EQ(chat.lines.front().text.substr(chat.lines.front().text.size() - 6), "word29");
  for (const ChatLine& line : chat.lines) {
    EXPECT_LE(chat.font->GetStringWidth(line.text.c_str()), chat.lineWidth()) << line.text;
    EXPECT_EQ(line.color, 0xFF00FF00u);
  }
}

class ServerListTest : public GuiTest {
 protected:
  // A list of five rows of 34 px at (115, 375) with the given number of matches.
  hgeGUIServerList* makeList(int matches) {
    auto* list = new hgeGUIServerList(810, 170, 0, 115, 375);
    for (int i = 0; i < matches; ++i)
      list->addItem(0, ("Match " + std::to_string(i)).c_str(), "127.0.0.1", "1/4", "-", "-", 1, 4);
    gui->AddCtrl(list);
    return list;
  }
};

TEST_F(ServerListTest, ItemsAreCopiedAndCut) {
  start("", 0);
  hgeGUIServerList* list = makeList(0);
  EXPECT_EQ(list->id, 12);
  EXPECT_EQ(list->visibleRows(), 5);
  std::string longName(2000, 'n');
  EXPECT_EQ(list->addItem(1, longName.c_str(), "127.0.0.2", "2/4", nullptr, "60", 2, 4), 0);
  EXPECT_EQ(list->addItem(0, "%s%s%s", "127.0.0.3", "1/2", "yes", "", 1, 2), 1);
  ASSERT_NE(list->items, nullptr);
  EXPECT_EQ(std::string(list->items->name), std::string(255, 'n')) << "cut to 255 characters";
  EXPECT_STREQ(list->items->passwordText, "");
  EXPECT_EQ(list->items->mode, 1);
  EXPECT_EQ(list->items->maxPlayers, 4);
  ASSERT_NE(list->items->next, nullptr);
  EXPECT_STREQ(list->items->next->name, "%s%s%s");
  list->selected = 1;
  list->firstVisible = 0;
  list->clear();
  EXPECT_EQ(list->count, 0);
  EXPECT_EQ(list->items, nullptr);
  EXPECT_EQ(list->selected, 1) << "clear leaves the selection for the client menu";
}

TEST_F(ServerListTest, AFullListTakesNoMoreRows) {
  start("", 0);
  hgeGUIServerList* list = makeList(hgeGUIServerList::MaxRows);
  EXPECT_EQ(list->count, 64);
  EXPECT_EQ(list->addItem(0, "one more", "127.0.0.9", "1/4", "-", "-", 1, 4), -1);
  EXPECT_EQ(list->count, 64);
  list->clear();
  EXPECT_EQ(list->addItem(0, "after a search", "127.0.0.9", "1/4", "-", "-", 1, 4), 0);
}

TEST_F(ServerListTest, ScrollTo) {
  start("", 0);
  hgeGUIServerList* list = makeList(10);
  const int rows[][2] = {{3, 3}, {5, 5}, {6, 5}, {-1, 5}, {0, 0}};
  for (const auto& r : rows) {
    list->scrollTo(r[0]);
    EXPECT_EQ(list->firstVisible, r[1]) << "scrollTo " << r[0];
  }
}

// Scripted mouse and keys: the row clicked, the wheel and Up and Down.
TEST_F(ServerListTest, ScrollAndSelection) {
  struct Case {
    const char* name;
    int matches;
    int selected, firstVisible;  // before the script
    std::string script;
    int endSelected, endFirstVisible;
    std::vector<int> reports;  // the frames (from 1) that report id 12
    int clicks, hovers;
  };
  const Case cases[] = {
      {"click on the third row", 10, 0, 0, "2 click left\n", 2, 0, {2}, 1, 0},
      {"click on a scrolled list", 10, 0, 4, "2 click left\n", 6, 4, {2}, 1, 0},
      {"click below the last item", 2, 0, 0, "2 click left\n", 0, 0, {}, 0, 0},
      {"wheel with two matches and room for five", 2, 0, 0, "2 wheel -1\n3 wheel 2\n", 0, 0, {}, 0, 0},
      {"wheel towards the user scrolls down", 10, 0, 0, "2 wheel -2\n", 0, 2, {}, 0, 1},
      {"wheel stops at the last page", 10, 0, 0, "2 wheel -9\n3 wheel -1\n", 0, 5, {}, 0, 1},
      {"Down at the bottom row scrolls", 10, 4, 0, "2 key 0x28\n", 5, 1, {2}, 0, 1},
      {"Down in the middle keeps the rows", 10, 1, 0, "2 key 0x28\n", 2, 0, {2}, 0, 1},
      {"Down at the last match", 10, 9, 5, "2 key 0x28\n", 9, 5, {}, 0, 0},
      {"Up above the top row scrolls", 10, 5, 5, "2 key 0x26\n", 4, 4, {2}, 0, 1},
      {"Up at the first match", 10, 0, 0, "2 key 0x26\n", 0, 0, {}, 0, 0},
  };
  for (const Case& c : cases) {
    // The mouse rests on the third display row.
    start("1 mouse 300 " + std::to_string(375 + 2 * 34 + 10) + "\n" + c.script, 4);
    hgeGUIServerList* list = makeList(c.matches);
    list->selected = c.selected;
    list->firstVisible = c.firstVisible;
    gui->SetFocus(12);
    std::vector<int> results = runGui();
    std::vector<int> reported;
    for (size_t f = 0; f < results.size(); ++f)
      if (results[f] == 12) reported.push_back(static_cast<int>(f) + 1);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list->selected, c.endSelected);
    EXPECT_EQ(list->firstVisible, c.endFirstVisible);
    EXPECT_EQ(reported, c.reports);
    EXPECT_EQ(countSounds(SFX_CLICK_POS), c.clicks);
    EXPECT_EQ(countSounds(SFX_MOUSEOVER), c.hovers);
    EXPECT_EQ(gui->GetFocus(), 12) << "the list keeps the focus while it moves its selection";
    sounds().clear();
  }
}

// Row i stands at top + 34 i: the selected row on the bar in channel 2's colour, the
// hovered row in the highlight font, the others in the plain font; the mode text
// comes from the string table.
TEST_F(ServerListTest, RowsAreDrawnInTheirColumns) {
  start("1 mouse 300 " + std::to_string(375 + 34 + 10) + "\n", 1, 0.02f, "1");
  hgeGUIServerList* list = makeList(3);
  list->selected = 2;
  runGui();
  Picture shot = screenshot(1);
  const int top = 375;
  const int textY = 6;  // inside the Galahad28 block (from 2 px below the top)
  EXPECT_EQ(shot.at(115 + 8 + 2, top + textY), theLayout.textColor) << "row 0 plain, mode text";
  EXPECT_EQ(shot.at(115 + 170 + 2, top + textY), theLayout.textColor) << "row 0 name";
  EXPECT_EQ(shot.at(115 + 655 + 2, top + textY), theLayout.textColor) << "row 0 password";
  EXPECT_EQ(shot.at(115 + 170 + 2, top + 34 + textY), theLayout.whiteTextColor) << "row 1 hovered";
  EXPECT_EQ(shot.at(115 + 170 + 2, top + 68 + textY), 0xFFFFFFFFu) << "row 2 selected";
  uint32_t bar = shot.at(115 + 120, top + 68 + textY) & 0xFFFFFF;
  EXPECT_NE(bar, kListColor & 0xFFFFFF) << "the bar tints the selected row";
  EXPECT_EQ(shot.at(115 + 120, top + textY) & 0xFFFFFF, kListColor & 0xFFFFFF) << "no bar on other rows";
  // "Classic" is 7 characters of 7 px: ink up to 49 px after the column.
  EXPECT_NE(shot.at(115 + 8 + 47, top + textY) & 0xFFFFFF, kListColor & 0xFFFFFF);
  EXPECT_EQ(shot.at(115 + 8 + 50, top + textY) & 0xFFFFFF, kListColor & 0xFFFFFF);
}

}  // namespace
}  // namespace guitest
