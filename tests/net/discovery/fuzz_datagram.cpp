// Feeds arbitrary bytes to the discovery's datagram check and text parser, as
// if each input were one received datagram.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/discovery/CGenericUrl.h"
#include "net/discovery/MatchMakingDatagram.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace matchmaking;
  // What the receive copies: at most the buffer's worth, with the real length.
  const size_t available = size < kReceiveBufferSize ? size : kReceiveBufferSize;
  std::vector<uint8_t> buffer(data, data + available);
  MatchMakingHeader header;
  Verdict verdict = readDatagram(buffer.data(), buffer.size(), size, header);

  if (size < kHeaderSize) {
    if (verdict != Verdict::TooShort) std::abort();
    return 0;
  }
  if (verdict != Verdict::Accept) {
    // Refused although the header is there, L is within the limit and
    // the length matches: the check is wrong.
    if (header.textLength() <= kMaxAcceptedText && size == kHeaderSize + header.textLength()) std::abort();
    return 0;
  }
  if (header.textLength() > kMaxAcceptedText || size != kHeaderSize + header.textLength()) std::abort();

  std::string text(reinterpret_cast<const char*>(buffer.data()) + kHeaderSize, header.textLength());
  CGenericUrl url;
  if (!url.parse(text)) {
    if (url.count() != 0) std::abort();
    return 0;
  }

  // A reply built from what was accepted passes the same check.
  std::string out;
  url.toString(out);
  if (out.empty() || out.size() > text.size()) std::abort();
  MatchMakingHeader back;
  back.queryId = header.queryId;
  back.lengthAndFlag = static_cast<uint16_t>(out.size() | kReplyFlag);
  std::vector<uint8_t> bytes(kHeaderSize + out.size());
  writeHeader(back, bytes.data());
  std::memcpy(bytes.data() + kHeaderSize, out.data(), out.size());
  MatchMakingHeader again;
  if (readDatagram(bytes.data(), bytes.size(), bytes.size(), again) != Verdict::Accept ||
      again.queryId != header.queryId || !again.isReply() || again.textLength() != out.size())
    std::abort();
  return 0;
}
