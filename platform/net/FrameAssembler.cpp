/*
 * Turns a byte stream that arrives in pieces of any length into whole frames. feed copies input
 * into one current buffer, the header array or a payload block, and m_missing counts what that
 * buffer still needs; at zero, the header or body step picks the next buffer. Full blocks gather
 * in m_filled until the payload is whole, then go to the sink and back to the allocator. An
 * oversized length closes the stream, and feed then refuses bytes until a reset.
 */
#include "platform/net/FrameAssembler.h"

#include <algorithm>
#include <cstring>

void FrameHeader::encode(std::uint8_t out[kSize]) const {
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<std::uint8_t>(sequence >> (24 - 8 * i));
    out[4 + i] = static_cast<std::uint8_t>(payloadBits >> (24 - 8 * i));
  }
}

FrameHeader FrameHeader::decode(const std::uint8_t in[kSize]) {
  FrameHeader header;
  for (int i = 0; i < 4; ++i) {
    header.sequence = (header.sequence << 8) | in[i];
    header.payloadBits = (header.payloadBits << 8) | in[4 + i];
  }
  return header;
}

FrameAssembler::FrameAssembler(FrameBlockAllocator& allocator, std::uint32_t maxPayloadBytes)
    : m_allocator(allocator), m_maxPayloadBytes(maxPayloadBytes) {}

FrameAssembler::~FrameAssembler() { returnBlocks(); }

void FrameAssembler::returnBlocks() {
  for (std::uint8_t* block : m_filled) {
    m_allocator.giveBlock(block);
  }
  m_filled.clear();
  if (m_block != nullptr) {
    m_allocator.giveBlock(m_block);
    m_block = nullptr;
  }
}

void FrameAssembler::close() {
  returnBlocks();
  m_state = State::Closed;
  m_missing = 0;
}

void FrameAssembler::reset() {
  returnBlocks();
  m_state = State::Header;
  std::memset(m_header, 0, sizeof(m_header));
  m_missing = FrameHeader::kSize;
  m_bufferUsed = 0;
  m_payloadLeft = 0;
}

bool FrameAssembler::feed(const std::uint8_t* data, std::size_t size, const FrameSink& sink) {
  while (size > 0 && m_state != State::Closed) {
    std::uint8_t* target = m_state == State::Header ? m_header : m_block;
    std::size_t count = std::min(size, m_missing);
    std::memcpy(target + m_bufferUsed, data, count);
    data += count;
    size -= count;
    m_bufferUsed += count;
    m_missing -= count;
    // The input ran out before the buffer was full; the next call carries on at m_bufferUsed.
    if (m_missing > 0) {
      break;
    }
    if (m_state == State::Header) {
      onHeaderComplete();
    } else {
      onBodyComplete(sink);
    }
  }
  return m_state != State::Closed;
}

// Starts the payload of the frame whose header has arrived.
void FrameAssembler::onHeaderComplete() {
  m_current = FrameHeader::decode(m_header);
  m_bufferUsed = 0;
  if (m_current.payloadBits == 0) {
    m_missing = FrameHeader::kSize;  // nothing to deliver: wait for the next header
    return;
  }
  // Rounds bits up to bytes in 64 bits, because adding 7 to a length near 2^32 would wrap in 32.
  // 257 bits give 264 / 8 = 33 bytes: one full block and one holding a single byte.
  std::uint32_t bytes =
      static_cast<std::uint32_t>((static_cast<std::uint64_t>(m_current.payloadBits) + 7) / 8);
  if (bytes > m_maxPayloadBytes) {
    close();
    return;
  }
  m_state = State::Body;
  m_payloadLeft = bytes;
  startBlock();
}

// Takes the next block and asks for as much of the payload as fits in it.
void FrameAssembler::startBlock() {
  m_block = m_allocator.takeBlock();
  m_missing = std::min<std::size_t>(FrameBlockAllocator::kBlockSize, m_payloadLeft);
  m_payloadLeft -= static_cast<std::uint32_t>(m_missing);
  m_bufferUsed = 0;
}

void FrameAssembler::onBodyComplete(const FrameSink& sink) {
  m_filled.push_back(m_block);
  m_block = nullptr;
  if (m_payloadLeft > 0) {
    startBlock();
    return;
  }
  if (sink) {
    // The frame only refers to m_filled, whose blocks go back right afterwards, so a sink must
    // copy what it wants to keep.
    sink(Frame{m_current.sequence, m_current.payloadBits, m_filled});
  }
  returnBlocks();
  m_state = State::Header;
  std::memset(m_header, 0, sizeof(m_header));
  m_missing = FrameHeader::kSize;
  m_bufferUsed = 0;
}
