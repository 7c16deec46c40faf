#include "tools/assetgen/Pictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "presentation/layout/LayoutData.h"
#include "tools/assetgen/Style.h"
#include "tools/assetgen/TextBoxes.h"

namespace {

// The player panels' pictures keep their two lowest rows for the frame's shadow.
constexpr float PanelFootMargin = 2;
// The name strip of a seat's panel, under the name and the strength or rank.
constexpr float NameStripTop = 3;
constexpr float NameStripBottom = 24;
// The room between the tutorial's text and the sides of the dark box behind it.
constexpr float TutorialTextPadding = 14;

// How far a panel glow's halo reaches beyond its ring.
constexpr float GlowReach = 6;
// Half the side of a tile, as paintTile draws the tiles and the campaign's joker buttons.
constexpr float TileHalf = 18;

// Where the frame of a big hand picture ends, in its rows: the campaign's joker buttons
// stand below the hand, so the frame and its glow end above their tiles.
float handFrameBottom() {
  return theLayout.bonusRepeatButton.y - theLayout.campaignHandPanel.y - TileHalf - GlowReach;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}
bool endsWith(const std::string& s, const char* suffix) {
  size_t n = std::strlen(suffix);
  return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// True when n is prefix, a decimal number, suffix; the number goes to value.
bool matchNumber(const std::string& n, const char* prefix, const char* suffix, int& value) {
  size_t a = std::strlen(prefix), b = std::strlen(suffix);
  if (n.size() <= a + b || !startsWith(n, prefix) || !endsWith(n, suffix)) return false;
  std::string digits = n.substr(a, n.size() - a - b);
  for (char ch : digits)
    if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  value = std::atoi(digits.c_str());
  return true;
}

int indexOf(const char* const* names, int count, const std::string& name) {
  for (int i = 0; i < count; ++i)
    if (name == names[i]) return i;
  return -1;
}

// The file name without folder and ".dds".
std::string baseName(const std::string& path) {
  std::string n = path.substr(path.rfind('/') + 1);
  return n.substr(0, n.size() - 4);
}

Color white(float a = 1) { return Color{1, 1, 1, a}; }

// Paints a figure picture of a player colour on a canvas of its own size.
Canvas figureCanvas(int w, int h, float height, Color color, int kind) {
  Canvas c(w, h);
  paintFigure(c, w / 2.0f, h / 2.0f, height, color, kind);
  return c;
}

// A tile carrying a number.
void numberTile(Canvas& c, TextPainter& t, int value) {
  Color base = value >= 250 ? rgb(0xD9A520) : value >= 10 ? rgb(0x8C6A46) : rgb(0xC98F2A);
  paintTile(c, 32, 32, 36, base);
  std::string label = std::to_string(value);
  int px = label.size() >= 3 ? 13 : (label.size() == 2 ? 16 : 20);
  t.draw(c, Face::SansBold, px, 32, 32 + px * 0.36f, 2, label, white(), 0.8f);
}

// The druid of the campaign map, his picture's top-left corner at (ox, oy): robe, hood,
// face and staff within 18-58 x 0-62 of that corner.
void paintDruid(Canvas& c, float ox, float oy) {
  const int W = c.width(), H = c.height();
  Mask robe = polygonMask(W, H, {ox + 35, oy + 14, ox + 52, oy + 62, ox + 18, oy + 62});
  unionMask(robe, circleMask(W, H, ox + 35, oy + 16, 8));
  c.shadow(robe, 2, 3, 3, 0.6f);
  c.fill(robe, [&](float x, float) { return mix(rgb(0xE8E4D8), rgb(0x8E8A7E), (x - ox - 18) / 34); });
  c.fill(polygonMask(W, H, {ox + 35, oy + 4, ox + 45, oy + 20, ox + 25, oy + 20}), rgb(0xC8C2B0));
  c.fill(ellipseMask(W, H, ox + 35, oy + 26, 5, 8), rgb(0xF4F0E8));
  c.fill(strokeMask(W, H, {ox + 54, oy + 8, ox + 56, oy + 62}, 2.5f), rgb(0x6A4A2A));
  c.fill(circleMask(W, H, ox + 54, oy + 8, 3.5f), rgb(0x9CF0B0));
}

// A small fan of cards with "+n" for the extra-card tiles.
void extraCardsTile(Canvas& c, TextPainter& t, int n) {
  paintTile(c, 32, 32, 36, rgb(0x3E6A8C));
  Canvas fan(64, 64);
  // The fan keeps to the upper left and the count of cards to the lower right, both inside
  // the tile, so that neither covers the other.
  for (int i = 0; i < 3; ++i) paintCardBack(fan, 17 + i * 4, 17 + (i == 1 ? -1 : 0), 13, 18);
  c.draw(fan, 0, 0);
  t.draw(c, Face::SansBold, 12, 40, 47, 2, "+" + std::to_string(n), white(), 0.9f);
}

// A panel of a player's colour (hands, panels, details).
// bottom: where the frame ends, the picture's last row less the inset unless given.
void playerPanel(Canvas& c, Color tint, float inset, float bottom = -1) {
  Color body = mix(rgb(0x1A2430), darken(tint, 0.35f), 0.45f);
  paintPanel(c, inset, inset, c.width() - inset, bottom >= 0 ? bottom : c.height() - inset, 12, body, 0.9f);
}

// Glow around the whole rounded frame of a panel picture; bottom as for playerPanel.
Canvas panelGlow(int w, int h, float bottom = -1) {
  Canvas c(w, h);
  Mask ring = roundRectRing(w, h, 4, 4, w - 4, bottom >= 0 ? bottom : h - 4, 12, 3);
  Mask halo = ring;
  blurMask(halo, 4);
  scaleMask(halo, 2.2f);
  c.fill(halo, white(0.85f));
  c.fill(ring, white());
  return c;
}

// The glow of a seat's panel: its ring on the frame's outer edge, above the name strip,
// and its halo kept off the strip, so that the white name (the dots and accents over
// its capitals too) stays on the dark strip while the panel glows.
Canvas namedPanelGlow(int w, int h, float stripTop, float stripBottom) {
  Canvas c(w, h);
  Mask ring = roundRectRing(w, h, 2, 2, w - 2, h - PanelFootMargin, 12, 2);
  Mask halo = ring;
  blurMask(halo, 4);
  scaleMask(halo, 2.2f);
  Mask strip = roundRectMask(w, h, 6, stripTop, w - 6, stripBottom + 2, 8);
  blurMask(strip, 1.5f);
  scaleMask(strip, 1.5f);
  subtractMask(halo, strip);
  c.fill(halo, white(0.85f));
  c.fill(ring, white());
  return c;
}

// A small rounded button with an arrow; look 0 normal, 1 hover, 2 pressed.
void arrowButton(Canvas& c, int dir, int look) {
  float w = float(c.width()), h = float(c.height());
  float shift = look == 2 ? 1.0f : 0.0f;
  Color body = look == 1 ? rgb(0x3F5C78) : look == 2 ? rgb(0x1C2C3C) : rgb(0x2B4158);
  Mask m = roundRectMask(c.width(), c.height(), 1, 1 + shift, w - 1, h - 1, 4);
  c.fill(m, [&](float, float y) { return mix(lighten(body, 0.2f), darken(body, 0.2f), y / h); });
  c.fill(roundRectRing(c.width(), c.height(), 1.5f, 1.5f + shift, w - 1.5f, h - 1.5f, 4, 1.2f),
         look == 1 ? rgb(0xFFF0B0) : kGold);
  float ax = std::min(w, h) * 0.28f;
  Color arrow = look == 1 ? white() : kCream;
  if (dir == 4) {
    // Send: a small paper-plane mark.
    Mask plane = polygonMask(c.width(), c.height(),
                             {w * 0.2f, h * 0.35f + shift, w * 0.85f, h * 0.5f + shift, w * 0.2f,
                              h * 0.65f + shift, w * 0.32f, h * 0.5f + shift});
    c.fill(plane, arrow);
    return;
  }
  paintArrow(c, w / 2 - ax, h / 2 - ax + shift, w / 2 + ax, h / 2 + ax + shift, dir, arrow);
}

// A parchment message with a druid's sign at the left.
void druidNote(Canvas& c, TextPainter& t, const std::string& title, const std::string& text) {
  paintParchment(c, 6, 6, c.width() - 6, c.height() - 6, hashString(title));
  t.draw(c, Face::SerifBold, DruidNoteTitleSize, c.width() / 2.0f, 50, 2, title, rgb(0x5A3510), 0.0f);
  for (const LaidLine& line : layoutDruidNote(t, c.width(), text))
    t.draw(c, Face::Serif, DruidNoteTextSize, line.x, line.y, 2, line.text, kInk, 0.0f);
}

// The druid's notes. The five task notes show when the player has met a task of the druid
// (the points box below names what it paid); the four others end a field: one won inside
// a way, the last of a way, the last of the whole campaign, or one lost.
const PictureText kDruidNotes[] = {
    {"solit_3_ws_einer_farbe", "Three of a kind",
     "Three colour symbols of one colour! The set is worth 10 points."},
    {"solit_zielstein", "A task of the druid", "A figure has reached the goal stone at the end of its path."},
    {"solit_alle_ws", "A task of the druid", "You have taken the last wish stone of the field."},
    {"solit_kartenfolge", "A task of the druid",
     "A run in one row: three or more consecutive values, one after the other. An equal card between them "
     "does not break it."},
    {"solit_3_karten_einer_farbe", "A task of the druid",
     "Three or more cards of the same value, one after the other in one row."},
    {"solit_totenkopf_entf", "A task of the druid",
     "A skull threw your figure two steps back and left the path. Its points are your reward."},
    {"solit_ziel_erreicht", "Field won!", "You reached the target. The druid walks on."},
    {"solit_weg_abgeschl", "Way completed!",
     "Every field of this way is yours. The druid walks on to the next way."},
    {"solit_reise_vollendet", "Journey complete!",
     "The diamond way is done, and with it the whole journey: all four ways are yours."},
    {"solit_ziel_nicht_erreicht", "Target missed", "The druid waits for you to try this field again."},
};

const PictureText* druidNoteNamed(const std::string& name) {
  for (const PictureText& note : kDruidNotes)
    if (note.name == name) return &note;
  return nullptr;
}

// The card colour of a note drawn in one colour of cards: "<note>_c<colour>" names the
// note with cards of that colour, so the screen can show cards of a colour the field has.
int noteCardColour(const std::string& name, int fallback) {
  const size_t at = name.rfind("_c");
  if (at == std::string::npos || at + 3 != name.size() || name[at + 2] < '0' || name[at + 2] > '4')
    return fallback;
  return name[at + 2] - '0';
}

std::string noteBaseName(const std::string& name) {
  const size_t at = name.rfind("_c");
  if (at == std::string::npos || at + 3 != name.size() || name[at + 2] < '0' || name[at + 2] > '4')
    return name;
  return name.substr(0, at);
}

void drawCardsRow(Canvas& c, TextPainter& t, float x, float y, const std::vector<std::pair<int, int>>& cards,
                  float step) {
  for (size_t i = 0; i < cards.size(); ++i) {
    Canvas card(36, 48);
    paintCardFace(card, t, 2, 2, 32, 44, cards[i].first, cards[i].second);
    Canvas shadowed(36, 48);
    shadowed.shadow(card.alpha(), 1, 2, 2, 0.5f);
    shadowed.draw(card, 0, 0);
    c.draw(shadowed, int(x + step * float(i)), int(y));
  }
}

// A pile of card backs, one layer per step of 0-9, 10-19, ... cards.
Canvas deckCanvas(int w, int h, int layers) {
  Canvas c(w, h);
  for (int i = 0; i < layers; ++i) paintCardBack(c, 6, 8 + 1.5f * float(layers - 1 - i), 32, 44);
  return c;
}

// The colour of a Moorvale symbol tile _1 ... _5.
int symbolColor(int n) {
  static const int colors[6] = {0, 2, 0, 3, 4, 1};
  return colors[std::clamp(n, 1, 5)];
}

bool paintBoardPiece(const std::string& n, TextPainter& t, Canvas& c) {
  const int W = c.width(), H = c.height();
  int s = 0;
  char colour[32] = {0};
  int value = 0;

  // Figures.
  if (matchNumber(n, "sf", "_x1", s)) {
    c.draw(figureCanvas(W, H, 32, playerColor(s - 1), 0), 0, 0);
    return true;
  }
  if (matchNumber(n, "sf", "_x2", s)) {
    c.draw(figureCanvas(W, H, 36, playerColor(s - 1), 1), 0, 0);
    return true;
  }
  if (matchNumber(n, "sf", "_x1_glow", s)) {
    c.draw(selectGlowOf(figureCanvas(W, H, 32, playerColor(s - 1), 0), 3.5f), 0, 0);
    return true;
  }
  if (matchNumber(n, "sf", "_x2_glow", s)) {
    c.draw(selectGlowOf(figureCanvas(W, H, 36, playerColor(s - 1), 1), 6), 0, 0);
    return true;
  }
  if (n == "sf_x1_over") {
    c.draw(hoverFrameOf(figureCanvas(W, H, 32, playerColor(0), 0)), 0, 0);
    return true;
  }
  if (n == "sf_x2_over") {
    c.draw(hoverFrameOf(figureCanvas(W, H, 36, playerColor(0), 1)), 0, 0);
    return true;
  }
  if (n == "sf1_symbol") {
    c.draw(figureCanvas(W, H, 36, rgb(0xF0E6D0), 2), 0, 0);
    return true;
  }
  if (n == "sf1_symbol_glow") {
    c.draw(selectGlowOf(figureCanvas(W, H, 36, rgb(0xF0E6D0), 2), 6), 0, 0);
    return true;
  }
  if (matchNumber(n, "sf_", "", s)) {
    Mask m = circleMask(W, H, W / 2.0f, H / 2.0f, 8.5f);
    c.fill(m, rgb(0x1B2330));
    c.fill(circleRing(W, H, W / 2.0f, H / 2.0f, 8.5f, 1.4f), kGold);
    t.draw(c, Face::SansBold, 12, W / 2.0f, H / 2.0f + 4.5f, 2, std::to_string(s), white(), 0);
    return true;
  }

  // Hands and panels.
  if (startsWith(n, "hud_hand_")) {
    bool small = endsWith(n, "_small");
    // The big hands' cards end 22 rows below their slots' centre line, above the frame.
    const float bottom = small ? -1 : handFrameBottom();
    if (n == "hud_hand_glow" || n == "hud_hand_glow_small") {
      c.draw(panelGlow(W, H, bottom), 0, 0);
      return true;
    }
    std::string col = n.substr(9, n.size() - 9 - (small ? 6 : 0));
    int p = indexOf(kPlayerColorNames, 4, col);
    Color tint = p >= 0 ? playerColor(p) : rgb(0x9C8A5A);
    playerPanel(c, tint, 3, bottom);
    // Faint slots where the layout puts the hand cards.
    for (int i = 0; i < 8; ++i) {
      LayoutPoint at = small ? theLayout.handSlotOffsetsSmall[i] : theLayout.handSlotOffsets[i];
      c.fill(roundRectRing(W, H, at.x - 16, at.y - 22, at.x + 16, at.y + 22, 4, 1.2f),
             withAlpha(kGold, 0.25f));
    }
    if (!small) c.fill(roundRectMask(W, H, 14, 12, W - 14, 30, 6), withAlpha(tint, 0.35f));
    return true;
  }
  if (startsWith(n, "hud_norm_")) {
    if (endsWith(n, "_glow")) {
      c.draw(namedPanelGlow(W, H, NameStripTop, NameStripBottom), 0, 0);
      return true;
    }
    std::string col = n.substr(9);
    int p = indexOf(kPlayerColorNames, 4, col);
    Color tint = p >= 0 ? playerColor(p) : rgb(0x9C8A5A);
    // The eighth card of a row ends at 53 + 7 x 17 + 22 = 194 (the campaign's at 193); the
    // frame's gold ring starts below it, at 195.5 of the 200 rows. The right column's
    // panels stand 196 apart: the lower one's top edge then meets this one's ring.
    Color body = mix(rgb(0x1A2430), darken(tint, 0.35f), 0.45f);
    paintPanel(c, 2, 2, float(W) - 2, float(H) - PanelFootMargin, 12, body, 0.9f);
    // Name strip (above the overflow markers and the first card), card columns, counter
    // sockets and the score socket.
    c.fill(roundRectMask(W, H, 8, NameStripTop, W - 8, NameStripBottom, 8),
           withAlpha(darken(tint, 0.2f), 0.75f));
    // A lane per colour under the card rows (first card centre and steps from the layout),
    // down to where the eighth card ends. The place above a lane stays free for the row's
    // overflow marker.
    const LayoutPoint first = p >= 0 ? theLayout.panelSizes[0] : theLayout.panelSizes[1];
    const LayoutPoint step = theLayout.panelSizes[2];
    const float laneBottom = first.y + step.y * 7 + 22;
    // Classic boards lay five colours; only the campaign has a sixth path.
    for (int k = 0; k < (p >= 0 ? 5 : 6); ++k) {
      float x = first.x + step.x * float(k);
      c.fill(roundRectMask(W, H, x - 15, first.y - 13, x + 15, laneBottom, 5),
             withAlpha(cardColor(k), 0.16f));
    }
    // The score is written with its line's top at the score point; the digits of the
    // 40-pixel outline font stand 5 to 34 pixels below it, so the socket is centred 19
    // pixels lower (its lower edge then meets the panel's).
    // The campaign panel shows no score (the score board beside it does) and ends right
    // of its sixth row, so that the score board has room.
    if (p < 0) return true;
    const LayoutPoint score = theLayout.playerPanelOffsets[7];
    // A rounded box wide enough for three characters such as -23 or 125, between the
    // fifth lane and the panel's right edge.
    const float ringY = score.y + 19, x0 = score.x - ScoreBadgeLeftReach, x1 = score.x + ScoreBadgeRightReach;
    const float y0 = ringY - ScoreBadgeHalfHeight, y1 = ringY + ScoreBadgeHalfHeight;
    c.fill(roundRectMask(W, H, x0, y0, x1, y1, ScoreBadgeCorner), withAlpha(rgb(0x0C1016), 0.75f));
    c.fill(roundRectRing(W, H, x0, y0, x1, y1, ScoreBadgeCorner, ScoreBadgeRing), kGold);
    return true;
  }
  if (std::sscanf(n.c_str(), "hud_detail_points_%31s", colour) == 1) {
    // A row's overflow marker: a dark tab with three dots ("more cards than shown"). The
    // panel draws it centred on the marker place, 18 pixels above its first card's centre,
    // after the cards; its ink keeps to the picture's upper half, so that it stands between
    // the name strip and the first card's value, over that card's top edge. The picture's
    // centre lies 2 pixels right of the card's (the marker place's x), the tab on the card.
    int k = indexOf(kCardColorNames, 6, colour);
    const float cx = float(W) / 2 - 2, x0 = cx - 12, x1 = cx + 12, y0 = 0.5f, y1 = float(H) / 2 - 0.5f;
    c.fill(roundRectMask(W, H, x0, y0, x1, y1, 3), withAlpha(rgb(0x10141A), 0.95f));
    c.fill(roundRectRing(W, H, x0 + 0.5f, y0 + 0.5f, x1 - 0.5f, y1 - 0.5f, 3, 1.0f),
           lighten(cardColor(k), 0.2f));
    for (int d = -1; d <= 1; ++d) c.fill(circleMask(W, H, cx + 6.0f * float(d), (y0 + y1) / 2, 1.6f), kCream);
    return true;
  }
  if (std::sscanf(n.c_str(), "hud_detail_%31s", colour) == 1) {
    int p = indexOf(kPlayerColorNames, 4, colour);
    // Like the panel its frame lies below the eighth card of a column.
    paintPanel(c, 2, 2, float(W) - 2, float(H) - PanelFootMargin, 12,
               mix(rgb(0x1A2430), darken(playerColor(std::max(p, 0)), 0.35f), 0.45f), 0.9f);
    for (int k = 0; k < 3; ++k)
      c.fill(roundRectMask(W, H, 10 + 36 * float(k), 10, 42 + 36 * float(k), H - 5, 5),
             withAlpha(Color{1, 1, 1, 1}, 0.05f));
    return true;
  }
  if (n == "time_over" || n == "connection_lost" || n == "player_left") {
    // The plates of a seat whose time is up, whose link broke or who left the game cover
    // the seat's rows only: the panel draws them at (17, 30), and they end left of the
    // score badge, whose score still ranks the match, and above the panel's foot. The
    // picture and its words stand in the middle; the words take the largest size up to
    // 20 that fits the plate.
    const bool time = n == "time_over", left = n == "player_left";
    paintPanel(c, 2, 2, W - 2, H - 2, 12, left ? rgb(0x22262E) : rgb(0x301818), 0.9f);
    const float mid = W / 2.0f, dy = (H - 140) / 2.0f;
    if (time) {
      Mask glass = polygonMask(W, H,
                               {mid - 20, 30 + dy, mid + 20, 30 + dy, mid, 62 + dy, mid + 20, 94 + dy,
                                mid - 20, 94 + dy, mid, 62 + dy});
      c.fill(glass, rgb(0xE2C16B));
    } else if (left) {
      // An open door with an arrow out of it, no broken chain.
      const float door = mid - 23;
      c.fill(strokeMask(W, H, {door, 34 + dy, door, 92 + dy}, 4), rgb(0xB0B8C0));
      c.fill(strokeMask(W, H, {door, 34 + dy, door + 28, 34 + dy}, 4), rgb(0xB0B8C0));
      c.fill(strokeMask(W, H, {door, 92 + dy, door + 28, 92 + dy}, 4), rgb(0xB0B8C0));
      c.fill(strokeMask(W, H, {door + 14, 63 + dy, door + 52, 63 + dy}, 4), rgb(0xE2C16B));
      c.fill(strokeMask(W, H, {door + 40, 51 + dy, door + 52, 63 + dy, door + 40, 75 + dy}, 4),
             rgb(0xE2C16B));
    } else {
      c.fill(circleRing(W, H, mid - 15, 60 + dy, 14, 5), rgb(0xB0B8C0));
      c.fill(circleRing(W, H, mid + 15, 66 + dy, 14, 5), rgb(0xB0B8C0));
      c.fill(strokeMask(W, H, {mid - 5, 40 + dy, mid + 5, 86 + dy}, 4), rgb(0xFF6060));
    }
    const char* words = time ? "Time is up" : left ? "Left the game" : "Connection lost";
    int size = 20;
    while (size > 12 && t.width(Face::SerifBold, size, words) > W - 20) --size;
    t.draw(c, Face::SerifBold, size, mid, 124 + dy, 2, words, kCream);
    return true;
  }

  // Tiles.
  if (matchNumber(n, "wk_", "", value)) {
    numberTile(c, t, value);
    return true;
  }
  if (n == "wk_kleeblatt") {
    paintTile(c, 32, 32, 36, rgb(0x2F6B3A));
    paintClover(c, 32, 31, 15);
    return true;
  }
  if (n == "skull_solit_on") {
    paintTile(c, 32, 32, 36, rgb(0x3A2A36));
    paintSkull(c, 32, 32, 13);
    return true;
  }
  if (n == "wk_karte") {
    paintTile(c, 32, 32, 36, rgb(0x3E6A8C));
    paintCardBack(c, 24, 20, 16, 23);
    return true;
  }
  if (matchNumber(n, "wk_extrakarten", "", value)) {
    extraCardsTile(c, t, value);
    return true;
  }
  if (n == "wk_wunschstein") {
    // The panels write the stone count beside this picture, on its right.
    paintTile(c, 32, 32, 36, rgb(0x34305A));
    paintGem(c, 32, 33, 9, 7.5f, rgb(0xC9B6FF));
    return true;
  }
  if (startsWith(n, "wk_wunschstein_")) {
    std::string rest = n.substr(15);
    paintTile(c, 32, 32, 36, rgb(0x2C3340));
    // A stack count is written right-aligned 9 pixels right of and 17 above the centre
    // (on the board and in the panels), over the upper right of the tile; the symbol
    // keeps to the lower left, where the number leaves it visible.
    const float sx = 25.5f, sy = 39;
    if (rest == "colored") {
      for (int k = 0; k < 5; ++k) {
        float a = -1.5708f + 6.2832f * float(k) / 5;
        paintGem(c, sx + 6.5f * std::cos(a), sy + 6.5f * std::sin(a), 3.6f, 3.0f, cardColor(k));
      }
    } else if (rest != "none") {
      int k = symbolColor(std::atoi(rest.c_str()));
      paintEmblem(c, k, sx, sy, 9.5f, cardColor(k));
    }
    return true;
  }
  if (n == "wk_glow" || n == "wk2_glow" || n == "card2_over") {
    Canvas tile(W, H);
    paintTile(tile, 32, 32, 36, rgb(0x808080));
    if (n == "card2_over")
      c.draw(hoverFrameOf(tile), 0, 0);
    else
      // The tiles' glow also marks the campaign's joker buttons while they may be used.
      c.draw(n == "wk_glow" ? selectGlowOf(tile, 5) : glowOf(tile, rgb(0xFFFFFF), 5, 2.0f), 0, 0);
    return true;
  }
  if (n == "coin" || n == "coin_solit") {
    if (n == "coin_solit") {
      // The stack keeps within the picture's middle 40 rows: the way-end panel puts the
      // extra-card tile 40 pixels below it.
      for (int i = 0; i < 4; ++i) paintCoin(c, 32 - 2 * float(i % 2), 33 - 6 * float(i), 12);
    } else {
      paintCoin(c, 32, 32, 15);
    }
    return true;
  }
  if (n == "coin_glow") {
    Canvas coin(W, H);
    paintCoin(coin, 32, 32, 15);
    c.draw(glowOf(coin, rgb(0xFFE680), 5, 2.0f), 0, 0);
    return true;
  }
  if (n == "coin_solit_bg") {
    paintPanel(c, 4, 4, W - 4, H - 4, 14, rgb(0x2A2418), 0.85f);
    c.fill(ellipseMask(W, H, W / 2.0f + 2, 50, 20, 6), withAlpha(Color{0, 0, 0, 1}, 0.4f));
    return true;
  }
  if (n == "coin_solit_collected") {
    Mask m = ellipseMask(W, H, 12, 4, 11, 3.4f);
    c.fill(m, [&](float x, float) { return mix(rgb(0xFFE79A), rgb(0xA87418), x / 24); });
    c.fill(shapeMask(W, H, 0, 0, 24, 8,
                     [](float x, float y) { return std::fabs(sdEllipse(x, y, 12, 4, 11, 3.4f)) - 0.5f; }),
           rgb(0x7A5210));
    return true;
  }

  // Cards and decks.
  if (startsWith(n, "card_") && n != "card_glow" && n != "card_over") {
    std::string rest = n.substr(5);
    for (int k = 0; k < 6; ++k) {
      std::string cn = kCardColorNames[k];
      if (rest.compare(0, cn.size(), cn) == 0 && rest.size() > cn.size() &&
          std::isdigit(static_cast<unsigned char>(rest[cn.size()]))) {
        paintCardFace(c, t, 0, 0, float(W), float(H), k, std::atoi(rest.c_str() + cn.size()));
        return true;
      }
    }
    return false;
  }
  if (n == "card_glow" || n == "card_over") {
    // Both looks frame the card and leave its face clear, so colour, value and emblem
    // stay readable. The glow (may be laid, pulsing) is a wide golden halo with a bright
    // rim on a dark edge line, seen on every card colour and on the dark hand frame; the
    // hover look is a solid white frame with a faint veil over the face.
    const float x0 = 4, y0 = 4, x1 = float(W) - 4, y1 = float(H) - 4;
    if (n == "card_glow") {
      // The halo fills the whole margin and the rim is two and a half pixels wide, so
      // that the card reads as one to lay at a glance, not only on a second look.
      Mask halo = roundRectRing(W, H, x0 - 2.0f, y0 - 2.0f, x1 + 2.0f, y1 + 2.0f, 6, 4.0f);
      blurMask(halo, 1.2f);
      scaleMask(halo, 2.6f);
      c.fill(halo, rgb(0xFFB820));
      c.fill(roundRectRing(W, H, x0 + 0.6f, y0 + 0.6f, x1 - 0.6f, y1 - 0.6f, 4, 1.2f), rgb(0x4A3000));
      c.fill(roundRectRing(W, H, x0 - 1.3f, y0 - 1.3f, x1 + 1.3f, y1 + 1.3f, 5, 2.5f), rgb(0xFFF0A0));
    } else {
      c.fill(roundRectMask(W, H, x0, y0, x1, y1, 4), white(0.12f));
      c.fill(roundRectRing(W, H, x0 - 2.0f, y0 - 2.0f, x1 + 2.0f, y1 + 2.0f, 5, 2.6f), white());
      c.fill(roundRectRing(W, H, x0 + 0.6f, y0 + 0.6f, x1 - 0.6f, y1 - 0.6f, 4, 1.0f), rgb(0x202020));
    }
    return true;
  }
  if (matchNumber(n, "carddeck_", "", value)) {
    c.draw(deckCanvas(W, H, value), 0, 0);
    return true;
  }
  if (startsWith(n, "carddeck_glow_") || startsWith(n, "carddeck_over_")) {
    Canvas deck = deckCanvas(W, H, std::atoi(n.c_str() + 14));
    // The pile's glow offers it as a draw source: the same golden look as a card to lay.
    c.draw(startsWith(n, "carddeck_glow_") ? selectGlowOf(deck, 3.5f) : hoverFrameOf(deck), 0, 0);
    return true;
  }

  // Signs and markers.
  int mv = 0;
  if ((matchNumber(n, "sign", "_glow", s) || matchNumber(n, "sign", "_over", s) ||
       matchNumber(n, "sign", "_mv_glow", s) || matchNumber(n, "sign", "_mv_over", s))) {
    mv = n.find("_mv_") != std::string::npos ? 1 : 0;
    int k = std::clamp(s - 1, 0, 5);
    Canvas sign(W, H);
    Mask plinth =
        mv ? polygonMask(W, H, {24, 6, 40, 15, 40, 33, 24, 42, 8, 33, 8, 15}) : circleMask(W, H, 24, 24, 17);
    sign.fill(plinth, [&](float, float y) { return mix(rgb(0x3A4654), rgb(0x1A222C), y / 48); });
    paintEmblem(sign, k, 24, 24, 11, cardColor(k));
    sign.fill(
        mv ? shapeMask(
                 W, H, 0, 0, 48, 48,
                 [](float x, float y) {
                   return std::fabs(sdPolygon(x, y, {24, 6, 40, 15, 40, 33, 24, 42, 8, 33, 8, 15})) - 1.0f;
                 })
           : circleRing(W, H, 24, 24, 17, 2),
        kGold);
    if (endsWith(n, "_over")) {
      c.draw(silhouetteOf(sign), 0, 0);
    } else {
      c.draw(glowOf(sign, lighten(cardColor(k), 0.4f), 4, 2.0f), 0, 0);
      c.draw(sign, 0, 0);
    }
    return true;
  }
  if (std::sscanf(n.c_str(), "stone_glow_%31s", colour) == 1) {
    static const char* const names[6] = {"braun", "gelb", "rosa", "gruen", "lila", "neutral"};
    int k = indexOf(names, 6, colour);
    Color col = k == 5 ? rgb(0xF4F4F4) : cardColor(k);
    Mask ring = circleRing(W, H, 20, 20, 14, 3);
    Mask halo = ring;
    blurMask(halo, 3);
    scaleMask(halo, 2);
    c.fill(halo, withAlpha(lighten(col, 0.3f), 0.9f));
    c.fill(ring, lighten(col, 0.2f));
    c.fill(circleMask(W, H, 20, 20, 5), withAlpha(col, 0.9f));
    return true;
  }
  if (startsWith(n, "stone_")) {
    std::string rest = n.substr(6);
    size_t us = rest.rfind('_');
    int k = indexOf(kStoneColorNames, 7, rest.substr(0, us));
    int nn = std::atoi(rest.c_str() + us + 1);
    if (k < 0 || nn < 1 || nn > 11) return false;
    float rx = 13 + float((nn * 7) % 4), ry = 10 + float((nn * 5) % 3);
    if (k == 0) {
      c.fill(shapeMask(W, H, 0, 0, 40, 40,
                       [=](float x, float y) { return std::fabs(sdEllipse(x, y, 20, 21, rx, ry)) - 1.2f; }),
             withAlpha(rgb(0xB8C0C8), 0.8f));
      c.fill(ellipseMask(W, H, 20, 21, rx, ry), withAlpha(rgb(0x90989F), 0.25f));
    } else {
      paintGem(c, 20, 21, rx, ry, cardColor(k - 1));
    }
    if (nn == 11)
      c.fill(shapeMask(
                 W, H, 0, 0, 40, 40,
                 [=](float x, float y) { return std::fabs(sdEllipse(x, y, 20, 21, rx + 3, ry + 3)) - 1.1f; }),
             kGold);
    return true;
  }
  if (n == "hud_solit_points") {
    // Centred at (977, 620), so the picture's left edge is at x 712 and its top at y 555.
    // The way's name stands centred at (850, 565); the field's points end and the target
    // begins at (810, 600), the total ends at (975, 600). The left part starts at x 722,
    // where four-digit points still fit; the labels go under the numbers.
    const float ox = 712, oy = 555;
    paintPanel(c, 2, 2, 1020 - ox, 650 - oy, 12, rgb(0x2A2418), 0.9f);
    c.fill(roundRectMask(W, H, 722 - ox, 596 - oy, 884 - ox, 628 - oy, 8),
           withAlpha(Color{0, 0, 0, 1}, 0.35f));
    c.fill(roundRectMask(W, H, 892 - ox, 596 - oy, 1008 - ox, 628 - oy, 8), withAlpha(rgb(0x300808), 0.45f));
    t.draw(c, Face::Sans, 13, 803 - ox, 642 - oy, 2, "field points / target", withAlpha(kCream, 0.85f), 0);
    t.draw(c, Face::Sans, 13, 950 - ox, 642 - oy, 2, "total", withAlpha(kCream, 0.85f), 0);
    return true;
  }
  if (n == "ws_kamp_norm" || n == "ws_kamp_glow") {
    bool glow = n == "ws_kamp_glow";
    paintPanel(c, 2, 2, W - 2, H - 2, 8, glow ? rgb(0x5A4A20) : rgb(0x2A2418), 0.9f);
    for (int k = 0; k < 5; ++k) paintGem(c, 30 + 20 * float(k), 15, 6, 5, cardColor(k));
    if (glow) c.draw(panelGlow(W, H), 0, 0);
    return true;
  }
  return false;
}

bool paintControl(const std::string& n, TextPainter& t, Canvas& c) {
  const int W = c.width(), H = c.height();
  int s = 0;
  if (n == "menucursor" || n == "menucursor2") {
    // The tip sits at the picture's centre, which is the hot spot.
    std::vector<float> arrow = {16, 16, 16, 31, 20, 27, 23, 32, 26, 31, 23, 26, 28, 25};
    Mask m = polygonMask(W, H, arrow);
    c.shadow(m, 1, 1.5f, 1.5f, 0.6f);
    bool game = n == "menucursor2";
    c.fill(m, [&](float, float y) {
      return game ? mix(rgb(0xC8F4FF), rgb(0x3AA6C8), (y - 16) / 16)
                  : mix(rgb(0xFFF1B0), rgb(0xC08A20), (y - 16) / 16);
    });
    c.fill(shapeMask(W, H, 14, 14, 30, 32,
                     [&](float x, float y) { return std::fabs(sdPolygon(x, y, arrow)) - 0.6f; }),
           kInk);
    if (game) c.fill(circleRing(W, H, 16, 16, 5, 1.2f), withAlpha(rgb(0xC8F4FF), 0.8f));
    return true;
  }
  if (startsWith(n, "editbox")) {
    paintField(c, 1, 1, float(W) - 1, float(H) - 1);
    return true;
  }
  if (n == "serverlist") {
    paintPanel(c, 1, 1, W - 1, H - 1, 8, rgb(0x17212C), 0.88f);
    for (int x : {165, 345, 540, 650})
      c.fill(roundRectMask(W, H, float(x), 8, float(x) + 1, H - 8, 0), withAlpha(kGold, 0.3f));
    for (int y : {35, 70})
      c.fill(roundRectMask(W, H, 8, float(y), W - 40, float(y) + 1, 0), withAlpha(kGold, 0.2f));
    return true;
  }
  if (n == "chat_multi" || n == "chat") {
    paintPanel(c, 1, 1, W - 1, H - 1, 10, rgb(0x17212C), 0.85f);
    if (n == "chat") paintField(c, 10, 80, W - 10, H - 6);
    return true;
  }
  if (n == "box") {
    // The record tables draw the box at 625 x 165 and the highscore screens at 625 x 170:
    // the frame fills the smaller rectangle and the rows below it stay clear, so that
    // both show the whole box.
    const int frameH = std::min(H, 165);
    paintPanel(c, 1, 1, W - 1, frameH - 1, 10, rgb(0x1A2430), 0.9f);
    for (int r = 0; r < 5; ++r)
      if (r % 2 == 0)
        c.fill(roundRectMask(W, H, 10, 10 + 25 * float(r) + 2, W - 10, 10 + 25 * float(r + 1), 3),
               withAlpha(Color{1, 1, 1, 1}, 0.05f));
    for (int y = frameH; y < H; ++y)
      for (int x = 0; x < W; ++x) c.set(x, y, Color{0, 0, 0, 0});
    return true;
  }
  if ((matchNumber(n, "sf", "_wegstein", s) || matchNumber(n, "sf", "_wegstein_glow", s))) {
    Canvas stone(W, H);
    paintGem(stone, 45, 62, 26, 14, playerColor(s - 1));
    if (endsWith(n, "_glow")) c.draw(glowOf(stone, lighten(playerColor(s - 1), 0.5f), 5, 2.2f), 0, 0);
    c.draw(stone, 0, 0);
    return true;
  }
  if (startsWith(n, "chat_") || startsWith(n, "tut_left") || startsWith(n, "tut_right")) {
    int look = endsWith(n, "_over") ? 1 : endsWith(n, "_pressed") ? 2 : 0;
    int dir = startsWith(n, "chat_up")     ? 0
              : startsWith(n, "chat_down") ? 1
              : startsWith(n, "tut_left")  ? 2
              : startsWith(n, "tut_right") ? 3
                                           : 4;
    arrowButton(c, dir, look);
    return true;
  }
  // The map's way markers; the note that ends a way shares their prefix but is a note.
  if (startsWith(n, "solit_weg_") && druidNoteNamed(n) == nullptr) {
    bool big = startsWith(n, "solit_weg_big");
    float r = big ? 26 : 19;
    Color col = endsWith(n, "_deaktivated") ? rgb(0x59606A)
                : endsWith(n, "_selected")  ? rgb(0x7FE08A)
                                            : rgb(0xE2C16B);
    if (endsWith(n, "_selected")) {
      Mask halo = circleMask(W, H, 32, 32, r + 3);
      blurMask(halo, 4);
      c.fill(halo, withAlpha(rgb(0xC8FFD0), 0.9f));
    }
    paintGem(c, 32, 32, r, r * 0.8f, col);
    if (big) c.fill(circleRing(W, H, 32, 32, r * 0.55f, 2), withAlpha(darken(col, 0.5f), 0.7f));
    return true;
  }
  if (n == "solit_start_normal" || n == "solit_ziel_normal") {
    bool goal = n == "solit_ziel_normal";
    // The goal stands at (576, 350), next to the map's panel, which begins at x 690:
    // its sign keeps to the left of the picture.
    const float x0 = goal ? 6 : 4, x1 = goal ? float(W) - 16 : float(W) - 4;
    paintPanel(c, x0, 8, x1, H - 8, 14, goal ? rgb(0x5A4316) : rgb(0x2F4A2A), 0.92f);
    t.draw(c, Face::SerifBold, 24, (x0 + x1) / 2, H / 2.0f + 8, 2, goal ? "Goal" : "Start",
           goal ? rgb(0xFFE9A0) : kCream);
    return true;
  }
  if (n == "solit_sandsteinweg_normal" || n == "solit_granitweg_normal" || n == "solit_mondsteinweg_normal" ||
      n == "solit_diamnatweg_normal") {
    // The name sign of a way, in the way's colour. The map draws each picture at a fixed
    // place; the sign sits in the part of it that lies beside its own way's fields and
    // clear of every field and of the Start and Goal signs (map points: sandstone
    // 112-196 x 350-412, granite 262-392 x 546-590, moonstone 457-559 x 314-376, diamond
    // 505-645 x 554-598).
    const char kind = n[6];
    const Color base = kind == 's'   ? rgb(0xD8B27A)
                       : kind == 'g' ? rgb(0x8E9298)
                       : kind == 'm' ? rgb(0xB8D0F0)
                                     : rgb(0xCFF6FF);
    struct Sign {
      float x0, y0, x1, y1;
      const char* first;
      const char* second;
    };
    const Sign sign = kind == 's'   ? Sign{2, 2, 86, 64, "Sandstone", "way"}
                      : kind == 'g' ? Sign{42, 73, 172, 117, "Granite way", nullptr}
                      : kind == 'm' ? Sign{152, 3, 254, 65, "Moonstone", "way"}
                                    : Sign{52, 61, 192, 105, "Diamond way", nullptr};
    paintPanel(c, sign.x0, sign.y0, sign.x1, sign.y1, 10, darken(base, 0.55f), 0.9f);
    c.fill(roundRectRing(W, H, sign.x0 + 1, sign.y0 + 1, sign.x1 - 1, sign.y1 - 1, 9, 1.5f),
           withAlpha(base, 0.9f));
    const float cx = (sign.x0 + sign.x1) / 2;
    if (sign.second == nullptr) {
      t.draw(c, Face::SerifBold, 17, cx, (sign.y0 + sign.y1) / 2 + 6, 2, sign.first, lighten(base, 0.35f));
    } else {
      // Two lines, as large as the sign's width lets the first one be.
      const float mid = (sign.y0 + sign.y1) / 2;
      int px = 16;
      while (px > 11 && t.width(Face::SerifBold, px, sign.first) > sign.x1 - sign.x0 - 10) --px;
      t.draw(c, Face::SerifBold, px, cx, mid - 3, 2, sign.first, lighten(base, 0.35f));
      t.draw(c, Face::SerifBold, px, cx, mid + 16, 2, sign.second, lighten(base, 0.35f));
    }
    if (kind == 'd')
      for (int i = 0; i < 4; ++i) {
        const float x = sign.x0 + 10 + float(i % 2) * (sign.x1 - sign.x0 - 20),
                    y = sign.y0 + 10 + float(i / 2) * 24;
        c.fill(polygonMask(W, H, {x, y - 4, x + 2, y, x, y + 4, x - 2, y}), white(0.9f));
      }
    return true;
  }
  if (n == "solit_druide") {
    // The druid stands on the field whose centre is at (35, 45) of the picture.
    paintDruid(c, 0, 0);
    return true;
  }
  if (n == "wk_extrakarten5") {
    extraCardsTile(c, t, 5);
    return true;
  }
  return false;
}

bool paintGamePicture(const std::string& n, TextPainter& t, Canvas& c) {
  const int W = c.width(), H = c.height();
  int value = 0;
  if (n == "menu_small" || n == "menu_big" || n == "solit_points_bg") {
    paintPanel(c, 2, 2, W - 2, H - 2, 14, rgb(0x1A2430), 0.9f);
    if (n == "menu_big") {
      // The tutorial's text box, relative to the panel's place.
      LayoutPoint box = theLayout.tutorialPictures[0], size = theLayout.tutorialPictures[1];
      float x = box.x - theLayout.inGameMenuPanelPosition.x, y = box.y - theLayout.inGameMenuPanelPosition.y;
      c.fill(roundRectMask(W, H, x - TutorialTextPadding, y - 8, x + size.x + TutorialTextPadding,
                           y + size.y + 8, 8),
             withAlpha(Color{0, 0, 0, 1}, 0.3f));
    }
    return true;
  }
  if (n == "gameover" || startsWith(n, "level")) {
    paintPanel(c, 6, 20, W - 6, H - 20, 24, rgb(0x2A1E30), 0.94f);
    std::string label = n == "gameover" ? "Game over" : "Level " + n.substr(5);
    t.draw(c, Face::SerifBold, 64, W / 2.0f, H / 2.0f + 22, 2, label, rgb(0xFFE9A0), 0.8f);
    return true;
  }
  if (const PictureText* note = druidNoteNamed(noteBaseName(n))) {
    druidNote(c, t, note->title, note->text);
    // The note's small picture under the text (see druidNoteTextBottom).
    float y = float(H) - 90;
    if (n == "solit_3_ws_einer_farbe")
      // Three Moorvale colour symbols of one colour, each on its tile.
      for (int i = 0; i < 3; ++i) {
        const float x = W / 2.0f - 60 + 60 * float(i);
        paintTile(c, x, y, 48, rgb(0x2C3340));
        paintEmblem(c, 3, x, y, 13, cardColor(3));
      }
    if (n == "solit_zielstein") paintGem(c, W / 2.0f, y, 24, 18, kGold);
    if (n == "solit_alle_ws")
      for (int k = 0; k < 5; ++k) paintGem(c, W / 2.0f - 100 + 50 * float(k), y, 16, 13, cardColor(k));
    if (noteBaseName(n) == "solit_kartenfolge") {
      // A run of four values with an equal card inside it.
      const int k = noteCardColour(n, 1);
      drawCardsRow(c, t, W / 2.0f - 90, y - 24, {{k, 3}, {k, 4}, {k, 4}, {k, 5}, {k, 6}}, 36);
    }
    if (noteBaseName(n) == "solit_3_karten_einer_farbe") {
      const int k = noteCardColour(n, 2);
      drawCardsRow(c, t, W / 2.0f - 56, y - 24, {{k, 5}, {k, 5}, {k, 5}}, 38);
    }
    if (n == "solit_totenkopf_entf") {
      paintSkull(c, W / 2.0f, y, 24);
      c.fill(strokeMask(W, H, {W / 2.0f - 30, y - 30, W / 2.0f + 30, y + 30}, 6), rgb(0xC03030));
    }
    if (n == "solit_ziel_erreicht" || n == "solit_weg_abgeschl" || n == "solit_reise_vollendet") {
      // The druid as the map shows him, walking on to the next field's stone (a small one
      // after a field, the big stone of the next way's start after a way); at the
      // journey's end he stands beside the goal's gem.
      paintDruid(c, W / 2.0f - 110, y - 52);
      if (n == "solit_reise_vollendet") {
        paintGem(c, W / 2.0f + 40, y - 10, 22, 17, kGold);
      } else {
        c.fill(polygonMask(W, H, {W / 2.0f - 30, y - 22, W / 2.0f + 10, y - 10, W / 2.0f - 30, y + 2}),
               withAlpha(kGold, 0.9f));
        const bool way = n == "solit_weg_abgeschl";
        const float r = way ? 22 : 16;
        paintGem(c, W / 2.0f + 50, y - 10, r, r * 0.8f, rgb(0xE2C16B));
        if (way)
          c.fill(circleRing(W, H, W / 2.0f + 50, y - 10, r * 0.55f, 2),
                 withAlpha(darken(rgb(0xE2C16B), 0.5f), 0.7f));
      }
    }
    if (n == "solit_ziel_nicht_erreicht") {
      c.fill(circleRing(W, H, W / 2.0f, y - 20, 36, 6), rgb(0xA03030));
      c.fill(strokeMask(W, H, {W / 2.0f - 25, y - 45, W / 2.0f + 25, y + 5}, 6), rgb(0xA03030));
    }
    return true;
  }
  if (matchNumber(n, "solit_", "er", value)) {
    paintTile(c, 32, 32, 52, rgb(0x5A3F8C));
    t.draw(c, Face::SerifBold, value >= 10 ? 24 : 28, 32, 42, 2, std::to_string(value), white(), 0.8f);
    return true;
  }
  if (n == "tut_hand") {
    // The picture is drawn at (-210, 430), so the hand frame lies at its position + (210, -430).
    const float x = theLayout.handPanel.x + 210, y = theLayout.handPanel.y - 430;
    paintMarkRect(c, x - 3, y - 3, x + 338, y + 153, 14);
    return true;
  }
  if (n == "tut_feld") {
    // The tutorial draws this picture twice, at (126, 428) and at (463, -114), to mark
    // both players' panels: the user's at the bottom and the opponent's at the top right.
    // The frame lies where the two panels fall in the picture (they agree to a pixel).
    const LayoutPoint own = theLayout.playerPanelPositions[0], other = theLayout.playerPanelPositions[1];
    const float x = ((own.x - 126) + (other.x - 463)) / 2, y = ((own.y - 428) + (other.y + 114)) / 2;
    const float panelWidth = 300, panelHeight = 200 - PanelFootMargin;  // the hud_norm panels' frames
    paintMarkRect(c, x - 4, y - 4, x + panelWidth + 4, y + panelHeight + 4, 16);
    return true;
  }
  if (n == "tut_karte") {
    paintMarkRect(c, 6, 6, W - 6, H - 6, 6);
    return true;
  }
  if (n == "tut_figur") {
    paintMarkRing(c, 28, 28, 22, 22);
    return true;
  }
  return false;
}

}  // namespace

bool paintPicture(const PictureAsset& asset, TextPainter& text, Canvas& out) {
  const std::string n = baseName(asset.path);
  if (asset.width == 1024 && asset.height == 768) return paintScreenPicture(n, text, out);
  return paintControl(n, text, out) || paintGamePicture(n, text, out) || paintBoardPiece(n, text, out);
}

std::vector<PictureText> druidNoteTexts() { return {std::begin(kDruidNotes), std::end(kDruidNotes)}; }

std::vector<LaidLine> layoutDruidNote(TextPainter& t, int width, const std::string& text) {
  std::vector<LaidLine> out;
  float y = 82;
  for (const std::string& line :
       t.wrap(Face::Serif, DruidNoteTextSize, text, float(width) - 2 * DruidNoteMargin)) {
    out.push_back({line, float(width) / 2.0f, y});
    y += 24;
  }
  return out;
}
