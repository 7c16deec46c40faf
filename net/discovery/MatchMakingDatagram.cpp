/*
 * Converts the header between its fields and four bytes, and judges received datagrams by their
 * lengths alone.
 */
#include "net/discovery/MatchMakingDatagram.h"

namespace matchmaking {

// Shifting byte by byte gives the same order on any host: query id 0x1234 becomes 0x12, 0x34.
void writeHeader(const MatchMakingHeader& header, uint8_t out[kHeaderSize]) {
  out[0] = static_cast<uint8_t>(header.queryId >> 8);
  out[1] = static_cast<uint8_t>(header.queryId & 0xFF);
  out[2] = static_cast<uint8_t>(header.lengthAndFlag >> 8);
  out[3] = static_cast<uint8_t>(header.lengthAndFlag & 0xFF);
}

Verdict readDatagram(const uint8_t* data, std::size_t available, std::size_t datagramLength,
                     MatchMakingHeader& header) {
  if (datagramLength < kHeaderSize || available < kHeaderSize) return Verdict::TooShort;
  header.queryId = static_cast<uint16_t>((data[0] << 8) | data[1]);
  header.lengthAndFlag = static_cast<uint16_t>((data[2] << 8) | data[3]);
  std::size_t length = header.textLength();
  if (length > kMaxAcceptedText) return Verdict::TooLong;
  // With L = 10 the datagram must be exactly 14 bytes; 13 or 15 are a mismatch.
  if (datagramLength != kHeaderSize + length || available < kHeaderSize + length)
    return Verdict::LengthMismatch;
  return Verdict::Accept;
}

}  // namespace matchmaking
