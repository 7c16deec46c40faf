/*
 * Walks a format text beside a list of expected argument kinds, and formats only when both end
 * together.
 */
#include "app/screens/TextFormat.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

bool formatMatches(const char* text, const char* kinds) {
  if (text == nullptr || kinds == nullptr) return false;
  const char* next = kinds;
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p != '%') continue;
    ++p;
    if (*p == '%') continue;
    while (*p == '-' || *p == '+' || *p == ' ' || *p == '#' || *p == '0') ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
      ++p;
      while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    const char kind = (*p == 'd' || *p == 'i') ? 'd' : (*p == 's' ? 's' : '\0');
    // A text ending in a lone % stops here, before the loop could step past the terminator. So
    // does a * width, which would take an extra argument.
    if (kind == '\0' || *next != kind) return false;
    ++next;
  }
  // Kinds left over mean too few conversions.
  return *next == '\0';
}

void formatChecked(char* out, std::size_t size, const char* text, const char* kinds, ...) {
  if (out == nullptr || size == 0) return;
  out[0] = '\0';
  if (!formatMatches(text, kinds)) return;
  va_list args;
  va_start(args, kinds);
  std::vsnprintf(out, size, text, args);
  va_end(args);
}
