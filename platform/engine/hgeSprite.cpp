#include "platform/engine/hgeSprite.h"

#include <algorithm>
#include <cmath>

hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : tex_(tex), texX_(x), texY_(y), width_(w), height_(h) {}

void hgeSprite::SetColor(uint32_t col, int i) {
  if (i < 0) {
    for (uint32_t& c : colors_) c = col;
  } else {
    colors_[i & 3] = col;
  }
}

void hgeSprite::SetTexture(HTEXTURE tex) { tex_ = tex; }

void hgeSprite::SetTextureRect(float x, float y, float w, float h) {
  texX_ = x;
  texY_ = y;
  width_ = w;
  height_ = h;
}

void hgeSprite::Render(float x, float y) { RenderEx(x, y, 0.0f, 1.0f, 1.0f); }

// Builds the quad in sprite space, cut to the part of the region that lies on
// the texture (the rest draws transparent), then scales, rotates about the hot
// spot and moves it to (x, y).
void hgeSprite::RenderEx(float x, float y, float rot, float hscale, float vscale) {
  if (!theEngine || width_ <= 0 || height_ <= 0) return;
  if (vscale == 0.0f) vscale = hscale;
  float u0 = 0, v0 = 0, u1 = width_, v1 = height_;  // local extent of the drawn part
  float tw = 1, th = 1;
  if (tex_) {
    tw = float(theEngine->Texture_GetWidth(tex_));
    th = float(theEngine->Texture_GetHeight(tex_));
    if (tw <= 0 || th <= 0) return;
    u0 = std::max(0.0f, -texX_);
    v0 = std::max(0.0f, -texY_);
    u1 = std::min(width_, tw - texX_);
    v1 = std::min(height_, th - texY_);
    if (u1 <= u0 || v1 <= v0) return;
  }
  const float lx[4] = {u0, u1, u1, u0};
  const float ly[4] = {v0, v0, v1, v1};
  float c = 1, s = 0;
  // A whole number of turns is no rotation: the sine and cosine of 2 pi in floats are
  // not exactly 0 and 1, and the slightly tilted quad would miss the plain copy path.
  const double turn = 6.283185307179586, turns = double(rot) / turn;
  if (std::fabs(turns - std::round(turns)) * turn < 1e-5) rot = 0.0f;
  if (rot != 0.0f) {
    c = std::cos(rot);
    s = std::sin(rot);
  }
  hgeQuad q;
  q.tex = tex_;
  q.blend = BLEND_DEFAULT;
  for (int i = 0; i < 4; ++i) {
    float px = (lx[i] - hotX_) * hscale;
    float py = (ly[i] - hotY_) * vscale;
    q.v[i].x = x + px * c - py * s;
    q.v[i].y = y + px * s + py * c;
    q.v[i].col = colors_[i];
    q.v[i].tx = tex_ ? (texX_ + lx[i]) / tw : 0;
    q.v[i].ty = tex_ ? (texY_ + ly[i]) / th : 0;
  }
  theEngine->Gfx_RenderQuad(&q);
}
