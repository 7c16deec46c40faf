#pragma once
// The look shared by every generated picture: the palettes and the drawing of the recurring
// things (panels, figures, stones, tiles, card faces, glows).

#include <string>

#include "tools/assetgen/Canvas.h"
#include "tools/assetgen/Text.h"

// Card and path colours 0-5 (red, yellow, pink, green, purple, cyan); the Moorvale stones
// and markers (brown, yellow, rose, green, lilac, cyan) use the same hues.
Color cardColor(int c);
// Player colours 0-3 (red, orange, blue, cyan).
Color playerColor(int p);

extern const Color kGold;
extern const Color kCream;
extern const Color kInk;
extern const Color kNight;

// A night-forest backdrop over the whole canvas.
void paintBackdrop(Canvas& c, uint32_t seed, Color top, Color bottom);
// A framed panel with a soft shadow, a dark gradient body and a gold rim.
void paintPanel(Canvas& c, float x0, float y0, float x1, float y1, float r, Color body,
                float opacity = 0.92f);
// A parchment sheet.
void paintParchment(Canvas& c, float x0, float y0, float x1, float y1, uint32_t seed);
// An entry field's frame.
void paintField(Canvas& c, float x0, float y0, float x1, float y1);
// A pawn figure centred at (cx, cy) of the given height.
void paintFigure(Canvas& c, float cx, float cy, float height, Color color,
                 int kind);  // 0 single, 1 double, 2 symbol
// A polished stone (wish stone look).
void paintGem(Canvas& c, float cx, float cy, float rx, float ry, Color color);
// A square bonus tile of side s with a bevel.
void paintTile(Canvas& c, float cx, float cy, float s, Color base);
// The emblem of a card colour (a distinct shape per colour).
void paintEmblem(Canvas& c, int colorIndex, float cx, float cy, float r, Color color);
// A coin.
void paintCoin(Canvas& c, float cx, float cy, float r);
// A clover leaf.
void paintClover(Canvas& c, float cx, float cy, float r);
// A skull.
void paintSkull(Canvas& c, float cx, float cy, float r);
// A card face of colour and value (w x h at top-left x, y).
void paintCardFace(Canvas& c, TextPainter& t, float x, float y, float w, float h, int colorIndex, int value);
// A card back.
void paintCardBack(Canvas& c, float x, float y, float w, float h);
// An arrow pointing up (dir 0), down (1), left (2) or right (3) in the box.
void paintArrow(Canvas& c, float x0, float y0, float x1, float y1, int dir, Color color);

// A glow around the drawn shapes of src (transparent inside them), in colour.
Canvas glowOf(const Canvas& src, Color color, float radius, float strength = 1.6f);
// The look of a piece that may be chosen: a strong golden halo around src's shape, its
// inside left clear.
Canvas selectGlowOf(const Canvas& src, float radius);
// The hover look of a piece that may be chosen: a white rim around src's shape and a faint
// veil over it, so that its own colours and numbers stay readable.
Canvas hoverFrameOf(const Canvas& src);
// A white silhouette of src.
Canvas silhouetteOf(const Canvas& src, float opacity = 0.9f);
// A bright highlight ring marking a place (tutorial hints).
void paintMarkRing(Canvas& c, float cx, float cy, float rx, float ry);
void paintMarkRect(Canvas& c, float x0, float y0, float x1, float y1, float r);
