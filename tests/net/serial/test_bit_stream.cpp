/*
 * Pins down the bit layout of CBitStream and how its read position behaves. Written values are
 * checked twice over: as raw storage bytes against literal tables, and by reading them back with
 * the same widths in the same order, since the stream records neither type nor width. Further
 * cases cover reads that run out of bits, resetting, growth by blocks, copying and moving bits
 * between streams. The two helpers give a stream's content as bytes or as text of 0 and 1, so that
 * streams with different alignments can be compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "net/serial/CBitStream.h"

namespace {

// The storage bytes that hold the stream's bits.
std::vector<std::uint8_t> storage(const CBitStream& stream) {
  std::vector<std::uint8_t> bytes;
  // Rounds up to whole bytes: 12 bits need (12 + 7) / 8 = 2.
  std::uint32_t count = (stream.getLength() + 7) / 8;
  for (std::uint32_t i = 0; i < count; ++i) {
    // A block holds 32 bytes, so byte 33 is bytes[1] of block 1.
    bytes.push_back(stream.getBlocks()[i / 32]->bytes[i % 32]);
  }
  return bytes;
}

// The stream's bits as a string of 0 and 1.
std::string bitString(CBitStream& stream) {
  // Reads from bit 0 until readBool fails at the end, then rewinds. The caller's read position is
  // lost, so a test that needs one must set it again afterwards.
  stream.setReadPos(0);
  std::string bits;
  bool bit = false;
  while (stream.readBool(&bit)) {
    bits += bit ? '1' : '0';
  }
  stream.setReadPos(0);
  return bits;
}

// One write and the exact storage it must leave. The bytes include the unused low bits of the last
// one, which must be zero.
struct LayoutCase {
  const char* name;
  std::function<void(CBitStream&)> write;
  std::uint32_t length;
  std::vector<std::uint8_t> bytes;
};

// The low byte goes out first, each byte from its top bit. 0x0ABC in 12 bits is therefore BC and
// then the four bits of A, giving BC A0. Signed values keep their low bits: -3 in 4 bits is 1101,
// stored as D0.
TEST(BitStream, WritesLayOutBitsMostSignificantFirstFromLittleEndianBytes) {
  const LayoutCase cases[] = {
      {"uint16 0x0ABC in 12 bits", [](CBitStream& s) { s.writeUInt16(0x0ABC, 12); }, 12, {0xBC, 0xA0}},
      {"bool then uint32 1",
       [](CBitStream& s) {
         s.writeBool(true);
         s.writeUInt32(1, 32);
       },
       33,
       {0x80, 0x80, 0x00, 0x00, 0x00}},
      {"write32 at a byte boundary",
       [](CBitStream& s) { s.write32(0x11223344); },
       32,
       {0x44, 0x33, 0x22, 0x11}},
      {"write64",
       [](CBitStream& s) { s.write64(0x0102030405060708ull); },
       64,
       {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
      {"int8 -3 in 4 bits", [](CBitStream& s) { s.writeInt8(-3, 4); }, 4, {0xD0}},
      {"int8 -100 in 4 bits", [](CBitStream& s) { s.writeInt8(-100, 4); }, 4, {0xC0}},
      {"positive value cut to its low bits", [](CBitStream& s) { s.writeUInt8(0xFF, 3); }, 3, {0xE0}},
      {"uint8 with 0 bits writes nothing", [](CBitStream& s) { s.writeUInt8(1, 0); }, 0, {}},
      {"int8 with 0 bits writes one bit", [](CBitStream& s) { s.writeInt8(-1, 0); }, 1, {0x80}},
      {"bit count above the width is cut", [](CBitStream& s) { s.writeUInt8(0x81, 40); }, 8, {0x81}},
      {"unaligned bytes",
       [](CBitStream& s) {
         // The single 0 bit shifts both bytes by one: 0 11111111 00000001 regroups as 7F, 80 and a
         // last 1 bit, stored as 80.
         s.writeBool(false);
         const std::uint8_t data[] = {0xFF, 0x01};
         s.writeBytes(data, 2);
       },
       17,
       {0x7F, 0x80, 0x80}},
  };
  for (const LayoutCase& c : cases) {
    CBitStream stream;
    c.write(stream);
    EXPECT_EQ(stream.getLength(), c.length) << c.name;
    EXPECT_EQ(storage(stream), c.bytes) << c.name;
  }
}

TEST(BitStream, SignedAndUnsignedReadsRoundTripAndSignExtend) {
  CBitStream stream;
  stream.writeUInt16(0x0ABC, 12);
  stream.writeInt8(-3, 4);
  stream.writeInt8(-100, 4);
  stream.writeInt32(-123456, 32);
  // The fields before this one fill 52 bits, so this one and the 64-bit value after it, at bit 59,
  // both start inside a byte.
  stream.writeInt64(-2, 7);
  stream.writeUInt64(0xFEDCBA9876543210ull, 64);
  stream.writeInt16(5, 3);

  std::uint16_t u16 = 0;
  std::int8_t i8a = 0, i8b = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  std::uint64_t u64 = 0;
  std::int16_t i16 = 0;
  ASSERT_TRUE(stream.readUInt16(&u16, 12));
  ASSERT_TRUE(stream.readInt8(&i8a, 4));
  ASSERT_TRUE(stream.readInt8(&i8b, 4));
  ASSERT_TRUE(stream.readInt32(&i32, 32));
  ASSERT_TRUE(stream.readInt64(&i64, 7));
  ASSERT_TRUE(stream.readUInt64(&u64, 64));
  ASSERT_TRUE(stream.readInt16(&i16, 3));
  EXPECT_EQ(u16, 0x0ABC);
  EXPECT_EQ(i8a, -3);
  // -100 is 0x9C, whose low four bits 1100 read as -4.
  EXPECT_EQ(i8b, -4);
  EXPECT_EQ(i32, -123456);
  EXPECT_EQ(i64, -2);
  EXPECT_EQ(u64, 0xFEDCBA9876543210ull);
  EXPECT_EQ(i16, -3);  // 5 in 3 bits is 101, whose top bit is the sign
  EXPECT_EQ(stream.getReadPos(), stream.getLength());
}

TEST(BitStream, ReadsPastTheEndFailWithoutMoving) {
  CBitStream stream;
  // One bit short of 32, so each 32-bit read below must fail although 31 bits are there.
  stream.writeUInt32(0x7FFFFFFF, 31);

  std::uint32_t u32 = 77;
  EXPECT_FALSE(stream.readUInt32(&u32, 32));
  EXPECT_EQ(u32, 0u);  // unsigned reads zero their output first
  std::int32_t i32 = 77;
  EXPECT_FALSE(stream.readInt32(&i32, 32));
  EXPECT_EQ(i32, 77);  // signed reads leave it
  std::uint8_t u8 = 9;
  std::uint8_t bytes[4] = {1, 2, 3, 4};
  std::uint32_t raw = 5;
  EXPECT_FALSE(stream.read32(&raw));
  EXPECT_EQ(raw, 5u);
  EXPECT_FALSE(stream.readBytes(bytes, 4));
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(stream.getReadPos(), 0u);

  // The failed reads consumed nothing, so a read that fits still succeeds from bit 0.
  EXPECT_TRUE(stream.readUInt8(&u8, 7));
  // A position beyond the end is cut to the length, 31, which leaves nothing for the next read.
  stream.setReadPos(1000);
  EXPECT_EQ(stream.getReadPos(), 31u);
  bool bit = true;
  EXPECT_FALSE(stream.readBool(&bit));
  EXPECT_TRUE(bit);
  // A byte count whose bit count overflows 32 bits must still fail.
  EXPECT_FALSE(stream.readBytes(bytes, 0x20000001u));
}

TEST(BitStream, ResetRewindsOrEmpties) {
  CBitStream stream;
  stream.writeUInt8(0xA5, 8);
  std::uint8_t value = 0;
  ASSERT_TRUE(stream.readUInt8(&value, 8));

  // Mode 1 only rewinds: the same byte can be read again.
  stream.reset(1);
  ASSERT_TRUE(stream.readUInt8(&value, 8));
  EXPECT_EQ(value, 0xA5);

  stream.reset(7);  // unknown modes do nothing
  EXPECT_EQ(stream.getLength(), 8u);

  stream.reset(0);
  EXPECT_EQ(stream.getLength(), 0u);
  // Two bits 11 must give C0. Bits left over from the earlier A5 would show up as E5.
  stream.writeUInt8(0x3, 2);
  EXPECT_EQ(storage(stream), (std::vector<std::uint8_t>{0xC0}));
}

TEST(BitStream, GrowsByWholeBlocksAndCopiesStartAtBitZero) {
  CBitStream stream;
  // A block holds 256 bits, so bit 257 forces a second one.
  for (int i = 0; i < 257; ++i) {
    stream.writeBool(i % 3 == 0);
  }
  EXPECT_EQ(stream.getBlocks().size(), 2u);
  bool bit = false;
  // Moves the source off bit 0, so that the copy's position of 0 is not merely inherited.
  stream.readBool(&bit);
  stream.readBool(&bit);

  CBitStream copy(static_cast<const IBitStream&>(stream));
  EXPECT_EQ(copy.getReadPos(), 0u);
  EXPECT_EQ(bitString(copy), bitString(stream));
  // The copy owns separate blocks; writing to one stream must not reach the other.
  EXPECT_NE(copy.getBlocks()[0], stream.getBlocks()[0]);

  CBitStream fromBlocks(stream.getBlocks(), 257);
  EXPECT_EQ(bitString(fromBlocks), bitString(stream));
  // The claimed length is cut to what two blocks can hold, 2 * 256 bits.
  CBitStream tooLong(stream.getBlocks(), 100000);
  EXPECT_EQ(tooLong.getLength(), 512u);
}

TEST(BitStream, StreamTransfersMoveBitsAcrossAlignments) {
  CBitStream source;
  source.writeUInt16(0x1FFF, 13);
  source.writeBool(false);
  source.writeUInt8(0x5, 3);

  CBitStream target;
  target.writeBool(true);
  // The source has 13 + 1 + 3 = 17 bits, so asking for 100 moves just those 17 and leaves its read
  // position at the end.
  target.writeStream(&source, 100);
  EXPECT_EQ(target.getLength(), 18u);
  EXPECT_EQ(source.getReadPos(), 17u);
  EXPECT_EQ(bitString(target), "1" + bitString(source));

  CBitStream part;
  source.setReadPos(2);
  ASSERT_TRUE(source.readStream(&part, 5));
  EXPECT_EQ(bitString(part), bitString(source).substr(2, 5));
  // bitString rewound the source, so the end is set again. Unlike writeStream, readStream fails
  // when fewer bits are left than asked for.
  source.setReadPos(17);
  EXPECT_FALSE(source.readStream(&part, 5));
  EXPECT_EQ(source.compress(), nullptr);
  EXPECT_EQ(source.decompress(), nullptr);
}

}  // namespace
