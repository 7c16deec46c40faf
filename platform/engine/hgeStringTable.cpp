#include "platform/engine/hgeStringTable.h"

#include <sstream>

#include "platform/engine/PathResolve.h"
#include "platform/engine/Utf8.h"
#include "platform/files/FileAccess.h"

namespace {

// The text of a line after '=': outer quotes removed, escapes replaced.
std::string decodeText(const std::string& raw) {
  std::string s = raw;
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
    // The closing quote counts only when an even number of backslashes precede it.
    size_t slashes = 0;
    for (size_t i = s.size() - 1; i > 1 && s[i - 1] == '\\'; --i) ++slashes;
    if (slashes % 2 == 0) s = s.substr(1, s.size() - 2);
  }
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      char n = s[i + 1];
      if (n == 'n' || n == '"' || n == '\\') {
        out += n == 'n' ? '\n' : n;
        ++i;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

}  // namespace

hgeStringTable::hgeStringTable(const char* filename) {
  if (!filename) return;
  // A table that cannot be read (missing, not a regular file, far too large) has no texts.
  std::string text;
  readRegularFile(resolvePathCaseInsensitive(filename), kTextFileLimit, &text);
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim(line.substr(0, eq));
    // The file's texts are code-page-1252 bytes; the program draws UTF-8.
    if (!key.empty())
      strings_.emplace(
          key, utf8::fromCp1252(decodeText(line.substr(eq + 1))));  // a repeated key keeps its first text
  }
}

const char* hgeStringTable::GetString(const char* name) const {
  if (!name) return nullptr;
  auto it = strings_.find(name);
  return it == strings_.end() ? nullptr : it->second.c_str();
}
