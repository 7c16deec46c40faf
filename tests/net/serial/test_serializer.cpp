/*
 * Checks what QzMemorySerializer writes, what its calls return and how its reads fail. A test
 * typically fills a writer, compares its bits with literal bytes or a total, then builds a reader
 * on the writer's stream and reads the fields in the order they were written. Strings, blocks and
 * nested streams carry a 32-bit count in front, which the returned sizes leave out. Hand-made word
 * streams supply counts that no data backs. The last test covers the length limit of formatText.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "net/serial/FormatText.h"
#include "net/serial/QzMemorySerializer.h"

namespace {

std::vector<std::uint8_t> storage(const IBitStream& stream) {
  std::vector<std::uint8_t> bytes;
  std::uint32_t count = (stream.getLength() + 7) / 8;
  for (std::uint32_t i = 0; i < count; ++i) {
    bytes.push_back(stream.getBlocks()[i / 32]->bytes[i % 32]);
  }
  return bytes;
}

// A reader over a stream of raw little-endian u32 words.
QzMemorySerializer readerOfWords(const std::vector<std::uint32_t>& words) {
  CBitStream stream;
  for (std::uint32_t w : words) {
    stream.write32(w);
  }
  // The stream is local, so the returned reader has to hold its own copy of the bits.
  return QzMemorySerializer(static_cast<const IBitStream&>(stream));
}

TEST(Serializer, CStringEncodingAndRoundTrip) {
  QzMemorySerializer writer;
  // Returns the 16 bits of text alone, although the stream grows by 48 with the count.
  EXPECT_EQ(writer.writeCString("ab"), 16u);
  EXPECT_EQ(storage(*writer.getStream()), (std::vector<std::uint8_t>{0x02, 0, 0, 0, 0x61, 0x62}));
  EXPECT_EQ(writer.writeCString(""), 0u);
  // The empty string and null together add 32 bits, one zero count, so the reader below finds a
  // single empty string for the two calls.
  EXPECT_EQ(writer.writeCString(nullptr), 0u);
  // The text ends at its embedded zero: only x is written, and it reads back as such.
  EXPECT_EQ(writer.writeString(std::string("x\0y", 3)), 8u);
  EXPECT_EQ(writer.bits(), 48u + 32u + 40u);

  QzMemorySerializer reader(*writer.getStream());
  char* text = nullptr;
  EXPECT_EQ(reader.readCString(&text), 16u);
  EXPECT_STREQ(text, "ab");
  delete[] text;
  // An empty string is a success with 0 bits and an allocated "", which the caller must delete.
  // Failure has its own value, kReadFailed.
  EXPECT_EQ(reader.readCString(&text), 0u);
  EXPECT_STREQ(text, "");
  delete[] text;
  EXPECT_EQ(reader.readCString(&text), 8u);
  EXPECT_STREQ(text, "x");
  delete[] text;
  text = reinterpret_cast<char*>(&reader);  // a stale value the failed read must clear
  EXPECT_EQ(reader.readCString(&text), QzMemorySerializer::kReadFailed);
  EXPECT_EQ(text, nullptr);
}

TEST(Serializer, CountsBeyondTheDataFailBeforeAllocating) {
  struct Case {
    const char* name;
    std::uint32_t count;
  };
  // A count near 2^29 makes count * 8 wrap to a small number in 32 bits.
  const Case cases[] = {{"1000 with 64 bits left", 1000},
                        {"2^29 + 1", 0x20000001u},
                        {"all ones", 0xFFFFFFFFu},
                        {"2^28 + 1 (wide wraps at 16 bits a unit)", 0x10000001u}};
  // Each count is followed by 64 bits of data. 0x20000001 * 8 wraps to 8 in 32 bits, and
  // 0x10000001 * 16 wraps to 16; both would seem to fit, so the size must be compared without
  // wrapping. The output starts as a non-null pointer to show that failure clears it.
  for (const Case& c : cases) {
    {
      QzMemorySerializer reader = readerOfWords({c.count, 0x64636261u, 0x68676665u});
      char* text = reinterpret_cast<char*>(&reader);
      EXPECT_EQ(reader.readCString(&text), QzMemorySerializer::kReadFailed) << c.name;
      EXPECT_EQ(text, nullptr) << c.name;
    }
    {
      QzMemorySerializer reader = readerOfWords({c.count, 0x64636261u, 0x68676665u});
      wchar_t* text = reinterpret_cast<wchar_t*>(&reader);
      EXPECT_EQ(reader.readWString(&text), QzMemorySerializer::kReadFailed) << c.name;
      EXPECT_EQ(text, nullptr) << c.name;
    }
    {
      QzMemorySerializer reader = readerOfWords({c.count, 0x64636261u, 0x68676665u});
      void* block = &reader;
      // readBlock reports failure as 0, not as kReadFailed.
      EXPECT_EQ(reader.readBlock(&block), 0u) << c.name;
      EXPECT_EQ(block, nullptr) << c.name;
    }
  }
  // A missing count fails as well and also clears the output.
  QzMemorySerializer empty = readerOfWords({});
  char* text = reinterpret_cast<char*>(&empty);
  EXPECT_EQ(empty.readCString(&text), QzMemorySerializer::kReadFailed);
  EXPECT_EQ(text, nullptr);
}

TEST(Serializer, WideStringsUseSixteenBitUnits) {
  // The last character needs a wchar_t wider than 16 bits. 0x1F600 less 0x10000 is 0xF600, which
  // splits into D83D and DE00, stored as 3D D8 00 DE. The count is thus 4 units for three
  // characters.
  const wchar_t text[] = {L'a', static_cast<wchar_t>(0x00E9), static_cast<wchar_t>(0x1F600), 0};
  QzMemorySerializer writer;
  EXPECT_EQ(writer.writeWString(text), 4u * 16u);  // the emoji is a surrogate pair
  EXPECT_EQ(writer.writeWString(L""), 0u);
  EXPECT_EQ(writer.writeWString(nullptr), 0u);
  EXPECT_EQ(storage(*writer.getStream()),
            (std::vector<std::uint8_t>{4, 0, 0, 0, 0x61, 0, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 0, 0, 0, 0}));

  QzMemorySerializer reader(*writer.getStream());
  wchar_t* back = nullptr;
  // The size is again in 16-bit units, while the pair has been joined back into one wchar_t.
  EXPECT_EQ(reader.readWString(&back), 64u);
  EXPECT_EQ(std::wstring(back), std::wstring(text));
  delete[] back;
  EXPECT_EQ(reader.readWString(&back), 0u);
  EXPECT_EQ(std::wstring(back), L"");
  delete[] back;
}

TEST(Serializer, ScalarsAndBiasedBitsRoundTrip) {
  QzMemorySerializer writer;
  // One bit in front puts the later fields off byte boundaries. With the 32 ones of -1 it makes 33
  // ones: four FF bytes and 80.
  EXPECT_EQ(writer.writeBool(true), 1u);
  EXPECT_EQ(writer.writeInt32(-1), 32u);
  EXPECT_EQ(storage(*writer.getStream()), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0x80}));
  EXPECT_EQ(writer.writeInt16(-300), 16u);
  EXPECT_EQ(writer.writeUInt16(65000), 16u);
  EXPECT_EQ(writer.writeInt8(-128), 8u);
  EXPECT_EQ(writer.writeUInt8(200), 8u);
  EXPECT_EQ(writer.writeFloat(-1.5f), 32u);
  EXPECT_EQ(writer.writeInt(123), 32u);
  // writeBits stores the value plus one, cut to the width: 0xFFFFFFFF wraps to 0000.
  EXPECT_EQ(writer.writeBits(0xFFFFFFFFu, 4), 4u);
  EXPECT_EQ(writer.writeBits(6, 3), 3u);

  QzMemorySerializer reader(*writer.getStream());
  bool flag = false;
  std::int32_t i32 = 0;
  std::int16_t i16 = 0;
  std::uint16_t u16 = 0;
  std::int8_t i8 = 0;
  std::uint8_t u8 = 0;
  float f = 0;
  std::int32_t plain = 0;
  std::uint32_t biasedA = 0, biasedB = 0;
  EXPECT_EQ(reader.readBool(&flag), 1u);
  EXPECT_EQ(reader.readInt32(&i32), 32u);
  EXPECT_EQ(reader.readInt16(&i16), 16u);
  EXPECT_EQ(reader.readUInt16(&u16), 16u);
  EXPECT_EQ(reader.readInt8(&i8), 8u);
  EXPECT_EQ(reader.readUInt8(&u8), 8u);
  EXPECT_EQ(reader.readFloat(&f), 32u);
  EXPECT_EQ(reader.readInt(&plain), 32u);
  // readBits returns 1 for success, not the width as the other scalar reads do.
  EXPECT_EQ(reader.readBits(&biasedA, 4), 1u);
  EXPECT_EQ(reader.readBits(&biasedB, 3), 1u);
  EXPECT_TRUE(flag);
  EXPECT_EQ(i32, -1);
  EXPECT_EQ(i16, -300);
  EXPECT_EQ(u16, 65000);
  EXPECT_EQ(i8, -128);
  EXPECT_EQ(u8, 200);
  EXPECT_EQ(f, -1.5f);
  EXPECT_EQ(plain, 123);
  EXPECT_EQ(biasedA, 0xFFFFFFFFu);  // a field of 0000
  EXPECT_EQ(biasedB, 6u);           // stored as 7, the field 111

  std::uint16_t after = 5;
  // Nothing is left. The failed readUInt16 zeroes its output, whereas the failed readBits below
  // leaves it alone.
  EXPECT_EQ(reader.readUInt16(&after), 0u);
  EXPECT_EQ(after, 0);
  std::uint32_t untouched = 9;
  EXPECT_EQ(reader.readBits(&untouched, 4), 0u);
  EXPECT_EQ(untouched, 9u);
}

TEST(Serializer, BlocksAndNestedStreams) {
  const std::uint8_t bytes[] = {1, 2, 3};
  QzMemorySerializer inner;
  inner.writeBool(true);
  inner.writeUInt8(0x42);

  QzMemorySerializer writer;
  EXPECT_EQ(writer.writeBlock(bytes, 3), 24u);
  EXPECT_EQ(writer.writeBlock(bytes, 0), 0u);
  EXPECT_EQ(writer.writeBlock(nullptr, 5), 0u);  // the count goes out, no bytes
  EXPECT_EQ(writer.writeStream(&inner), 9u);
  // appendBits adds the 9 bits bare, while writeStream puts a 32-bit length before them.
  EXPECT_EQ(writer.appendBits(&inner), 9u);
  EXPECT_EQ(writer.writeStream(nullptr), 0u);
  // Four counts of 32 bits, 24 bits of block and twice 9 bits make 170; the null stream adds
  // nothing.
  EXPECT_EQ(writer.bits(), 32u + 24u + 32u + 32u + 32u + 9u + 9u);

  QzMemorySerializer reader(*writer.getStream());
  void* block = nullptr;
  EXPECT_EQ(reader.readBlock(&block), 24u);
  EXPECT_EQ(std::memcmp(block, bytes, 3), 0);
  delete[] static_cast<std::uint8_t*>(block);
  block = &reader;
  EXPECT_EQ(reader.readBlock(&block), 0u);  // length 0 counts as failure
  EXPECT_EQ(block, nullptr);
  std::uint32_t promised = 0;
  // Read as a plain number because readBlock would succeed here: it would take 5 bytes, 40 bits,
  // out of the 50 that belong to the nested stream and the appended bits.
  EXPECT_EQ(reader.readUInt32(&promised), 32u);  // the count 5 with no bytes behind it
  EXPECT_EQ(promised, 5u);

  QzMemorySerializer nested;
  EXPECT_EQ(reader.readStream(&nested), 9u);
  // The nested serializer receives the 9 bits without their length, ready to be read from the
  // start.
  EXPECT_EQ(nested.bits(), 9u);
  bool flag = false;
  std::uint8_t value = 0;
  EXPECT_EQ(nested.readBool(&flag), 1u);
  EXPECT_EQ(nested.readUInt8(&value), 8u);
  EXPECT_TRUE(flag);
  EXPECT_EQ(value, 0x42);
  EXPECT_EQ(reader.readStream(nullptr), 0u);
}

TEST(FormatText, BoundsTheResult) {
  struct Case {
    std::size_t length;
    bool whole;
  };
  // Up to 2047 characters come back whole; a longer result is dropped entirely and gives an empty
  // string, not a shortened one.
  const Case cases[] = {{0, true}, {2047, true}, {2048, false}, {3000, false}};
  for (const Case& c : cases) {
    std::string text(c.length, 'q');
    std::string result = formatText("%s", text.c_str());
    EXPECT_EQ(result, c.whole ? text : std::string()) << c.length;
  }
  EXPECT_EQ(formatText("P%d %s", 2, "%s%n"), "P2 %s%n");  // a text argument is never a format
  EXPECT_EQ(formatText(nullptr), "");
}

}  // namespace
