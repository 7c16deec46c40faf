// A picture: a region of a texture with a hot spot and a colour per corner.
// Drawing multiplies the texture by the corner colours and alpha-blends the
// result over the frame. Texture 0 gives an untextured quad of the colours.
#pragma once

#include "platform/engine/HGE.h"

class hgeSprite {
 public:
  // A sprite over the region (x, y, w, h) of the texture, in texture pixels.
  hgeSprite(HTEXTURE tex, float x, float y, float w, float h);

  // Draws with the hot spot at (x, y).
  void Render(float x, float y);
  // Draws rotated (radians, about the hot spot) and scaled; vscale 0 means hscale.
  void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f);

  // Corner i (0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left), or all four for -1.
  void SetColor(uint32_t col, int i = -1);
  uint32_t GetColor(int i = 0) const { return colors_[i & 3]; }

  void SetHotSpot(float x, float y) {
    hotX_ = x;
    hotY_ = y;
  }
  void GetHotSpot(float* x, float* y) const {
    *x = hotX_;
    *y = hotY_;
  }

  void SetTexture(HTEXTURE tex);
  HTEXTURE GetTexture() const { return tex_; }
  void SetTextureRect(float x, float y, float w, float h);
  void GetTextureRect(float* x, float* y, float* w, float* h) const {
    *x = texX_;
    *y = texY_;
    *w = width_;
    *h = height_;
  }

  float GetWidth() const { return width_; }
  float GetHeight() const { return height_; }

 private:
  HTEXTURE tex_;
  float texX_, texY_, width_, height_;
  float hotX_ = 0, hotY_ = 0;
  uint32_t colors_[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};
