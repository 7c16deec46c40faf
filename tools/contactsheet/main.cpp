// contactsheet --data ROOT --out DIR [--picture PATH]
// Draws the generated data tree through the engine, headless, as a few contact sheets
// (cards, pieces and tiles, panels, boards with pieces on them, the map, fonts, menus,
// and every full-screen picture at a quarter of its size) and writes DIR/<sheet>.png.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/HGE.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/layout/LayoutPositions.h"
#include "tools/assetgen/AssetList.h"

namespace {

// main() makes this absolute before it changes into the data root, so the sheets land where the
// caller meant.
std::string gOut;
std::string gSingle;  // one picture drawn alone at its own size (--picture)
// Every path asked for so far, with 0 for a picture that could not be loaded. main() frees the
// others at the end.
std::map<std::string, HTEXTURE> gTextures;
std::vector<std::unique_ptr<hgeFont>> gFonts;
// Counts pictures that failed to load; any value above 0 makes the exit status 1.
int gMissing = 0;

HTEXTURE tex(const std::string& path) {
  auto it = gTextures.find(path);
  if (it != gTextures.end()) return it->second;
  HTEXTURE t = theEngine->Texture_Load(path.c_str());
  if (t == 0) {
    std::fprintf(stderr, "contactsheet: cannot load %s\n", path.c_str());
    ++gMissing;
  }
  // A failure is remembered too, so a missing picture that several sheets use is reported and
  // counted once.
  gTextures[path] = t;
  return t;
}

// Draws a whole picture; centred on (x, y) or with its top-left there.
void draw(const std::string& path, float x, float y, bool centred = false, float scale = 1.0f,
          float rot = 0) {
  HTEXTURE t = tex(path);
  // A missing picture leaves a gap, and the rest of the sheet is still drawn.
  if (t == 0) return;
  float w = float(theEngine->Texture_GetWidth(t)), h = float(theEngine->Texture_GetHeight(t));
  hgeSprite s(t, 0, 0, w, h);
  // The hot spot is the point that lands on (x, y), and rotation and scaling work around it.
  // Without centring it stays at the top-left corner.
  if (centred) s.SetHotSpot(w / 2, h / 2);
  s.RenderEx(x, y, rot, scale);
}

// The index is a Fonts constant and is not checked. It works because main() loads the fonts in the
// order of fontAssets(), which must agree with those constants.
hgeFont* font(int i) { return gFonts[size_t(i)].get(); }

void label(float x, float y, const char* text, int align = HGETEXT_LEFT) {
  hgeFont* f = font(Fonts::Arial12);
  // A font object keeps its last colour, and all sheets share the same objects, so the label sets
  // its own colour every time.
  f->SetColor(0xFFFFFFFF);
  f->Render(x, y, align, text);
}

// Each sheet calls this first, so that nothing of the sheet before it shows through.
void clear() { theEngine->Gfx_Clear(0xFF303840); }

void sheetCards() {
  clear();
  // One row per colour and one column per value from 0 to 10, with centres 44 px apart across and
  // 56 px down: value 10 of the sixth colour lies at (480, 320).
  for (int c = 0; c < 6; ++c)
    for (int v = 0; v <= 10; ++v) {
      char path[64];
      std::snprintf(path, sizeof path, "data/gfx/card_%s%d.dds", kCardColorNames[c], v);
      draw(path, 40 + 44 * float(v), 40 + 56 * float(c), true);
    }
  // A laid row overlapping 17 px, as the panels show them.
  for (int c = 0; c < 5; ++c)
    for (int j = 0; j < 8; ++j) {
      char path[64];
      // Runs from value 10 down to 3. Each card is drawn over the one before it and 17 px lower,
      // which leaves a strip of the earlier card visible at the top.
      std::snprintf(path, sizeof path, "data/gfx/card_%s%d.dds", kCardColorNames[c], 10 - j);
      draw(path, 560 + 36 * float(c), 40 + 17 * float(j), true);
    }
  // The glow is shown alone first, then laid over a red 5 at the same spot, where it has to be
  // drawn after the card.
  draw("data/gfx/card_glow.dds", 40, 400, true);
  draw("data/gfx/card_red5.dds", 90, 400, true);
  draw("data/gfx/card_glow.dds", 90, 400, true);
  draw("data/gfx/card_over.dds", 140, 400, true);
  for (int d = 1; d <= 5; ++d) {
    // One column per deck, at x 260 to 500, with the plain picture, the glow and the over picture
    // below one another.
    draw("data/gfx/carddeck_" + std::to_string(d) + ".dds", 200 + 60 * float(d), 400, true);
    draw("data/gfx/carddeck_glow_" + std::to_string(d) + ".dds", 200 + 60 * float(d), 480, true);
    draw("data/gfx/carddeck_over_" + std::to_string(d) + ".dds", 200 + 60 * float(d), 560, true);
  }
  label(20, 740, "cards, rows, glow/over, decks 1-5 with glow and over");
}

void sheetPieces() {
  clear();
  for (int s = 1; s <= 4; ++s) {
    // One column per seat, 120 px apart: x is 60, 180, 300 and 420.
    float x = 60 + 120 * float(s - 1);
    draw("data/gfx/sf" + std::to_string(s) + "_x1.dds", x, 60, true);
    // At x + 40 the glow is drawn first and the figure on top of it; the figure at x stands alone
    // for comparison.
    draw("data/gfx/sf" + std::to_string(s) + "_x1_glow.dds", x + 40, 60, true);
    draw("data/gfx/sf" + std::to_string(s) + "_x1.dds", x + 40, 60, true);
    draw("data/gfx/sf" + std::to_string(s) + "_x2.dds", x, 140, true);
    draw("data/gfx/sf" + std::to_string(s) + "_x2_glow.dds", x + 40, 140, true);
    draw("data/gfx/sf" + std::to_string(s) + "_x2.dds", x + 40, 140, true);
    // These two are placed by their top-left corner, so they are moved 30 px left to sit under the
    // centred figures.
    draw("data/UI/sf" + std::to_string(s) + "_wegstein.dds", x - 30, 190);
    draw("data/UI/sf" + std::to_string(s) + "_wegstein_glow.dds", x - 30, 260);
  }
  draw("data/gfx/sf_x1_over.dds", 540, 60, true);
  draw("data/gfx/sf_x2_over.dds", 600, 140, true);
  draw("data/gfx/sf1_symbol.dds", 660, 140, true);
  draw("data/gfx/sf1_symbol_glow.dds", 720, 140, true);
  for (int n = 2; n <= 5; ++n)
    draw("data/gfx/sf_" + std::to_string(n) + ".dds", 760 + 30 * float(n), 60, true);
  // The first three entries must stay in front, because the loop below rotates by index.
  std::vector<std::string> tiles = {"wk_1",
                                    "wk_2",
                                    "wk_3",
                                    "wk_10",
                                    "wk_20",
                                    "wk_30",
                                    "wk_40",
                                    "wk_50",
                                    "wk_60",
                                    "wk_70",
                                    "wk_80",
                                    "wk_250",
                                    "skull_solit_on",
                                    "wk_karte",
                                    "wk_extrakarten2",
                                    "wk_extrakarten3",
                                    "wk_extrakarten4",
                                    "wk_extrakarten5",
                                    "wk_kleeblatt",
                                    "wk_wunschstein",
                                    "wk_wunschstein_1",
                                    "wk_wunschstein_2",
                                    "wk_wunschstein_3",
                                    "wk_wunschstein_4",
                                    "wk_wunschstein_5",
                                    "wk_wunschstein_colored",
                                    "wk_wunschstein_none",
                                    "wk_glow",
                                    "wk2_glow",
                                    "card2_over",
                                    "coin",
                                    "coin_glow",
                                    "coin_solit"};
  // Sixteen tiles to a row, so the 33rd starts a third row at (40, 508). The first three are
  // turned by -30, 0 and 30 degrees, 0.5236 being 30 degrees in radians; the others stay upright.
  for (size_t i = 0; i < tiles.size(); ++i)
    draw("data/gfx/" + tiles[i] + ".dds", 40 + 60 * float(i % 16), 380 + 64 * float(i / 16), true, 1.0f,
         i < 3 ? -0.5236f + 0.5236f * float(i) : 0.0f);
  for (int k = 0; k < 7; ++k)
    for (int nn = 1; nn <= 11; ++nn) {
      char path[64];
      // The number always has two digits, so the names run from _01 to _11.
      std::snprintf(path, sizeof path, "data/gfx/stone_%s_%02d.dds", kStoneColorNames[k], nn);
      draw(path, 40 + 42 * float(nn - 1), 590 + 24 * float(k), true, 0.6f);
    }
  for (int s = 1; s <= 6; ++s) {
    draw("data/gfx/sign" + std::to_string(s) + "_glow.dds", 520 + 50 * float(s), 600, true);
    draw("data/gfx/sign" + std::to_string(s) + "_over.dds", 520 + 50 * float(s), 650, true);
  }
  // A separate column counter, since sign 3 is left out of the list: signs 1, 2, 4 and 5 stand
  // without a gap at x 570 to 720.
  int i = 0;
  for (int s : {1, 2, 4, 5}) {
    draw("data/gfx/sign" + std::to_string(s) + "_mv_glow.dds", 570 + 50 * float(i), 700, true);
    ++i;
  }
  // These words are parts of file names and must stay as they are spelled.
  const char* markers[] = {"braun", "gelb", "rosa", "gruen", "lila", "neutral"};
  for (int k = 0; k < 6; ++k)
    draw(std::string("data/gfx/stone_glow_") + markers[k] + ".dds", 780 + 40 * float(k), 700, true);
  draw("data/gfx/coin_solit_collected.dds", 900, 600, true);
  draw("data/gfx/hud_detail_points_red.dds", 940, 600, true);
  label(20, 748, "figures, badges, seat markers, tiles, stones, signs, markers");
}

void sheetPanels() {
  clear();
  for (int p = 0; p < 4; ++p) {
    std::string c = kPlayerColorNames[p];
    // Three panels to a row: the fourth starts the second row at (10, 210), and the solitaire
    // panel below takes the place beside it at x 315.
    draw("data/gfx/hud_norm_" + c + ".dds", 10 + 305 * float(p % 3), 10 + 200 * float(p / 3));
  }
  draw("data/gfx/hud_norm_solit.dds", 315, 210);
  // Same position as the panel before it, so the sheet shows the glow lying over the panel.
  draw("data/gfx/hud_norm_glow.dds", 315, 210);
  draw("data/gfx/hud_detail_red.dds", 630, 210);
  draw("data/gfx/time_over.dds", 760, 210);
  draw("data/gfx/connection_lost.dds", 760, 360);
  draw("data/gfx/hud_hand_red.dds", 10, 420);
  draw("data/gfx/hud_hand_blue_small.dds", 10, 580);
  draw("data/gfx/hud_hand_solit.dds", 350, 420);
  // The hand glow lies over the solitaire hand in the same way, so it must follow it.
  draw("data/gfx/hud_hand_glow.dds", 350, 420);
  draw("data/gfx/menu_small.dds", 700, 500);
  draw("data/gfx/chat.dds", 350, 580);
  draw("data/gfx/ws_kamp_norm.dds", 700, 670);
  draw("data/gfx/ws_kamp_glow.dds", 860, 670);
  draw("data/gfx/solit_points_bg.dds", 700, 690 - 100);
  label(20, 748, "player panels, details, hands, menu, chat, wish-stone table header");
}

// The classic board with a few pieces where the layout puts them.
void sheetBoard() {
  clear();
  // Positions taken from here instead of fixed numbers let this sheet show a change in the layout.
  const LayoutData& L = theLayout;
  draw("data/UI/gameback.dds", 0, 0);
  // s is 0, 3 and 6, so tiles 1 to 3 go to rows 0 to 2 at nodes 1, 4 and 7, each turned by its
  // row's rotation.
  for (int s = 0; s < 9; s += 3)
    draw("data/gfx/wk_" + std::to_string(s / 3 + 1) + ".dds", L.boardNodes[s / 3][s + 1].x,
         L.boardNodes[s / 3][s + 1].y, true, 1.0f, L.tileRotations[s / 3]);
  draw("data/gfx/wk_kleeblatt.dds", L.boardNodes[3][2].x, L.boardNodes[3][2].y, true, 1.0f,
       L.tileRotations[3]);
  draw("data/gfx/wk_wunschstein.dds", L.boardNodes[4][5].x, L.boardNodes[4][5].y, true, 1.0f,
       L.tileRotations[4]);
  draw("data/gfx/sf1_x1.dds", L.boardNodes[0][3].x, L.boardNodes[0][3].y, true);
  draw("data/gfx/sf2_x2.dds", L.boardNodes[1][4].x, L.boardNodes[1][4].y, true);
  // Two figures share one node: each is moved by its offset within a group of two and drawn at 0.9
  // of its size.
  LayoutPoint g0 = figureGroupOffset(2, 0), g1 = figureGroupOffset(2, 1);
  draw("data/gfx/sf3_x1.dds", L.boardNodes[2][6].x + g0.x, L.boardNodes[2][6].y + g0.y, true, 0.9f);
  draw("data/gfx/sf4_x1.dds", L.boardNodes[2][6].x + g1.x, L.boardNodes[2][6].y + g1.y, true, 0.9f);
  for (int seat = 0; seat < 4; ++seat) {
    draw("data/gfx/sf" + std::to_string(seat + 1) + "_x1.dds", L.startFields[seat][0].x,
         L.startFields[seat][0].y, true);
    // The badge is drawn after the small figure, because it lies on top of it, 1 px right and 2 px
    // down from its centre.
    draw("data/gfx/sf_3.dds", L.startFields[seat][0].x + 1, L.startFields[seat][0].y + 2, true);
    draw("data/gfx/sf" + std::to_string(seat + 1) + "_x2.dds", L.startFields[seat][1].x,
         L.startFields[seat][1].y, true);
  }
  // Signs are numbered from 1 and rows from 0, so sign 3 belongs to index 2.
  draw("data/gfx/sign3_glow.dds", L.rowColorPositions[2].x, L.rowColorPositions[2].y, true);
  draw("data/gfx/carddeck_4.dds", L.drawPile.x, L.drawPile.y, true);
  hgeFont* f = font(Fonts::Galahad28Outline);
  f->Render(L.drawPileLabel.x, L.drawPileLabel.y, HGETEXT_CENTER, "37");
  // Pile k shows value k + 2, so the five colours carry the values 2 to 6.
  for (int k = 0; k < 5; ++k)
    draw("data/gfx/card_" + std::string(kCardColorNames[k]) + std::to_string(k + 2) + ".dds",
         L.discardPilePositions[k].x, L.discardPilePositions[k].y, true);
  draw("data/gfx/hud_hand_red.dds", L.handPanel.x, L.handPanel.y);
  // Each pair is a colour index and a card value: {2, 9} is the 9 of the third colour. The slot
  // offsets count from the hand panel's corner, so the cards move along with the panel.
  const int hand[8][2] = {{0, 4}, {0, 6}, {1, 2}, {2, 9}, {3, 1}, {3, 5}, {4, 8}, {4, 10}};
  for (int i = 0; i < 8; ++i)
    draw("data/gfx/card_" + std::string(kCardColorNames[hand[i][0]]) + std::to_string(hand[i][1]) + ".dds",
         L.handPanel.x + L.handSlotOffsets[i].x, L.handPanel.y + L.handSlotOffsets[i].y, true);
  const char* names[4] = {"Player", "Computer", "Anna", "Rolf"};
  for (int p = 0; p < 4; ++p) {
    // Everything inside the panel is placed relative to this corner, so all four panels look alike
    // wherever the layout puts them.
    LayoutPoint at = L.playerPanelPositions[p];
    draw("data/gfx/hud_norm_" + std::string(kPlayerColorNames[p]) + ".dds", at.x, at.y);
    font(Fonts::Arnold18)->SetColor(0xD0FFFFFF);
    font(Fonts::Arnold18)->Render(at.x + 16, at.y + 5, HGETEXT_LEFT, names[p]);
    font(Fonts::Arnold18)->Render(at.x + 256, at.y + 5, HGETEXT_RIGHT, "Rank 1");
    font(Fonts::Galahad28Outline)->Render(at.x + 224, at.y + 40, HGETEXT_CENTER, "01:30");
    font(Fonts::Galahad42Outline)->Render(at.x + 226, at.y + 145 - 20, HGETEXT_CENTER, "17");
    // Three columns of 3, 4 and 5 cards, with values rising from the column's number. Panels with
    // an odd index begin one colour further on, so c + p % 2 reaches 3 at most.
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 3 + c; ++j)
        draw("data/gfx/card_" + std::string(kCardColorNames[c + p % 2]) + std::to_string(j + c) + ".dds",
             at.x + 38 + 33 * float(c), at.y + 53 + 17 * float(j) + 22, true);
    draw("data/gfx/wk_wunschstein.dds", at.x + 226, at.y + 68, true, 0.6f);
  }
  draw("data/gfx/menu_small.dds", L.inGameMenuPosition.x, L.inGameMenuPosition.y);
  font(Fonts::Galahad28)->Render(856, 663 - 14, HGETEXT_CENTER, "New game");
  font(Fonts::Galahad28Highlight)->SetColor(0xFFFFFFFF);
  font(Fonts::Galahad28Highlight)->Render(856, 703 - 14, HGETEXT_CENTER, "Exit");
  // Back to full white: the panels above left this font at a slightly transparent one.
  font(Fonts::Arnold18)->SetColor(0xFFFFFFFF);
  font(Fonts::Arnold18)
      ->Render(L.helpTextPositions[0].x, L.helpTextPositions[0].y - 9, HGETEXT_CENTER,
               "Left click a card to lay it, right click to put it away");
  draw("data/UI/menucursor2.dds", 600, 300, true);
}

// Four full-screen pictures at half size, one in each quarter of the sheet. Whatever is drawn on
// them uses full-size coordinates, halved and then moved to its quarter: by 512 to the right, by
// 384 down, or not at all for the top-left one.
void sheetMoorvaleAndField() {
  clear();
  const LayoutData& L = theLayout;
  draw("data/UI/gameback3.dds", 0, 0, false, 0.5f);
  draw("data/UI/gameback4.dds", 512, 0, false, 0.5f);
  draw("data/UI/solit_menuback.dds", 0, 384, false, 0.5f);
  draw("data/UI/gameback2.dds", 512, 384, false, 0.5f);
  // Moorvale markers and symbols on the small board.
  for (int r = 0; r < 5; ++r) {
    LayoutPoint p = L.moorvaleNodes[r][2];
    // A negative x is taken as a node that does not exist, and its row gets no marker.
    if (p.x >= 0)
      draw("data/gfx/stone_glow_" +
               std::string(r == 0   ? "braun"
                           : r == 1 ? "gelb"
                           : r == 2 ? "rosa"
                           : r == 3 ? "gruen"
                                    : "lila") +
               ".dds",
           p.x / 2, p.y / 2, true, 0.5f);
  }
  // Campaign stones on the field.
  for (int p = 0; p < 6; ++p)
    for (int s = 0; s < 11; ++s) {
      char path[64];
      // Ten stones numbered 01 to 10 from the bottom up, then number 11 on top.
      std::snprintf(path, sizeof path, "data/gfx/stone_%s_%02d.dds", kStoneColorNames[(p + 1) % 7],
                    s == 10 ? 11 : s % 10 + 1);
      // Stones are 40 px apart before halving, and the last one sits another 20 px higher: 507 -
      // 400 - 20 = 87, drawn at y 43.5.
      draw(path, 512 + (151 + 100 * float(p)) / 2, (507 - 40 * float(s) - (s == 10 ? 20.0f : 0.0f)) / 2, true,
           0.5f);
    }
  draw("data/gfx/hud_solit_points.dds", 512 + 977 / 2.0f, 620 / 2.0f, true, 0.5f);
  draw("data/gfx/coin_solit_bg.dds", 512 + 883 / 2.0f, 80 / 2.0f, true, 0.5f);
  // Map fields and way pictures.
  const std::pair<const char*, LayoutPoint> ways[] = {
      {"solit_sandsteinweg_normal", {110, 348}}, {"solit_granitweg_normal", {220, 473}},
      {"solit_mondsteinweg_normal", {305, 311}}, {"solit_diamnatweg_normal", {453, 493}},
      {"solit_start_normal", {118, 556}},        {"solit_ziel_normal", {576, 350}}};
  // These go to the bottom-left quarter, placed by their top-left corners: {110, 348} becomes (55,
  // 558).
  for (const auto& w : ways)
    draw(std::string("data/UI/") + w.first + ".dds", w.second.x / 2, 384 + w.second.y / 2, false, 0.5f);
  for (int i = 0; i < CampaignMapPositions; ++i) {
    // Positions 0, 4, 9 and 14 use the big picture. The looks split at position 6, so that all
    // three appear on one map. Their spelling is that of the file names.
    bool big = i == 0 || i == 4 || i == 9 || i == 14;
    std::string look = i < 6 ? "aktivated" : i == 6 ? "selected" : "deaktivated";
    draw(std::string("data/UI/solit_weg_") + (big ? "big_" : "small_") + look + ".dds",
         L.campaignMapPositions[i].x / 2, 384 + L.campaignMapPositions[i].y / 2, false, 0.5f);
  }
  // The druid stands at position 6, the one drawn as selected. The shift by 35 and 45 is in
  // full-size pixels and so is halved as well.
  draw("data/UI/solit_druide.dds", (L.campaignMapPositions[6].x - 35) / 2,
       384 + (L.campaignMapPositions[6].y - 45) / 2, false, 0.5f);
}

void sheetFonts() {
  clear();
  // Printed as each line's caption, while the font itself is chosen by index, so the names must be
  // in the order of the Fonts constants.
  static const char* names[Fonts::Count] = {"Galahad42",          "Galahad42Highlight", "Galahad28",
                                            "Galahad28Highlight", "Arnold18",           "Galahad42Outline",
                                            "Galahad42glow",      "Galahad28Outline",   "Arial12",
                                            "Galahad28Space",     "Galahad28SpaceGlow"};
  float y = 10;
  for (int i = 0; i < Fonts::Count; ++i) {
    hgeFont* f = font(i);
    // The two glow fonts, 6 and 10, are drawn in orange; 4, 5, 7 and 8 in white; the remaining
    // ones in a pale yellow-green.
    f->SetColor(i == 6 || i == 10 ? 0xFFFFC040
                                  : (i == 4 || i == 5 || i == 7 || i == 8 ? 0xFFFFFFFF : 0xFFD7E884));
    char line[256];
    // The same characters for every font, so gaps in one of them show up by comparison. The
    // escaped bytes are characters beyond ASCII.
    std::snprintf(line, sizeof line,
                  "%s: Druvan 0123456789 * _ : . = - / ( ) x "
                  "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F\xC3\xA4\xC3\xB6\xC3\xBC\xC5\x91\xC5\x81",
                  names[i]);
    f->Render(10, y, HGETEXT_LEFT, line);
    if (i == 6) font(5)->Render(10, y, HGETEXT_LEFT, line);  // the outline pass over its glow
    // Steps by each font's own height plus 6 px, so large and small fonts follow one another
    // without overlapping. The outline pass above needs the old y and therefore comes first.
    y += f->GetHeight() + 6;
  }
  font(Fonts::Galahad28SpaceGlow)->SetColor(0xFFFFC040);
  // The glow goes first and the same digits are drawn over it. Both are right-aligned at x 700,
  // where the left-aligned "/250" begins, so the two parts read as one text.
  font(Fonts::Galahad28SpaceGlow)->Render(700, 700, HGETEXT_RIGHT, "1234");
  font(Fonts::Galahad28Space)->SetColor(0xFFFFFFFF);
  font(Fonts::Galahad28Space)->Render(700, 700, HGETEXT_RIGHT, "1234");
  font(Fonts::Galahad28Space)->Render(700, 700, HGETEXT_LEFT, "/250");
}

void sheetMenu() {
  clear();
  draw("data/UI/menuback.dds", 0, 0);
  const char* items[] = {"Play", "Highscores", "Rules", "Options", "Credits", "Exit"};
  for (int i = 0; i < 6; ++i) {
    // The position depends on the number of items and the font's height, so the menu is laid out
    // from the height of the loaded font.
    LayoutPoint p = menuItemPositionForHeight(i, 6, font(Fonts::Galahad42)->GetHeight());
    hgeFont* f = font(i == 1 ? Fonts::Galahad42Highlight : Fonts::Galahad42);
    // Item 1 stands for the one under the cursor: it gets the highlight font and a star on each
    // side.
    if (i == 1) f->SetColor(0xFFFFFFFF);
    char text[64];
    std::snprintf(text, sizeof text, i == 1 ? "* %s *" : "%s", items[i]);
    f->Render(p.x, p.y, HGETEXT_CENTER, text);
  }
  font(Fonts::Arnold18)->SetColor(0xFFFFFFFF);
  font(Fonts::Arnold18)->Render(512, 720 - 9, HGETEXT_CENTER, "See the best scores and records");
  // From here on a dialog is drawn over the finished menu: the overlay first, then the text, box
  // and buttons that must stay on top of it.
  draw("data/UI/textoverlay2.dds", 0, 0);
  font(Fonts::Galahad28)->Render(512, 320, HGETEXT_CENTER, "Password");
  draw("data/UI/editboxmedium.dds", 342, 350);
  // The text starts 8 px right of and 4 px below the corner of its box.
  font(Fonts::Galahad28)->Render(350, 354, HGETEXT_LEFT, "secret");
  font(Fonts::Galahad28)->Render(385, 440, HGETEXT_CENTER, "OK");
  font(Fonts::Galahad28)->Render(645, 440, HGETEXT_CENTER, "Cancel");
  draw("data/UI/menucursor.dds", 700, 500, true);
}

void sheetControls() {
  clear();
  draw("data/UI/serverlist.dds", 20, 20);
  draw("data/UI/box.dds", 20, 140);
  draw("data/Gfx/chat_multi.dds", 660, 140);
  draw("data/UI/editboxbig.dds", 20, 330);
  draw("data/UI/editboxmedium.dds", 480, 330);
  draw("data/UI/editboxsmall.dds", 20, 380);
  // Counts across both loops, so the five buttons with three looks each form one row of 15
  // pictures, from x 260 to 890.
  int i = 0;
  for (const char* b : {"chat_up", "chat_down", "chat_enter", "tut_left", "tut_right"})
    for (const char* look : {"norm", "over", "pressed"})
      draw(std::string("data/Gfx/") + b + "_" + look + ".dds", 260 + 45 * float(i++), 385);
  draw("data/gfx/gameover.dds", 20, 430, false, 0.5f);
  draw("data/gfx/level2.dds", 290, 430, false, 0.5f);
  draw("data/gfx/solit_zielstein.dds", 560, 430, false, 0.5f);
  draw("data/gfx/solit_ziel_erreicht.dds", 20, 520, false, 0.5f);
  draw("data/gfx/solit_3_ws_einer_farbe.dds", 290, 520, false, 0.5f);
  draw("data/gfx/solit_kartenfolge.dds", 560, 580, false, 0.5f);
  // Two rows of four: 3 to 6 in the first, 7 to 10 in the second, so 7 lies at (820, 500).
  for (int n = 3; n <= 10; ++n)
    draw("data/gfx/solit_" + std::to_string(n) + "er.dds", 820 + 50 * float((n - 3) % 4),
         440 + 60 * float((n - 3) / 4), false, 0.7f);
  draw("data/gfx/tut_karte.dds", 850, 600);
  draw("data/gfx/tut_figur.dds", 920, 600);
  draw("data/UI/menucursor.dds", 850, 700, true);
  draw("data/UI/menucursor2.dds", 900, 700, true);
}

// Every full-screen picture at a quarter of its size, sixteen to a sheet.
void sheetScreens(int part) {
  clear();
  // Collected by size, not by name, so a new picture of 1024 by 768 appears without a change here.
  // The order is that of pictureAssets().
  std::vector<std::string> screens;
  for (const PictureAsset& a : pictureAssets())
    if (a.width == 1024 && a.height == 768) screens.push_back(a.path);
  // Part 2 covers the entries 32 to 47, so the three parts hold 48 screens, and more would need
  // another row in kSheets. Where the list ends early, the rest of the sheet stays empty.
  for (size_t i = 0; i < 16 && size_t(part) * 16 + i < screens.size(); ++i) {
    const std::string& p = screens[size_t(part) * 16 + i];
    // A quarter of 1024 by 768 is 256 by 192, so four by four pictures fill the sheet exactly.
    // Entry 5 lands at (256, 192).
    float x = 256 * float(i % 4), y = 192 * float(i / 4);
    draw(p, x, y, false, 0.25f);
    // Shows the file name after the last slash. Without a slash rfind gives npos, npos + 1 wraps
    // to 0, and the whole path is shown.
    label(x + 4, y + 178, p.substr(p.rfind('/') + 1).c_str());
  }
}

// One sheet: the name becomes the name of its PNG file, and the function paints the whole frame,
// including the clearing.
struct Sheet {
  const char* name;
  void (*render)();
};

// The table's order is the order of the frames, one sheet to each. The frame limit in main() comes
// from its size, so a new sheet needs just a new row here.
const Sheet kSheets[] = {
    {"cards", sheetCards},
    {"pieces", sheetPieces},
    {"panels", sheetPanels},
    {"board", sheetBoard},
    {"boards", sheetMoorvaleAndField},
    {"fonts", sheetFonts},
    {"menu", sheetMenu},
    {"controls", sheetControls},
    {"screens1", [] { sheetScreens(0); }},
    {"screens2", [] { sheetScreens(1); }},
    {"screens3", [] { sheetScreens(2); }},
};

// Never asks the engine to stop; the run ends by the frame limit set in main().
bool frame() { return false; }

bool render() {
  int f = theEngine->Timer_GetFrame();
  if (!gSingle.empty()) {
    // The picture is drawn and saved in frame 1 alone.
    if (f != 1) return false;
    theEngine->Gfx_BeginScene();
    clear();
    draw(gSingle, 0, 0);
    theEngine->Gfx_EndScene();
    std::string path = gOut + "/picture.png";
    if (!theEngine->Gfx_SaveScreenshot(path.c_str()))
      std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
    return false;
  }
  // Frames are matched with the table from 1 on, so frame f draws entry f - 1. This test keeps
  // that index within the table.
  if (f < 1 || size_t(f) > sizeof kSheets / sizeof kSheets[0]) return false;
  theEngine->Gfx_BeginScene();
  kSheets[f - 1].render();
  // The scene must be ended before the screenshot, so that the saved picture holds everything
  // drawn in it.
  theEngine->Gfx_EndScene();
  std::string path = gOut + "/" + kSheets[f - 1].name + ".png";
  if (!theEngine->Gfx_SaveScreenshot(path.c_str()))
    std::fprintf(stderr, "contactsheet: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data;
  // Arguments that are not known are skipped; what counts is that both directories are given in
  // the end.
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--data") && i + 1 < argc)
      data = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
      gOut = argv[++i];
    else if (!std::strcmp(argv[i], "--picture") && i + 1 < argc)
      gSingle = argv[++i];
  }
  if (data.empty() || gOut.empty()) {
    std::fprintf(stderr, "usage: contactsheet --data ROOT --out DIR\n");
    return 2;
  }
  ::mkdir(gOut.c_str(), 0755);
  // Must happen before the chdir below, which would give a relative path another meaning: "sheets"
  // called from /tmp becomes /tmp/sheets.
  if (gOut[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd) != nullptr) gOut = std::string(cwd) + "/" + gOut;
  }
  // The picture paths begin with "data/", so they are found from ROOT. A path given with --picture
  // is looked up from there too.
  if (::chdir(data.c_str()) != 0) {
    std::fprintf(stderr, "contactsheet: cannot enter %s\n", data.c_str());
    return 1;
  }
  HGE* engine = hgeCreate(HGE_VERSION);
  engine->System_SetState(HGE_HEADLESS, true);
  engine->System_SetState(HGE_FIXEDDELTA, 1.0f / 60.0f);
  // One frame for a single picture, otherwise one for each sheet. Together with frame() this is
  // what ends System_Start().
  engine->System_SetState(HGE_EXITAFTERFRAMES, gSingle.empty() ? int(sizeof kSheets / sizeof kSheets[0]) : 1);
  engine->System_SetState(HGE_TEXTUREFILTER, true);
  engine->System_SetState(HGE_FRAMEFUNC, frame);
  engine->System_SetState(HGE_RENDERFUNC, render);
  if (!engine->System_Initiate()) {
    std::fprintf(stderr, "contactsheet: %s\n", engine->System_GetErrorMessage());
    engine->Release();
    return 1;
  }
  // Fonts load their textures through the engine, so this waits until it has started up. The order
  // of fontAssets() becomes the index that font() uses.
  for (const FontAsset& f : fontAssets()) gFonts.emplace_back(new hgeFont(f.path.c_str()));
  engine->System_Start();
  // The fonts and textures are released while the engine still runs. Left to the end of the
  // program, the global font list would be destroyed after the engine had gone.
  gFonts.clear();
  for (auto& t : gTextures)
    if (t.second != 0) engine->Texture_Free(t.second);
  engine->System_Shutdown();
  engine->Release();
  return gMissing == 0 ? 0 : 1;
}
