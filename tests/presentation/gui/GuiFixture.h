// The common ground of the control tests: a temporary working directory with small
// fixture pictures, fonts of known metrics and a string table; a headless engine in
// test mode driven by an input script; and a sink that counts the control sounds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioFileNames.h"
#include "platform/engine/HGE.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/GuiSound.h"
#include "presentation/resources/Resources.h"
#include "tests/platform/engine/DdsFixture.h"
#include "tests/platform/engine/PngRead.h"

namespace guitest {

// Line height and advance of each fixture font; every glyph is a solid block one pixel
// narrower than its advance, from 2 px below the line top to 2 px above its bottom.
struct FontMetrics {
  const char* file;
  int height;
  int advance;
};

const FontMetrics kFonts[] = {
    {"Galahad42", 42, 10},
    {"Galahad42Highlight", 46, 12},
    {"Galahad28", 28, 7},
    {"Galahad28Highlight", 30, 8},
    {"Arnold18", 18, 6},
    {"Galahad42Outline", 20, 6},
    {"Galahad42glow", 20, 6},
    {"Galahad28Outline", 20, 6},
    {"Arial12", 12, 5},
    {"Galahad28Space", 20, 6},
    {"Galahad28SpaceGlow", 20, 6},
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An uncompressed 32-bit DDS picture of one ARGB colour.
inline void writeDds(const std::string& path, uint32_t width, uint32_t height, uint32_t argb) {
  DdsLayout layout;
  layout.width = width;
  layout.height = height;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  writeFile(path, makeDds(layout, std::vector<uint32_t>(size_t(width) * height, argb)));
}

inline void writeFixtureFonts() {
  writeDds("data/Fonts/glyphs.dds", 64, 64, 0xFFFFFFFF);
  for (const FontMetrics& f : kFonts) {
    std::string text = "texture glyphs.dds\nheight " + std::to_string(f.height) + "\n";
    auto glyph = [&](int byte, int w, int h) {
      text += "glyph " + std::to_string(byte) + " 0 0 " + std::to_string(w) + " " + std::to_string(h) +
              " 0 2 " + std::to_string(f.advance) + "\n";
    };
    glyph(0x20, 0, 0);
    for (int c = 0x21; c < 0x7F; ++c) glyph(c, f.advance - 1, f.height - 4);
    for (int c : {0xC4, 0xD6, 0xDC, 0xDF, 0xE4, 0xF6, 0xFC}) glyph(c, f.advance - 1, f.height - 4);
    writeBytes(std::string("data/Fonts/") + f.file + ".fnt", text);
  }
}

// Pictures of the controls; the colours let a screenshot tell them apart.
constexpr uint32_t kBackgroundColor = 0xFF203040;
constexpr uint32_t kButtonNormal = 0xFF0000C0;
constexpr uint32_t kButtonOver = 0xFF00C000;
constexpr uint32_t kButtonPressed = 0xFFC00000;
constexpr uint32_t kEditboxColor = 0xFF505050;
constexpr uint32_t kChatColor = 0xFF402020;
constexpr uint32_t kListColor = 0xFF204020;
constexpr uint32_t kPictureColor = 0xFF808000;

inline void writeFixtureData() {
  writeFixtureFonts();
  writeBytes("data/Text/strings.tbl",
             "NetworkClientMenuMatchGameModeClassic=Classic\n"
             "NetworkClientMenuMatchGameModeMoorvale=Moorvale\n"
             "MenuOk=Ok\n");
  writeDds("data/UI/menuback.dds", 1024, 768, kBackgroundColor);
  writeDds("data/UI/button_norm.dds", 60, 30, kButtonNormal);
  writeDds("data/UI/button_over.dds", 60, 30, kButtonOver);
  writeDds("data/UI/button_pressed.dds", 60, 30, kButtonPressed);
  writeDds("data/UI/editboxbig.dds", 450, 40, kEditboxColor);
  writeDds("data/Gfx/chat_multi.dds", 285, 140, kChatColor);
  writeDds("data/UI/serverlist.dds", 810, 170, kListColor);
  writeDds("data/UI/picture.dds", 40, 20, kPictureColor);
}

// A screenshot read back as ARGB words.
using ::Picture;
using ::readPng;

inline std::vector<std::string>& sounds() {
  static std::vector<std::string> played;
  return played;
}

inline void recordSound(const std::string& path) { sounds().push_back(path); }

inline int countSounds(const std::string& path) {
  int n = 0;
  for (const std::string& s : sounds()) n += s == path;
  return n;
}

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    char pattern[] = "/tmp/druvan-gui-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
    writeFixtureData();
    sounds().clear();
    setGuiSoundSink(&recordSound);
  }

  void TearDown() override {
    stop();
    setGuiSoundSink(nullptr);
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }

  // A headless engine in test mode (fixed dt) with the script and the shared resources
  // loaded; the loop ends after the frame count. Screenshots: frame numbers, e.g. "3".
  void start(const std::string& script, int frames, float dt = 0.02f, const std::string& shots = "") {
    stop();
    std::ofstream("script.txt") << script;
    engine_ = hgeCreate(HGE_VERSION);
    ASSERT_NE(engine_, nullptr);
    engine_->System_SetState(HGE_HEADLESS, true);
    engine_->System_SetState(HGE_FIXEDDELTA, dt);
    engine_->System_SetState(HGE_EXITAFTERFRAMES, frames);
    engine_->System_SetState(HGE_INPUTSCRIPT, "script.txt");
    engine_->System_SetState(HGE_SCREENSHOTS, shots.c_str());
    engine_->System_SetState(HGE_SCREENSHOTDIR, dir_.c_str());
    engine_->System_SetState(HGE_LOGFILE, "logfile.txt");
    engine_->System_SetState(HGE_FRAMEFUNC, &GuiTest::frameFunc);
    engine_->System_SetState(HGE_RENDERFUNC, &GuiTest::renderFunc);
    ASSERT_TRUE(engine_->System_Initiate()) << engine_->System_GetErrorMessage();
    loadResources();
    gui = std::make_unique<hgeGUI>();
  }

  // Runs the loop: each frame calls onFrame (with the frame number) after the input
  // of the frame is formed; each render draws the background colour of the scene
  // and calls onRender.
  void run(std::function<void(int)> frame, std::function<void()> render = {}) {
    onFrame_ = std::move(frame);
    onRender_ = std::move(render);
    current() = this;
    engine_->System_Start();
    current() = nullptr;
  }

  // The gui's result of each frame, the frames counted from 1.
  std::vector<int> runGui(std::function<void(int)> before = {}) {
    std::vector<int> results;
    run(
        [&](int f) {
          if (before) before(f);
          results.push_back(gui->Update(theEngine->Timer_GetDelta()));
        },
        [&] { gui->Render(); });
    return results;
  }

  void stop() {
    gui.reset();
    if (engine_ == nullptr) return;
    freeResources();
    engine_->System_Shutdown();
    engine_->Release();
    engine_ = nullptr;
  }

  Picture screenshot(int frame) {
    Picture p;
    EXPECT_TRUE(readPng((dir_ / ("frame-" + std::to_string(frame) + ".png")).string(), &p));
    return p;
  }

  const std::vector<std::string>& errorBoxes() { return engine_->System_GetErrorBoxes(); }

  std::unique_ptr<hgeGUI> gui;
  HGE* engine_ = nullptr;
  std::filesystem::path previous_;
  std::filesystem::path dir_;

 private:
  static GuiTest*& current() {
    static GuiTest* test = nullptr;
    return test;
  }
  static bool frameFunc() {
    GuiTest* t = current();
    if (t != nullptr && t->onFrame_) t->onFrame_(theEngine->Timer_GetFrame());
    return false;
  }
  static bool renderFunc() {
    theEngine->Gfx_BeginScene();
    GuiTest* t = current();
    if (t != nullptr && t->onRender_) t->onRender_();
    theEngine->Gfx_EndScene();
    return false;
  }

  std::function<void(int)> onFrame_;
  std::function<void()> onRender_;
};

}  // namespace guitest
