/*
 * Decodes a DDS picture into plain pixels and makes a rotated copy of such pixels. The two public
 * functions meet only in PicturePixels: one fills it from a file, the other reads one and returns
 * a new one. Neither keeps state, so the caller holds both the source and the result.
 */
#include "presentation/board/TurnedPicture.h"

#include <cmath>
#include <fstream>
#include <string>

#include "platform/engine/DdsReader.h"
#include "platform/engine/PathResolve.h"

namespace {

// Board pictures are small; anything bigger than this is not one.
constexpr std::streamoff MaxPictureFile = 64LL << 20;

// The smallest size of at least `needed` whose parity is that of `original`.
int sizeWithParity(double needed, int original) {
  // The 1e-6 absorbs rounding in sine and cosine, so 20.0000004 gives 20 and not 21. For 20.3 the
  // size is 21, and an original width of 10 raises it to 22.
  int size = static_cast<int>(std::ceil(needed - 1e-6));
  if ((size - original) % 2 != 0) ++size;
  return size;
}

}  // namespace

bool readPicturePixels(const char* file, PicturePixels& out) {
  if (file == nullptr) return false;
  std::ifstream in(resolvePathCaseInsensitive(file), std::ios::binary | std::ios::ate);
  if (!in) return false;
  // Opened at its end, the stream reports the file's size here; a failed tellg gives -1 and is
  // refused like an empty file.
  const std::streamoff size = in.tellg();
  if (size <= 0 || size > MaxPictureFile) return false;
  std::vector<uint8_t> data(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(data.data()), size)) return false;
  DdsImage image;
  if (decodeDds(data.data(), data.size(), &image) != DdsResult::Ok) return false;
  out.width = image.width;
  out.height = image.height;
  out.argb = std::move(image.argb);
  return true;
}

PicturePixels turnPicture(const PicturePixels& source, float angle) {
  const double c = std::cos(static_cast<double>(angle));
  const double s = std::sin(static_cast<double>(angle));
  const double w = source.width;
  const double h = source.height;
  PicturePixels out;
  out.width = sizeWithParity(std::fabs(w * c) + std::fabs(h * s), source.width);
  out.height = sizeWithParity(std::fabs(w * s) + std::fabs(h * c), source.height);
  out.argb.assign(static_cast<size_t>(out.width) * out.height, 0u);
  const double halfW = out.width / 2.0;
  const double halfH = out.height / 2.0;
  for (int j = 0; j < out.height; ++j) {
    const double dy = j + 0.5 - halfH;
    for (int i = 0; i < out.width; ++i) {
      const double dx = i + 0.5 - halfW;
      // Back from the screen to the upright picture: the inverse turn.
      const double u = dx * c + dy * s + w / 2;
      const double v = -dx * s + dy * c + h / 2;
      // Tested before the casts, which cut toward zero: -0.4 would otherwise become column 0 and
      // draw a false edge.
      if (u < 0 || v < 0 || u >= w || v >= h) continue;
      const int su = static_cast<int>(u);
      const int sv = static_cast<int>(v);
      out.argb[static_cast<size_t>(j) * out.width + i] =
          source.argb[static_cast<size_t>(sv) * source.width + su];
    }
  }
  return out;
}
