/*
 * Shapes become pictures in two stages. A distance function is sampled by shapeMask into a Mask of
 * coverage values, and Canvas then composites a colour or a paint function through that mask into
 * its float pixels. Masks can be blurred, shifted and combined between the stages; the combining
 * functions index both masks by the first one's size, so the two must have equal dimensions.
 * Pixels stay premultiplied until pixel() or argb() divides the alpha out, and argb() also rounds
 * to the bytes that writeDds stores.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <fstream>

namespace {

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Coverage of a pixel whose centre lies d pixels from the edge (negative inside).
float coverage(float d) { return clamp01(0.5f - d); }

// One horizontal then one vertical running-sum box pass of the given half width.
void boxPass(std::vector<float>& v, int w, int h, int r) {
  if (r <= 0) return;
  // The horizontal result goes to a second buffer because the running sum still has to subtract
  // source values it has already passed.
  std::vector<float> tmp(v.size());
  // The divisor stays 2r+1 at the borders, where samples outside count as zero. A row of ones with
  // r = 1 therefore gives 2/3 in its first pixel, so coverage fades at the border.
  const float inv = 1.0f / float(2 * r + 1);
  for (int y = 0; y < h; ++y) {
    const float* row = &v[size_t(y) * w];
    float* out = &tmp[size_t(y) * w];
    float sum = 0;
    for (int x = -r; x <= r; ++x) sum += (x >= 0 && x < w) ? row[x] : 0;
    for (int x = 0; x < w; ++x) {
      out[x] = sum * inv;
      // Slides the window from x to x + 1. With r = 2 and x = 5 it goes from 3..7 to 4..8, so
      // sample 8 enters and sample 3 leaves; the cost per pixel does not depend on r.
      int add = x + r + 1, sub = x - r;
      if (add < w) sum += row[add];
      if (sub >= 0) sum -= row[sub];
    }
  }
  for (int x = 0; x < w; ++x) {
    float sum = 0;
    for (int y = -r; y <= r; ++y) sum += (y >= 0 && y < h) ? tmp[size_t(y) * w + x] : 0;
    for (int y = 0; y < h; ++y) {
      v[size_t(y) * w + x] = sum * inv;
      int add = y + r + 1, sub = y - r;
      if (add < h) sum += tmp[size_t(add) * w + x];
      if (sub >= 0) sum -= tmp[size_t(sub) * w + x];
    }
  }
}

// Negative coordinates are fine, since the casts and products wrap as unsigned. The shifts carry
// high bits down, which matters because valueNoise uses only the low 16 bits.
uint32_t hash2(int x, int y, uint32_t seed) {
  uint32_t h = seed ^ (uint32_t(x) * 0x8DA6B343u) ^ (uint32_t(y) * 0xD8163841u);
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return h;
}

}  // namespace

Color rgb(uint32_t hex, float alpha) {
  return Color{float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f,
               float(hex & 0xFF) / 255.0f, alpha};
}

// Alpha is interpolated too, and t is not clamped, so values outside 0..1 extrapolate.
Color mix(Color a, Color b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color lighten(Color c, float t) { return mix(c, Color{1, 1, 1, c.a}, t); }
Color darken(Color c, float t) { return mix(c, Color{0, 0, 0, c.a}, t); }
Color withAlpha(Color c, float a) { return Color{c.r, c.g, c.b, a}; }

Mask shapeMask(int w, int h, float x0, float y0, float x1, float y1, const Sdf& sdf) {
  Mask m(w, h);
  // The box is widened because partial coverage reaches half a pixel past the edge. For x0 = 10
  // and x1 = 20, columns 9 to 21 are evaluated; the upper bounds are exclusive. Clamping to the
  // mask lets a shape lie partly or wholly outside it.
  int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  int ix1 = std::min(w, int(std::ceil(x1)) + 2), iy1 = std::min(h, int(std::ceil(y1)) + 2);
  for (int y = iy0; y < iy1; ++y)
    for (int x = ix0; x < ix1; ++x) m.v[size_t(y) * w + x] = coverage(sdf(x + 0.5f, y + 0.5f));
  return m;
}

float sdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float sdRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The half extents shrink by r, so distances are taken to an inner rectangle and r is subtracted
  // at the end, which rounds the corners.
  float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // The first term counts outside the inner rectangle, the second inside it. For a square 0..10
  // with r = 2, the point (5, 12) gives 4 + 0 - 2 = 2, and the centre gives 0 - 3 - 2 = -5.
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdSegment(float x, float y, float ax, float ay, float bx, float by) {
  float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  float len2 = dx * dx + dy * dy;
  // Clamping the projection to the segment's ends is what makes stroke caps round. For
  // (0,0)-(10,0) and the point (13,4), t = 1.3 becomes 1 and the distance is 5. A zero-length
  // segment is treated as a point.
  float t = len2 > 0 ? clamp01((px * dx + py * dy) / len2) : 0;
  return std::hypot(px - dx * t, py - dy * t);
}

float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
  // A first-order estimate: exact enough for anti-aliasing at these sizes.
  float nx = (x - cx) / rx, ny = (y - cy) / ry;
  // k is 1 on the edge, below 1 inside and above 1 outside.
  float k = std::hypot(nx, ny);
  // The gradient vanishes at the centre, so the quotient below would give 0, which reads as an
  // edge.
  if (k == 0) return -std::min(rx, ry);
  float gx = nx / rx, gy = ny / ry;
  float g = std::hypot(gx, gy);
  // Divides by the gradient length to turn k into pixels. With equal radii this is exact: radius
  // 10 at distance 12 gives 0.2 * 1.2 / 0.12 = 2.
  return (k - 1) * k / std::max(g, 1e-6f);
}

float sdPolygon(float x, float y, const std::vector<float>& pts) {
  size_t n = pts.size() / 2;
  float d = 1e9f;
  bool inside = false;
  // j starts at the last point, so the closing edge is included without repeating the first point.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = pts[2 * i], yi = pts[2 * i + 1], xj = pts[2 * j], yj = pts[2 * j + 1];
    d = std::min(d, sdSegment(x, y, xi, yi, xj, yj));
    // Each edge crossed to the right of the point flips the state, so doubly enclosed areas count
    // as outside. Comparing both ends with the same strict test skips horizontal edges, which
    // avoids dividing by zero, and counts a shared vertex consistently.
    if (((yi > y) != (yj > y)) && (x < (xj - xi) * (y - yi) / (yj - yi) + xi)) inside = !inside;
  }
  return inside ? -d : d;
}

Mask circleMask(int w, int h, float cx, float cy, float r) {
  return shapeMask(w, h, cx - r, cy - r, cx + r, cy + r,
                   [=](float x, float y) { return sdCircle(x, y, cx, cy, r); });
}

Mask ellipseMask(int w, int h, float cx, float cy, float rx, float ry) {
  return shapeMask(w, h, cx - rx, cy - ry, cx + rx, cy + ry,
                   [=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); });
}

Mask roundRectMask(int w, int h, float x0, float y0, float x1, float y1, float r) {
  return shapeMask(w, h, x0, y0, x1, y1,
                   [=](float x, float y) { return sdRoundRect(x, y, x0, y0, x1, y1, r); });
}

Mask roundRectRing(int w, int h, float x0, float y0, float x1, float y1, float r, float t) {
  // Taking the absolute distance folds inside and outside together, so values up to t / 2 on
  // either side of the edge become negative, that is, covered.
  return shapeMask(w, h, x0 - t, y0 - t, x1 + t, y1 + t,
                   [=](float x, float y) { return std::fabs(sdRoundRect(x, y, x0, y0, x1, y1, r)) - t / 2; });
}

Mask circleRing(int w, int h, float cx, float cy, float r, float t) {
  return shapeMask(w, h, cx - r - t, cy - r - t, cx + r + t, cy + r + t,
                   [=](float x, float y) { return std::fabs(sdCircle(x, y, cx, cy, r)) - t / 2; });
}

Mask polygonMask(int w, int h, const std::vector<float>& pts) {
  // The box starts inverted. With no points it stays so, shapeMask's loops do not run and the mask
  // remains empty.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    x0 = std::min(x0, pts[i]);
    x1 = std::max(x1, pts[i]);
    y0 = std::min(y0, pts[i + 1]);
    y1 = std::max(y1, pts[i + 1]);
  }
  // Capturing pts by reference is enough because shapeMask finishes calling the function before it
  // returns.
  return shapeMask(w, h, x0, y0, x1, y1, [&pts](float x, float y) { return sdPolygon(x, y, pts); });
}

Mask strokeMask(int w, int h, const std::vector<float>& pts, float width) {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i + 1 < pts.size(); i += 2) {
    x0 = std::min(x0, pts[i]);
    x1 = std::max(x1, pts[i]);
    y0 = std::min(y0, pts[i + 1]);
    y1 = std::max(y1, pts[i + 1]);
  }
  const float half = width / 2;
  return shapeMask(w, h, x0 - half, y0 - half, x1 + half, y1 + half, [&pts, half](float x, float y) {
    float d = 1e9f;
    // Taking the nearest segment merges the joints without adding coverage twice. A single point
    // forms no segment, so d stays huge and nothing is covered.
    for (size_t i = 0; i + 3 < pts.size(); i += 2)
      d = std::min(d, sdSegment(x, y, pts[i], pts[i + 1], pts[i + 2], pts[i + 3]));
    return d - half;
  });
}

void blurMask(Mask& m, float radius) {
  // The half width is at least 1, so even a radius of 0 softens the mask slightly; a radius of 5
  // gives 3.
  int r = std::max(1, int(std::lround(radius / 1.7f)));
  // Blur only the box around the covered pixels (with room for the spread).
  int x0 = m.w, y0 = m.h, x1 = -1, y1 = -1;
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x)
      if (m.v[size_t(y) * m.w + x] > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return;
  // Each of the three passes spreads coverage by r pixels, so 3r is the full reach and one pixel
  // is spare. A smaller pad would cut the soft edge off.
  const int pad = 3 * r + 1;
  x0 = std::max(0, x0 - pad);
  y0 = std::max(0, y0 - pad);
  x1 = std::min(m.w - 1, x1 + pad);
  y1 = std::min(m.h - 1, y1 + pad);
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  std::vector<float> box(size_t(bw) * bh);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) box[size_t(y) * bw + x] = m.v[size_t(y + y0) * m.w + x + x0];
  for (int i = 0; i < 3; ++i) boxPass(box, bw, bh, r);
  for (int y = 0; y < bh; ++y)
    for (int x = 0; x < bw; ++x) m.v[size_t(y + y0) * m.w + x + x0] = box[size_t(y) * bw + x];
}

Mask offsetMask(const Mask& m, int dx, int dy) {
  // A separate mask is needed since the source is still being read. Coverage moved past the border
  // is lost, and at() supplies zeros for the uncovered side.
  Mask o(m.w, m.h);
  for (int y = 0; y < m.h; ++y)
    for (int x = 0; x < m.w; ++x) o.v[size_t(y) * m.w + x] = m.at(x - dx, y - dy);
  return o;
}

void scaleMask(Mask& m, float k) {
  // With k above 1 this firms up a blurred mask: 0.4 times 3 saturates at 1.
  for (float& v : m.v) v = clamp01(v * k);
}

void subtractMask(Mask& m, const Mask& cut) {
  // Scaling by the uncut share keeps soft edges soft: 0.8 cut by 0.5 leaves 0.4.
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] *= 1.0f - cut.v[i];
}

void intersectMask(Mask& m, const Mask& keep) {
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] *= keep.v[i];
}

void unionMask(Mask& m, const Mask& add) {
  // The maximum, not the sum, keeps overlapping edges within range: 0.6 and 0.5 give 0.6.
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = std::max(m.v[i], add.v[i]);
}

Canvas::Canvas(int width, int height) : w_(width), h_(height), px_(size_t(width) * height * 4, 0.0f) {}

void Canvas::over(size_t i, Color c, float cov) {
  float a = clamp01(c.a * cov);
  if (a <= 0) return;
  float* p = &px_[i * 4];
  float k = 1 - a;
  // The colour is premultiplied here as it is blended. Black at a = 0.5 over opaque white leaves
  // channels of 0.5 and an alpha of 0.5 + 0.5 = 1.
  p[0] = c.r * a + p[0] * k;
  p[1] = c.g * a + p[1] * k;
  p[2] = c.b * a + p[2] * k;
  p[3] = a + p[3] * k;
}

void Canvas::fill(const Mask& m, Color c) {
  // A mask of another size paints nothing and reports nothing.
  if (m.w != w_ || m.h != h_) return;
  for (size_t i = 0; i < m.v.size(); ++i)
    if (m.v[i] > 0) over(i, c, m.v[i]);
}

void Canvas::fill(const Mask& m, const std::function<Color(float, float)>& paint) {
  if (m.w != w_ || m.h != h_) return;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      size_t i = size_t(y) * w_ + x;
      // The paint function runs only for covered pixels and receives pixel centres, the same
      // points that shapeMask samples.
      if (m.v[i] > 0) over(i, paint(x + 0.5f, y + 0.5f), m.v[i]);
    }
}

void Canvas::fillAll(const std::function<Color(float, float)>& paint) {
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) over(size_t(y) * w_ + x, paint(x + 0.5f, y + 0.5f), 1.0f);
}

void Canvas::shadow(const Mask& m, float dx, float dy, float blur, float opacity) {
  // The offset is rounded to whole pixels, and the blur works on this shifted copy, so the
  // caller's mask is untouched.
  Mask s = offsetMask(m, int(std::lround(dx)), int(std::lround(dy)));
  blurMask(s, blur);
  fill(s, Color{0.02f, 0.02f, 0.05f, opacity});
}

void Canvas::draw(const Canvas& other, int dx, int dy, float opacity) {
  for (int y = 0; y < other.h_; ++y) {
    int ty = y + dy;
    if (ty < 0 || ty >= h_) continue;
    for (int x = 0; x < other.w_; ++x) {
      int tx = x + dx;
      if (tx < 0 || tx >= w_) continue;
      const float* s = &other.px_[(size_t(y) * other.w_ + x) * 4];
      float a = s[3] * opacity;
      if (a <= 0) continue;
      float* p = &px_[(size_t(ty) * w_ + tx) * 4];
      float k = 1 - a;
      // The source is already premultiplied, so opacity scales its colour and alpha alike;
      // multiplying by a instead would apply its alpha twice.
      for (int c = 0; c < 3; ++c) p[c] = s[c] * opacity + p[c] * k;
      p[3] = a + p[3] * k;
    }
  }
}

void Canvas::clipTo(const Mask& m) {
  if (m.w != w_ || m.h != h_) return;
  // All four channels are scaled because they are premultiplied; scaling alpha alone would
  // brighten the colour once it is divided out.
  for (size_t i = 0; i < m.v.size(); ++i)
    for (int c = 0; c < 4; ++c) px_[i * 4 + c] *= m.v[i];
}

Mask Canvas::alpha() const {
  Mask m(w_, h_);
  for (size_t i = 0; i < m.v.size(); ++i) m.v[i] = px_[i * 4 + 3];
  return m;
}

Color Canvas::pixel(int x, int y) const {
  // There is no bounds check here, unlike in set(), so x and y must lie inside the canvas.
  const float* p = &px_[(size_t(y) * w_ + x) * 4];
  if (p[3] <= 0) return Color{0, 0, 0, 0};
  return Color{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Replaces the pixel instead of blending with it, and ignores positions outside the canvas.
void Canvas::set(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  float* p = &px_[(size_t(y) * w_ + x) * 4];
  float a = clamp01(c.a);
  p[0] = c.r * a;
  p[1] = c.g * a;
  p[2] = c.b * a;
  p[3] = a;
}

std::vector<uint32_t> Canvas::argb() const {
  std::vector<uint32_t> out(size_t(w_) * h_);
  for (size_t i = 0; i < out.size(); ++i) {
    const float* p = &px_[i * 4];
    float a = clamp01(p[3]);
    auto byte = [](float v) { return uint32_t(std::lround(clamp01(v) * 255.0f)); };
    uint32_t A = byte(a);
    // Testing the rounded byte also catches alphas too faint to store, and keeps the divisions
    // below away from zero.
    if (A == 0) {
      // Transparent pixels keep a white colour so filtered edges do not darken.
      out[i] = 0x00FFFFFFu;
      continue;
    }
    out[i] = A << 24 | byte(p[0] / a) << 16 | byte(p[1] / a) << 8 | byte(p[2] / a);
  }
  return out;
}

// The leading :: is needed to reach the free function, since the plain name would find this
// member.
bool Canvas::writeDds(const std::string& path) const { return ::writeDds(path, argb(), w_, h_); }

float valueNoise(float x, float y, float cell, uint32_t seed) {
  float fx = x / cell, fy = y / cell;
  // Floor, unlike a cast, keeps negative positions in the right cell: -0.3 falls in cell -1 with a
  // fraction of 0.7.
  int ix = int(std::floor(fx)), iy = int(std::floor(fy));
  float tx = fx - ix, ty = fy - iy;
  // This easing has zero slope at 0 and 1, so no creases show at cell borders; 0.25 becomes about
  // 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // Neighbouring cells ask for the same corners and get the same values, which makes the noise
  // continuous.
  auto v = [&](int a, int b) { return float(hash2(a, b, seed) & 0xFFFF) / 65535.0f; };
  float top = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  float bottom = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

float fractalNoise(float x, float y, float cell, uint32_t seed, int octaves) {
  float sum = 0, weight = 0, amp = 1;
  for (int i = 0; i < octaves; ++i) {
    // Each octave gets its own seed so that the finer layers do not repeat the coarse pattern.
    sum += valueNoise(x, y, cell, seed + uint32_t(i) * 7919u) * amp;
    weight += amp;
    amp *= 0.5f;
    cell *= 0.5f;
  }
  // Dividing by the summed amplitudes, 1.75 for three octaves, keeps the result in 0..1. At least
  // one octave is required, or this is 0 / 0.
  return sum / weight;
}

uint32_t hashString(const std::string& s) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned gives the same hash whether or not plain char is signed.
  for (unsigned char c : s) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}
