// Runs a script of reads, taken from the fuzz input, over a stream built from
// the rest of the input. Checks that the read position never passes the
// length and that no read allocates more than the bits left could fill.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "net/serial/QzMemorySerializer.h"

namespace {
// Largest single request made while tracking is on. The read loop zeroes it before each operation,
// so it speaks for one read alone.
std::size_t largestAllocation = 0;
bool tracking = false;
}  // namespace

// Replacing the global operator makes allocations inside the serializer visible to the read loop.
// The array form forwards here, so new char[n] is measured too. Size 0 becomes 1 because malloc(0)
// may return null, which would be taken for exhaustion and throw.
void* operator new(std::size_t size) {
  if (tracking && size > largestAllocation) {
    largestAllocation = size;
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

// The input is one length byte, the script, one byte for the bits to drop, then the stream's
// bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) {
    return 0;
  }
  std::size_t scriptLength = data[0] % 64;
  // Keeps a byte for payload[0] after the script. With size 5 and a first byte of 10, the script
  // is cut to 3, the last byte gives dropBits and the payload is empty.
  if (scriptLength + 2 > size) {
    scriptLength = size - 2;
  }
  const std::uint8_t* script = data + 1;
  const std::uint8_t* payload = script + scriptLength;
  std::size_t payloadBytes = size - 1 - scriptLength;
  unsigned dropBits = payload[0] % 8;
  ++payload;
  --payloadBytes;

  CBitStream source;
  source.writeBytes(payload, static_cast<std::uint32_t>(payloadBytes));
  // Dropping bits gives lengths off a byte boundary: three bytes less 5 bits leave 19. An empty
  // stream is skipped, since subtracting from length 0 would wrap.
  if (payloadBytes > 0 && dropBits > 0) {
    CBitStream cut;
    cut.writeStream(&source, source.getLength() - dropBits);
    source.reset(0);
    source.writeStream(&cut, cut.getLength());
  }
  QzMemorySerializer reader(source);
  const CBitStream& stream = static_cast<const CBitStream&>(*reader.getStream());

  for (std::size_t i = 0; i < scriptLength; ++i) {
    std::uint64_t left = stream.getLength() - stream.getReadPos();
    largestAllocation = 0;
    tracking = true;
    std::uint8_t op = script[i];
    switch (op % 14) {
      case 0: {
        bool v;
        reader.readBool(&v);
        break;
      }
      case 1: {
        std::int16_t v;
        reader.readInt16(&v);
        break;
      }
      case 2: {
        std::uint16_t v;
        reader.readUInt16(&v);
        break;
      }
      case 3: {
        std::uint8_t v;
        reader.readUInt8(&v);
        break;
      }
      case 4: {
        std::int8_t v;
        reader.readInt8(&v);
        break;
      }
      case 5: {
        float v;
        reader.readFloat(&v);
        break;
      }
      case 6: {
        std::int32_t v;
        reader.readInt32(&v);
        break;
      }
      case 7: {
        std::uint32_t v;
        reader.readUInt32(&v);
        break;
      }
      case 8: {
        // Starts non-null, so a failed read that leaves the pointer alone aborts here instead of
        // reaching delete[].
        char* text = reinterpret_cast<char*>(&reader);
        std::uint32_t r = reader.readCString(&text);
        if (r == QzMemorySerializer::kReadFailed && text != nullptr) std::abort();
        delete[] text;
        break;
      }
      case 9: {
        wchar_t* text = reinterpret_cast<wchar_t*>(&reader);
        std::uint32_t r = reader.readWString(&text);
        if (r == QzMemorySerializer::kReadFailed && text != nullptr) std::abort();
        delete[] text;
        break;
      }
      case 10: {
        void* block = &reader;
        if (reader.readBlock(&block) == 0 && block != nullptr) std::abort();
        delete[] static_cast<std::uint8_t*>(block);
        break;
      }
      case 11: {
        QzMemorySerializer nested;
        reader.readStream(&nested);
        break;
      }
      case 12: {
        std::uint32_t v;
        // The remainder picks the operation and the quotient the width: 40 is 2 * 14 + 12, so it
        // reads 2 bits.
        reader.readBits(&v, op / 14 % 33);
        break;
      }
      default: {
        CBitStream& raw = const_cast<CBitStream&>(stream);
        std::int64_t v;
        raw.readInt64(&v, op / 14 % 70);
        break;
      }
    }
    tracking = false;
    // Pool growth and container bookkeeping allocate small fixed sizes;
    // anything the data pays for must fit in what was left.
    if (largestAllocation > (left / 8 + 1) * sizeof(wchar_t) + 1024) {
      // With 64 bits left and a 4-byte wchar_t the limit is 9 * 4 + 1024 = 1060 bytes.
      std::abort();
    }
    // A position past the length would also make the next subtraction for left wrap.
    if (stream.getReadPos() > stream.getLength()) {
      std::abort();
    }
  }
  return 0;
}
