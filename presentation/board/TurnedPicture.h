#pragma once
// Pictures turned once, on the CPU, so that a tilted board picture can be drawn as an
// upright copy: the software renderer copies rectangles far faster than it fills
// rotated triangles.

#include <cstdint>
#include <vector>

// A picture's pixels, 0xAARRGGBB, rows top first.
struct PicturePixels {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};

// Reads a picture file the engine can load (found regardless of case); false when it is
// missing or not such a picture.
bool readPicturePixels(const char* file, PicturePixels& out);

// The picture turned by the angle (radians, clockwise on screen as the engine turns
// sprites) about its centre. The result is large enough for the turned picture, keeps
// the centre's half-pixel offset (its width and height have the parity of the
// original's), and every pixel takes the source pixel under its centre (transparent
// outside), as the renderer samples a turned picture.
PicturePixels turnPicture(const PicturePixels& source, float angle);
