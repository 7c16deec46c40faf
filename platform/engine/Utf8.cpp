/*
 * Finds character boundaries in one place, next(), which the counting, cutting and checking
 * functions step through, so they agree on broken text too. Each call of next() moves at least one
 * byte forward, which is what ends their loops. append() encodes in the other direction and also
 * serves the code page conversion. fromStoredName() joins both halves to decide which encoding a
 * name is in.
 */
#include "platform/engine/Utf8.h"

#include <cstring>

namespace utf8 {

namespace {

// Code points of the cp1252 bytes 0x80-0x9F; 0 where the code page has none.
const uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

uint32_t next(const char* text, std::size_t size, std::size_t* at) {
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  const unsigned char lead = p[*at];
  ++*at;
  if (lead < 0x80) return lead;
  // The length of the sequence and the range its second byte must lie in, so that
  // overlong forms, surrogates and values above U+10FFFF are broken from their start.
  int extra = 0;
  unsigned char low = 0x80, high = 0xBF;
  uint32_t cp = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    cp = lead & 0x0F;
    // E0 followed by 80-9F would spell a value below 0x800, which has a shorter form.
    if (lead == 0xE0) low = 0xA0;
    // ED followed by A0-BF would spell a surrogate, D800-DFFF.
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return Replacement;  // a stray continuation byte or a byte that never starts one
  }
  for (int i = 0; i < extra; ++i) {
    if (*at >= size) return Replacement;
    const unsigned char c = p[*at];
    // The byte that does not fit is not consumed, so it starts the next character: E2 82 41 reads
    // as one Replacement and then 'A'.
    if (i == 0 ? (c < low || c > high) : !continuation(c)) return Replacement;
    // Each further byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = cp << 6 | (c & 0x3F);
    ++*at;
  }
  return cp;
}

void append(std::string& out, uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = Replacement;
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | cp >> 18);
    out += char(0x80 | (cp >> 12 & 0x3F));
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Walks from the start, since where a broken piece ends depends on the bytes before it. A
// three-byte character with maxBytes 2 gives 0.
std::size_t fitBytes(const char* text, std::size_t size, std::size_t maxBytes) {
  if (size <= maxBytes) return size;
  std::size_t at = 0, kept = 0;
  while (at < size) {
    next(text, size, &at);
    if (at > maxBytes) break;
    kept = at;
  }
  return kept;
}

std::size_t withoutCutTail(const char* text, std::size_t size) {
  const std::size_t last = lastCharacter(text, size);
  if (last == size) return size;
  const auto lead = static_cast<unsigned char>(text[last]);
  // The length the last lead byte promises. A byte that starts no sequence counts as 1, so it is
  // never taken for a cut character and stays.
  const std::size_t needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 1;
  std::size_t at = last;
  // A valid beginning of a longer sequence reads as one broken piece that reaches the end.
  if (size - last < needed && next(text, size, &at) == Replacement && at == size && lead < 0xF5) return last;
  return size;
}

// Scans the whole text forward, so the cost grows with its length.
std::size_t lastCharacter(const char* text, std::size_t size) {
  std::size_t at = 0, last = size;
  while (at < size) {
    last = at;
    next(text, size, &at);
  }
  return last;
}

void copyCut(char* out, std::size_t size, const char* text) {
  if (size == 0) return;
  if (text == nullptr) text = "";
  // Reads no more than size bytes of the text. A length equal to size means no terminator was
  // found there, so the text has to be cut to leave room for one.
  const std::size_t length = strnlen(text, size);
  const std::size_t kept = length < size ? length : fitBytes(text, length, size - 1);
  // memmove, unlike memcpy, allows out and text to overlap.
  std::memmove(out, text, kept);
  out[kept] = '\0';
}

std::size_t length(const char* text, std::size_t size) {
  std::size_t at = 0, n = 0;
  for (; at < size; ++n) next(text, size, &at);
  return n;
}

uint32_t fromCp1252(unsigned char byte) {
  // Outside 0x80-0x9F the code page agrees with Unicode, so the byte is its own code point.
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const uint32_t cp = kCp1252High[byte - 0x80];
  return cp != 0 ? cp : Replacement;
}

std::string fromCp1252(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) append(out, fromCp1252(static_cast<unsigned char>(c)));
  return out;
}

bool isWhole(const char* text, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    const std::size_t from = at;
    // next() returns the same value for a broken piece and for a written-out U+FFFD. The bytes
    // tell them apart; the length alone would not, as a four-byte sequence missing its last byte
    // is also three bytes long.
    if (next(text, size, &at) == Replacement &&
        (at - from != 3 || std::memcmp(text + from, "\xEF\xBF\xBD", 3) != 0))
      return false;
  }
  return true;
}

std::string fromStoredName(const std::string& name, std::size_t fieldBytes) {
  const std::size_t whole =
      name.size() >= fieldBytes ? withoutCutTail(name.data(), name.size()) : name.size();
  if (isWhole(name.data(), whole)) return name.substr(0, whole);
  // Converts the entire name, not the shortened one: in a single-byte encoding the last byte is a
  // letter of its own.
  return fromCp1252(name);
}

}  // namespace utf8
