/*
 * Turns Key=Text source into the bytes of a string table and gathers what is wrong with it.
 * parseStringSource splits the text into entries and converts each text to cp1252,
 * checkStringSource then holds the entries against textKeys(), and renderStringTable writes them
 * out in source order. Problems do not stop the work: they collect in errors, and rendering does
 * not look there, so a caller has to test errors after both earlier steps.
 */
#include "tools/assetgen/StringSource.h"

#include <map>
#include <set>

#include "tools/assetgen/AssetList.h"

namespace {

// Strips spaces and tabs only. An all-blank string has to be caught, since a would then be npos
// and substr would throw.
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// cp1252 bytes of the characters above 0x7F that cp1252 places outside Latin-1.
const std::map<uint32_t, char> kCp1252Extra = {
    {0x20AC, char(0x80)}, {0x2026, char(0x85)}, {0x2018, char(0x91)}, {0x2019, char(0x92)},
    {0x201C, char(0x93)}, {0x201D, char(0x94)}, {0x2013, char(0x96)}, {0x2014, char(0x97)},
};

// UTF-8 to cp1252; false when a character has no cp1252 byte.
bool toCp1252(const std::string& in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size();) {
    unsigned char c = static_cast<unsigned char>(in[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) {
      cp = c;
      len = 1;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < in.size()) {
      cp = uint32_t(c & 0x1F) << 6 | (static_cast<unsigned char>(in[i + 1]) & 0x3F);
      len = 2;
    } else if ((c & 0xF0) == 0xE0 && i + 2 < in.size()) {
      // The curly apostrophe E2 80 99 gives 0x2000 | 0 | 0x19 = 0x2019, which the table turns into
      // byte 0x92.
      cp = uint32_t(c & 0x0F) << 12 | uint32_t(static_cast<unsigned char>(in[i + 1]) & 0x3F) << 6 |
           (static_cast<unsigned char>(in[i + 2]) & 0x3F);
      len = 3;
    } else {
      return false;
    }
    if (cp >= 0xA0 && cp <= 0xFF) {
      out += char(cp);
    } else if (cp < 0x80) {
      out += char(cp);
    } else {
      // Code points 0x80 to 0x9F also land here and are refused, because cp1252 uses those bytes
      // for other characters.
      auto it = kCp1252Extra.find(cp);
      if (it == kCp1252Extra.end()) return false;
      out += it->second;
    }
    i += len;
  }
  return true;
}

}  // namespace

StringSource parseStringSource(const std::string& utf8) {
  StringSource src;
  std::set<std::string> seen;
  size_t pos = 0;
  int lineNo = 0;
  // The test is <= so that an empty last line is still visited; the breaks on end == size stop the
  // loop there.
  while (pos <= utf8.size()) {
    size_t end = utf8.find('\n', pos);
    if (end == std::string::npos) end = utf8.size();
    std::string line = utf8.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') {
      if (end == utf8.size()) break;
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      src.errors.push_back("line " + std::to_string(lineNo) + ": no '='");
      continue;
    }
    StringEntry e;
    e.key = trim(line.substr(0, eq));
    e.line = lineNo;
    // Only the first '=' splits, so a text may hold more of them, and its spaces are kept while
    // the key's are trimmed. After a failed conversion the entry stays, with raw cut off before
    // the bad character.
    if (!toCp1252(line.substr(eq + 1), e.raw))
      src.errors.push_back("line " + std::to_string(lineNo) + ": a character outside code page 1252");
    if (!seen.insert(e.key).second)
      src.errors.push_back("line " + std::to_string(lineNo) + ": key " + e.key + " repeated");
    src.entries.push_back(e);
    if (end == utf8.size()) break;
  }
  return src;
}

std::string unescapeText(const std::string& raw) {
  std::string t = raw;
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') t = t.substr(1, t.size() - 2);
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    // Skipping the second character makes \\n a backslash and an n, not a line break. An unknown
    // escape or a final backslash stays as written.
    if (t[i] == '\\' && i + 1 < t.size()) {
      char n = t[i + 1];
      if (n == 'n') {
        out += '\n';
        ++i;
        continue;
      }
      if (n == '"' || n == '\\') {
        out += n;
        ++i;
        continue;
      }
    }
    out += t[i];
  }
  return out;
}

void checkStringSource(StringSource& src) {
  std::map<std::string, std::string> texts;
  // The checks run on unescaped text, so \n counts as one byte. For a repeated key the last entry
  // wins.
  for (const StringEntry& e : src.entries) texts[e.key] = unescapeText(e.raw);
  for (const TextKey& k : textKeys()) {
    auto it = texts.find(k.key);
    if (it == texts.end()) {
      src.errors.push_back("missing key " + k.key);
      continue;
    }
    std::string conv = formatConversions(it->second);
    if (conv != k.conversions)
      src.errors.push_back("key " + k.key + " has conversions \"" + conv + "\", the code passes \"" +
                           k.conversions + "\"");
    // Menu items are formatted into 256 bytes with "* %s *"; the long tutorial and briefing
    // texts are drawn verbatim.
    bool longText = k.key.rfind("TutorialTextStep", 0) == 0 || k.key.rfind("SolitaireBriefing", 0) == 0;
    // "* %s *" adds 4 characters and the terminator 1, so 251 + 4 + 1 = 256 is the longest fit.
    if (!longText && it->second.size() >= 252)
      src.errors.push_back("key " + k.key + " is 252 bytes or longer");
  }
  auto yes = texts.find("NetworkClientMenuPasswordYes"), no = texts.find("NetworkClientMenuPasswordNo");
  if (yes != texts.end() && no != texts.end() &&
      (yes->second.empty() || no->second.find(yes->second) != std::string::npos))
    src.errors.push_back(
        "NetworkClientMenuPasswordYes must be non-empty and not inside NetworkClientMenuPasswordNo");
}

std::string renderStringTable(const StringSource& src) {
  std::string out = "# Druvan string table (generated; edit the source text instead)\n";
  // raw goes out with its quotes and escapes intact, because the reader of the table resolves
  // them.
  for (const StringEntry& e : src.entries) out += e.key + "=" + e.raw + "\n";
  return out;
}
