#pragma once

#include <cstdint>
#include <vector>

#include "net/serial/SerialPools.h"

// A growable buffer of unaligned bits, the carrier of every LAN message.
//
// Bit i of a stream is bit (7 - i % 8) of storage byte i / 8, so the first bit
// is the most significant bit of the first byte. Multi-byte values go from
// their little-endian bytes, each byte most significant bit first; a width
// that is not a multiple of 8 takes only the low (width % 8) bits of the last
// byte, highest first.
class IBitStream {
 public:
  using BlockList = std::vector<StreamBlock*>;

  virtual ~IBitStream() = default;

  // Mode 0 or 2 empties the stream (storage kept), mode 1 rewinds reading.
  virtual void reset(int mode) = 0;
  virtual std::uint32_t getLength() const = 0;
  virtual void setReadPos(std::uint32_t position) = 0;
  virtual void writeStream(IBitStream* source, std::uint32_t bits) = 0;
  virtual void writeBytes(const void* data, std::uint32_t count) = 0;
  virtual void write64(std::uint64_t value) = 0;
  virtual void write32(std::uint32_t value) = 0;
  virtual void writeInt64(std::int64_t value, std::uint32_t bits) = 0;
  virtual void writeUInt64(std::uint64_t value, std::uint32_t bits) = 0;
  virtual void writeInt32(std::int32_t value, std::uint32_t bits) = 0;
  virtual void writeUInt32(std::uint32_t value, std::uint32_t bits) = 0;
  virtual void writeInt16(std::int16_t value, std::uint32_t bits) = 0;
  virtual void writeUInt16(std::uint16_t value, std::uint32_t bits) = 0;
  virtual void writeInt8(std::int8_t value, std::uint32_t bits) = 0;
  virtual void writeUInt8(std::uint8_t value, std::uint32_t bits) = 0;
  virtual void writeBool(bool value) = 0;
  virtual bool readStream(IBitStream* target, std::uint32_t bits) = 0;
  virtual bool readBytes(void* data, std::uint32_t count) = 0;
  virtual bool read64(std::uint64_t* out) = 0;
  virtual bool read32(std::uint32_t* out) = 0;
  virtual bool readInt64(std::int64_t* out, std::uint32_t bits) = 0;
  virtual bool readUInt64(std::uint64_t* out, std::uint32_t bits) = 0;
  virtual bool readInt32(std::int32_t* out, std::uint32_t bits) = 0;
  virtual bool readUInt32(std::uint32_t* out, std::uint32_t bits) = 0;
  virtual bool readInt16(std::int16_t* out, std::uint32_t bits) = 0;
  virtual bool readUInt16(std::uint16_t* out, std::uint32_t bits) = 0;
  virtual bool readInt8(std::int8_t* out, std::uint32_t bits) = 0;
  virtual bool readUInt8(std::uint8_t* out, std::uint32_t bits) = 0;
  virtual bool readBool(bool* out) = 0;
  // The storage blocks, StreamBlock::kSize bytes each, in order.
  virtual const BlockList& getBlocks() const = 0;
  // Entries of an optional coder; none is installed, so both return null.
  virtual IBitStream* compress() = 0;
  virtual IBitStream* decompress() = 0;
};

// Heap-allocated streams (the caller deletes them): an empty one, one built
// from copies of the given blocks with the given length, and a copy of another
// stream that starts reading at bit 0.
IBitStream* createBitStream();
IBitStream* createBitStream(const IBitStream::BlockList& blocks, std::uint32_t lengthBits);
IBitStream* createBitStream(const IBitStream& source);
