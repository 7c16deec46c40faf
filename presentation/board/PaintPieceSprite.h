#pragma once
// Up to three engine sprites of one board picture: the main picture, a glow picture
// drawn over it in a colour, and an overlay picture. A sprite field is null when its
// picture was not given or failed to load; nothing is drawn for a null sprite.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/HGE.h"

class hgeSprite;

// Where a sprite's hot spot lies.
enum PaintPieceHotspot : int32_t {
  HotspotCorner = 0,  // top-left corner
  HotspotCentre = 1,  // the texture's centre
};

class PaintPieceSprite {
 public:
  int32_t hotspotMode = HotspotCentre;
  HTEXTURE mainTexture = 0;
  hgeSprite* mainSprite = nullptr;
  HTEXTURE glowTexture = 0;
  hgeSprite* glowSprite = nullptr;
  HTEXTURE overTexture = 0;
  hgeSprite* overSprite = nullptr;

  // Loads the given pictures in the order main, glow, over (null files are skipped).
  // A picture that cannot be loaded is reported in the "Error" box and ends the
  // loading: the pictures after it stay empty as well.
  PaintPieceSprite(const char* mainFile, const char* glowFile, const char* overFile, int hotspotMode);
  virtual ~PaintPieceSprite();
  PaintPieceSprite(const PaintPieceSprite&) = delete;
  PaintPieceSprite& operator=(const PaintPieceSprite&) = delete;

  // Draws the main picture at (x, y) plus the screen origin, rotated and scaled,
  // translucent or opaque.
  virtual void Render(float x, float y, float rotation, float scale, bool translucent);
  // Draws the main picture opaque, then the glow picture in the colour.
  virtual void RenderGlow(float x, float y, float rotation, float scale, uint32_t colour);
  // Draws the main picture opaque, then the overlay picture in its own colour.
  virtual void RenderOver(float x, float y, float rotation, float scale);

  // Release the main (or glow) picture and load the file in its place; a null file
  // leaves that picture empty. Turned copies are dropped.
  void replaceMainPicture(const char* file);
  void replaceGlowPicture(const char* file);

  // Centred pictures only: makes copies of the pictures turned to each of the angles
  // (radians; 0 is skipped). A draw at exactly one of these angles then draws the turned
  // copy upright, which the software renderer copies instead of filling two rotated
  // triangles; the look stays the same. Other angles draw as before.
  void prepareTurns(const float* angles, int count);
  // How many angles have turned copies.
  int turnCount() const { return static_cast<int>(turns_.size()); }

 private:
  // The main, glow and overlay picture at one angle.
  struct Turned {
    float angle = 0;
    HTEXTURE textures[3] = {};
    hgeSprite* sprites[3] = {};
  };
  // The three sprites to draw at the rotation, and the rotation to draw them at.
  void spritesFor(float& rotation, hgeSprite*& main, hgeSprite*& glow, hgeSprite*& over) const;
  void releaseTurns();

  std::string files_[3];  // the loaded main, glow and overlay files, empty when none
  std::vector<Turned> turns_;

  // Loads one picture into the pair; false (with the error box shown) on failure.
  bool load(const char* file, HTEXTURE& texture, hgeSprite*& sprite);
  static void release(HTEXTURE& texture, hgeSprite*& sprite);
};
