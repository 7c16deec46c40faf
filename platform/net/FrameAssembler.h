#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

// The 8-byte header in front of every TCP frame: the sender's sequence number
// and the payload length in bits, both big-endian.
struct FrameHeader {
  static constexpr std::size_t kSize = 8;
  std::uint32_t sequence = 0;
  std::uint32_t payloadBits = 0;

  void encode(std::uint8_t out[kSize]) const;
  static FrameHeader decode(const std::uint8_t in[kSize]);
};

// Where the assembler takes its 32-byte payload blocks from.
class FrameBlockAllocator {
 public:
  static constexpr std::size_t kBlockSize = 32;
  virtual ~FrameBlockAllocator() = default;
  // A zero-filled block of kBlockSize bytes.
  virtual std::uint8_t* takeBlock() = 0;
  virtual void giveBlock(std::uint8_t* block) = 0;
};

// Cuts a received byte stream into frames without touching a socket: first the
// 8 header bytes, then the payload in 32-byte blocks, taken one by one as the
// bytes arrive. A frame whose payload would pass the cap breaks the stream
// (the connection must close); a frame of 0 bits is skipped.
class FrameAssembler {
 public:
  enum class State { Header, Body, Closed };

  // Largest payload accepted, far above the largest legitimate frame.
  static constexpr std::uint32_t kMaxPayloadBytes = 1024 * 1024;

  struct Frame {
    std::uint32_t sequence;
    std::uint32_t payloadBits;
    // The payload blocks, ceil(payloadBits / 8 / 32) of them; the
    // assembler gives them back after the sink returns.
    const std::vector<std::uint8_t*>& blocks;
  };
  using FrameSink = std::function<void(const Frame&)>;

  explicit FrameAssembler(FrameBlockAllocator& allocator, std::uint32_t maxPayloadBytes = kMaxPayloadBytes);
  ~FrameAssembler();
  FrameAssembler(const FrameAssembler&) = delete;
  FrameAssembler& operator=(const FrameAssembler&) = delete;

  // Consumes received bytes, handing each complete frame to the sink.
  // Returns false, and stays Closed, once the stream is broken or closed.
  bool feed(const std::uint8_t* data, std::size_t size, const FrameSink& sink);

  // Bytes still missing in the current buffer (header or block).
  std::size_t missing() const { return m_missing; }
  State state() const { return m_state; }

  // Drops a partly received frame and closes; later bytes are refused.
  void close();
  // Drops a partly received frame and waits for a header again.
  void reset();

 private:
  void onHeaderComplete();
  void onBodyComplete(const FrameSink& sink);
  void startBlock();
  void returnBlocks();

  FrameBlockAllocator& m_allocator;
  std::uint32_t m_maxPayloadBytes;
  State m_state = State::Header;
  std::uint8_t m_header[FrameHeader::kSize] = {};
  FrameHeader m_current;
  std::uint8_t* m_block = nullptr;
  std::vector<std::uint8_t*> m_filled;
  std::uint32_t m_payloadLeft = 0;  // payload bytes still to ask for after the current block
  std::size_t m_missing = FrameHeader::kSize;
  std::size_t m_bufferUsed = 0;
};
