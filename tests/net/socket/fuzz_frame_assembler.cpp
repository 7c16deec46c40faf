// Feeds fuzz input to the frame assembler in pieces whose sizes come from the
// input too. Checks that every delivered frame is whole and within the cap,
// that blocks are taken only as bytes arrive, and that all come back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>

#include "platform/net/FrameAssembler.h"

namespace {

class CheckingAllocator : public FrameBlockAllocator {
 public:
  std::uint8_t* takeBlock() override {
    auto* block = new std::uint8_t[kBlockSize]();
    m_out.insert(block);
    return block;
  }
  void giveBlock(std::uint8_t* block) override {
    if (m_out.erase(block) != 1) {
      std::abort();
    }
    delete[] block;
  }
  std::size_t outstanding() const { return m_out.size(); }

 private:
  std::set<std::uint8_t*> m_out;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) {
    return 0;
  }
  CheckingAllocator allocator;
  std::size_t fed = 0;
  std::size_t delivered = 0;
  {
    // A small cap so that the fuzzer reaches it.
    FrameAssembler assembler(allocator, 4096);
    unsigned step = data[0];
    const std::uint8_t* bytes = data + 1;
    std::size_t left = size - 1;
    auto sink = [&](const FrameAssembler::Frame& frame) {
      std::uint64_t payload = (static_cast<std::uint64_t>(frame.payloadBits) + 7) / 8;
      if (frame.payloadBits == 0 || payload > 4096 || frame.blocks.size() != (payload + 31) / 32) {
        std::abort();
      }
      delivered += FrameHeader::kSize + payload;
    };
    while (left > 0) {
      std::size_t piece = 1 + (step % 97);
      step = step * 31 + 7;
      if (piece > left) {
        piece = left;
      }
      bool open = assembler.feed(bytes, piece, sink);
      fed += piece;
      bytes += piece;
      left -= piece;
      // Blocks held: at most the payload received so far, rounded up.
      if (allocator.outstanding() > (fed - delivered) / 32 + 1) {
        std::abort();
      }
      if (!open) {
        if (assembler.state() != FrameAssembler::State::Closed || allocator.outstanding() != 0) {
          std::abort();
        }
        break;
      }
    }
    if (delivered > fed) {
      std::abort();
    }
  }
  if (allocator.outstanding() != 0) {
    std::abort();
  }
  return 0;
}
