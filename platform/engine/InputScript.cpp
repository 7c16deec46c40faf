/*
 * Turns the text of an input script into a list of timed events. Each line is cut at '#', split at
 * whitespace and read as a frame number, a command and its arguments, with the helpers checking
 * numbers and button names. Events keep the order of the lines; nothing here sorts them by frame.
 * The first bad line ends the parse with its number in the error text, and the events of the lines
 * before it stay in the list.
 */
#include "platform/engine/InputScript.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/engine/HGE.h"

namespace {

// A number in decimal or with "0x" in hex, with an optional '-'; a leading 0 is not octal.
bool parseInt(const std::string& s, long lo, long hi, int* out) {
  const bool negative = !s.empty() && s[0] == '-';
  const char* digits = s.c_str() + (negative ? 1 : 0);
  const bool hex = digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X');
  if (hex) digits += 2;
  // strtol itself would skip blanks and take another sign, so the first character must be a digit
  // here. "-0x10" gives -16 and "010" gives 10; a letter without "0x" passes this test but stops
  // strtol at once.
  if (!std::isxdigit(static_cast<unsigned char>(*digits))) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(digits, &end, hex ? 16 : 10);
  if (*end != '\0' || errno != 0) return false;
  if (negative) v = -v;
  if (v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

bool parseFloat(const std::string& s, float* out) {
  // On an empty string strtof stops at the terminator, so the end check below would take it for 0.
  if (s.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  // Refuses trailing characters as well as "inf", "nan" and numbers too large for a float.
  if (*end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

int buttonCode(const std::string& s) {
  if (s == "left") return HGEK_LBUTTON;
  if (s == "right") return HGEK_RBUTTON;
  if (s == "middle") return HGEK_MBUTTON;
  return 0;
}

}  // namespace

bool parseInputScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  events->clear();
  while (std::getline(in, line)) {
    ++lineNo;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.empty()) continue;
    auto fail = [&](const char* why) {
      *error = "input script line " + std::to_string(lineNo) + ": " + why;
      return false;
    };
    ScriptEvent e;
    if (!parseInt(w[0], 1, 100000000, &e.frame)) return fail("bad frame number");
    const std::string cmd = w.size() > 1 ? w[1] : "";
    // With a frame number alone this wraps round, but cmd is then empty and no branch that reads
    // args is taken.
    size_t args = w.size() - 2;
    if (cmd == "mouse") {
      e.kind = ScriptEvent::Mouse;
      if (args != 2 || !parseFloat(w[2], &e.x) || !parseFloat(w[3], &e.y)) return fail("mouse needs x y");
      events->push_back(e);
    } else if (cmd == "leave") {
      e.kind = ScriptEvent::Leave;
      events->push_back(e);
    } else if (cmd == "down" || cmd == "up" || cmd == "click") {
      // The count is tested first, so w[2] is read only when it exists; code 0 means an unknown
      // name.
      if (args != 1 || !(e.button = buttonCode(w[2]))) return fail("button must be left, right or middle");
      e.kind = cmd == "up" ? ScriptEvent::Up : ScriptEvent::Down;
      events->push_back(e);
      // "10 click left" becomes Down and then Up, both in frame 10.
      if (cmd == "click") {
        e.kind = ScriptEvent::Up;
        events->push_back(e);
      }
    } else if (cmd == "key") {
      e.kind = ScriptEvent::Key;
      // Surrogates (0xD800-0xDFFF) are refused because they are not characters on their own.
      if (args < 1 || args > 2 || !parseInt(w[2], 0, 255, &e.key) ||
          (args == 2 && (!parseInt(w[3], 0, 0x10FFFF, &e.chr) || (e.chr >= 0xD800 && e.chr <= 0xDFFF))))
        return fail("key needs a code 0-255 and an optional character code point 0-0x10FFFF");
      events->push_back(e);
    } else if (cmd == "wait-file") {
      e.kind = ScriptEvent::WaitFile;
      if (args != 2 || !parseInt(w[2], 1, 100000000, &e.maxFrames))
        return fail("wait-file needs a frame count and a path");
      // The path is a single word, so it can hold neither blanks nor '#'.
      e.path = w[3];
      events->push_back(e);
    } else if (cmd == "wheel") {
      e.kind = ScriptEvent::Wheel;
      if (args != 1 || !parseInt(w[2], -1000, 1000, &e.notches)) return fail("wheel needs a notch count");
      events->push_back(e);
    } else {
      return fail("unknown command");
    }
  }
  return true;
}
