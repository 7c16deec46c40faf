// A test screen with one control of each kind, entered with its fade and drawn
// headless, on the fixture files and on the generated data tree; the frames are kept
// as gui-controls.png and gui-controls-generated.png in the test's folder for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "presentation/gui/GameStage.h"
#include "presentation/gui/hgeGUIBitmapButton.h"
#include "presentation/gui/hgeGUIChatWindow.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIServerList.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "tests/presentation/gui/GuiFixture.h"

namespace guitest {
namespace {

// A screen in the menu pattern: background, container, staggered entry delays.
// The pictures of the button and of the static picture.
struct ScreenPictures {
  const char* normal;
  const char* over;
  const char* pressed;
  const char* picture;
};

const ScreenPictures kFixturePictures = {"data/UI/button_norm.dds", "data/UI/button_over.dds",
                                         "data/UI/button_pressed.dds", "data/UI/picture.dds"};
const ScreenPictures kGeneratedPictures = {"data/gfx/chat_enter_norm.dds", "data/gfx/chat_enter_over.dds",
                                           "data/gfx/chat_enter_pressed.dds", "data/UI/menucursor.dds"};

class ControlsScreen : public GameStage {
 public:
  explicit ControlsScreen(const ScreenPictures& pictures) {
    setBackground("data/UI/menuback.dds");
    gui.AddCtrl(new hgeGUIStaticText(0, 20, 0.0f, "Alle Controls", 2, 512, 20));
    gui.AddCtrl(new hgeGUIMenuItem(0, 1, 0.1f, getText("MainMenuOptions"), 2, 512, 90));
    gui.AddCtrl(new hgeGUIMenuItem(2, 2, 0.2f, "Zurueck", 0, 100, 160));
    gui.AddCtrl(new hgeGUIStaticBitmap(21, pictures.picture, 0.2f, 300, 160));
    gui.AddCtrl(
        new hgeGUIBitmapButton(3, 60, 30, 0.3f, pictures.normal, pictures.over, 400, 160, pictures.pressed));
    auto* name = new hgeGUIEditbox(4, "data/UI/editboxbig.dds", 0.3f, 100, 220, "Spieler");
    name->rect.Set(100, 220, 550, 260);
    gui.AddCtrl(name);
    auto* chat = new hgeGUIChatWindow(0.4f, 610, 160);
    chat->addLine(0xFFFFFF00, "Anna", "Hallo!");
    chat->addLine(0xFF80FF80, "Bernd", "Los geht es.");
    chat->addLine(0xFFFF8080, "%s%n", "%x");
    gui.AddCtrl(chat);
    auto* list = new hgeGUIServerList(810, 170, 0.5f, 115, 375);
    list->addItem(0, "Erste Runde", "127.0.0.1", "1/4", "Nein", "60", 1, 4);
    list->addItem(1, "Moor", "127.0.0.2", "2/3", "Ja", "-", 2, 3);
    list->addItem(0, "%s%n%s", "127.0.0.3", "4/4", "Nein", "-", 4, 4);
    list->selected = 1;
    gui.AddCtrl(list);
    gui.SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  }

  void enter() override {
    GameStage::enter();
    gui.Enter();
    gui.SetFocus(0);
    gui.Update(0);
  }
  bool update(float seconds) override {
    gui.Update(seconds);
    return false;
  }
  void render() override {
    GameStage::render();
    gui.Render();
  }

  hgeGUI gui;
};

TEST_F(GuiTest, ScreenWithEveryControl) {
  // The mouse rests on the third list row; the first item takes the focus by key.
  start("1 mouse 300 453\n40 key 0x28\n", 45, 0.02f, "10,45");
  auto screen = std::make_unique<ControlsScreen>(kFixturePictures);
  screen->enter();
  run([&](int) { screen->update(theEngine->Timer_GetDelta()); }, [&] { screen->render(); });
  Picture early = screenshot(10);
  Picture shot = screenshot(45);
  std::filesystem::copy_file(dir_ / "frame-45.png", previous_ / "gui-controls.png",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(errorBoxes().empty());
  EXPECT_EQ(shot.at(5, 700) & 0xFFFFFF, kBackgroundColor & 0xFFFFFF);
  EXPECT_EQ(shot.at(430, 175) & 0xFFFFFF, kButtonNormal & 0xFFFFFF);
  EXPECT_EQ(shot.at(320, 170) & 0xFFFFFF, kPictureColor & 0xFFFFFF);
  EXPECT_EQ(shot.at(540, 250) & 0xFFFFFF, kEditboxColor & 0xFFFFFF);
  EXPECT_EQ(shot.at(880, 170) & 0xFFFFFF, kChatColor & 0xFFFFFF);
  EXPECT_EQ(shot.at(900, 540) & 0xFFFFFF, kListColor & 0xFFFFFF);
  // At 0.2 s the controls with later delays have not appeared yet.
  EXPECT_EQ(early.at(900, 540) & 0xFFFFFF, kBackgroundColor & 0xFFFFFF) << "list (delay 0.5) still hidden";
  EXPECT_EQ(early.at(880, 170) & 0xFFFFFF, kBackgroundColor & 0xFFFFFF) << "chat (delay 0.4) still hidden";
  screen->leave();
}

// The same screen over the generated data tree, when the build has made it.
TEST_F(GuiTest, ScreenWithEveryControlOnGeneratedData) {
  std::filesystem::path generated = std::filesystem::path(DRUVAN_DATA_ROOT) / "data";
  if (!std::filesystem::exists(generated / "Fonts" / "Galahad42.fnt"))
    GTEST_SKIP() << "no generated data tree";
  std::filesystem::remove_all("data");
  std::filesystem::create_directory_symlink(generated, "data");
  start("1 mouse 300 453\n40 key 0x28\n", 45, 0.02f, "45");
  auto screen = std::make_unique<ControlsScreen>(kGeneratedPictures);
  screen->enter();
  run([&](int) { screen->update(theEngine->Timer_GetDelta()); }, [&] { screen->render(); });
  std::filesystem::copy_file(dir_ / "frame-45.png", previous_ / "gui-controls-generated.png",
                             std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(errorBoxes(), std::vector<std::string>{});
  screen->leave();
}

}  // namespace
}  // namespace guitest
