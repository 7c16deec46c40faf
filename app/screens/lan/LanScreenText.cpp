#include "app/screens/lan/LanScreenText.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "presentation/resources/Resources.h"

namespace {

constexpr std::size_t kTextLimit = 256;

}  // namespace

bool formatMatches(const char* text, const char* kinds) {
  if (text == nullptr || kinds == nullptr) return false;
  const char* want = kinds;
  for (const char* c = text; *c != '\0'; ++c) {
    if (*c != '%') continue;
    ++c;
    if (*c == '%') continue;
    while (*c == '-' || *c == '+' || *c == ' ' || *c == '0' || *c == '#') ++c;
    while (std::isdigit(static_cast<unsigned char>(*c))) ++c;
    if (*c == '.') {
      ++c;
      while (std::isdigit(static_cast<unsigned char>(*c))) ++c;
    }
    char kind = *c == 'i' ? 'd' : *c;
    if (kind == '\0' || *want == '\0' || kind != *want) return false;
    ++want;
  }
  return *want == '\0';
}

std::string formatWithText(const char* key, const char* value) {
  const char* format = getText(key);
  const char* text = value != nullptr ? value : "";
  char out[kTextLimit];
  if (format != nullptr && formatMatches(format, "s"))
    std::snprintf(out, sizeof out, format, text);
  else
    std::snprintf(out, sizeof out, "%s", text);
  return out;
}

std::string formatWithNumbers(const char* key, int a, int b) {
  const char* format = getText(key);
  char out[kTextLimit];
  if (format != nullptr && formatMatches(format, "dd"))
    std::snprintf(out, sizeof out, format, a, b);
  else
    std::snprintf(out, sizeof out, "%d / %d", a, b);
  return out;
}

void copyText(char* to, std::size_t size, const std::string& text) {
  if (size == 0) return;
  std::snprintf(to, size, "%s", text.c_str());
}

std::string maskedPassword(const std::string& password) { return std::string(password.size(), '*'); }

std::string tableText(const char* key) {
  const char* text = getText(key);
  return text != nullptr ? text : "";
}
