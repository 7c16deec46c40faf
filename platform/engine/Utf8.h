// UTF-8 text: player names, typed characters and every text the fonts draw are held as
// UTF-8. Broken sequences are never an error: each maximal broken piece reads as one
// replacement character, so that measuring, cutting and drawing agree on where a
// character begins and ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace utf8 {

// The character drawn for a broken sequence or one a font lacks.
constexpr uint32_t Replacement = 0xFFFD;

// The character starting at text[*at] of a text of `size` bytes; *at moves past it.
// Overlong forms, surrogates, values above U+10FFFF, stray continuation bytes and
// sequences cut short read as Replacement (a cut-short sequence as one, however many
// of its bytes are there). *at must be below size.
uint32_t next(const char* text, std::size_t size, std::size_t* at);

// Appends the UTF-8 form of a code point (Replacement for one that has none).
void append(std::string& out, uint32_t codePoint);

// The longest beginning of the text of at most maxBytes bytes that ends between two
// characters, as a byte count.
std::size_t fitBytes(const char* text, std::size_t size, std::size_t maxBytes);

// The size of the text without a sequence at its end that was cut short (a text cut to
// a byte bound may end inside a character); other broken pieces stay.
std::size_t withoutCutTail(const char* text, std::size_t size);

// The byte offset of the last character of the text (size when it is empty).
std::size_t lastCharacter(const char* text, std::size_t size);

// Copies the zero-terminated text into out (size bytes, always terminated when size > 0),
// cut between two characters where it does not fit.
void copyCut(char* out, std::size_t size, const char* text);

// The number of characters of the text.
std::size_t length(const char* text, std::size_t size);

// The Unicode code point of a code-page-1252 byte (Replacement for the five bytes that
// have none, 0 for 0).
uint32_t fromCp1252(unsigned char byte);
// Code-page-1252 text as UTF-8.
std::string fromCp1252(const std::string& text);

// Whether the text holds no broken piece (a replacement character written out as UTF-8
// is whole).
bool isWhole(const char* text, std::size_t size);

// A stored name as UTF-8. Names were once kept as code-page-1252 bytes: a name that is not
// whole UTF-8 is read as such. A name that fills its field of `fieldBytes` bytes (or runs
// past it) was cut to that bound and may end inside a character: there a sequence cut
// short at its end is dropped rather than taken for code-page-1252 letters. A shorter name
// was never cut, so a last byte such as 0xE9 (the "é" of "René") is a code-page-1252 letter.
std::string fromStoredName(const std::string& name, std::size_t fieldBytes);

}  // namespace utf8
