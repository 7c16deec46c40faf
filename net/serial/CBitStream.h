/*
 * Holds a sequence of bits in a list of 32-byte blocks, with one counter for the length and
 * another for the reading position, so a stream can be filled and then read back through the same
 * object. QzMemorySerializer puts typed values on top of it. The socket layer sends straight from
 * getBlocks() and getLength(), and rebuilds a stream from the blocks of a received frame. Reads
 * return bool, so a caller can tell when one failed.
 */
#pragma once

#include <cstdint>

#include "net/serial/IBitStream.h"

// The bit stream over pooled 32-byte blocks.
class CBitStream : public IBitStream {
 public:
  CBitStream();
  // Copies each block into a new pooled block; reading starts at bit 0. A
  // length beyond what the blocks hold is cut to their size.
  CBitStream(const BlockList& blocks, std::uint32_t lengthBits);
  // Copies the other stream's bits; reading starts at bit 0.
  explicit CBitStream(const IBitStream& source);
  // The blocks are held by raw pointer, so a memberwise copy would leave two streams pointing at
  // the same storage. That is why copying is declared here and assignment is deleted.
  CBitStream(const CBitStream& source);
  CBitStream& operator=(const CBitStream&) = delete;
  ~CBitStream() override;

  void reset(int mode) override;
  std::uint32_t getLength() const override { return m_length; }
  void setReadPos(std::uint32_t position) override;
  void writeStream(IBitStream* source, std::uint32_t bits) override;
  void writeBytes(const void* data, std::uint32_t count) override;
  void write64(std::uint64_t value) override;
  void write32(std::uint32_t value) override;
  // The width is in bits, laid out as IBitStream describes. For example, 0x234 in 12 bits goes out
  // as the byte 0x34 and then the four bits of 0x2.
  void writeInt64(std::int64_t value, std::uint32_t bits) override;
  void writeUInt64(std::uint64_t value, std::uint32_t bits) override;
  void writeInt32(std::int32_t value, std::uint32_t bits) override;
  void writeUInt32(std::uint32_t value, std::uint32_t bits) override;
  void writeInt16(std::int16_t value, std::uint32_t bits) override;
  void writeUInt16(std::uint16_t value, std::uint32_t bits) override;
  void writeInt8(std::int8_t value, std::uint32_t bits) override;
  void writeUInt8(std::uint8_t value, std::uint32_t bits) override;
  void writeBool(bool value) override;
  bool readStream(IBitStream* target, std::uint32_t bits) override;
  bool readBytes(void* data, std::uint32_t count) override;
  bool read64(std::uint64_t* out) override;
  bool read32(std::uint32_t* out) override;
  bool readInt64(std::int64_t* out, std::uint32_t bits) override;
  bool readUInt64(std::uint64_t* out, std::uint32_t bits) override;
  bool readInt32(std::int32_t* out, std::uint32_t bits) override;
  bool readUInt32(std::uint32_t* out, std::uint32_t bits) override;
  bool readInt16(std::int16_t* out, std::uint32_t bits) override;
  bool readUInt16(std::uint16_t* out, std::uint32_t bits) override;
  bool readInt8(std::int8_t* out, std::uint32_t bits) override;
  bool readUInt8(std::uint8_t* out, std::uint32_t bits) override;
  bool readBool(bool* out) override;
  const BlockList& getBlocks() const override { return m_blocks; }
  IBitStream* compress() override { return nullptr; }
  IBitStream* decompress() override { return nullptr; }

  // Index of the next bit to read (never beyond getLength()).
  std::uint32_t getReadPos() const { return m_readPosition; }

 private:
  void copyBlocks(const BlockList& blocks);
  void makeRoom(std::uint64_t bits);
  std::uint8_t& byteAt(std::uint64_t index);
  std::uint8_t byteAt(std::uint64_t index) const;
  void packBits(const std::uint8_t* data, std::uint64_t bits);
  bool unpackBits(std::uint8_t* data, std::uint64_t bits);
  void writeUnsigned(std::uint64_t value, std::uint32_t bits, std::uint32_t width);
  void writeSigned(std::int64_t value, std::uint32_t bits, std::uint32_t width);
  bool readUnsigned(std::uint64_t* out, std::uint32_t bits, std::uint32_t width);
  bool readSigned(std::int64_t* out, std::uint32_t bits, std::uint32_t width);

  // Order matters, as a block's index gives its bit range of 256 bits. Bit 300 is in byte 37,
  // which is byte 5 of block 1, under the mask 1 << 3.
  BlockList m_blocks;
  std::uint8_t m_scratch = 0;
  // Counted in bits, not bytes; the last byte may be partly used.
  std::uint32_t m_length = 0;
  std::uint32_t m_readPosition = 0;
};
