// Bakes a TrueType font into a glyph picture and a font description of the engine's formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/DdsFile.h"  // writeDds, used with the baked pictures

// Writes <base>.dds and <base>.fnt for the cp1252 bytes 0x20-0x7E and the
// German letters, at the given pixel size; false on failure.
bool bakeFont(const std::string& ttfPath, int pixelSize, const std::string& base);
