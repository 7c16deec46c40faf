/*
 * Formats printf-style messages into a fixed buffer and passes them to one callback.
 */
#include "audio/log.h"

#include <cstdarg>
#include <cstdio>

namespace vox {

logfunction logcallback = nullptr;

void log(const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  // After a formatting error the text is unreliable, so an empty line is delivered.
  if (written < 0) text[0] = '\0';
  if (logcallback != nullptr) logcallback(std::string(text));
}

}  // namespace vox
