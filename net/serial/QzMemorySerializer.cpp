/*
 * Turns typed values into bits on an owned CBitStream and reads them back in the same order. The
 * wire carries no type tags, so the reader has to make the calls that mirror the writer's. Texts,
 * blocks and nested streams go out behind a 32-bit count, and the text and block readers compare
 * that count with bitsLeft() before they allocate. Return values count payload bits without that
 * prefix, and the way a failure is reported differs between the readers.
 */
#include "net/serial/QzMemorySerializer.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr std::uint32_t kCountBits = 32;

// Splits a character into UTF-16 units; returns how many (1 or 2).
unsigned toUtf16(wchar_t character, std::uint16_t units[2]) {
  std::uint32_t code = static_cast<std::uint32_t>(character);
  // Characters above U+FFFF become a surrogate pair. U+1F600 gives 0xF600 after the subtraction,
  // so the units are 0xD83D and 0xDE00.
  if (code > 0xFFFFu && code <= 0x10FFFFu) {
    code -= 0x10000u;
    units[0] = static_cast<std::uint16_t>(0xD800u + (code >> 10));
    units[1] = static_cast<std::uint16_t>(0xDC00u + (code & 0x3FFu));
    return 2;
  }
  units[0] = static_cast<std::uint16_t>(code);
  return 1;
}

}  // namespace

QzMemorySerializer::QzMemorySerializer() : m_stream(new CBitStream()) {}

QzMemorySerializer::QzMemorySerializer(const IBitStream& source) : m_stream(new CBitStream(source)) {}

QzMemorySerializer::~QzMemorySerializer() { delete m_stream; }

std::uint64_t QzMemorySerializer::bitsLeft() const {
  // The reading position never passes the length, so the difference cannot go below zero. It is
  // 64-bit to compare directly with the widened counts in the readers.
  return static_cast<std::uint64_t>(m_stream->getLength()) - m_stream->getReadPos();
}

std::uint32_t QzMemorySerializer::writeStream(QzMemorySerializer* other) {
  if (other == nullptr) {
    return 0;
  }
  // The whole of the other stream is written, whatever its reading position. The length goes first
  // so that readStream knows where the nested bits end.
  std::uint32_t length = other->m_stream->getLength();
  m_stream->writeUInt32(length, kCountBits);
  m_stream->writeStream(other->m_stream, length);
  return length;
}

std::uint32_t QzMemorySerializer::writeBool(bool value) {
  m_stream->writeBool(value);
  return 1;
}

std::uint32_t QzMemorySerializer::writeInt16(std::int16_t value) {
  m_stream->writeInt16(value, 16);
  return 16;
}

std::uint32_t QzMemorySerializer::writeUInt16(std::uint16_t value) {
  m_stream->writeUInt16(value, 16);
  return 16;
}

std::uint32_t QzMemorySerializer::writeUInt8(std::uint8_t value) {
  m_stream->writeUInt8(value, 8);
  return 8;
}

std::uint32_t QzMemorySerializer::writeInt8(std::int8_t value) {
  m_stream->writeInt8(value, 8);
  return 8;
}

std::uint32_t QzMemorySerializer::writeFloat(float value) {
  std::uint32_t raw = 0;
  static_assert(sizeof(raw) == sizeof(value), "float is 32 bits");
  // memcpy carries the bit pattern over unchanged, without a numeric conversion; readFloat does
  // the reverse.
  std::memcpy(&raw, &value, sizeof(raw));
  m_stream->writeUInt32(raw, 32);
  return 32;
}

std::uint32_t QzMemorySerializer::writeInt(std::int32_t value) {
  m_stream->writeInt32(value, 32);
  return 32;
}

std::uint32_t QzMemorySerializer::writeInt32(std::int32_t value) { return writeInt(value); }

std::uint32_t QzMemorySerializer::writeWString(const wchar_t* text) {
  // A null text puts nothing on the wire, not even a count, while an empty one writes a count of
  // 0.
  if (text == nullptr) {
    return 0;
  }
  std::vector<std::uint16_t> units;
  for (const wchar_t* p = text; *p != 0; ++p) {
    std::uint16_t pair[2];
    unsigned n = toUtf16(*p, pair);
    units.insert(units.end(), pair, pair + n);
  }
  // The count is in UTF-16 units, not characters, which is why the units are collected first. A
  // text of U+1F600 alone has the count 2 and returns 32.
  std::uint32_t count = static_cast<std::uint32_t>(units.size());
  m_stream->writeUInt32(count, kCountBits);
  for (std::uint16_t unit : units) {
    m_stream->writeUInt16(unit, 16);
  }
  return count * 16;
}

std::uint32_t QzMemorySerializer::writeString(const std::string& text) { return writeCString(text.c_str()); }

std::uint32_t QzMemorySerializer::writeCString(const char* text) {
  if (text == nullptr) {
    return 0;
  }
  // The text ends at its first zero character, also when it comes from writeString. The terminator
  // is not sent; readCString adds one.
  std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
  m_stream->writeUInt32(length, kCountBits);
  m_stream->writeBytes(text, length);
  return length * 8;
}

std::uint32_t QzMemorySerializer::writeBlock(const void* data, std::int32_t length) {
  // The count is written even for an empty block, and readBlock takes a count of 0 as no block.
  m_stream->writeUInt32(static_cast<std::uint32_t>(length), kCountBits);
  if (data == nullptr || length < 1) {
    return 0;
  }
  m_stream->writeBytes(data, static_cast<std::uint32_t>(length));
  return static_cast<std::uint32_t>(length) * 8;
}

std::uint32_t QzMemorySerializer::readStream(QzMemorySerializer* other) {
  if (other == nullptr) {
    return 0;
  }
  std::uint32_t count = 0;
  if (!m_stream->readUInt32(&count, kCountBits)) {
    return 0;
  }
  // Moves the nested bits into the other stream. A result of 0 stands for a failure as well as for
  // an empty nested stream.
  if (!m_stream->readStream(other->m_stream, count)) {
    return 0;
  }
  return count;
}

std::uint32_t QzMemorySerializer::readBool(bool* out) { return m_stream->readBool(out) ? 1 : 0; }

std::uint32_t QzMemorySerializer::readInt16(std::int16_t* out) {
  return m_stream->readInt16(out, 16) ? 16 : 0;
}

std::uint32_t QzMemorySerializer::readUInt16(std::uint16_t* out) {
  return m_stream->readUInt16(out, 16) ? 16 : 0;
}

std::uint32_t QzMemorySerializer::readUInt8(std::uint8_t* out) { return m_stream->readUInt8(out, 8) ? 8 : 0; }

std::uint32_t QzMemorySerializer::readInt8(std::int8_t* out) { return m_stream->readInt8(out, 8) ? 8 : 0; }

std::uint32_t QzMemorySerializer::readFloat(float* out) {
  std::uint32_t raw = 0;
  if (out == nullptr || !m_stream->read32(&raw)) {
    return 0;
  }
  std::memcpy(out, &raw, sizeof(raw));
  return 32;
}

std::uint32_t QzMemorySerializer::readInt(std::int32_t* out) { return m_stream->readInt32(out, 32) ? 32 : 0; }

std::uint32_t QzMemorySerializer::readUInt32(std::uint32_t* out) {
  return m_stream->readUInt32(out, 32) ? 32 : 0;
}

std::uint32_t QzMemorySerializer::readInt32(std::int32_t* out) { return readInt(out); }

// Reads the units first and then joins surrogate pairs. An empty text is a success that returns 0
// with an allocated empty string, so failure needs the separate value kReadFailed.
std::uint32_t QzMemorySerializer::readWString(wchar_t** out) {
  if (out == nullptr) {
    return kReadFailed;
  }
  *out = nullptr;
  std::uint32_t count = 0;
  if (!m_stream->readUInt32(&count, kCountBits)) {
    return kReadFailed;
  }
  // The count comes from the peer: check it against what is left before
  // allocating anything (in 64 bits, so a huge count cannot wrap).
  if (static_cast<std::uint64_t>(count) * 16 > bitsLeft()) {
    return kReadFailed;
  }
  std::vector<std::uint16_t> units(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // The result needs no test, since the check above made sure that all the units are there.
    m_stream->readUInt16(&units[i], 16);
  }
  // Joining pairs only shortens the text, so one element per unit plus the terminator is enough.
  // The count is widened before the addition so that it cannot wrap.
  wchar_t* text = new wchar_t[static_cast<std::size_t>(count) + 1];
  std::size_t length = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t unit = units[i];
    // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. A surrogate
    // without its partner is kept as a character of its own.
    if (unit >= 0xD800u && unit < 0xDC00u && i + 1 < count && units[i + 1] >= 0xDC00u &&
        units[i + 1] < 0xE000u) {
      unit = 0x10000u + ((unit - 0xD800u) << 10) + (units[i + 1] - 0xDC00u);
      ++i;
    }
    text[length++] = static_cast<wchar_t>(unit);
  }
  text[length] = 0;
  *out = text;
  // Cannot overflow, as the product was found to be no more than the bits left in a stream with a
  // 32-bit length.
  return count * 16;
}

std::uint32_t QzMemorySerializer::readCString(char** out) {
  if (out == nullptr) {
    return kReadFailed;
  }
  *out = nullptr;
  std::uint32_t length = 0;
  if (!m_stream->readUInt32(&length, kCountBits)) {
    return kReadFailed;
  }
  if (static_cast<std::uint64_t>(length) * 8 > bitsLeft()) {
    return kReadFailed;
  }
  char* text = new char[static_cast<std::size_t>(length) + 1];
  if (length > 0) {
    m_stream->readBytes(text, length);
  }
  text[length] = 0;
  *out = text;
  return length * 8;
}

// Unlike the text readers, this returns 0 for a failure and for an empty block alike; in both
// cases the output stays null.
std::uint32_t QzMemorySerializer::readBlock(void** out) {
  if (out == nullptr) {
    return 0;
  }
  *out = nullptr;
  std::uint32_t length = 0;
  if (!m_stream->readUInt32(&length, kCountBits) || length == 0) {
    return 0;
  }
  if (static_cast<std::uint64_t>(length) * 8 > bitsLeft()) {
    return 0;
  }
  auto* bytes = new std::uint8_t[length];
  m_stream->readBytes(bytes, length);
  *out = bytes;
  return length * 8;
}

std::uint32_t QzMemorySerializer::appendBits(QzMemorySerializer* other) {
  if (other == nullptr) {
    return 0;
  }
  std::uint32_t length = other->m_stream->getLength();
  // No length goes in front, unlike writeStream, so the bits simply continue this stream.
  m_stream->writeStream(other->m_stream, length);
  return length;
}

std::uint32_t QzMemorySerializer::writeBits(std::uint32_t value, std::uint32_t bits) {
  // The value is stored one higher, so 0xFFFFFFFF (-1) wraps to 0 and fits a narrow field. The
  // largest ordinary value is therefore 2^bits - 2: with 4 bits, 14 is stored as 15. readBits
  // takes the one off again.
  m_stream->writeUInt32(value + 1, bits);
  return bits;
}

std::uint32_t QzMemorySerializer::readBits(std::uint32_t* out, std::uint32_t bits) {
  std::uint32_t value = 0;
  if (out == nullptr || !m_stream->readUInt32(&value, bits)) {
    return 0;
  }
  *out = value - 1;
  // Success is reported as 1 rather than as the width.
  return 1;
}

std::uint32_t QzMemorySerializer::bits() { return m_stream->getLength(); }
