/*
 * Builds encoded frames, feeds them to a FrameAssembler in chosen pieces, and checks what reaches
 * the sink and which blocks are held at each point. Bytes go from frameBytes through the fixture's
 * feed into the assembler, whose sink copies each finished frame into frames. CountingAllocator
 * supplies the blocks and fails a test if one is still out when the allocator is destroyed. A test
 * therefore checks for leaks even when it never looks at the allocator itself.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/net/FrameAssembler.h"

namespace {

// Hands out zero-filled blocks and checks that every one comes back.
class CountingAllocator : public FrameBlockAllocator {
 public:
  ~CountingAllocator() override { EXPECT_TRUE(m_out.empty()) << m_out.size() << " blocks not returned"; }
  std::uint8_t* takeBlock() override {
    auto* block = new std::uint8_t[kBlockSize]();
    m_out.insert(block);
    ++taken;
    return block;
  }
  void giveBlock(std::uint8_t* block) override {
    // The erase count is 1 only for a block that is currently out, so a foreign pointer or a
    // second return of the same block fails the expectation.
    EXPECT_EQ(m_out.erase(block), 1u);
    delete[] block;
  }
  std::size_t outstanding() const { return m_out.size(); }
  std::size_t taken = 0;

 private:
  std::set<std::uint8_t*> m_out;
};

struct Delivered {
  std::uint32_t sequence;
  std::uint32_t payloadBits;
  std::size_t blocks;
  std::vector<std::uint8_t> payload;
};

// The payload is the bit count rounded up to whole bytes: 9 bits give (9 + 7) / 8 = 2 bytes after
// the header, and 0 bits give a header alone. The bytes count up from fill, so a swapped or lost
// byte shows in a comparison.
std::vector<std::uint8_t> frameBytes(std::uint32_t sequence, std::uint32_t bits, std::uint8_t fill) {
  std::vector<std::uint8_t> bytes(FrameHeader::kSize);
  FrameHeader{sequence, bits}.encode(bytes.data());
  for (std::uint32_t i = 0; i < (bits + 7) / 8; ++i) {
    bytes.push_back(static_cast<std::uint8_t>(fill + i));
  }
  return bytes;
}

class Assembler : public ::testing::Test {
 protected:
  // Feeds the bytes in pieces of the given sizes (the rest in one piece).
  bool feed(const std::vector<std::uint8_t>& bytes, std::vector<std::size_t> pieces = {}) {
    std::size_t at = 0;
    bool open = true;
    for (std::size_t piece : pieces) {
      // Only the result of the last call is kept. The pieces must not add up to more than the
      // vector holds, since nothing here checks them against its size.
      open = assembler.feed(bytes.data() + at, piece, sink);
      at += piece;
    }
    if (at < bytes.size()) {
      open = assembler.feed(bytes.data() + at, bytes.size() - at, sink);
    }
    return open;
  }

  // Declared before the assembler and so destroyed after it: the allocator's final check runs once
  // the assembler is gone.
  CountingAllocator allocator;
  FrameAssembler assembler{allocator};
  std::vector<Delivered> frames;
  // The payload is copied out here because the blocks are back with the allocator by the time feed
  // returns. Payload byte 32 is the first byte of the second block: 32 / 32 = 1, 32 % 32 = 0.
  FrameAssembler::FrameSink sink = [this](const FrameAssembler::Frame& frame) {
    Delivered d{frame.sequence, frame.payloadBits, frame.blocks.size(), {}};
    std::uint32_t bytes = (frame.payloadBits + 7) / 8;
    for (std::uint32_t i = 0; i < bytes; ++i) {
      d.payload.push_back(frame.blocks[i / 32][i % 32]);
    }
    frames.push_back(d);
  };
};

TEST(FrameHeaderTest, IsBigEndian) {
  std::uint8_t bytes[FrameHeader::kSize];
  FrameHeader{0x01020304u, 0x0A0B0C0Du}.encode(bytes);
  const std::uint8_t expected[] = {1, 2, 3, 4, 0x0A, 0x0B, 0x0C, 0x0D};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof(bytes)), 0);
  FrameHeader back = FrameHeader::decode(bytes);
  EXPECT_EQ(back.sequence, 0x01020304u);
  EXPECT_EQ(back.payloadBits, 0x0A0B0C0Du);
}

TEST_F(Assembler, BuildsFramesFromAnySplitOfTheBytes) {
  struct Case {
    const char* name;
    std::uint32_t bits;
    std::vector<std::size_t> pieces;
    std::size_t blocks;
  };
  // The pieces count the 8 header bytes too. 40 bits make 8 + 5 = 13 single bytes, and {8, 31, 1}
  // stops one byte short of a full 32-byte payload before completing it. One bit more, 257, needs
  // 33 bytes and so a second block.
  const Case cases[] = {
      {"one bit in one piece", 1, {}, 1},
      {"header as 3 + 5 bytes", 12, {3, 5}, 1},
      {"byte by byte", 40, std::vector<std::size_t>(13, 1), 1},
      {"257 bits in two blocks", 257, {}, 2},
      {"exactly one block", 256, {8, 31, 1}, 1},
  };
  std::uint32_t sequence = 0;
  for (const Case& c : cases) {
    frames.clear();
    std::vector<std::uint8_t> bytes = frameBytes(sequence, c.bits, 0x40);
    EXPECT_TRUE(feed(bytes, c.pieces)) << c.name;
    ASSERT_EQ(frames.size(), 1u) << c.name;
    EXPECT_EQ(frames[0].sequence, sequence) << c.name;
    EXPECT_EQ(frames[0].payloadBits, c.bits) << c.name;
    EXPECT_EQ(frames[0].blocks, c.blocks) << c.name;
    EXPECT_EQ(frames[0].payload, std::vector<std::uint8_t>(bytes.begin() + 8, bytes.end())) << c.name;
    EXPECT_EQ(assembler.state(), FrameAssembler::State::Header) << c.name;
    EXPECT_EQ(allocator.outstanding(), 0u) << c.name;
    ++sequence;
  }
}

TEST_F(Assembler, TakesBlocksOnlyAsTheBytesArrive) {
  std::vector<std::uint8_t> bytes = frameBytes(0, 8 * 100, 1);
  // The 100-byte payload would need four blocks in the end, but the header alone leads to one,
  // with all 32 of its bytes missing. The next 40 bytes fill it and put 8 into a second, which
  // leaves 24 missing.
  assembler.feed(bytes.data(), 8, sink);
  EXPECT_EQ(allocator.taken, 1u);
  EXPECT_EQ(assembler.missing(), 32u);
  assembler.feed(bytes.data() + 8, 40, sink);
  EXPECT_EQ(allocator.taken, 2u);
  EXPECT_EQ(assembler.missing(), 24u);
  EXPECT_TRUE(frames.empty());
}

TEST_F(Assembler, SkipsEmptyFramesAndKeepsStep) {
  std::vector<std::uint8_t> bytes = frameBytes(7, 0, 0);
  std::vector<std::uint8_t> next = frameBytes(8, 9, 0x11);
  // Both frames go in with one feed call. If the empty frame used up more or less than its 8
  // header bytes, the second header would be read from the wrong place.
  bytes.insert(bytes.end(), next.begin(), next.end());
  EXPECT_TRUE(feed(bytes));
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].sequence, 8u);
  EXPECT_EQ(frames[0].payloadBits, 9u);
}

TEST_F(Assembler, OversizedFrameBreaksTheStream) {
  struct Case {
    std::uint32_t bits;
    bool accepted;
  };
  // One bit over the limit already needs another byte. For 0xFFFFFFFF, adding 7 in 32 bits wraps
  // to 6, and 6 / 8 is 0, so a size check on the rounded value would take this frame for an empty
  // one.
  const Case cases[] = {{FrameAssembler::kMaxPayloadBytes * 8, true},
                        {FrameAssembler::kMaxPayloadBytes * 8 + 1, false},
                        {0xFFFFFFFFu, false}};
  for (const Case& c : cases) {
    CountingAllocator local;
    FrameAssembler fresh(local);
    std::uint8_t header[FrameHeader::kSize];
    FrameHeader{0, c.bits}.encode(header);
    EXPECT_EQ(fresh.feed(header, sizeof(header), sink), c.accepted) << c.bits;
    EXPECT_EQ(fresh.state() == FrameAssembler::State::Closed, !c.accepted) << c.bits;
    EXPECT_LE(local.taken, 1u);  // nothing is taken ahead of the bytes
    fresh.close();
  }
  EXPECT_TRUE(frames.empty());
}

TEST_F(Assembler, CloseDropsAPartialFrame) {
  std::vector<std::uint8_t> whole = frameBytes(0, 16, 5);
  std::vector<std::uint8_t> partial = frameBytes(1, 300, 5);
  // The 20 bytes are the header and 12 of the 38 payload bytes of a 300-bit frame, so close finds
  // a frame that has begun but is not complete. The rest of its bytes must then be turned down and
  // not be taken for a new header.
  whole.insert(whole.end(), partial.begin(), partial.begin() + 20);
  EXPECT_TRUE(feed(whole));
  EXPECT_EQ(frames.size(), 1u);
  assembler.close();
  EXPECT_EQ(allocator.outstanding(), 0u);
  EXPECT_FALSE(assembler.feed(partial.data() + 20, partial.size() - 20, sink));
  EXPECT_EQ(frames.size(), 1u);
}

}  // namespace
