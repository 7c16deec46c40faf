// The full-screen pictures: logos, title, menu frame, the four boards drawn from the layout
// tables, the campaign map, the overlays and the illustrated rules pages.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <iterator>

#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Scoring.h"
#include "presentation/layout/LayoutData.h"
#include "tools/assetgen/MoorvaleGrid.h"
#include "tools/assetgen/Pictures.h"
#include "tools/assetgen/Style.h"
#include "tools/assetgen/TextBoxes.h"

namespace {

// The size of the screen pictures. The helpers below build their masks with it, so the canvas they
// are given must have this size; drawings on smaller canvases pass their own width and height
// instead.
constexpr int kW = 1024;
constexpr int kH = 768;

Color white(float a = 1) { return Color{1, 1, 1, a}; }

// The classic and the Moorvale boards share these two greens and differ in the seed alone.
void forestBackdrop(Canvas& c, uint32_t seed) { paintBackdrop(c, seed, rgb(0x1F3B30), rgb(0x0D1A16)); }

// A stone node stamped at (x, y), ringed in the path colour; goal nodes get a gold ring.
void stampNode(Canvas& c, float x, float y, Color ring, bool goal) {
  // The node is painted on a small canvas of its own, centred at (24, 24), and then copied to the
  // board. Disc, rings and shadow have to stay within 24 pixels of that centre or they would be
  // cut off.
  const float r = 14;
  Canvas n(48, 48);
  Mask disc = circleMask(48, 48, 24, 24, r);
  n.shadow(disc, 1.5f, 2.5f, 3, 0.6f);
  // The light comes from the upper left: the distance is measured from (20, 20), not from the
  // centre (24, 24). It is divided by 14 x 1.6 = 22.4, so the lower right rim reaches about 0.88
  // of the way to the dark tone.
  n.fill(disc, [&](float px, float py) {
    float d = std::hypot(px - 20, py - 20) / (r * 1.6f);
    return mix(rgb(0xB9B4A6), rgb(0x5E5A52), std::clamp(d, 0.0f, 1.0f));
  });
  n.fill(circleRing(48, 48, 24, 24, r - 1.5f, 3), ring);
  // The gold ring lies outside the ring in the path colour, so a goal node shows both.
  if (goal) n.fill(circleRing(48, 48, 24, 24, r + 2.5f, 2), kGold);
  // Rounding to whole pixels before taking off the 24 keeps the small canvas unscaled and sharp.
  c.draw(n, int(std::lround(x)) - 24, int(std::lround(y)) - 24);
}

// A dark round plinth under a row sign.
void stampPlinth(Canvas& c, float x, float y, Color ring) {
  // The shadow is laid first and the disc over it; the ring comes last, slightly transparent, so
  // that it looks duller than the rings of the nodes.
  Mask m = circleMask(kW, kH, x, y, 22);
  c.shadow(m, 2, 3, 4, 0.6f);
  c.fill(m, rgb(0x1C252E));
  c.fill(circleRing(kW, kH, x, y, 22, 2.5f), withAlpha(ring, 0.8f));
}

// The mossy ground of the boards: two greens in a wide noise of the given seed.
Color mossGround(float x, float y, uint32_t seed) {
  // Seed and position alone decide the colour. The rules pages call this with seed 4, the seed of
  // the Moorvale board's glade, and so get ground of the same kind.
  return mix(rgb(0x2F5A3A), rgb(0x4C7A46), fractalNoise(x, y, 60, seed, 3));
}

// The Moorvale board's stone field of start cells, an ellipse under the first column.
struct StoneField {
  // Centre and radii in board pixels. The board uses them as they are, and the rules page scales
  // them together with the grid, so both pictures show the field at the same place under the
  // cells.
  float cx, cy, rx, ry;
};
constexpr StoneField kMoorvaleStoneField{375, 493, 125, 22};

// A mossy glade behind a board.
void glade(Canvas& c, float cx, float cy, float rx, float ry, uint32_t seed) {
  // The mask is blurred before it is filled, so the glade fades into the backdrop without an edge.
  Mask g = ellipseMask(kW, kH, cx, cy, rx, ry);
  blurMask(g, 30);
  c.fill(g, [&](float x, float y) {
    Color col = mossGround(x, y, seed);
    // At 0.8 the backdrop still shows through, even in the middle.
    col.a = 0.8f;
    return col;
  });
}

// A stone plateau (start fields).
void plateau(Canvas& c, float cx, float cy, float rx, float ry) {
  // The noise has a fixed seed, so the stone looks the same in each picture that has a plateau.
  Mask m = ellipseMask(kW, kH, cx, cy, rx, ry);
  c.shadow(m, 3, 5, 8, 0.6f);
  c.fill(m, [&](float x, float y) {
    float n = fractalNoise(x, y, 18, 77, 3);
    return mix(rgb(0x6F6A60), rgb(0xA49E90), n);
  });
  // Draws the outline from the signed distance to the ellipse: points nearer than 1.2 pixels to
  // the edge give a negative value and count as inside. The box reaches 3 pixels beyond the
  // ellipse so that the line is not cut at its outermost points.
  c.fill(shapeMask(kW, kH, cx - rx - 3, cy - ry - 3, cx + rx + 3, cy + ry + 3,
                   [=](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, rx, ry)) - 1.2f; }),
         withAlpha(kGold, 0.6f));
}

// A card-shaped slot (piles).
void slot(Canvas& c, float cx, float cy, float w, float h, Color ring) {
  // The position is the centre of the pile, as in the layout tables, and is turned into corners
  // here. The dark fill is transparent, so the board shows through an empty place.
  Mask m = roundRectMask(kW, kH, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 5);
  c.fill(m, withAlpha(Color{0, 0, 0, 1}, 0.35f));
  c.fill(roundRectRing(kW, kH, cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2, 5, 1.6f),
         withAlpha(ring, 0.8f));
}

// A dark band where panels and menus are drawn over the board.
void shade(Canvas& c, float x0, float y0, float x1, float y1, float a = 0.35f) {
  // Blurred after it is built, so the band has a soft edge and reaches a few pixels beyond the
  // given corners. Leave some distance when it is placed beside something that must stay bright.
  Mask m = roundRectMask(kW, kH, x0, y0, x1, y1, 14);
  blurMask(m, 6);
  c.fill(m, withAlpha(Color{0, 0, 0, 1}, a));
}

// Takes the points as one flat list, x and y in turn. A wide dark stroke with a shadow is laid
// first and a narrower one over it, which leaves a dark rim on both sides. The inner noise runs
// between the darkened path colour and an earth tone tinted with it, so the path keeps its colour
// without being as bright as the nodes.
void pathStroke(Canvas& c, const std::vector<float>& pts, Color col) {
  Mask outer = strokeMask(kW, kH, pts, 26);
  c.shadow(outer, 2, 4, 6, 0.5f);
  c.fill(outer, rgb(0x3B2E22));
  Mask inner = strokeMask(kW, kH, pts, 17);
  c.fill(inner, [&](float x, float y) {
    float n = fractalNoise(x, y, 10, 5, 2);
    return mix(darken(col, 0.45f), mix(rgb(0x8A7458), col, 0.45f), n);
  });
}

// Paints the classic board and its solitaire variant. Nodes, row signs and piles come from the
// layout tables, so the picture follows when a position there changes. The panels' shaded areas
// are plain numbers here and have to be moved by hand.
void classicBoard(Canvas& c, bool solitaire) {
  const LayoutData& L = theLayout;
  forestBackdrop(c, solitaire ? 21u : 20u);
  glade(c, 380, 290, 360, 260, 3);
  plateau(c, 365, 478, 100, 30);
  // Each path starts on the plateau at (372, 478), runs through its nodes and ends at the row
  // sign. The paths are finished for all five colours before a node is stamped; in a single loop a
  // later path could cover the nodes of an earlier one.
  for (int r = 0; r < 5; ++r) {
    std::vector<float> pts = {372, 478};
    for (int s = 0; s < BoardPathSteps; ++s) {
      pts.push_back(L.boardNodes[r][s].x);
      pts.push_back(L.boardNodes[r][s].y);
    }
    pts.push_back(L.rowColorPositions[r].x);
    pts.push_back(L.rowColorPositions[r].y);
    pathStroke(c, pts, cardColor(r));
  }
  // Nodes from index 6 on get the gold ring. They are the same three, 6 to 8, that the tut_ziel
  // mark frames, so both places must change together.
  for (int r = 0; r < 5; ++r) {
    stampPlinth(c, L.rowColorPositions[r].x, L.rowColorPositions[r].y, cardColor(r));
    for (int s = 0; s < BoardPathSteps; ++s)
      stampNode(c, L.boardNodes[r][s].x, L.boardNodes[r][s].y, cardColor(r), s >= 6);
  }
  // Both shades come after the paths and nodes and before the slots, so the pile places stay clear
  // on the darkened ground. The right one is the column for the player panels.
  shade(c, 40, 550, 384 + 300, 712);
  shade(c, 712, 8, 1020, 760);
  // Solitaire has one discard pile, ringed in cream as it belongs to no colour. The classic game
  // has five, each ringed in the colour of its cards.
  if (solitaire) {
    slot(c, L.solitaireDrawPile.x, L.solitaireDrawPile.y, 46, 62, kGold);
    slot(c, L.solitaireDiscardPile.x, L.solitaireDiscardPile.y, 40, 52, kCream);
    // The level panel: level, difficulty, hand cards and the level's goal (three lines).
    paintPanel(c, 730, 28, 980, 226, 14, rgb(0x1A2430), 0.8f);
  } else {
    for (int k = 0; k < 5; ++k)
      slot(c, L.discardPilePositions[k].x, L.discardPilePositions[k].y, 36, 38, cardColor(k));
    slot(c, L.drawPile.x, L.drawPile.y, 46, 62, kGold);
  }
  // The bar's corners come from a shared constant and not from numbers here, so whatever else uses
  // that constant refers to the same place.
  const HelpBar& bar = GameHelpBar;
  Mask help = roundRectMask(kW, kH, bar.left, bar.top, bar.right, bar.bottom, bar.corner);
  c.fill(help, withAlpha(Color{0, 0, 0, 1}, 0.3f));
}

// Works like classicBoard but has no strokes or nodes of its own: the grid painter draws cells and
// links in one go. It runs after the plateau and the plinths, so the lowest links lie over the
// stone field.
void moorvaleBoard(Canvas& c) {
  const LayoutData& L = theLayout;
  forestBackdrop(c, 30);
  glade(c, 390, 270, 360, 260, 4);
  const StoneField& f = kMoorvaleStoneField;
  plateau(c, f.cx, f.cy, f.rx, f.ry);
  for (int k = 0; k < 5; ++k)
    stampPlinth(c, L.moorvaleRowColorPositions[k].x, L.moorvaleRowColorPositions[k].y, cardColor(k));
  // The rules model's own links and cell colours: the board shows the grid that is played.
  paintMoorvaleGrid(c, GridPlacement{});
  shade(c, 40, 550, 684, 712);
  shade(c, 712, 8, 1020, 760);
  for (int k = 0; k < 5; ++k)
    slot(c, L.discardPilePositions[k].x, L.discardPilePositions[k].y, 36, 38, cardColor(k));
  slot(c, L.drawPile.x, L.drawPile.y, 46, 62, kGold);
}

// The background for the campaign's fields. Only the parts that stay in place from field to field
// are painted: the piles, the shaded areas and the sockets of the two joker buttons.
void campaignField(Canvas& c) {
  const LayoutData& L = theLayout;
  paintBackdrop(c, 40, rgb(0x2A2440), rgb(0x101424));
  // No grooves or rings for the stone columns: one picture serves every field, and the fields
  // differ in their number of paths and steps. The stones the board lays are the paths.
  glade(c, 420, 300, 380, 250, 5);
  shade(c, 100, 545, 780, 712);
  // The slots have the same sizes as in solitaire, 46 x 62 and 40 x 52, but positions of their own
  // in the layout.
  slot(c, L.campaignDrawPile.x, L.campaignDrawPile.y, 46, 62, kGold);
  slot(c, L.campaignDiscardPile.x, L.campaignDiscardPile.y, 40, 52, kCream);
  shade(c, 790, 20, 1018, 540, 0.3f);
  // Sockets of the joker buttons, which stand in them greyed while no joker is left.
  for (LayoutPoint at : {L.bonusRepeatButton, L.bonusPointsButton})
    c.fill(circleRing(kW, kH, at.x, at.y, 24, 2), withAlpha(kGold, 0.5f));
  Mask exitPlate = roundRectMask(kW, kH, 790, 690, 925, 740, 12);
  c.fill(exitPlate, withAlpha(Color{0, 0, 0, 1}, 0.35f));
}

void campaignMap(Canvas& c) {
  const LayoutData& L = theLayout;
  paintBackdrop(c, 50, rgb(0x24402C), rgb(0x0E1C16));
  glade(c, 360, 440, 330, 200, 6);
  // The road is one line from the start picture through the map positions in the order of their
  // index to the goal picture. Swapped entries in the layout table would make it run back and
  // forth.
  std::vector<float> trail = {182, 588};  // from the start picture
  for (int i = 0; i < CampaignMapPositions; ++i) {
    // The positions are the upper left corners of the 64 x 64 way pictures. Adding 32 leads the
    // road through their centres.
    trail.push_back(L.campaignMapPositions[i].x + 32);
    trail.push_back(L.campaignMapPositions[i].y + 32);
  }
  trail.push_back(640);
  trail.push_back(382);  // to the goal picture
  Mask road = strokeMask(kW, kH, trail, 14);
  c.shadow(road, 2, 3, 5, 0.5f);
  c.fill(road, withAlpha(rgb(0x8A7458), 0.85f));
  // The panel's texts start at x 700: its frame stands a little to the left of them,
  // just right of the goal sign. It ends above the help line (y 704 to 738), which may
  // run the whole width of the screen, below the bonus row's pictures (to y 695).
  paintPanel(c, 690, 20, CampaignPanelRight, 700, 18, rgb(0x1A2430), 0.85f);
}

// Paints the common background of the menus, from back to front: backdrop, arcs, title, text
// window and help bar. The window comes after the arcs and the title, so it covers whatever
// reaches into it.
void menuFrame(Canvas& c, TextPainter& t) {
  paintBackdrop(c, 60, rgb(0x203446), rgb(0x0C141E));
  // Five coloured arcs above the title, the game's sign.
  for (int k = 0; k < 5; ++k) {
    // Each arc spans 0.4 radians and the next starts 0.55 later, which leaves gaps of 0.15. The
    // angles run from 3.3 to 5.9, between half a turn and a full one; as y grows downwards, that
    // is the upper half of the ellipse.
    float a0 = 3.3f + 0.55f * float(k);
    std::vector<float> arc;
    // Thirteen points make twelve short straight pieces, enough for the arc to look round.
    for (int i = 0; i <= 12; ++i) {
      float a = a0 + 0.4f * float(i) / 12;
      arc.push_back(512 + 330 * std::cos(a));
      arc.push_back(330 + 250 * std::sin(a));
    }
    c.fill(strokeMask(kW, kH, arc, 6), withAlpha(cardColor(k), 0.85f));
  }
  Mask title = t.mask(kW, kH, Face::SerifBold, 96, 512, 200, 2, "Druvan");
  // The glow is a copy of the letters, blurred and then amplified, because blurring spreads the
  // coverage thin. The order of painting matters: glow, shadow and then the sharp title on top.
  Mask glow = title;
  blurMask(glow, 10);
  scaleMask(glow, 1.5f);
  c.fill(glow, withAlpha(rgb(0xFFE08A), 0.5f));
  c.shadow(title, 3, 4, 5, 0.8f);
  // The colour changes with the height alone, from pale at y 120 to gold at y 210. The title
  // stands at y 200, so a moved title needs the two numbers moved too.
  c.fill(title, [](float, float y) { return mix(rgb(0xFFF6D0), rgb(0xD8A840), (y - 120) / 90); });
  // The text window stays calm and dark so items, tables and credits read well.
  paintPanel(c, 74, 305, 960, 635, 18, rgb(0x0E1822), 0.72f);
  const HelpBar& bar = MenuHelpBar;
  Mask help = roundRectMask(kW, kH, bar.left, bar.top, bar.right, bar.bottom, bar.corner);
  c.fill(help, withAlpha(Color{0, 0, 0, 1}, 0.45f));
}

// Two pictures in one function: the team's mark or, when second is set, the line about the game
// and its libraries. Both lie on the same dark gradient.
void logoScreen(Canvas& c, TextPainter& t, bool second) {
  c.fillAll([](float, float y) { return mix(rgb(0x0A0E14), rgb(0x141C28), y / kH); });
  if (!second) {
    // The team's mark: five coloured branches growing from one stem inside a ring.
    c.fill(circleRing(kW, kH, 512, 330, 120, 6), kGold);
    c.fill(strokeMask(kW, kH, {512, 430, 512, 320}, 12), rgb(0x8A6A45));
    for (int k = 0; k < 5; ++k) {
      // The angles go from -2.6 to -0.4 in steps of 0.55. They are negative, so the branches point
      // upwards, fanned out almost evenly to the left and right of the stem.
      float a = -2.6f + 0.55f * float(k);
      float ex = 512 + 90 * std::cos(a), ey = 320 + 90 * std::sin(a);
      // The branch bends because its middle point is raised by 10 pixels above the straight line
      // to the tip. The gem is painted after it and hides the end.
      c.fill(strokeMask(kW, kH, {512, 330, (512 + ex) / 2, (330 + ey) / 2 - 10, ex, ey}, 7), rgb(0x8A6A45));
      paintGem(c, ex, ey, 14, 12, cardColor(k));
    }
    t.draw(c, Face::SerifBold, 54, 512, 540, 2, "Druvan Team", kCream);
    t.draw(c, Face::Serif, 22, 512, 585, 2, "presents", withAlpha(kCream, 0.8f));
  } else {
    // The gems stand at x 392, 452, 512, 572 and 632, centred on the middle of the screen.
    for (int k = 0; k < 5; ++k) paintGem(c, 392 + 60 * float(k), 330, 22, 18, cardColor(k));
    t.draw(c, Face::SerifBold, 40, 512, 450, 2, "A game of paths, cards and wish stones", kCream);
    t.draw(c, Face::Serif, 20, 512, 500, 2,
           "Made with SDL2, OpenAL Soft, Ogg Vorbis, GNU MPFR, GNU MP, libdeflate and Xlib",
           withAlpha(kCream, 0.75f));
  }
}

// Builds the scene from the far to the near: sky, stars, moon, hills, paths, stone circle and
// title. Each part covers what was painted before, so the order of the blocks is the depth of the
// picture.
void titleScreen(Canvas& c, TextPainter& t) {
  c.fillAll([](float x, float y) {
    float n = fractalNoise(x, y, 200, 9, 3);
    return mix(mix(rgb(0x142244), rgb(0x3A3050), y / 500), rgb(0x2A3A5A), n * 0.3f);
  });
  // Stars and a moon.
  uint32_t seed = 4242;
  // A small random generator with a fixed start value, so the stars fall on the same places in
  // each run. The multiplication wraps around, which is well defined for unsigned numbers.
  for (int i = 0; i < 160; ++i) {
    seed = seed * 1664525u + 1013904223u;
    // The upper 10 bits give 0 to 1023, exactly the width of the picture.
    float x = float(seed >> 22);
    seed = seed * 1664525u + 1013904223u;
    // The upper 9 bits give 0 to 511, and the factor 0.8 keeps the stars above y 409. Those that
    // fall on the hills are painted over later.
    float y = float(seed >> 23) * 0.8f;
    // The two lowest bits come out as 0 and 2 in turn from star to star. The stars therefore
    // alternate between a larger, dimmer one (radius 1.4, alpha 0.5) and a smaller, brighter one
    // (radius 0.8, alpha 0.74).
    float r = (seed & 3) == 0 ? 1.4f : 0.8f;
    c.fill(circleMask(kW, kH, x, y, r), white(0.5f + 0.12f * float(seed & 3)));
  }
  // The halo is a wide disc blurred by half its radius and lies under the sharp moon. Two darker
  // discs on the moon serve as spots.
  Mask moonGlow = circleMask(kW, kH, 850, 110, 60);
  blurMask(moonGlow, 30);
  c.fill(moonGlow, withAlpha(rgb(0xFFF4D0), 0.35f));
  c.fill(circleMask(kW, kH, 850, 110, 34), rgb(0xFFF6DC));
  c.fill(circleMask(kW, kH, 840, 100, 7), withAlpha(rgb(0xE2D6B8), 0.6f));
  c.fill(circleMask(kW, kH, 862, 122, 5), withAlpha(rgb(0xE2D6B8), 0.6f));
  // Hills.
  for (int layer = 0; layer < 3; ++layer) {
    // The layers start at 470, 540 and 610. Nearer layers are lower and darker and have shorter
    // waves, 260, 200 and 140 pixels, and they cover the feet of those behind.
    float base = 470 + 70 * float(layer);
    Mask hills = shapeMask(kW, kH, 0, base - 120, float(kW), float(kH), [&](float x, float y) {
      // The noise is read at a fixed y of 0, so it depends on x alone and gives one ridge line.
      // The seed differs per layer to keep the ridges from running in parallel.
      float top = base - 90 * valueNoise(x, 0, 260 - 60 * float(layer), 100u + uint32_t(layer));
      // Negative below the ridge, which shapeMask takes as inside, so the area down to the lower
      // edge is filled.
      return top - y;
    });
    c.fill(hills, mix(rgb(0x1E3A2C), rgb(0x0C1A12), float(layer) / 2));
  }
  // Five paths meet at the stone circle, widening towards the viewer.
  for (int k = 0; k < 5; ++k) {
    // The lower ends lie at x 60, 286, 512, 738 and 964, evenly to both sides of the middle.
    float ex = 60 + 226 * float(k);
    Mask path(kW, kH);
    // A stroke has one width, so the path is put together from twelve pieces whose width grows
    // from about 6 to 30. They are joined in one mask before the fill: filled one by one, the
    // transparent colour would show darker spots where the pieces overlap.
    for (int seg = 0; seg < 12; ++seg) {
      float t0 = float(seg) / 12, t1 = float(seg + 1) / 12;
      // A quadratic curve from (512, 575) at the stone circle to (ex, 790). The end lies below the
      // lower edge at 768, so the path leaves the picture instead of stopping in it.
      auto at = [&](float tt, float& x, float& y) {
        float u = 1 - tt;
        x = u * u * 512 + 2 * u * tt * ((ex + 512) / 2) + tt * tt * ex;
        y = u * u * 575 + 2 * u * tt * 650 + tt * tt * 790;
      };
      float x0, y0, x1, y1;
      at(t0, x0, y0);
      at(t1, x1, y1);
      unionMask(path, strokeMask(kW, kH, {x0, y0, x1, y1}, 4 + 26 * t1));
    }
    c.fill(path, [&](float, float y) {
      return withAlpha(mix(darken(cardColor(k), 0.3f), cardColor(k), (y - 575) / 200), 0.9f);
    });
  }
  // The stone circle, back stones first.
  for (int i = 0; i < 9; ++i) {
    // The nine angles run from half a turn to a full one, where the sine is not positive. The feet
    // of the stones therefore lie between y 546 and 572, on the far half of the circle, and the
    // front stays open where the paths begin.
    float a = 3.1416f + 3.1416f * float(i) / 8;
    float x = 512 + 130 * std::cos(a), y = 572 + 26 * std::sin(a);
    // (i * 5) % 3 gives 0, 2, 1 in turn, so the heights repeat as 40, 60 and 50 and the row looks
    // uneven without random numbers.
    float h = 40 + 10 * float((i * 5) % 3);
    Mask stone = roundRectMask(kW, kH, x - 10, y - h, x + 10, y, 6);
    c.shadow(stone, 3, 3, 4, 0.6f);
    c.fill(stone, [&](float px, float py) {
      // Darker towards the foot and towards the right. The two parts add up to 0.7 + 0.33 at the
      // lower right corner, a little over 1, so the sum is clamped.
      return mix(rgb(0xC8C2B4), rgb(0x5C5850),
                 std::clamp((py - y + h) / h * 0.7f + (px - x + 10) / 60, 0.0f, 1.0f));
    });
  }
  Mask title = t.mask(kW, kH, Face::SerifBold, 140, 512, 300, 2, "Druvan");
  Mask glow = title;
  blurMask(glow, 14);
  scaleMask(glow, 1.4f);
  c.fill(glow, withAlpha(rgb(0xFFD870), 0.55f));
  c.shadow(title, 4, 6, 6, 0.8f);
  c.fill(title, [](float, float y) { return mix(rgb(0xFFF8D8), rgb(0xD49A30), (y - 190) / 120); });
}

// Dims the whole screen by 35 percent and puts one panel on it. The default edges 232 and 792 are
// centred on x 512; only the winner's box passes its own, wider ones.
void textOverlay(Canvas& c, float y0, float y1, float x0 = 232, float x1 = 792) {
  c.fillAll([](float, float) { return Color{0, 0, 0, 0.35f}; });
  paintPanel(c, x0, y0, x1, y1, 20, rgb(0x1A2430), 1.0f);
}

// Marks for the tutorial's first hints.
void tutorialMark(Canvas& c, const std::string& n) {
  // The marks use the same layout tables as the boards and so lie exactly on the painted parts.
  // The last branch takes whatever name is left, which is tut_skala, as the caller lets just four
  // names through.
  const LayoutData& L = theLayout;
  if (n == "tut_pfad") {
    for (int r = 0; r < 5; ++r) {
      std::vector<float> pts;
      for (int s = 0; s < BoardPathSteps; ++s) {
        pts.push_back(L.boardNodes[r][s].x);
        pts.push_back(L.boardNodes[r][s].y);
      }
      // The frame around a path is the wide stroke minus a narrower one along the same points. The
      // inner part stays transparent, so the board can be seen through it.
      Mask m = strokeMask(kW, kH, pts, 34);
      Mask inner = strokeMask(kW, kH, pts, 28);
      subtractMask(m, inner);
      // The halo has to be copied after the subtraction, or it would be a filled band instead of a
      // glow along the frame.
      Mask halo = m;
      blurMask(halo, 5);
      scaleMask(halo, 2);
      c.fill(halo, withAlpha(rgb(0xFFE27A), 0.7f));
      c.fill(m, rgb(0xFFF4C0));
    }
  } else if (n == "tut_ziel") {
    for (int r = 0; r < 5; ++r) {
      // One upright ring for steps 6 to 8 of a path, centred between the first and the last of
      // them. Its height follows their distance, with 22 pixels added so that the nodes fit in
      // whole.
      LayoutPoint a = L.boardNodes[r][6], b = L.boardNodes[r][8];
      paintMarkRing(c, (a.x + b.x) / 2, (a.y + b.y) / 2, 34, std::fabs(a.y - b.y) / 2 + 22);
    }
  } else if (n == "tut_stapel") {
    paintMarkRect(c, L.drawPile.x - 30, L.drawPile.y - 40, L.drawPile.x + 30, L.drawPile.y + 40, 8);
  } else {
    LayoutPoint panel = L.playerPanelPositions[0];
    // The counters and the score ring (centred 164 below the panel top, radius 30).
    paintMarkRect(c, panel.x + 190, panel.y + 40, panel.x + 262, panel.y + 198, 12);
  }
}

// One rules page: a title, wrapped paragraphs and an illustration.
struct RulesPage {
  // The picture's name without directory and extension. It ends in a two-digit number; what stands
  // before that is the set the page belongs to.
  const char* name;
  const char* title;
  // A line break separates paragraphs; the wrapping to the column is done later by
  // layoutRulesText.
  const char* text;
  // The case number in rulesIllustration. A number without a case there leaves the page without a
  // picture but raises no error.
  int picture;  // which illustration
};

// The order within a set decides the page numbers printed at the foot, as rulesPage counts the
// entries from top to bottom. A new page also needs its picture in the asset list. The texts
// repeat numbers of the game's rules as plain words, so a change of those rules has to be carried
// over by hand.
const RulesPage kRulesPages[] = {
    {"rules01", "The aim of Druvan",
     "Five paths lead from the stone circle into the forest, one for each colour of the cards.\n"
     "Lay cards to move your figures along these paths. The further a figure gets, the more it is worth, "
     "and tiles on the way add wish stones, extra moves and points.\n"
     "Whoever has the most points at the end wins.",
     0},
    {"rules02", "The cards",
     "There are cards of five colours, each with the values 0 to 10, and two of every card: 110 cards in "
     "all. In a game for two, 30 of them stay out of play.\n"
     "You always hold eight cards in your hand. On your turn you lay one card or put one away, then you draw "
     "one.",
     1},
    {"rules03", "Rising and falling rows",
     "Every colour has a row of its own in front of you. The first card that differs from the row's first "
     "card decides its direction: higher makes the row rise, lower makes it fall. Until then equal cards "
     "keep the choice open; a row that starts with 0 can only rise, one that starts with 10 only fall.\n"
     "After that every card must follow the direction. A card of the same value as the last always fits.",
     2},
    {"rules04", "Moving the figures",
     "You have four single figures and one double figure. Each card you lay moves your figure on the path "
     "of its colour one step on. The first card of a colour sets a new figure on that path: you choose a "
     "single figure or the double figure.\n"
     "The double figure's step points, good or bad, count twice; a tile it stops on counts once.\n"
     "When your figure of that colour already stands at the end of its path, the card moves another of your "
     "figures instead.",
     3},
    {"rules05", "Putting cards away and drawing",
     "Instead of laying a card you may put it face up onto the discard pile of its colour.\n"
     "At the end of your turn you draw one card: the top card of the draw pile or the top card of any "
     "discard pile, but not the card you have just put away.",
     4},
    {"rules06", "Tiles on the paths",
     "When a figure stops on a tile, its owner gets what the tile shows.\n"
     "Clover: move a figure once more. Point tiles give 1, 2 or 3 points. Clovers and point tiles stay on "
     "the path for the next figure.\n"
     "A wish stone is taken along and counts at the end: few of them cost points, many of them bring a lot.",
     5},
    {"rules07", "The end of the game",
     "The game ends as soon as five figures, of all players together, stand on the last three steps of "
     "their paths, or when the draw pile runs out.\n"
     "The last three steps of every path are marked with a golden ring.",
     6},
    {"rules08", "Scoring",
     "Each figure scores by its step on the path: -4, -3, -2, 1, 2, 3, 6, 7 and 10 points from the start to "
     "the end.\n"
     "Wish stones: none -4, one -3, two 2, three 3, four 6, five or more 10 points.\n"
     "Point tiles are added. The double figure's step points count twice, a tile it stops on once.",
     7},
    {"rules_soli_01", "Solitaire",
     "In solitaire you play alone against the draw pile. Cards, rows and paths follow the rules of the "
     "classic game; every card you put away goes onto one discard pile.\n"
     "At the end of each turn the draw pile quietly loses every card that can no longer follow its row: "
     "those cards leave the game.\n"
     "The game lasts until your hand is empty, or until the draw pile is empty and no card of your hand "
     "fits its row.",
     20},
    {"rules_soli_02", "Levels",
     "There are four levels. Bring all five figures onto the last step of their paths to go on to the "
     "next level; after level 4 there is none, and level 4 starts again.\n"
     "The higher the level, the fewer cards are in play: 55, 50, 45 or 40. In return you start with 0, 5, "
     "10 or 15 coins.",
     14},
    {"rules_soli_03", "Wish stones in solitaire",
     "Wish stones count differently when you play alone: none -4, one or two -3, three or four 2, "
     "five or six 3, seven or eight 6 and nine 10 points.",
     21},
    {"rules_soli_04", "Coins",
     "Solitaire has no coin tiles. Levels 1 to 4 start you with 0, 5, 10 or 15 coins, and once all five "
     "figures stand on the last step of their paths, every card you lay brings one coin more.\n"
     "Each coin is worth two points at the end of a solitaire game.",
     8},
    {"rules_soli_05", "Difficulty",
     "Choose Normal, Hard or Very hard before you start. The harder the game, the fewer cards you hold: "
     "eight, seven or six.",
     12},
    {"rules_kamp_01", "The campaign",
     "Follow the druid on his journey over four ways: sandstone, granite, moonstone and diamond.\n"
     "Each way has four to six fields; each field is a solitaire game with a target of field points.\n"
     "The druid pays for his tasks, on each way as the table shows: a figure on the goal stone, the last "
     "step of its path; the last wish stone of the field; a run, three consecutive values one after the "
     "other in a row, and each further value of it (an equal card between them does not break it); "
     "each equal card from the third on in a row; a skull. "
     "A note shows each paid task.",
     9},
    {"rules_kamp_02", "Fields and targets",
     "Win a field by reaching its target in field points: each figure's step (the numbers beside the "
     "paths; a double figure counts twice), wish stones, points tiles and points jokers. Your total adds "
     "the druid's points.\n"
     "The reserve holds the cards not dealt onto the draw pile; extra-card tiles move cards from it onto "
     "the pile. After each turn, cards that can no longer be laid leave pile, reserve and hand; you draw "
     "one for each from your hand.\n"
     "When you win, the cards left in hand, pile and reserve and the extra cards still owed are counted: "
     "the next field adds that many from its own reserve to its pile. Coins go on.",
     15},
    {"rules_kamp_03", "Jokers",
     "The clover joker lets you move a figure once more. The points joker adds 30 points, on the "
     "moonstone way 40 and on the diamond way 50, whenever you need them.\n"
     "Use them with the buttons under your hand; a number beside each tells how many are left.\n"
     "At a way's end, what is left over turns into druid points, and your total earns jokers and extra "
     "figures for the next way without costing points; a higher total may trade one kind for another: on "
     "sandstone 1950 points bring 3 points jokers and 1 double figure, 2000 points 1 and 2. After the last "
     "way your total may enter the campaign highscores.",
     16},
    {"rules_kamp_04", "Skulls",
     "Skulls lie on the diamond way. A skull throws the figure that reaches it two steps back, and then the "
     "skull leaves the path.\n"
     "The druid rewards you with 250 points for each skull, 500 when a symbol figure met it. A symbol figure "
     "is an extra figure that a way's total earns for the next way without costing points: it takes every "
     "tile but clovers and skulls twice.",
     10},
    {"rules_mv_01", "Moorvale",
     "Moorvale is played on a grid of five lanes and ten rows. All figures start on the stone field "
     "below the first row and climb towards the top.\n"
     "Arrows join the cells. A figure only goes along an arrow, one row up at a time. Where two arrows "
     "leave a cell the way forks; where two arrive, ways meet.\n"
     "Every cell shows the colour of the cards that lead onto it. A striped cell takes a card of any "
     "colour.\n"
     "Each player has four single figures and one double figure: the points of its row count twice, a "
     "tile it stops on once.",
     11},
    {"rules_mv_02", "Moving in Moorvale",
     "Each card you lay moves one of your figures one step along an arrow, onto a next cell of the card's "
     "colour or a striped one; from the stone field onto a first cell. A figure with no such next cell "
     "cannot move with that card.\n"
     "Where two such cells follow, click one of the marked ones. A clover's extra move ignores colours: "
     "you choose wherever two arrows leave the cell, and from the stone field among all four first cells.\n"
     "Your card rows rise or fall as in the classic game. A card fits only when its row takes it and a "
     "figure can move with it; the others are shaded.",
     18},
    {"rules_mv_03", "Tiles and colour symbols",
     "A figure that stops on a tile gets what it shows. Only colour symbols are taken away: clovers, point "
     "tiles and the discard tile stay and act for every later figure. A clover moves a figure once more; "
     "point tiles bring 2 or 3 points.\n"
     "The discard tile lets you put one more card away: a card from your hand or the top card of one of "
     "your rows goes onto its discard pile. You may not draw from that pile in the same turn.\n"
     "A stack of colour symbols shows how many are left on it; every figure that stops there takes one.",
     17},
    {"rules_mv_04", "End and scoring",
     "The game ends when five figures stand in the top three rows of the board, the ringed top cells and "
     "the two rows below them, or the draw pile is empty.\n"
     "A figure scores by its row, and the points do not rise everywhere: -4, -2, 0, 5, 3, 6, 8, 7, 6 "
     "and 10. A figure on the stone field scores nothing.\n"
     "Colour symbols: no colour -4, one -3, two 2, three 3, four 6, all five 10 points, and 10 more for "
     "each colour of which you hold three symbols. Point tiles are added.",
     13},
};

// The Moorvale pages draw the board of the rules model like the board picture, smaller.
const xq::druvan::MoorvaleCell& moorvaleCell(int row, int column) {
  // The cells are stored lane after lane, so row is the lane and column the step towards the top.
  // There is no range check: both must lie within the grid.
  return *moorvaleGridModel().cells[row * xq::druvan::MoorvaleColumns + column];
}

// The whole grid over the stone field, and a legend: a coloured cell, a striped cell, an arrow.
void moorvaleOverview(Canvas& c, TextPainter& t) {
  // Scale first, then the offset: a board point p lands at offset + scale x p. The stone field's
  // centre (375, 493) comes to about (773.5, 442), inside the patch of ground below.
  const GridPlacement at{0.58f, 556, 156};
  // A patch of the board's ground, so the light links stand out as they do on the board.
  Mask ground = roundRectMask(kW, kH, 616, 162, 946, 460, 14);
  // Ground and stone field are painted before the grid, so that the links coming from the field
  // lie on top of it.
  c.shadow(ground, 2, 3, 5, 0.5f);
  c.fill(ground, [](float x, float y) { return mossGround(x, y, 4); });
  const StoneField& f = kMoorvaleStoneField;
  Mask field =
      ellipseMask(kW, kH, at.x + f.cx * at.scale, at.y + f.cy * at.scale, f.rx * at.scale, f.ry * at.scale);
  c.fill(field, rgb(0x8F897C));
  paintMoorvaleGrid(c, at);
  const float x = 668, textX = 712;
  // The legend shows real cells of the model, the first and the fourth lane's lowest. The words
  // beside them are fixed, so a change of these cells' colours in the model needs new words here.
  paintMoorvaleCell(c, moorvaleCell(0, 0), {x, 488}, 0.8f);
  t.draw(c, Face::Serif, 18, textX, 494, 0, "entered with a red card", kInk, 0);
  paintMoorvaleCell(c, moorvaleCell(0, 3), {x, 522}, 0.8f);
  t.draw(c, Face::Serif, 18, textX, 528, 0, "entered with any card", kInk, 0);
  // From lower left to upper right: y grows downwards, so the arrow points to the top like the
  // links on the board.
  paintMoorvaleLink(c, {x - 16, 568}, {x + 16, 546}, 0.8f);
  t.draw(c, Face::Serif, 18, textX, 562, 0, "one way, towards the top", kInk, 0);
}

// A close look at a fork: the figure on the yellow cell of the second lane, column 2. A pink
// card reaches both next cells (the pink one and the striped one), a yellow card only the
// striped one.
void moorvaleFork(Canvas& c, TextPainter& t) {
  // The frame of the view. The grid is drawn larger than on the board and would run far beyond it,
  // so the whole view is painted on a canvas of its own and clipped.
  const float x0 = 640, y0 = 165, x1 = 950, y1 = 395;
  const LayoutPoint centre = moorvaleNodeOf(moorvaleCell(1, 2));
  const float k = 1.5f;
  // Chooses the offset so that the point 20 left of and 25 above the cell falls on the frame's
  // centre. At scale 1.5 the cell itself lies 30 pixels right of the centre and 37.5 below it,
  // which leaves more room above for the cells it leads to.
  const GridPlacement at{k, (x0 + x1) / 2 - k * (centre.x - 20), (y0 + y1) / 2 - k * (centre.y - 25)};
  Canvas view(kW, kH);
  view.fillAll([](float x, float y) { return mossGround(x, y, 4); });
  paintMoorvaleGrid(view, at);
  // The golden rings go around the successors the rules model gives, so the picture cannot show
  // other targets than the game does. Only the explaining words are fixed.
  for (const xq::druvan::MoorvaleCell* next : moorvaleCell(1, 2).successors) {
    const LayoutPoint p = placedNode(at, moorvaleNodeOf(*next));
    view.fill(roundRectRing(kW, kH, p.x - 46, p.y - 21, p.x + 46, p.y + 21, 21, 3.5f), kGold);
  }
  const LayoutPoint figure = placedNode(at, centre);
  paintFigure(view, figure.x, figure.y - 14, 44, playerColor(0), 0);
  // Has to come after the last painting on the view and before it is drawn onto the page. The
  // shadow is put on the page itself, because the clipping would cut it away.
  view.clipTo(roundRectMask(kW, kH, x0, y0, x1, y1, 14));
  c.shadow(roundRectMask(kW, kH, x0, y0, x1, y1, 14), 2, 3, 5, 0.5f);
  c.draw(view, 0, 0);
  c.fill(roundRectRing(kW, kH, x0, y0, x1, y1, 14, 2), withAlpha(rgb(0x5A3510), 0.8f));
  // Two lines of text for each card. The number in the first pair is the card's colour, 2 for pink
  // and 1 for yellow; the second pair is there for its text.
  const std::pair<int, const char*> cards[2][2] = {{{2, "pink: two cells,"}, {0, "you choose"}},
                                                   {{1, "yellow: only the"}, {0, "striped cell"}}};
  for (int i = 0; i < 2; ++i) {
    const float cx = 650 + 160 * float(i);
    Canvas card(70, 92);
    paintCardFace(card, t, 3, 3, 64, 86, cards[i][0].first, 6);
    c.shadow(card.alpha(), 2, 3, 3, 0.5f);
    c.draw(card, int(cx), 410);
    t.draw(c, Face::Serif, 17, cx, 526, 0, cards[i][0].second, kInk, 0);
    t.draw(c, Face::Serif, 17, cx, 548, 0, cards[i][1].second, kInk, 0);
  }
}

// The tiles of the board, as the board shows them, with what each does.
void moorvaleTiles(Canvas& c, TextPainter& t) {
  const float x = 670, textX = 722;
  // Two lines beside a tile, placed around the tile's centre y, so a call needs only the same y as
  // the tile.
  auto label = [&](float y, const char* first, const char* second) {
    t.draw(c, Face::Serif, 18, textX, y - 4, 0, first, kInk, 0);
    t.draw(c, Face::Serif, 18, textX, y + 18, 0, second, kInk, 0);
  };
  Canvas tiles(kW, kH);
  paintTile(tiles, x, 215, 56, rgb(0x2F6B3A));
  paintClover(tiles, x, 213, 23);
  label(215, "clover:", "move once more");
  paintTile(tiles, x - 20, 315, 40, rgb(0xC98F2A));
  paintTile(tiles, x + 20, 315, 40, rgb(0xC98F2A));
  label(315, "point tiles:", "2 or 3 points");
  paintTile(tiles, x, 415, 56, rgb(0x3E6A8C));
  paintCardBack(tiles, x - 12, 397, 24, 34);
  label(415, "discard tile:", "put one more card away");
  paintTile(tiles, x, 515, 56, rgb(0x2C3340));
  paintEmblem(tiles, 3, x - 6, 522, 14, cardColor(3));
  label(515, "symbol stack:", "the number left on it");
  // The tiles must be on the page before the numbers are written, or they would cover them.
  c.draw(tiles, 0, 0);
  t.draw(c, Face::SansBold, 22, x - 20, 323, 2, "2", white(), 0.8f);
  t.draw(c, Face::SansBold, 22, x + 20, 323, 2, "3", white(), 0.8f);
  t.draw(c, Face::SansBold, 22, x + 22, 505, 1, "5", white(), 0.8f);
}

// Draws one illustration to the right of the text column, around (790, 390). The cases are
// numbered freely; the rules table says which page uses which. Where rule tables or the grid model
// are at hand the cases read them, and the others show fixed examples.
void rulesIllustration(Canvas& c, TextPainter& t, int kind) {
  const float cx = 790, cy = 390;
  // Lays out cards, given as pairs of colour and value, from left to right. Later cards lie over
  // earlier ones when step is smaller than the card's width of 64; a step of 52 hides a strip of
  // 12 pixels.
  auto cardsAt = [&](float x, float y, std::vector<std::pair<int, int>> cards, float step) {
    for (size_t i = 0; i < cards.size(); ++i) {
      Canvas card(70, 92);
      paintCardFace(card, t, 3, 3, 64, 86, cards[i].first, cards[i].second);
      // Six pixels larger than the card's canvas, so that the shadow at the right and lower edge
      // has room.
      Canvas shadowed(76, 98);
      shadowed.shadow(card.alpha(), 2, 3, 3, 0.5f);
      shadowed.draw(card, 0, 0);
      c.draw(shadowed, int(x + step * float(i)), int(y));
    }
  };
  switch (kind) {
    case 0:
      for (int k = 0; k < 5; ++k) {
        float a = -2.6f + 0.55f * float(k);
        c.fill(strokeMask(kW, kH, {cx, cy + 140, cx + 150 * std::cos(a), cy + 60 + 150 * std::sin(a)}, 14),
               cardColor(k));
        paintGem(c, cx + 150 * std::cos(a), cy + 60 + 150 * std::sin(a), 16, 13, cardColor(k));
      }
      break;
    case 1:
      cardsAt(660, 300, {{0, 0}, {1, 3}, {2, 5}, {3, 8}, {4, 10}}, 52);
      break;
    case 2:
      // The two equal fours show that a card of the same value fits into a rising row.
      cardsAt(660, 220, {{3, 1}, {3, 4}, {3, 4}, {3, 7}}, 60);
      cardsAt(660, 400, {{2, 9}, {2, 6}, {2, 2}}, 60);
      t.draw(c, Face::SerifBold, 22, 660, 205, 0, "rises", kInk, 0);
      t.draw(c, Face::SerifBold, 22, 660, 385, 0, "falls", kInk, 0);
      break;
    case 3: {
      Canvas figs(300, 200);
      paintFigure(figs, 90, 110, 110, playerColor(0), 0);
      paintFigure(figs, 210, 110, 130, playerColor(0), 1);
      c.draw(figs, int(cx) - 150, int(cy) - 100);
      t.draw(c, Face::Serif, 20, cx - 60, cy + 110, 2, "single", kInk, 0);
      t.draw(c, Face::Serif, 20, cx + 60, cy + 110, 2, "double", kInk, 0);
      break;
    }
    case 4:
      cardsAt(680, 280, {{1, 6}}, 0);
      paintArrow(c, 770, 310, 820, 350, 3, rgb(0x8A6A35));
      cardsAt(830, 260, {{1, 2}, {1, 6}}, 8);
      break;
    case 5: {
      Canvas tiles(320, 100);
      paintTile(tiles, 50, 50, 70, rgb(0x2F6B3A));
      paintClover(tiles, 50, 48, 28);
      paintTile(tiles, 160, 50, 70, rgb(0xC98F2A));
      paintTile(tiles, 270, 50, 70, rgb(0x34305A));
      paintGem(tiles, 270, 52, 22, 18, rgb(0xC9B6FF));
      c.draw(tiles, int(cx) - 160, int(cy) - 50);
      t.draw(c, Face::SansBold, 36, cx, cy + 12, 2, "2", white(), 0.8f);
      t.draw(c, Face::Serif, 18, cx - 110, cy + 76, 2, "clover", kInk, 0);
      t.draw(c, Face::Serif, 18, cx, cy + 76, 2, "point tile", kInk, 0);
      t.draw(c, Face::Serif, 18, cx + 110, cy + 76, 2, "wish stone", kInk, 0);
      break;
    }
    case 20: {
      // Solitaire: the draw pile, a falling row of one colour, and a card of the pile that
      // no longer fits the row and leaves the game.
      for (int i = 0; i < 6; ++i) {
        Canvas back(70, 92);
        paintCardBack(back, 3, 3, 64, 86);
        // Each card back lies 2 pixels further right and 3 higher than the one before, which makes
        // the six look like a pile.
        c.draw(back, 650 + 2 * i, 215 - 3 * i);
      }
      t.draw(c, Face::Serif, 20, 690, 330, 2, "draw pile", kInk, 0);
      cardsAt(790, 200, {{1, 9}, {1, 7}, {1, 4}}, 40);
      t.draw(c, Face::Serif, 20, 865, 330, 2, "falling row", kInk, 0);
      c.fill(strokeMask(kW, kH, {690, 345, 690, 420, 735, 420}, 4), rgb(0x8A6A35));
      paintArrow(c, 735, 410, 755, 430, 3, rgb(0x8A6A35));
      // The row above falls from 9 to 4, so an 8 can no longer follow it. The cross is drawn after
      // the card and reaches a few pixels beyond its corners.
      cardsAt(760, 374, {{1, 8}}, 0);
      c.fill(strokeMask(kW, kH, {758, 372, 838, 472}, 6), rgb(0xC03030));
      c.fill(strokeMask(kW, kH, {838, 372, 758, 472}, 6), rgb(0xC03030));
      t.draw(c, Face::Serif, 20, 798, 506, 2, "no longer fits the row:", kInk, 0);
      t.draw(c, Face::Serif, 20, 798, 532, 2, "it leaves the game", kInk, 0);
      break;
    }
    case 21: {
      // The solitaire worth of wish stones, by count.
      const int32_t* worth = xq::druvan::SolitaireWishStonePoints;
      t.draw(c, Face::SerifBold, 20, 740, 214, 2, "stones", kInk, 0);
      t.draw(c, Face::SerifBold, 20, 850, 214, 2, "points", kInk, 0);
      // The stone stands left of its heading with a gap of 10 pixels.
      const float stoneX = 740 - t.width(Face::SerifBold, 20, "stones") / 2 - 10 - 12;
      paintGem(c, stoneX, 207, 12, 10, cardColor(3));
      for (int k = 0; k < 10; ++k) {
        const float y = 246 + 32 * float(k);
        t.draw(c, Face::Serif, 20, 740, y, 2, std::to_string(k), kInk, 0);
        t.draw(c, Face::SerifBold, 20, 850, y, 2, std::to_string(worth[k]),
               worth[k] < 0 ? rgb(0xB04030) : rgb(0x3C8A40), 0);
      }
      break;
    }
    case 6:
      for (int s = 0; s < 9; ++s) {
        // Step 0 is at the bottom at y 560 and step 8 at the top at y 176. The last three get the
        // gold ring, as on the board.
        float y = 560 - 48 * float(s);
        Canvas n(48, 48);
        Mask disc = circleMask(48, 48, 24, 24, 16);
        n.fill(disc, rgb(0x9A958A));
        n.fill(circleRing(48, 48, 24, 24, 15, 3), cardColor(2));
        if (s >= 6) n.fill(circleRing(48, 48, 24, 24, 19, 2.5f), kGold);
        c.draw(n, int(cx) - 24, int(y) - 24);
      }
      break;
    case 7:
    case 13: {
      // Points by step (classic) or by column (Moorvale) as bars.
      // The classic path's first nine steps are the ones the board shows.
      const int32_t* values = kind == 7 ? xq::druvan::PathPositionPoints : xq::druvan::MoorvaleColumnPoints;
      const int count = kind == 7 ? 9 : 10;
      for (int s = 0; s < count; ++s) {
        float x = 650 + 28 * float(s), v = float(values[s]);
        // Bars start from the zero line at y 440, with 24 pixels for a point. A value of 10
        // reaches up to y 200, and -4 reaches down to y 536, which still leaves room for the
        // numbers at y 560.
        float top = v >= 0 ? 440 - 24 * v : 440, bottom = v >= 0 ? 440 : 440 - 24 * v;
        Color col = v < 0 ? rgb(0xB04030) : rgb(0x3C8A40);
        // A value of 0 would give a bar without height. The minimum of 3 pixels keeps it visible.
        c.fill(roundRectMask(kW, kH, x, top, x + 22, std::max(bottom, top + 3), 3), col);
        t.draw(c, Face::SansBold, 13, x + 11, 560, 2, std::to_string(values[s]), kInk, 0);
      }
      c.fill(roundRectMask(kW, kH, 644, 439, 650 + 28 * float(count), 441, 0), withAlpha(kInk, 0.6f));
      break;
    }
    case 8:
      // Coins are painted from the bottom up, each 14 pixels higher and every second one shifted
      // by 2, so the stack looks hand-laid.
      for (int i = 0; i < 5; ++i) paintCoin(c, cx - 2 * float(i % 2), cy + 60 - 14 * float(i), 34);
      break;
    case 9: {
      // What each task of the druid pays on each way, read from the ways' score tables.
      struct TaskRow {
        const char* label;
        int value;  // the score table's entry
      };
      // The number is an index into scoreValues, not the row's place: "a value more" reads entry 4
      // and stands before "equal card" with entry 3. Rows may be moved freely as long as each
      // keeps its number.
      const TaskRow rows[] = {{"goal stone", 0},   {"all wish stones", 1}, {"run of three", 2},
                              {"a value more", 4}, {"equal card", 3},      {"skull", 5}};
      // In the order of the way numbers. The loops below run to CampaignWayCount, so there must be
      // a name for each way.
      const char* const ways[] = {"sandstone", "granite", "moonstone", "diamond"};
      // The way names stand whole in one line: the four columns share the width from the
      // labels' left edge to the parchment's inner frame, and the names take the largest
      // size at which the widest of them and a gap fit its column. The rows' labels stand
      // on a line of their own above their numbers, so that the columns have that width.
      const float labelX = 630, tableRight = 950, top = 204, rowStep = 52, gap = 12;
      const float columnStep = (tableRight - labelX) / float(xq::druvan::CampaignWayCount);
      const Face headFace = Face::SerifBold;
      // Tries the sizes 16 down to 11 and stops at the first that fits. With four ways a column is
      // 320 / 4 = 80 pixels wide, so a name may take up to 68. If none fits, size 10 is used
      // without being measured.
      int headSize = 16;
      for (; headSize > 10; --headSize) {
        float widest = 0;
        for (const char* way : ways) widest = std::max(widest, t.width(headFace, headSize, way));
        if (widest + gap <= columnStep) break;
      }
      const float firstColumn = labelX + columnStep / 2;
      for (int w = 0; w < xq::druvan::CampaignWayCount; ++w)
        t.draw(c, headFace, headSize, firstColumn + columnStep * float(w), top, 2, ways[w], kInk, 0);
      for (size_t r = 0; r < std::size(rows); ++r) {
        const float y = top + 28 + rowStep * float(r);
        t.draw(c, Face::Serif, 16, labelX, y, 0, rows[r].label, kInk, 0);
        for (int w = 0; w < xq::druvan::CampaignWayCount; ++w) {
          // The first field stands for its whole way here. at() throws when an index lies outside
          // the table, so a wrong entry in rows stops the run instead of printing a chance number.
          const int points = xq::druvan::CampaignLevelDescription::forField(w, 0).scoreValues.at(
              static_cast<size_t>(rows[r].value));
          t.draw(c, Face::SerifBold, 18, firstColumn + columnStep * float(w), y + 22, 2,
                 std::to_string(points), points > 0 ? rgb(0x3C8A40) : withAlpha(kInk, 0.5f), 0);
        }
      }
      // The pay is not part of the field points, so it does not bring a target nearer.
      const float below = top + 28 + rowStep * float(std::size(rows)) + 4;
      t.draw(c, Face::SerifBold, 16, labelX, below, 0, "All of it goes to your total,", kInk, 0);
      t.draw(c, Face::SerifBold, 16, labelX, below + 20, 0, "not to the field points.", kInk, 0);
      break;
    }
    case 10: {
      Canvas sk(200, 200);
      paintSkull(sk, 100, 100, 60);
      c.draw(sk, int(cx) - 100, int(cy) - 100);
      break;
    }
    case 12:
      // Hands of eight, seven and six cards.
      for (int row = 0; row < 3; ++row) {
        // The rows hold eight, seven and six card backs, the hand sizes of the three difficulties
        // named on the page.
        for (int i = 0; i < 8 - row; ++i) {
          Canvas back(40, 56);
          paintCardBack(back, 2, 2, 34, 48);
          c.draw(back, 650 + 36 * i, 230 + 110 * row);
        }
        t.draw(c, Face::SerifBold, 18, 650, 222 + 110 * float(row), 0, std::to_string(8 - row) + " cards",
               kInk, 0);
      }
      break;
    case 14: {
      // Levels: all five figures on the last step of their paths.
      Canvas figs(340, 200);
      for (int k = 0; k < 5; ++k) {
        const float x = 40 + 65 * float(k), y = 120 - 18 * float(k % 2);
        // The disc and the gold ring are painted first, so the figure stands on its goal step.
        // Every second one is 18 pixels higher, which keeps the five from looking like a plain
        // row.
        figs.fill(circleMask(340, 200, x, y + 26, 22), cardColor(k));
        figs.fill(circleRing(340, 200, x, y + 26, 25, 3), kGold);
        paintFigure(figs, x, y, 60, playerColor(0), 0);
      }
      c.draw(figs, int(cx) - 170, int(cy) - 110);
      t.draw(c, Face::SerifBold, 22, cx, cy + 130, 2, "all five at the end", kInk, 0);
      break;
    }
    case 15: {
      // The campaign's score board with its labels, right of the text column.
      paintPanel(c, cx - 160, cy - 70, cx + 160, cy + 70, 12, rgb(0x2A2418), 0.95f);
      t.draw(c, Face::SerifBold, 24, cx, cy - 34, 2, "Sandstone 1/4", rgb(0xD7E884), 0);
      // The points end at x cx - 30 and the target starts there, one aligned to the right and the
      // other to the left. The slash therefore stays at the joint, however wide the numbers are.
      t.draw(c, Face::SerifBold, 28, cx - 30, cy + 16, 1, "190", white(), 0);
      t.draw(c, Face::SerifBold, 28, cx - 30, cy + 16, 0, "/250", white(), 0);
      t.draw(c, Face::SerifBold, 28, cx + 140, cy + 16, 1, "290", white(), 0);
      t.draw(c, Face::Sans, 15, cx - 40, cy + 46, 2, "field points / target", kCream, 0);
      t.draw(c, Face::Sans, 15, cx + 108, cy + 46, 2, "total", kCream, 0);
      break;
    }
    case 16: {
      // The two joker buttons with their counts.
      Canvas tiles(320, 120);
      paintTile(tiles, 80, 60, 70, rgb(0x2F6B3A));
      paintClover(tiles, 80, 58, 28);
      paintTile(tiles, 240, 60, 70, rgb(0x8C6A46));
      c.draw(tiles, int(cx) - 160, int(cy) - 60);
      t.draw(c, Face::SansBold, 30, cx + 80, cy + 11, 2, "30", white(), 0.8f);
      t.draw(c, Face::SerifBold, 24, cx - 120, cy - 30, 1, "2x", kInk, 0);
      t.draw(c, Face::SerifBold, 24, cx + 40, cy - 30, 1, "1x", kInk, 0);
      t.draw(c, Face::Serif, 20, cx - 80, cy + 90, 2, "clover joker", kInk, 0);
      t.draw(c, Face::Serif, 20, cx + 80, cy + 90, 2, "points joker", kInk, 0);
      break;
    }
    case 11:
      moorvaleOverview(c, t);
      break;
    case 17:
      moorvaleTiles(c, t);
      break;
    case 18:
      moorvaleFork(c, t);
      break;
    default:
      break;
  }
}

// Finds the page by its name, counts the pages of its set and paints it. It returns false before
// anything is painted when the name is unknown, so the canvas is then untouched.
bool rulesPage(Canvas& c, TextPainter& t, const std::string& n) {
  const RulesPage* page = nullptr;
  int index = 0, count = 0;
  // Cuts off the two-digit number: "rules_soli_03" gives "rules_soli_" and "rules01" gives
  // "rules". The sets are compared as whole strings, so "rules" does not take in the longer ones.
  // A name without a digit is kept whole and finds no page.
  std::string set = n.substr(0, n.find_last_of("0123456789") - 1);
  for (const RulesPage& p : kRulesPages) {
    std::string ps = std::string(p.name).substr(0, std::string(p.name).find_last_of("0123456789") - 1);
    if (ps != set) continue;
    // Counting goes on after the page is found, because the total is needed for the line "Page 3
    // of 5".
    ++count;
    if (n == p.name) {
      page = &p;
      index = count;
    }
  }
  if (page == nullptr) return false;
  // The seed comes from the page's name, so each page has its own backdrop and gets the same one
  // in each run.
  paintBackdrop(c, hashString(n), rgb(0x203446), rgb(0x0C141E));
  paintParchment(c, 60, 30, 964, 628, 1234);
  t.draw(c, Face::SerifBold, RulesTitleSize, 512, 96, 2, page->title, rgb(0x5A3510), 0);
  // Uses the layout function that is also open to other code, so a check of the text's height
  // measures the very lines that are painted here.
  for (const LaidLine& line : layoutRulesText(t, page->text))
    t.draw(c, Face::Serif, RulesTextSize, line.x, line.y, 0, line.text, kInk, 0);
  rulesIllustration(c, t, page->picture);
  t.draw(c, Face::Serif, 16, 920, 606, 1, "Page " + std::to_string(index) + " of " + std::to_string(count),
         withAlpha(kInk, 0.7f), 0);
  const HelpBar& bar = MenuHelpBar;
  Mask help = roundRectMask(kW, kH, bar.left, bar.top, bar.right, bar.bottom, bar.corner);
  c.fill(help, withAlpha(Color{0, 0, 0, 1}, 0.45f));
  return true;
}

}  // namespace

// Paints the illustration alone, without backdrop, parchment and text. The name must match a table
// entry exactly; otherwise nothing is drawn and the result is false.
bool paintRulesIllustration(Canvas& c, TextPainter& t, const std::string& page) {
  for (const RulesPage& p : kRulesPages)
    if (page == p.name) {
      rulesIllustration(c, t, p.picture);
      return true;
    }
  return false;
}

// Copies name, title and text of the pages in table order, without the number of the illustration.
std::vector<PictureText> rulesPageTexts() {
  std::vector<PictureText> out;
  for (const RulesPage& p : kRulesPages) out.push_back({p.name, p.title, p.text});
  return out;
}

// Paragraphs a little apart, each wrapped to the text column.
std::vector<LaidLine> layoutRulesText(TextPainter& t, const std::string& text) {
  // Lines are 30 pixels apart, with 12 more between paragraphs. A paragraph of two lines followed
  // by one of a single line gives y offsets of 0, 30 and 72 from the top. Nothing stops the text
  // at the lower edge; the caller has to see whether it fits.
  std::vector<LaidLine> out;
  float y = RulesTextTop;
  std::string rest = text;
  for (;;) {
    size_t br = rest.find('\n');
    // For the last paragraph br is npos, and substr then takes the rest of the text, so this line
    // serves both cases. The loop ends only after that paragraph has been laid out.
    for (const std::string& line : t.wrap(Face::Serif, RulesTextSize, rest.substr(0, br), RulesTextWidth)) {
      out.push_back({line, RulesTextLeft, y});
      y += 30;
    }
    if (br == std::string::npos) break;
    rest = rest.substr(br + 1);
    y += 12;
  }
  return out;
}

// Recognizes the key of a help line by its name. The keys spell the word as "Helptext" or
// "HelpText", so the search ignores case. A few, such as "NetworkServerMenuModeHelp", just end in
// "Help"; this ending is tested with its exact case, and the key must be longer than the word
// itself.
bool isHelpLineKey(const std::string& key) {
  std::string lower = key;
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char may have.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  const bool endsWithHelp = key.size() > 4 && key.compare(key.size() - 4, 4, "Help") == 0;
  return lower.find("helptext") != std::string::npos || endsWithHelp;
}

// Tells whether a key belongs to the bar of the running game, judged by its beginning. rfind with
// position 0 can match only at the start of the key, so a prefix further inside does not count.
bool onGameHelpBar(const std::string& key) {
  for (const char* prefix : {"PlayerInput", "InGameMenu"})
    if (key.rfind(prefix, 0) == 0) return true;
  return false;
}

// Chooses the painter by the picture's name, without directory and extension. Names that match no
// branch go to rulesPage, so false means that no screen picture and no rules page has this name.
// The canvas must be 1024 x 768, the size the masks here are built with.
bool paintScreenPicture(const std::string& n, TextPainter& t, Canvas& c) {
  if (n == "lgq" || n == "lgz") {
    logoScreen(c, t, n == "lgz");
  } else if (n == "title") {
    titleScreen(c, t);
  } else if (n == "menuback") {
    menuFrame(c, t);
  } else if (n == "gameback") {
    classicBoard(c, false);
  } else if (n == "gameback2") {
    classicBoard(c, true);
  } else if (n == "gameback3") {
    moorvaleBoard(c);
  } else if (n == "gameback4") {
    campaignField(c);
  } else if (n == "solit_menuback") {
    campaignMap(c);
  } else if (n == "textoverlay") {
    textOverlay(c, 250, 550);
  } else if (n == "textoverlay2") {
    textOverlay(c, 285, 505);  // the buttons stand at y 440 in the 42-pixel font
  } else if (n == "textoverlay_winner") {
    textOverlay(c, 215, 560, 175, 850);
  } else if (n == "tut_pfad" || n == "tut_ziel" || n == "tut_stapel" || n == "tut_skala") {
    tutorialMark(c, n);
  } else {
    return rulesPage(c, t, n);
  }
  return true;
}
