// Writes a frame as a PNG file.
#pragma once

#include <cstdint>
#include <string>

// ARGB rows, top first; false when the file cannot be written.
bool writePng(const std::string& path, const uint32_t* argb, int width, int height);
