/*
 * Holds the shared palette and draws the reusable pieces of the pictures: grounds, frames,
 * figures, symbols, cards and highlights. A typical painter builds a mask the size of the whole
 * canvas, casts its shadow, fills it with a gradient, then adds outlines and details, so the order
 * of the fills decides what ends up on top. The painters keep no state between calls and work in
 * canvas pixels with y growing downwards. The functions that return a Canvas instead read only the
 * alpha of a finished picture and produce a separate layer of the same size, without the picture
 * itself.
 */
#include "tools/assetgen/Style.h"

#include <algorithm>
#include <cmath>

namespace {

const uint32_t kCardHex[6] = {0xC8472E, 0xF2C230, 0xEE78B4, 0x4DB050, 0x9159D4, 0x33C6D6};
const uint32_t kPlayerHex[4] = {0xE84A4F, 0xFF9F2E, 0x5B6EFF, 0x2ED8DA};

constexpr float kPi = 3.14159265f;

// Returns a flat x, y, x, y list, the form polygonMask takes. Because y grows downwards, rot =
// -kPi / 2 puts the first corner at the top.
std::vector<float> regularPolygon(float cx, float cy, float r, int n, float rot) {
  std::vector<float> pts;
  for (int i = 0; i < n; ++i) {
    float a = rot + 2 * kPi * float(i) / float(n);
    pts.push_back(cx + r * std::cos(a));
    pts.push_back(cy + r * std::sin(a));
  }
  return pts;
}

// Alternates n tips at r with n notches at r * inner, starting with a tip at the top. For n = 5
// the 10 points lie 36 degrees apart.
std::vector<float> star(float cx, float cy, float r, float inner, int n) {
  std::vector<float> pts;
  for (int i = 0; i < 2 * n; ++i) {
    float a = -kPi / 2 + kPi * float(i) / float(n);
    float rr = (i % 2 == 0) ? r : r * inner;
    pts.push_back(cx + rr * std::cos(a));
    pts.push_back(cy + rr * std::sin(a));
  }
  return pts;
}

}  // namespace

const Color kGold = rgb(0xE2C16B);
const Color kCream = rgb(0xF6EFD8);
const Color kInk = rgb(0x1B1A24);
const Color kNight = rgb(0x14202C);

// Clamping keeps the array index valid: -1 gives colour 0 and 9 gives colour 5.
Color cardColor(int c) { return rgb(kCardHex[std::clamp(c, 0, 5)]); }
Color playerColor(int p) { return rgb(kPlayerHex[std::clamp(p, 0, 3)]); }

void paintBackdrop(Canvas& c, uint32_t seed, Color top, Color bottom) {
  const float w = float(c.width()), h = float(c.height());
  c.fillAll([&](float x, float y) {
    float t = y / h;
    Color base = mix(top, bottom, t);
    float n = fractalNoise(x, y, 180.0f, seed, 3);
    // Noise moves each pixel between 25% darker and 8% lighter than the plain gradient. The seed
    // affects nothing else here.
    base = mix(darken(base, 0.25f), lighten(base, 0.08f), n);
    float dx = (x - w / 2) / (w / 2), dy = (y - h / 2) / (h / 2);
    // The vignette is 1 in the centre, 0.65 at the middle of a side and 0.3 in a corner, where dx
    // and dy are both 1. The line below turns that into a darkening of 0, 0.35 and 0.7.
    float vignette = std::clamp(1.0f - 0.35f * (dx * dx + dy * dy), 0.0f, 1.0f);
    return darken(base, 1.0f - vignette);
  });
}

void paintPanel(Canvas& c, float x0, float y0, float x1, float y1, float r, Color body, float opacity) {
  Mask m = roundRectMask(c.width(), c.height(), x0, y0, x1, y1, r);
  // The shadow fades along with the body, so a translucent panel does not sit on a full-strength
  // shadow. The gold rings below ignore opacity.
  c.shadow(m, 3, 5, 8, 0.55f * opacity);
  const float h = y1 - y0;
  c.fill(m, [&](float, float y) {
    Color col = mix(lighten(body, 0.12f), darken(body, 0.25f), std::clamp((y - y0) / h, 0.0f, 1.0f));
    // Replaces whatever alpha body came with; opacity alone decides how far the ground shows
    // through.
    col.a = opacity;
    return col;
  });
  c.fill(roundRectRing(c.width(), c.height(), x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, r, 2.2f), kGold);
  // The inner line sits further in, so its radius is smaller to follow the outer curve; the floor
  // of 1 keeps it positive when r is 5 or less.
  c.fill(roundRectRing(c.width(), c.height(), x0 + 5, y0 + 5, x1 - 5, y1 - 5, std::max(1.0f, r - 4), 1.0f),
         withAlpha(kGold, 0.35f));
}

void paintParchment(Canvas& c, float x0, float y0, float x1, float y1, uint32_t seed) {
  Mask m = roundRectMask(c.width(), c.height(), x0, y0, x1, y1, 14);
  c.shadow(m, 4, 6, 10, 0.6f);
  c.fill(m, [&](float x, float y) {
    float n = fractalNoise(x, y, 90.0f, seed, 3);
    // Distance to the nearest side. The darkening is 0.25 at the border, 0.125 at 20 pixels in and
    // gone from 40 pixels on, since 40 / 160 = 0.25.
    float edge = std::min({x - x0, x1 - x, y - y0, y1 - y});
    Color col = mix(rgb(0xE9DDB8), rgb(0xF7F0DC), n);
    return darken(col, std::clamp(0.25f - edge / 160.0f, 0.0f, 0.25f));
  });
  c.fill(roundRectRing(c.width(), c.height(), x0 + 8, y0 + 8, x1 - 8, y1 - 8, 8, 1.5f),
         withAlpha(rgb(0x8A6A35), 0.7f));
}

void paintField(Canvas& c, float x0, float y0, float x1, float y1) {
  Mask m = roundRectMask(c.width(), c.height(), x0, y0, x1, y1, 6);
  // Dark at the top and lighter below, the reverse of paintPanel, which makes the box look sunken
  // rather than raised.
  c.fill(m,
         [&](float, float y) { return mix(rgb(0x0B1118, 0.9f), rgb(0x1C2A36, 0.9f), (y - y0) / (y1 - y0)); });
  c.fill(roundRectRing(c.width(), c.height(), x0 + 1, y0 + 1, x1 - 1, y1 - 1, 6, 1.6f),
         withAlpha(kGold, 0.85f));
}

void paintFigure(Canvas& c, float cx, float cy, float height, Color color, int kind) {
  const int W = c.width(), H = c.height();
  // All offsets below are in units of this 32-unit design, measured from top. At height 64, s is
  // 2, so the head is centred 13 pixels below top with a radius of 12. Parts are joined into one
  // mask first, so shadow, light and rim treat the figure as a single shape.
  const float s = height / 32.0f;  // designed at 32 px high
  const float top = cy - 16 * s;
  Mask body(W, H);
  // Base, body cone and head.
  unionMask(body, ellipseMask(W, H, cx, top + 28.5f * s, 11 * s, 3.8f * s));
  unionMask(body, polygonMask(W, H,
                              {cx - 9.5f * s, top + 28 * s, cx + 9.5f * s, top + 28 * s, cx + 4 * s,
                               top + 11 * s, cx - 4 * s, top + 11 * s}));
  unionMask(body, ellipseMask(W, H, cx, top + 11.5f * s, 6.5f * s, 2.3f * s));
  unionMask(body, circleMask(W, H, cx, top + 6.5f * s, 6 * s));
  if (kind == 1) {
    // The double figure wears a second ring and a crest.
    unionMask(body, ellipseMask(W, H, cx, top + 19 * s, 7.5f * s, 2.4f * s));
    // The crest rises 3.5 units above top, so this kind needs room beyond height: 7 more pixels at
    // height 64.
    unionMask(body, polygonMask(
                        W, H, {cx - 3 * s, top + 1.5f * s, cx, top - 3.5f * s, cx + 3 * s, top + 1.5f * s}));
  }
  c.shadow(body, 2 * s, 2.5f * s, 3 * s, 0.55f);
  c.fill(body, [&](float x, float y) {
    // Light is strongest up and to the left of the head, at (cx - 4 * s, top), and fades with
    // distance. Straight below that point at the foot, ly is 1 and light is 1 - 0.6 = 0.4.
    float lx = (x - (cx - 4 * s)) / (14 * s), ly = (y - top) / (32 * s);
    float light = std::clamp(1.0f - std::hypot(lx, ly * 0.6f), 0.0f, 1.0f);
    return mix(darken(color, 0.45f), lighten(color, 0.35f), light);
  });
  // Rim for contrast on any ground.
  Mask edge = body;
  // Blurring a copy and subtracting it from the sharp mask leaves a band just inside the outline.
  // Where body is 1 and the blur 0.6, the result is 1.2, clamped to 1; deep inside both are 1 and
  // give 0; outside the difference is negative and is clamped away.
  blurMask(edge, 1.2f);
  for (size_t i = 0; i < edge.v.size(); ++i)
    edge.v[i] = std::clamp((body.v[i] - edge.v[i]) * 3.0f, 0.0f, 1.0f);
  c.fill(edge, withAlpha(darken(color, 0.7f), 0.8f));
  c.fill(circleMask(W, H, cx - 2 * s, top + 4.5f * s, 1.8f * s), withAlpha(Color{1, 1, 1, 1}, 0.7f));
  if (kind == 2) {
    // The symbol piece carries a golden star on its body.
    Mask st = polygonMask(W, H, star(cx, top + 20 * s, 5 * s, 0.45f, 5));
    c.fill(st, kGold);
  }
}

void paintGem(Canvas& c, float cx, float cy, float rx, float ry, Color color) {
  const int W = c.width(), H = c.height();
  Mask m = ellipseMask(W, H, cx, cy, rx, ry);
  c.shadow(m, 1.5f, 2.5f, 3, 0.5f);
  c.fill(m, [&](float x, float y) {
    // Distance from a light spot at the upper left, in units of the radii. The factor 0.7 reaches
    // full dark at d of about 1.43, which happens only near the lower right rim.
    float d = std::hypot((x - (cx - rx * 0.35f)) / rx, (y - (cy - ry * 0.4f)) / ry);
    return mix(lighten(color, 0.45f), darken(color, 0.5f), std::clamp(d * 0.7f, 0.0f, 1.0f));
  });
  c.fill(ellipseMask(W, H, cx - rx * 0.35f, cy - ry * 0.45f, rx * 0.28f, ry * 0.18f),
         withAlpha(Color{1, 1, 1, 1}, 0.75f));
  c.fill(shapeMask(W, H, cx - rx - 2, cy - ry - 2, cx + rx + 2, cy + ry + 2,
                   [=](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, rx, ry)) - 0.6f; }),
         withAlpha(darken(color, 0.7f), 0.8f));
}

void paintTile(Canvas& c, float cx, float cy, float s, Color base) {
  const int W = c.width(), H = c.height();
  float h = s / 2;
  Mask m = roundRectMask(W, H, cx - h, cy - h, cx + h, cy + h, s * 0.18f);
  c.shadow(m, 2, 3, 4, 0.6f);
  c.fill(m, [&](float x, float y) {
    // Runs along the diagonal: 0 at the top left corner, 0.5 in the centre and 1 at the bottom
    // right, where both terms equal s.
    float t = ((x - (cx - h)) + (y - (cy - h))) / (2 * s);
    return mix(lighten(base, 0.3f), darken(base, 0.35f), t);
  });
  c.fill(roundRectRing(W, H, cx - h + 1, cy - h + 1, cx + h - 1, cy + h - 1, s * 0.16f, 1.4f),
         withAlpha(kGold, 0.9f));
}

// ci is the same index that cardColor takes, so the cases must stay in step with kCardHex. The
// default branch draws index 5 and any index without a case.
void paintEmblem(Canvas& c, int ci, float cx, float cy, float r, Color color) {
  const int W = c.width(), H = c.height();
  Mask m;
  switch (ci) {
    case 0:
      m = circleMask(W, H, cx, cy, r * 0.85f);
      break;
    case 1:
      m = polygonMask(W, H, star(cx, cy + r * 0.05f, r, 0.45f, 5));
      break;
    case 2:
      // A triangle reaches r above its centre but only r / 2 below it. The shift by 0.15 r makes
      // that 0.85 r and 0.65 r, which sits better in the middle.
      m = polygonMask(W, H, regularPolygon(cx, cy + r * 0.15f, r, 3, -kPi / 2));
      break;
    case 3:
      m = polygonMask(W, H, {cx, cy - r, cx + r * 0.75f, cy, cx, cy + r, cx - r * 0.75f, cy});
      break;
    case 4:
      m = polygonMask(W, H, regularPolygon(cx, cy, r * 0.9f, 6, 0));
      break;
    default:
      m = circleRing(W, H, cx, cy, r * 0.65f, r * 0.4f);
      break;
  }
  c.fill(m, [&](float, float y) {
    return mix(lighten(color, 0.25f), darken(color, 0.2f), (y - (cy - r)) / (2 * r));
  });
  // The same inner rim as in paintFigure; m must stay sharp for the subtraction, hence the copy.
  Mask edge = m;
  blurMask(edge, 1.0f);
  for (size_t i = 0; i < edge.v.size(); ++i) edge.v[i] = std::clamp((m.v[i] - edge.v[i]) * 3.0f, 0.0f, 1.0f);
  c.fill(edge, withAlpha(darken(color, 0.6f), 0.9f));
}

void paintCoin(Canvas& c, float cx, float cy, float r) {
  const int W = c.width(), H = c.height();
  Mask m = circleMask(W, H, cx, cy, r);
  c.shadow(m, 1.5f, 2.5f, 3, 0.55f);
  c.fill(m, [&](float x, float y) {
    // The farthest point of the coin is about 1.42 r from the light spot, so d stays below 0.9 and
    // the darkest tone is never quite reached.
    float d = std::hypot(x - (cx - r * 0.3f), y - (cy - r * 0.3f)) / (1.6f * r);
    return mix(rgb(0xFFF1A8), rgb(0xB07A18), std::clamp(d, 0.0f, 1.0f));
  });
  // The floor keeps the ring one pixel wide on coins with r below 12.5.
  c.fill(circleRing(W, H, cx, cy, r * 0.72f, std::max(1.0f, r * 0.08f)), withAlpha(rgb(0x8A5A10), 0.8f));
  c.fill(polygonMask(W, H, star(cx, cy, r * 0.45f, 0.5f, 4)), withAlpha(rgb(0xFFF6C8), 0.9f));
}

void paintClover(Canvas& c, float cx, float cy, float r) {
  const int W = c.width(), H = c.height();
  Mask m(W, H);
  for (int i = 0; i < 4; ++i) {
    // The leaves lie on the diagonals. Neighbouring centres are about 0.59 r apart and each leaf
    // has radius 0.4 r, so they overlap and leave no gap.
    float a = kPi / 4 + kPi / 2 * float(i);
    unionMask(
        m, circleMask(W, H, cx + std::cos(a) * r * 0.42f, cy + std::sin(a) * r * 0.42f - r * 0.1f, r * 0.4f));
  }
  // The stalk starts at the common centre of the leaves and joins their mask, so both share one
  // shadow and one gradient.
  unionMask(
      m, strokeMask(W, H, {cx, cy - r * 0.1f, cx + r * 0.15f, cy + r * 0.5f, cx + r * 0.35f, cy + r * 0.8f},
                    r * 0.14f));
  c.shadow(m, 1.5f, 2, 2.5f, 0.5f);
  c.fill(m, [&](float x, float y) {
    float d = std::hypot(x - cx, y - cy) / r;
    return mix(rgb(0x9BEA7C), rgb(0x2E7D32), std::clamp(d, 0.0f, 1.0f));
  });
}

void paintSkull(Canvas& c, float cx, float cy, float r) {
  const int W = c.width(), H = c.height();
  Mask m = circleMask(W, H, cx, cy - r * 0.15f, r * 0.8f);
  // The jaw joins the skull before the shadow is cast; otherwise one part would throw a shadow on
  // the other.
  unionMask(m, roundRectMask(W, H, cx - r * 0.45f, cy + r * 0.2f, cx + r * 0.45f, cy + r * 0.85f, r * 0.15f));
  c.shadow(m, 1.5f, 2, 2.5f, 0.6f);
  c.fill(m, [&](float, float y) { return mix(rgb(0xF4F0E4), rgb(0xA9A396), (y - (cy - r)) / (2 * r)); });
  c.fill(circleMask(W, H, cx - r * 0.32f, cy - r * 0.1f, r * 0.22f), kInk);
  c.fill(circleMask(W, H, cx + r * 0.32f, cy - r * 0.1f, r * 0.22f), kInk);
  c.fill(
      polygonMask(W, H, {cx, cy + r * 0.12f, cx - r * 0.1f, cy + r * 0.32f, cx + r * 0.1f, cy + r * 0.32f}),
      kInk);
  // Three dark gaps at -0.22 r, 0 and 0.22 r divide the jaw into teeth. They end at 0.82 r, just
  // above its lower edge at 0.85 r.
  for (int i = -1; i <= 1; ++i)
    c.fill(roundRectMask(W, H, cx + i * r * 0.22f - r * 0.04f, cy + r * 0.5f, cx + i * r * 0.22f + r * 0.04f,
                         cy + r * 0.82f, 1),
           withAlpha(kInk, 0.8f));
}

void paintCardFace(Canvas& c, TextPainter& t, float x, float y, float w, float h, int ci, int value) {
  const int W = c.width(), H = c.height();
  Color col = cardColor(ci);
  Mask card = roundRectMask(W, H, x, y, x + w, y + h, 4);
  c.fill(card, [&](float, float py) { return mix(rgb(0xFBF6E8), rgb(0xE6DCC4), (py - y) / h); });
  // The top 17 pixels (of a 44-pixel card) carry colour and value: rows of laid cards overlap below them.
  const float band = 17.0f * h / 44.0f;
  // Only the upper corners of the band may be round. The second, square rectangle fills its lower
  // half, from 8.5 to 17 on a 44-pixel card, and the intersection keeps the result inside the
  // card.
  Mask top = roundRectMask(W, H, x, y, x + w, y + band, 4);
  unionMask(top, roundRectMask(W, H, x, y + band / 2, x + w, y + band, 0));
  intersectMask(top, card);
  c.fill(top, [&](float, float py) { return mix(lighten(col, 0.15f), darken(col, 0.15f), (py - y) / band); });
  std::string label = std::to_string(value);
  // The two-digit 10 is set one size smaller. Sizes scale with the card: 14 and 13 at height 44,
  // 28 and 26 at height 88.
  const int px = int(std::lround((value == 10 ? 13.0f : 14.0f) * h / 44.0f));
  Mask digits = t.mask(W, H, Face::SansBold, px, x + w / 2, y + band - 3.0f * h / 44.0f, 2, label);
  // The halo is a blurred, strengthened copy laid under the digits, which keeps white figures
  // readable on light card colours.
  Mask halo = digits;
  blurMask(halo, 1.6f);
  scaleMask(halo, 2.5f);
  c.fill(halo, withAlpha(darken(col, 0.75f), 0.85f));
  c.fill(digits, Color{1, 1, 1, 1});
  // Centred in the space below the band and sized by its smaller side. A 30 by 44 card leaves 27
  // pixels of height, so r is about 9.7.
  paintEmblem(c, ci, x + w / 2, y + band + (h - band) / 2, std::min(w, h - band) * 0.36f, col);
  c.fill(roundRectRing(W, H, x + 0.8f, y + 0.8f, x + w - 0.8f, y + h - 0.8f, 3.5f, 1.3f), darken(col, 0.35f));
}

void paintCardBack(Canvas& c, float x, float y, float w, float h) {
  const int W = c.width(), H = c.height();
  Mask card = roundRectMask(W, H, x, y, x + w, y + h, 4);
  c.fill(card, [&](float px, float py) {
    // Pixels with equal x + y share a shade, which gives diagonal stripes, 4 pixels of each shade
    // in every 8.
    float diag = std::fmod(std::fabs((px - x) + (py - y)), 8.0f) < 4.0f ? 0.0f : 1.0f;
    return mix(rgb(0x233A5A), rgb(0x2C4A70), diag);
  });
  c.fill(roundRectRing(W, H, x + 2.5f, y + 2.5f, x + w - 2.5f, y + h - 2.5f, 3, 1.2f), kGold);
  c.fill(polygonMask(W, H, star(x + w / 2, y + h / 2, std::min(w, h) * 0.28f, 0.45f, 6)),
         withAlpha(kGold, 0.9f));
  c.fill(roundRectRing(W, H, x + 0.6f, y + 0.6f, x + w - 0.6f, y + h - 0.6f, 4, 1.0f), rgb(0x0D1522));
}

// The triangle fills the given box: dir 0 points up, 1 down, 2 left and any other value right.
void paintArrow(Canvas& c, float x0, float y0, float x1, float y1, int dir, Color color) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, rx = (x1 - x0) / 2, ry = (y1 - y0) / 2;
  std::vector<float> pts;
  switch (dir) {
    case 0:
      pts = {cx, cy - ry, cx + rx, cy + ry, cx - rx, cy + ry};
      break;
    case 1:
      pts = {cx - rx, cy - ry, cx + rx, cy - ry, cx, cy + ry};
      break;
    case 2:
      pts = {cx - rx, cy, cx + rx, cy - ry, cx + rx, cy + ry};
      break;
    default:
      pts = {cx + rx, cy, cx - rx, cy + ry, cx - rx, cy - ry};
      break;
  }
  Mask m = polygonMask(c.width(), c.height(), pts);
  c.shadow(m, 1, 1.5f, 1.5f, 0.5f);
  c.fill(m, color);
}

Canvas glowOf(const Canvas& src, Color color, float radius, float strength) {
  Mask a = src.alpha();
  Mask g = a;
  // a stays unblurred because the loop below needs the sharp shape: fully covered pixels keep 30%
  // of the glow, uncovered ones all of it. The layer is no larger than src, so the glow can spread
  // only as far as the empty margin around the shape.
  blurMask(g, radius);
  scaleMask(g, strength);
  // Keep the inside mostly clear so the glow rims the shape rather than covering it.
  for (size_t i = 0; i < g.v.size(); ++i) g.v[i] *= 1.0f - 0.7f * a.v[i];
  Canvas out(src.width(), src.height());
  out.fill(g, color);
  return out;
}

Canvas selectGlowOf(const Canvas& src, float radius) {
  Mask a = src.alpha();
  // A wide golden halo that stays saturated close to the shape, then a bright rim just
  // outside its edge; the inside stays clear, so the shape keeps its own colours.
  Mask halo = a;
  blurMask(halo, radius);
  scaleMask(halo, 3.0f);
  Mask rim = a;
  blurMask(rim, 1.7f);
  scaleMask(rim, 2.5f);
  // Multiplying by 1 - alpha removes both layers where the shape is opaque and blends them in
  // along its soft edge.
  for (size_t i = 0; i < a.v.size(); ++i) {
    halo.v[i] *= 1.0f - a.v[i];
    rim.v[i] *= 1.0f - a.v[i];
  }
  Canvas out(src.width(), src.height());
  // The rim goes on after the halo, or the wider gold would cover it.
  out.fill(halo, rgb(0xFFC020));
  out.fill(rim, rgb(0xFFF6C0));
  return out;
}

Canvas hoverFrameOf(const Canvas& src) {
  Mask a = src.alpha();
  Mask rim = a;
  blurMask(rim, 1.7f);
  scaleMask(rim, 3.0f);
  for (size_t i = 0; i < a.v.size(); ++i) rim.v[i] *= 1.0f - a.v[i];
  Canvas out(src.width(), src.height());
  // Unlike the selection glow, this also brightens the shape itself, by a thin white veil over its
  // whole area.
  out.fill(a, Color{1, 1, 1, 0.15f});
  out.fill(rim, Color{1, 1, 1, 1});
  return out;
}

Canvas silhouetteOf(const Canvas& src, float opacity) {
  Mask a = src.alpha();
  Canvas out(src.width(), src.height());
  // Only coverage survives, so soft edges of src stay soft while its colours are dropped.
  out.fill(a, Color{1, 1, 1, opacity});
  return out;
}

void paintMarkRing(Canvas& c, float cx, float cy, float rx, float ry) {
  const int W = c.width(), H = c.height();
  // The band reaches 2.5 pixels to either side of the ellipse, 5 in all, and the margin of 12
  // leaves it ample room.
  Mask ring = shapeMask(W, H, cx - rx - 12, cy - ry - 12, cx + rx + 12, cy + ry + 12,
                        [=](float x, float y) { return std::fabs(sdEllipse(x, y, cx, cy, rx, ry)) - 2.5f; });
  Mask halo = ring;
  blurMask(halo, 6);
  scaleMask(halo, 2.0f);
  c.fill(halo, withAlpha(rgb(0xFFE27A), 0.8f));
  c.fill(ring, rgb(0xFFF4C0));
}

void paintMarkRect(Canvas& c, float x0, float y0, float x1, float y1, float r) {
  const int W = c.width(), H = c.height();
  Mask ring = roundRectRing(W, H, x0, y0, x1, y1, r, 4.0f);
  // Copied before blurring, since the sharp ring is drawn last, on top of its own halo.
  Mask halo = ring;
  blurMask(halo, 6);
  scaleMask(halo, 2.0f);
  c.fill(halo, withAlpha(rgb(0xFFE27A), 0.8f));
  c.fill(ring, rgb(0xFFF4C0));
}
