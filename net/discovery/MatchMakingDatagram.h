#pragma once

// The discovery datagram: a 4-byte header (query id, then the text length L
// with the reply flag in bit 15, both big-endian) followed by L bytes of
// key=value text without a terminating NUL.

#include <cstddef>
#include <cstdint>

struct MatchMakingHeader {
  uint16_t queryId = 0;
  uint16_t lengthAndFlag = 0;

  uint16_t textLength() const { return lengthAndFlag & 0x7FFF; }
  bool isReply() const { return (lengthAndFlag & 0x8000) != 0; }
};

namespace matchmaking {

constexpr std::size_t kHeaderSize = 4;
constexpr uint16_t kReplyFlag = 0x8000;
// A query is sent only with 1 <= L <= kMaxQueryText.
constexpr std::size_t kMaxQueryText = 2047;
// A reply is sent only with 1 <= L <= kMaxReplyText.
constexpr std::size_t kMaxReplyText = 2048;
// A received datagram is used only with L <= kMaxAcceptedText.
constexpr std::size_t kMaxAcceptedText = 2048;
// Receive buffer: one byte more than the largest accepted datagram, so that a
// longer one shows as longer even where the kernel cuts it.
constexpr std::size_t kReceiveBufferSize = kHeaderSize + kMaxAcceptedText + 1;

// Writes the header's four bytes in network order.
void writeHeader(const MatchMakingHeader& header, uint8_t out[kHeaderSize]);

enum class Verdict { Accept, TooShort, TooLong, LengthMismatch };

// Judges a received datagram: datagramLength is its full length as the
// network reported it, data holds its first min(datagramLength, available)
// bytes. Accept only when the header is there, L is within the limit and the
// datagram is exactly 4 + L bytes long; the text then starts at data + 4.
Verdict readDatagram(const uint8_t* data, std::size_t available, std::size_t datagramLength,
                     MatchMakingHeader& header);

}  // namespace matchmaking
