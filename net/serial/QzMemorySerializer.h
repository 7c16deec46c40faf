#pragma once

#include <cstdint>
#include <string>

#include "net/serial/CBitStream.h"
#include "net/serial/QzSerializer.h"

// Writes typed values into a bit stream and reads them back, with the wire
// encodings of the LAN protocol: integers by width, float as its IEEE bits,
// texts and blocks as a u32 count followed by their units, wide texts with
// 16-bit units (UTF-16; characters above U+FFFF take two units).
//
// Every operation returns the bits written or read. Texts and blocks that a
// read returns are allocated with new[]; the caller frees them with delete[].
// A failed text or block read leaves its output null.
class QzMemorySerializer : public QzSerializer {
 public:
  static constexpr std::uint32_t kReadFailed = 0xFFFFFFFFu;

  // A writer over a new empty stream.
  QzMemorySerializer();
  // A reader over a copy of the given stream, starting at its first bit.
  explicit QzMemorySerializer(const IBitStream& source);
  ~QzMemorySerializer() override;
  QzMemorySerializer(const QzMemorySerializer&) = delete;
  QzMemorySerializer& operator=(const QzMemorySerializer&) = delete;

  virtual std::uint32_t writeStream(QzMemorySerializer* other);
  virtual std::uint32_t writeBool(bool value);
  virtual std::uint32_t writeInt16(std::int16_t value);
  virtual std::uint32_t writeUInt16(std::uint16_t value);
  virtual std::uint32_t writeUInt8(std::uint8_t value);
  virtual std::uint32_t writeInt8(std::int8_t value);
  virtual std::uint32_t writeFloat(float value);
  virtual std::uint32_t writeInt(std::int32_t value);
  virtual std::uint32_t writeInt32(std::int32_t value);
  virtual std::uint32_t writeWString(const wchar_t* text);
  virtual std::uint32_t writeString(const std::string& text);
  virtual std::uint32_t writeCString(const char* text);
  virtual std::uint32_t writeBlock(const void* data, std::int32_t length);
  virtual std::uint32_t readStream(QzMemorySerializer* other);
  virtual std::uint32_t readBool(bool* out);
  virtual std::uint32_t readInt16(std::int16_t* out);
  virtual std::uint32_t readUInt16(std::uint16_t* out);
  virtual std::uint32_t readUInt8(std::uint8_t* out);
  virtual std::uint32_t readInt8(std::int8_t* out);
  virtual std::uint32_t readFloat(float* out);
  virtual std::uint32_t readInt(std::int32_t* out);
  virtual std::uint32_t readUInt32(std::uint32_t* out);
  virtual std::uint32_t readInt32(std::int32_t* out);
  virtual std::uint32_t readWString(wchar_t** out);
  virtual std::uint32_t readCString(char** out);
  virtual std::uint32_t readBlock(void** out);
  virtual std::uint32_t appendBits(QzMemorySerializer* other);
  virtual std::uint32_t writeBits(std::uint32_t value, std::uint32_t bits);
  virtual std::uint32_t readBits(std::uint32_t* out, std::uint32_t bits);
  // Length of the whole stream in bits (not what is left to read).
  virtual std::uint32_t bits();

  // The owned stream (what a writer hands to the socket layer).
  IBitStream* getStream() { return m_stream; }
  const IBitStream* getStream() const { return m_stream; }

 private:
  // Bits not yet read.
  std::uint64_t bitsLeft() const;

  CBitStream* m_stream;
};
