/*
 * Formats into a stack buffer; vsnprintf reports the full length wanted, so a text that would be
 * cut comes back empty, as does a null format.
 */
#include "net/serial/FormatText.h"

#include <cstdarg>
#include <cstdio>

std::string formatText(const char* format, ...) {
  if (format == nullptr) {
    return std::string();
  }
  char buffer[kFormatTextCapacity];
  va_list args;
  va_start(args, format);
  int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
  va_end(args);
  if (written < 0 || written >= kFormatTextCapacity) {
    return std::string();
  }
  return std::string(buffer, static_cast<std::size_t>(written));
}
