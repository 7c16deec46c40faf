#pragma once

#include <string>

// Formats by the printf rules into a 2048-character buffer of this call's own.
// A result of 2048 characters or more, or a formatting error, gives an empty
// string. Texts received from the network are only ever passed as arguments
// (formatText("%s", text)), never as the format.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

constexpr int kFormatTextCapacity = 2048;
