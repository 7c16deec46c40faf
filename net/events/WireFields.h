#pragma once

#include <cstdint>
#include <string>

#include "net/serial/QzMemorySerializer.h"

// Field readers for the messages' deserialize: each is true only when the
// whole field was there.
namespace wire {

inline bool readInt32(QzMemorySerializer& reader, std::int32_t& out) { return reader.readInt32(&out) == 32; }
inline bool readUInt16(QzMemorySerializer& reader, std::uint16_t& out) {
  return reader.readUInt16(&out) == 16;
}
inline bool readFloat(QzMemorySerializer& reader, float& out) { return reader.readFloat(&out) == 32; }
inline bool readBool(QzMemorySerializer& reader, bool& out) { return reader.readBool(&out) == 1; }

// A block of exactly `size` bytes into out; false (out untouched) for a
// missing block or one of another length.
bool readExactBlock(QzMemorySerializer& reader, std::uint8_t* out, std::uint32_t size);

}  // namespace wire
