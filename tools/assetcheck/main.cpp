// assetcheck --data ROOT
// Proves the data tree under ROOT/data: every picture loads through the engine (headless) at
// its size, under every spelling the program uses; every font loads, covers the glyph set and
// keeps its line-height limits and shared metrics; the string table has every key with the
// conversions the code passes; every sound is a WAVE file the audio library reads; every
// music track decodes to more than the two stream buffers; every picture a screen draws as
// a rectangle of a fixed size has that size (and one drawn at several sizes loses no visible
// pixel in the smaller ones); the Moorvale board picture draws each link of the grid and no
// link between cells that have none; every text drawn into a box of fixed size fits it
// (TextBoxes.cpp). Prints one line per fault and "N passed, N failed" at the end.
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/HGE.h"
#include "platform/engine/Utf8.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeStringTable.h"
#include "tools/assetcheck/MoorvaleLinks.h"
#include "tools/assetcheck/TextBoxes.h"
#include "tools/assetgen/AssetList.h"
#if ASSETCHECK_WITH_RESOURCES
#include "presentation/resources/Resources.h"
#endif
#if ASSETCHECK_WITH_BOARD
#include "presentation/board/BoardView.h"
#endif
#if ASSETCHECK_WITH_APP
#include "app/GameStageManager.h"
#include "app/screens/GameStageAchievementOverlay.h"
#include "app/screens/GameStageHighscoresAchievements.h"
#include "app/screens/GameStageLocalgameMenu.h"
#include "app/screens/GameStageLogoVideos.h"
#include "app/screens/GameStageMenu.h"
#include "app/screens/GameStageMessageBox.h"
#include "app/screens/GameStageSolitaireHighscoreOverlay.h"
#include "app/screens/campaign/GameStageCampagneHighscore.h"
#include "app/screens/campaign/GameStageCampagneHighscoreName.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "audio/system.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticBitmap.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#endif
#include "tools/assetgen/Text.h"

namespace {

int gPassed = 0;
int gFailed = 0;

void result(bool ok, const std::string& what, const std::string& why = "") {
  if (ok) {
    ++gPassed;
    return;
  }
  ++gFailed;
  std::printf("FAIL %s: %s\n", what.c_str(), why.c_str());
}

uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return v;
}

void checkPictures() {
  // The six files both spellings name: "data/gfx/..." and "data/Gfx/..." must find them.
  const char* both[] = {"sf1_x2", "sf1_symbol", "wk_kleeblatt", "wk_30", "wk_40", "wk_50"};
  std::vector<PictureAsset> list = pictureAssets();
  for (const char* name : both) {
    for (const PictureAsset& p : pictureAssets())
      if (p.path == std::string("data/Gfx/") + name + ".dds")
        list.push_back({"data/gfx/" + std::string(name) + ".dds", p.width, p.height});
  }
  for (const PictureAsset& p : list) {
    HTEXTURE t = theEngine->Texture_Load(p.path.c_str());
    if (t == 0) {
      result(false, p.path, "does not load");
      continue;
    }
    int w = theEngine->Texture_GetWidth(t), h = theEngine->Texture_GetHeight(t);
    result(w == p.width && h == p.height, p.path,
           "is " + std::to_string(w) + " x " + std::to_string(h) + ", expected " + std::to_string(p.width) +
               " x " + std::to_string(p.height));
    theEngine->Texture_Free(t);
  }
}

// A .fnt's advances by byte (-1 where absent), then those of its code-point lines, and
// its line height.
std::vector<int> advances(const std::string& path, int& height) {
  const FontGlyphs font = readFontGlyphs(path);
  height = font.height;
  std::vector<int> adv(256, -1);
  for (size_t b = 0; b < font.glyphs.size(); ++b)
    if (font.glyphs[b].present) adv[b] = font.glyphs[b].advance;
  for (const auto& c : font.chars) {
    adv.push_back(int(c.first));
    adv.push_back(c.second.advance);
  }
  return adv;
}

void checkFonts() {
  for (const FontAsset& f : fontAssets()) {
    hgeFont font(f.path.c_str());
    if (!font.IsLoaded()) {
      result(false, f.path, "does not load");
      continue;
    }
    result(true, f.path);
    std::string missing;
    for (int c : fontCodePoints()) {
      std::string one;
      utf8::append(one, uint32_t(c));
      if (!font.HasChar(uint32_t(c)) || (c != ' ' && c != 0xA0 && font.GetStringWidth(one.c_str()) <= 0))
        missing += one;
    }
    result(missing.empty(), f.path + " glyphs", "no glyph for \"" + missing + "\"");
    if (f.maxHeight > 0)
      result(font.GetHeight() <= float(f.maxHeight), f.path + " height",
             std::to_string(font.GetHeight()) + " is above " + std::to_string(f.maxHeight));
    if (!f.sameMetrics.empty()) {
      int h1 = 0, h2 = 0;
      std::vector<int> a = advances(f.path, h1), b = advances(f.sameMetrics, h2);
      result(h1 == h2 && a == b, f.path + " metrics", "height and advances differ from " + f.sameMetrics);
    }
  }
}

void checkStrings() {
  const char* path = "data/Text/strings.tbl";
  hgeStringTable table(path);
  result(table.Count() > 0, path, "empty or missing");
  for (const TextKey& k : textKeys()) {
    const char* text = table.GetString(k.key.c_str());
    if (text == nullptr) {
      result(false, k.key, "missing from the string table");
      continue;
    }
    std::string conv = formatConversions(text);
    result(conv == k.conversions, k.key,
           "has conversions \"" + conv + "\", the code passes \"" + k.conversions + "\"");
  }
  const char* yes = table.GetString("NetworkClientMenuPasswordYes");
  const char* no = table.GetString("NetworkClientMenuPasswordNo");
  result(yes != nullptr && no != nullptr && *yes != 0 && std::strstr(no, yes) == nullptr, "password texts",
         "the Yes text must be non-empty and not inside the No text");
}

// Lines of text word-wrapped into width w, as a text box draws them.
int wrappedLines(hgeFont& font, const std::string& text, float w) {
  int lines = 0;
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    std::string para = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string line;
    size_t i = 0;
    ++lines;
    while (i < para.size()) {
      size_t sp = para.find(' ', i);
      std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
      std::string trial = line.empty() ? word : line + " " + word;
      if (!line.empty() && font.GetStringWidth(trial.c_str()) > w) {
        ++lines;
        line = word;
      } else {
        line = trial;
      }
      if (sp == std::string::npos) break;
      i = sp + 1;
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// Texts drawn in fixed boxes fit them: message texts in the big box, tutorial texts in the tutorial's text
// box at scale 0.8 above the Next label (help lines and the other boxes are TextBoxes.cpp's); that text box
// stands in the middle of its panel, with as much of the panel left of it as right of it.
void checkTextFit() {
  hgeStringTable table("data/Text/strings.tbl");
  hgeFont small("data/Fonts/Galahad28.fnt"), big("data/Fonts/Galahad42.fnt");
  if (!small.IsLoaded() || !big.IsLoaded()) return;
  // Message box texts: each line inside the big box's panel (about 560 pixels) in the big font.
  for (const char* key :
       {"MessageBoxTitleNewGame", "MessageBoxTitleExitGame", "MessageBoxTitleCardPlayError",
        "MessageBoxTitleDiscardCardBonus", "MessageBoxTitlePassword", "ConnectingMessage", "GameBusyMessage",
        "GameFullMessage", "ConnectFailedMessage", "WrongPasswortMessage", "LostConnectionToServerMessage",
        "HostClosedGameMessage", "LocalgameMenuPlayNotEnoughPlayersMessage",
        "LocalgameMenuPlayInactiveMessage", "OptionsMenuResetCampaignAreYouSure", "SolitaireLooseData"}) {
    const char* text = table.GetString(key);
    if (text != nullptr)
      result(big.GetStringWidth(text) <= 540, std::string(key) + " fit",
             "a line is wider than the message box");
  }
  // The lobby's columns (Galahad28, left-aligned): the type of a seat with a name or a
  // strength ends two spaces short of the name's column, so that the two read apart (a
  // seat that waits for a network player or is closed has none); the widest dotted
  // address ends as far short of the time limit, and every limit's text and its heading
  // end inside the panel's frame at x 945.
  using Lobby = GameStageNetworkLobby;
  const float gap = 2 * small.GetStringWidth(" ");
  for (const char* key : {"PlayerTypeLANHuman", "ChatServerConnectionMessageSender", "NetworkLobbySeatPlayer",
                          "PlayerTypeLANComputer"}) {
    const char* text = table.GetString(key);
    if (text != nullptr)
      result(Lobby::SeatTypeX + small.GetStringWidth(text) + gap <= Lobby::SeatNameX,
             std::string(key) + " fit in the lobby's type column", "runs into the seat's name");
  }
  result(Lobby::AddressX + small.GetStringWidth("255.255.255.255") + gap <= Lobby::TimeLimitX,
         "lobby address column", "an address runs into the time limit");
  for (const char* key :
       {"LocalgameMenuTimeLimitLabel", "LocalgameMenuTimeLimitNone", "LocalgameMenuTimeLimit30Secondes",
        "LocalgameMenuTimeLimit45Secondes", "LocalgameMenuTimeLimit1Minute", "LocalgameMenuTimeLimit2Minutes",
        "LocalgameMenuTimeLimit3Minutes", "LocalgameMenuTimeLimit5Minutes"}) {
    const char* text = table.GetString(key);
    if (text != nullptr)
      result(Lobby::TimeLimitX + small.GetStringWidth(text) <= 945,
             std::string(key) + " fit in the lobby's time column", "runs past the lobby's panel");
  }
  {
    const HTEXTURE panel = theEngine->Texture_Load("data/gfx/menu_big.dds");
    if (panel != 0) {
      const float left = theLayout.tutorialPictures[0].x - theLayout.inGameMenuPanelPosition.x;
      const float right = float(theEngine->Texture_GetWidth(panel)) - left - theLayout.tutorialPictures[1].x;
      result(std::fabs(left - right) <= 1.0f, "tutorial text box centred",
             "it stands " + std::to_string(int(left)) + " px from the panel's left and " +
                 std::to_string(int(right)) + " px from its right");
      theEngine->Texture_Free(panel);
    }
  }
  for (const TextKey& k : textKeys()) {
    const char* text = table.GetString(k.key.c_str());
    if (text == nullptr) continue;
    if (k.key.rfind("TutorialTextStep", 0) == 0) {
      small.SetScale(0.8f);
      int lines = wrappedLines(small, text, theLayout.tutorialPictures[1].x);
      float height = float(lines) * small.GetHeight() * 0.8f * 0.8f;
      small.SetScale(1.0f);
      result(height <= 663 - 294 - 10, k.key + " fit",
             std::to_string(lines) + " lines do not fit the text box");
    }
  }
}

// Loads what the program's own code loads, through its own tables: the shared resources
// (string table, fonts, cursors) and the board view's whole picture bank. A picture that
// cannot be loaded shows up as an "Error" box text.
void checkCodeTables() {
#if ASSETCHECK_WITH_RESOURCES
  loadResources();
  result(theLayout.stringTable != nullptr && theLayout.stringTable->Count() > 0, "resources: string table",
         "empty");
  for (int i = 0; i < Fonts::Count; ++i)
    result(theLayout.fonts[i] != nullptr && theLayout.fonts[i]->IsLoaded(),
           "resources: font " + std::to_string(i), "does not load");
  result(theLayout.menuCursorTexture != 0 && theLayout.gameCursorTexture != 0, "resources: cursors",
         "do not load");
  freeResources();
#endif
#if ASSETCHECK_WITH_BOARD
  const size_t before = theEngine->System_GetErrorBoxes().size();
  { BoardView view; }
  const std::vector<std::string>& boxes = theEngine->System_GetErrorBoxes();
  for (size_t i = before; i < boxes.size(); ++i) result(false, "board picture bank", boxes[i]);
  result(true, "board picture bank");
#endif
}

#if ASSETCHECK_WITH_APP
// The controls of a screen that keeps them in a container of its own, or null.
hgeGUI* guiOf(GameStage* stage) {
  if (auto* menu = dynamic_cast<GameStageMenu*>(stage)) return menu->gui;
  if (auto* box = dynamic_cast<GameStageMessageBox*>(stage)) return box->gui;
  return nullptr;
}

// The texts a screen's items show and, for a menu, the help line of each item.
void checkScreenTexts(StageId id, GameStage* stage) {
  hgeGUI* gui = guiOf(stage);
  if (gui == nullptr) return;
  const std::string screen = "screen " + std::to_string(id);
  auto* menu = dynamic_cast<GameStageMenu*>(stage);
  for (hgeGUIObject* control : gui->GetCtrls()) {
    auto* item = dynamic_cast<hgeGUIMenuItem*>(control);
    if (item == nullptr) continue;
    result(item->text != nullptr, screen + ": item " + std::to_string(item->id), "has no text");
    const char* helpKey = menu != nullptr ? menu->helpKeyOf(item->id) : nullptr;
    if (helpKey != nullptr)
      result(getText(helpKey) != nullptr, screen + ": help text key " + helpKey,
             "missing from the string table");
  }
}
#endif

// ---- Pictures drawn as fixed rectangles ----

// Where code draws a picture as a rectangle of a fixed size: the file and who draws it.
struct DrawnRect {
  int width;
  int height;
  std::string by;
};
std::map<std::string, std::vector<DrawnRect>> gDrawnRects;

// The alpha of every pixel of a picture as the engine reads it, or false.
bool readPicture(const std::string& path, int& width, int& height, std::vector<uint32_t>& alpha) {
  if (!readPixels(path, width, height, alpha)) return false;
  for (uint32_t& a : alpha) a >>= 24;
  return true;
}

// The Moorvale board picture shows the links of the grid that is played, and no others.
void checkMoorvaleBoard() {
  const std::string path = "data/UI/gameback3.dds";
  int width = 0, height = 0;
  std::vector<uint32_t> argb;
  if (!readPixels(path, width, height, argb)) return;  // checkPictures names it
  for (const MoorvaleLinkResult& r : checkMoorvaleLinks(argb, width, height))
    result(r.ok, path, r.what + " " + r.why);
}

// Every picture that code draws as a fixed rectangle has the size of that rectangle. A
// picture drawn at several sizes is as large as the largest, and each smaller rectangle
// leaves out only clear pixels, so that no draw cuts off any part of it.
void checkDrawnRectangles() {
  for (const auto& [path, rects] : gDrawnRects) {
    int w = 0, h = 0;
    std::vector<uint32_t> alpha;
    if (!readPicture(path, w, h, alpha)) {
      result(false, path, "cannot be read to compare with the rectangle drawn");
      continue;
    }
    int maxW = 0, maxH = 0;
    for (const DrawnRect& r : rects) {
      maxW = std::max(maxW, r.width);
      maxH = std::max(maxH, r.height);
    }
    for (const DrawnRect& r : rects) {
      const std::string drawn = std::to_string(r.width) + " x " + std::to_string(r.height);
      if (w != maxW || h != maxH) {
        result(false, path,
               "is " + std::to_string(w) + " x " + std::to_string(h) + ", drawn at " + drawn + " by " + r.by);
        continue;
      }
      bool clear = true;
      for (int y = 0; y < h && clear; ++y)
        for (int x = 0; x < w && clear; ++x)
          if ((x >= r.width || y >= r.height) && alpha[size_t(y) * size_t(w) + size_t(x)] != 0) clear = false;
      result(clear, path + " drawn at " + drawn, "the rectangle of " + r.by + " cuts off visible pixels");
    }
  }
}

#if ASSETCHECK_WITH_APP
// The control container of a screen that keeps one, or null.
hgeGUI* controlsOf(GameStage* stage) {
  if (auto* s = dynamic_cast<GameStageMenu*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageMessageBox*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageLocalgameMenu*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageAchievementViewer*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageAchievementOverlay*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageSolitaireHighscoreOverlay*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageSolitaireMenu*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageCampagneHighscore*>(stage)) return s->gui;
  if (auto* s = dynamic_cast<GameStageCampagneHighscoreName*>(stage)) return s->gui;
  return nullptr;
}

// Notes the fixed rectangles a screen draws: its background over the whole screen and
// each picture control built with a size of its own.
void noteDrawnRects(StageId id, GameStage* stage) {
  const std::string screen = "screen " + std::to_string(id);
  if (stage->backgroundFile != nullptr)
    gDrawnRects[stage->backgroundFile].push_back(
        {int(theLayout.screenSize.x), int(theLayout.screenSize.y), screen + " (background)"});
  hgeGUI* gui = controlsOf(stage);
  if (gui == nullptr) return;
  for (hgeGUIObject* control : gui->GetCtrls()) {
    auto* picture = dynamic_cast<hgeGUIStaticBitmap*>(control);
    if (picture == nullptr || !picture->fixedSize || picture->file.empty()) continue;
    gDrawnRects[picture->file].push_back(
        {int(picture->width), int(picture->height), screen + " control " + std::to_string(picture->id)});
  }
}
#endif

// Builds every screen of the program through the stage manager and shows each once, so
// that the pictures and texts the screens name are loaded by the screens' own code: a
// file a screen names that the generator lacks shows up as an "Error" box text.
void checkScreens() {
#if ASSETCHECK_WITH_APP
  loadResources();
  vox::start();
  const std::vector<std::string>& boxes = theEngine->System_GetErrorBoxes();
  size_t seen = boxes.size();
  auto reportBoxes = [&](const std::string& screen) {
    for (; seen < boxes.size(); ++seen) result(false, screen, boxes[seen]);
  };
  // As at the program's start-up, the profile stands before the screens that read it.
  theSettings = new GameSettings();
  {
    GameStageManager manager;
    theStageManager = &manager;
    reportBoxes("screens built");
    for (const auto& [id, stage] : manager.registry) {
      manager.changeStage(id);
      // The logo screen loads its second logo when the first has faded out.
      if (id == Stage::LogoVideos) {
        stage->update(GameStageLogoVideos::ShowSeconds + 0.1f);
        stage->update(GameStageLogoVideos::FadeSeconds + 0.1f);
      }
      reportBoxes("screen " + std::to_string(id));
      checkScreenTexts(id, stage);
      noteDrawnRects(id, stage);
    }
    if (manager.current != nullptr) manager.current->leave();
    theStageManager = nullptr;
  }
  delete theSettings;
  theSettings = nullptr;
  result(true, "screens");
  vox::stop();
  freeResources();
#endif
}

// The WAVE rules of the audio library: PCM 8 or 16 bit, mono or stereo, "fmt " of at most
// 40 bytes, a non-empty "data" chunk.
void checkSounds() {
  for (const std::string& path : soundAssets()) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
      result(false, path, "missing or not a RIFF WAVE file");
      continue;
    }
    bool fmtOk = false;
    uint32_t dataBytes = 0, byteRate = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
      uint32_t size = le(b, at + 4, 4);
      if (at + 8 + size > b.size()) break;
      if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16 && size <= 40) {
        uint32_t tag = le(b, at + 8, 2), channels = le(b, at + 10, 2), bits = le(b, at + 22, 2);
        byteRate = le(b, at + 16, 4);
        fmtOk = tag == 1 && (channels == 1 || channels == 2) && (bits == 8 || bits == 16);
      } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
        dataBytes = size;
      }
      at += 8 + size + (size & 1);
    }
    result(fmtOk && dataBytes > 0, path, "needs a PCM 8/16-bit mono/stereo format and sound data");
    double seconds = byteRate > 0 ? double(dataBytes) / byteRate : 0;
    double limit = path.find("game_") != std::string::npos
                       ? 3.0
                       : (path.find("count_points") != std::string::npos ? 0.1 : 1.0);
    result(seconds <= limit, path + " length",
           std::to_string(seconds) + " s is above " + std::to_string(limit) + " s");
  }
}

void checkMusic() {
  for (const std::string& path : musicAssets()) {
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
      result(false, path, "missing or not Ogg Vorbis");
      continue;
    }
    vorbis_info* info = ov_info(&vf, -1);
    bool channelsOk = info != nullptr && (info->channels == 1 || info->channels == 2);
    long total = 0;
    char buf[8192];
    int section = 0;
    for (;;) {
      long n = ov_read(&vf, buf, sizeof buf, 0, 2, 1, &section);
      if (n <= 0) break;
      total += n;
    }
    ov_clear(&vf);
    result(channelsOk, path, "must be mono or stereo");
    // Play fills two 32768-byte buffers; a second one left empty ends the program.
    result(total > 2 * 32768, path + " length", "decodes to only " + std::to_string(total) + " bytes");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string root;
  for (int i = 1; i < argc; ++i)
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc) root = argv[++i];
  if (root.empty() || ::chdir(root.c_str()) != 0) {
    std::fprintf(stderr, "usage: assetcheck --data ROOT (the folder that holds data/)\n");
    return 2;
  }
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_HEADLESS, true);
  engine->System_SetState(HGE_FIXEDDELTA, 1.0f / 60.0f);
  engine->System_SetState(HGE_LOGFILE, "");
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "assetcheck: %s\n", engine->System_GetErrorMessage());
    engine->Release();
    return 1;
  }
  checkPictures();
  checkFonts();
  checkStrings();
  checkTextFit();
  checkTextBoxes(result);
  checkCodeTables();
  checkScreens();
  checkDrawnRectangles();
  checkMoorvaleBoard();
  checkSounds();
  checkMusic();
  engine->System_Shutdown();
  engine->Release();
  std::printf("assetcheck: %d passed, %d failed\n", gPassed, gFailed);
  return gFailed == 0 ? 0 : 1;
}
