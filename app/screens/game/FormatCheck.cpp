/*
 * Scans the text once, counting conversions and giving up at the first that takes no int.
 */
#include "app/screens/game/FormatCheck.h"

#include <cctype>

bool formatTakesOneInt(const char* text) {
  if (text == nullptr) return false;
  int conversions = 0;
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
    // "%ld" and "%*d" fail here, and so does a lone '%' at the end, before the loop could step
    // past the terminator.
    if (*p != 'd' && *p != 'i') return false;
    ++conversions;
  }
  return conversions == 1;
}
