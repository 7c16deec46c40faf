#pragma once
// A small software painter for the generated pictures: float RGBA canvases, coverage masks
// built from signed distances (anti-aliased edges without supersampling), blurs for soft
// shadows and glows, and the DDS writer of the engine's one picture form.

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/DdsFile.h"

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an alpha of 0..1.
Color rgb(uint32_t hex, float alpha = 1.0f);
Color mix(Color a, Color b, float t);
Color lighten(Color c, float t);  // towards white
Color darken(Color c, float t);   // towards black
Color withAlpha(Color c, float a);

// Coverage 0..1 per pixel.
struct Mask {
  int w = 0, h = 0;
  std::vector<float> v;
  Mask() = default;
  Mask(int width, int height) : w(width), h(height), v(size_t(width) * height, 0.0f) {}
  float at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0.0f : v[size_t(y) * w + x]; }
};

// A signed distance in pixels: negative inside.
using Sdf = std::function<float(float x, float y)>;

// The mask of a shape, evaluated at pixel centres inside the box (x0, y0)-(x1, y1) only.
Mask shapeMask(int w, int h, float x0, float y0, float x1, float y1, const Sdf& sdf);

// Distance functions of the common shapes.
float sdCircle(float x, float y, float cx, float cy, float r);
float sdRoundRect(float x, float y, float x0, float y0, float x1, float y1, float r);
float sdSegment(float x, float y, float ax, float ay, float bx, float by);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
// A closed polygon of points (x0, y0, x1, y1, ...).
float sdPolygon(float x, float y, const std::vector<float>& pts);

Mask circleMask(int w, int h, float cx, float cy, float r);
Mask ellipseMask(int w, int h, float cx, float cy, float rx, float ry);
Mask roundRectMask(int w, int h, float x0, float y0, float x1, float y1, float r);
// A ring: the band of width t centred on the shape's edge.
Mask roundRectRing(int w, int h, float x0, float y0, float x1, float y1, float r, float t);
Mask circleRing(int w, int h, float cx, float cy, float r, float t);
Mask polygonMask(int w, int h, const std::vector<float>& pts);
// A thick polyline with round caps.
Mask strokeMask(int w, int h, const std::vector<float>& pts, float width);

// Mask arithmetic.
void blurMask(Mask& m, float radius);  // three box passes, close to a Gaussian
Mask offsetMask(const Mask& m, int dx, int dy);
void scaleMask(Mask& m, float k);  // multiply and clamp to 1
void subtractMask(Mask& m, const Mask& cut);
void intersectMask(Mask& m, const Mask& keep);
void unionMask(Mask& m, const Mask& add);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return w_; }
  int height() const { return h_; }

  // Paints colour over the pixels, each with its coverage.
  void fill(const Mask& m, Color c);
  // Paints a colour that depends on the pixel position.
  void fill(const Mask& m, const std::function<Color(float x, float y)>& paint);
  // Paints everything.
  void fillAll(const std::function<Color(float x, float y)>& paint);
  // A soft shadow of the mask, moved by (dx, dy), painted under what is drawn next.
  void shadow(const Mask& m, float dx, float dy, float blur, float opacity);
  // Composites another canvas over this one with its top-left at (dx, dy).
  void draw(const Canvas& other, int dx, int dy, float opacity = 1.0f);
  // Multiplies the alpha of every pixel by the mask.
  void clipTo(const Mask& m);

  // The canvas's coverage as a mask.
  Mask alpha() const;
  Color pixel(int x, int y) const;  // straight (not premultiplied)
  void set(int x, int y, Color straight);

  // 0xAARRGGBB, straight alpha, rows top first.
  std::vector<uint32_t> argb() const;
  // Writes the uncompressed 32-bit DDS; false on failure.
  bool writeDds(const std::string& path) const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied r, g, b, a
  void over(size_t i, Color c, float cov);
};

// A hash-seeded value noise in 0..1, smooth over cells of the given size.
float valueNoise(float x, float y, float cell, uint32_t seed);
// Sum of octaves of valueNoise, 0..1.
float fractalNoise(float x, float y, float cell, uint32_t seed, int octaves);
uint32_t hashString(const std::string& s);
