/*
 * Stores a sequence of bits in pooled blocks, appending at m_length and reading at m_readPosition,
 * both counted in bits. The typed writers go through writeUnsigned or writeSigned to packBits, and
 * the typed readers come back through unpackBits; single booleans touch their bit directly.
 * Integers are cut into bytes, lowest byte first, and each byte is laid down from its highest bit.
 * The stream records no types or widths, so a reader must ask for the same widths in the same
 * order as the writer. The read position never passes the length.
 */
#include "net/serial/CBitStream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::uint64_t kBlockBits = StreamBlock::kSize * 8u;

// Rounds up, so 9 bits take 2 bytes.
std::uint64_t bytesFor(std::uint64_t bits) { return (bits + 7) / 8; }

}  // namespace

IBitStream* createBitStream() { return new CBitStream(); }

IBitStream* createBitStream(const IBitStream::BlockList& blocks, std::uint32_t lengthBits) {
  return new CBitStream(blocks, lengthBits);
}

IBitStream* createBitStream(const IBitStream& source) { return new CBitStream(source); }

CBitStream::CBitStream() = default;

CBitStream::CBitStream(const BlockList& blocks, std::uint32_t lengthBits) {
  copyBlocks(blocks);
  std::uint64_t capacity = static_cast<std::uint64_t>(m_blocks.size()) * kBlockBits;
  // The length is cut to what the blocks hold, so a length claimed too large can't lead reads past
  // the storage.
  m_length = static_cast<std::uint32_t>(std::min<std::uint64_t>(lengthBits, capacity));
}

CBitStream::CBitStream(const IBitStream& source) {
  copyBlocks(source.getBlocks());
  m_length = source.getLength();
}

CBitStream::CBitStream(const CBitStream& source) : IBitStream() {
  // Blocks are copied, not shared, because each stream releases its own in the destructor. The
  // read position is not taken over.
  copyBlocks(source.m_blocks);
  m_length = source.m_length;
}

CBitStream::~CBitStream() {
  for (StreamBlock* block : m_blocks) {
    blockPool().release(block);
  }
}

// Appends pooled copies of the given blocks (null entries become zero blocks).
void CBitStream::copyBlocks(const BlockList& blocks) {
  m_blocks.reserve(blocks.size());
  for (const StreamBlock* block : blocks) {
    StreamBlock* copy = blockPool().acquire();
    if (block != nullptr) {
      std::memcpy(copy->bytes, block->bytes, StreamBlock::kSize);
    }
    m_blocks.push_back(copy);
  }
}

// Modes 0 and 2 empty the stream, mode 1 only rewinds reading, and other values do nothing. The
// blocks and their old bytes stay for reuse, so writers must overwrite stale bits.
void CBitStream::reset(int mode) {
  if (mode == 0 || mode == 2) {
    m_length = 0;
    m_readPosition = 0;
  } else if (mode == 1) {
    m_readPosition = 0;
  }
}

void CBitStream::setReadPos(std::uint32_t position) { m_readPosition = std::min(position, m_length); }

// Grows the storage by whole blocks so that `bits` more bits fit.
void CBitStream::makeRoom(std::uint64_t bits) {
  // The sum is made in 64 bits so that it can't wrap before the check. The exception comes before
  // any block is added or the length changes.
  std::uint64_t end = static_cast<std::uint64_t>(m_length) + bits;
  if (end > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("bit stream too long");
  }
  std::uint64_t needed = bytesFor(end);
  while (static_cast<std::uint64_t>(m_blocks.size()) * StreamBlock::kSize < needed) {
    m_blocks.push_back(blockPool().acquire());
  }
}

std::uint8_t& CBitStream::byteAt(std::uint64_t index) {
  std::uint64_t block = index / StreamBlock::kSize;
  if (block >= m_blocks.size()) {
    // An index beyond the blocks yields the scratch byte, so a write there misses the stream's
    // contents; packBits and writeBool call makeRoom first.
    return m_scratch;
  }
  return m_blocks[block]->bytes[index % StreamBlock::kSize];
}

std::uint8_t CBitStream::byteAt(std::uint64_t index) const {
  std::uint64_t block = index / StreamBlock::kSize;
  if (block >= m_blocks.size()) {
    return 0;
  }
  return m_blocks[block]->bytes[index % StreamBlock::kSize];
}

// Appends `bits` bits of the buffer: whole bytes most significant bit first,
// then the low (bits % 8) bits of the last byte, highest first. Bits after the
// new end in the touched bytes become 0.
void CBitStream::packBits(const std::uint8_t* data, std::uint64_t bits) {
  if (data == nullptr || bits == 0) {
    return;
  }
  makeRoom(bits);
  std::uint64_t fullBytes = bits / 8;
  unsigned rest = static_cast<unsigned>(bits % 8);
  std::uint64_t position = m_length;
  // Places up to 8 bits, given at the top of leftAligned, at any bit offset. For 0xB5 at position
  // 3, the first byte keeps its top 3 bits and gains 0x16, and the next byte becomes 0xA0.
  auto put = [this, &position](std::uint8_t leftAligned, unsigned count) {
    std::uint64_t index = position / 8;
    unsigned offset = static_cast<unsigned>(position % 8);
    std::uint8_t keep = offset == 0 ? 0 : static_cast<std::uint8_t>(0xFFu << (8 - offset));
    std::uint8_t& first = byteAt(index);
    first = static_cast<std::uint8_t>((first & keep) | (leftAligned >> offset));
    if (offset + count > 8) {
      byteAt(index + 1) = static_cast<std::uint8_t>(leftAligned << (8 - offset));
    }
    position += count;
  };
  for (std::uint64_t i = 0; i < fullBytes; ++i) {
    put(data[i], 8);
  }
  if (rest != 0) {
    // The last bits sit at the bottom of their source byte and must move to the top for put. The
    // 10-bit value 0x2A5 arrives as bytes A5 02; the 02 becomes 0x80, so an empty stream then
    // holds A5 80.
    std::uint8_t low = static_cast<std::uint8_t>(data[fullBytes] & ((1u << rest) - 1));
    put(static_cast<std::uint8_t>(low << (8 - rest)), rest);
  }
  m_length = static_cast<std::uint32_t>(position);
}

// Reads `bits` bits into the buffer: whole bytes first, the remaining bits
// right-aligned in the last byte. Fails without change when too few are left.
bool CBitStream::unpackBits(std::uint8_t* data, std::uint64_t bits) {
  // A request for 0 bits also fails, which writeStream has to allow for.
  if (data == nullptr || bits == 0 || static_cast<std::uint64_t>(m_readPosition) + bits > m_length) {
    return false;
  }
  std::uint64_t position = m_readPosition;
  // Joins two neighbouring bytes into a 16-bit window and shifts the wanted bits down. With bytes
  // 16 A0, 8 bits at offset 3 give 0x16A0 >> 5, which is 0xB5. The second byte is fetched only
  // when the bits cross into it, so the last byte of the stream needs no successor.
  auto take = [this, &position](unsigned count) {
    std::uint64_t index = position / 8;
    unsigned offset = static_cast<unsigned>(position % 8);
    unsigned window =
        (static_cast<unsigned>(byteAt(index)) << 8) | (offset + count > 8 ? byteAt(index + 1) : 0u);
    position += count;
    return static_cast<std::uint8_t>((window >> (16 - offset - count)) & ((1u << count) - 1));
  };
  std::uint64_t fullBytes = bits / 8;
  unsigned rest = static_cast<unsigned>(bits % 8);
  for (std::uint64_t i = 0; i < fullBytes; ++i) {
    data[i] = take(8);
  }
  if (rest != 0) {
    data[fullBytes] = take(rest);
  }
  m_readPosition = static_cast<std::uint32_t>(position);
  return true;
}

// Writes the low bits of the value and drops the rest: 300 in 8 bits is stored as 44. A count
// above the width is cut to it, and 0 writes nothing.
void CBitStream::writeUnsigned(std::uint64_t value, std::uint32_t bits, std::uint32_t width) {
  bits = std::min(bits, width);
  if (bits == 0) {
    return;
  }
  std::uint8_t bytes[8];
  for (unsigned i = 0; i < 8; ++i) {
    // Shifting rather than copying memory gives the same byte order on every host.
    bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }
  packBits(bytes, bits);
}

void CBitStream::writeSigned(std::int64_t value, std::uint32_t bits, std::uint32_t width) {
  bits = std::min(bits, width);
  if (bits == 0) {
    // A signed value takes at least its sign bit, so a count of 0 writes one bit.
    bits = 1;
  }
  std::uint64_t raw = static_cast<std::uint64_t>(value);
  if (value < 0) {
    // Forces the sign bit on, so a negative value too large for the field still reads back
    // negative. In 4 bits, -9 would leave 0111, read as 7; with this it becomes 1111, read as -1.
    raw |= ~std::uint64_t{0} << (bits - 1);
  }
  writeUnsigned(raw, bits, width);
}

bool CBitStream::readUnsigned(std::uint64_t* out, std::uint32_t bits, std::uint32_t width) {
  // Zeroed first, because a short read fills only the leading bytes and all eight are combined
  // below.
  std::uint8_t bytes[8] = {};
  if (!unpackBits(bytes, std::min(bits, width))) {
    return false;
  }
  std::uint64_t value = 0;
  for (unsigned i = 0; i < 8; ++i) {
    value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
  }
  *out = value;
  return true;
}

bool CBitStream::readSigned(std::int64_t* out, std::uint32_t bits, std::uint32_t width) {
  bits = std::min(bits, width);
  std::uint64_t value = 0;
  if (!readUnsigned(&value, bits, width)) {
    return false;
  }
  // Extends the sign: 4 bits 1101 read as 13, bit 3 is set, and filling from bit 4 up gives -3. At
  // 64 bits there is nothing to fill, and the shift would be undefined. A count of 0 has already
  // failed in readUnsigned.
  if (bits < 64 && ((value >> (bits - 1)) & 1u) != 0) {
    value |= ~std::uint64_t{0} << bits;
  }
  *out = static_cast<std::int64_t>(value);
  return true;
}

void CBitStream::writeStream(IBitStream* source, std::uint32_t bits) {
  if (source == nullptr) {
    return;
  }
  std::uint32_t count = std::min(bits, source->getLength());
  if (count == 0) {
    return;
  }
  // Copies from the source's start, wherever its reading stood, and leaves its read position
  // moved.
  source->setReadPos(0);
  std::vector<std::uint8_t> buffer(bytesFor(count));
  if (!source->readBytes(buffer.data(), count / 8)) {
    // Below 8 bits there are no whole bytes, and reading 0 bytes reports failure; only with a
    // whole byte to copy is that an error.
    if (count >= 8) {
      return;
    }
  }
  unsigned rest = count % 8;
  if (rest != 0) {
    // Leaves the last bits at the bottom of their byte, as packBits expects. For 20 bits, that is
    // 2 bytes and then 4 bits.
    source->readUInt8(&buffer[count / 8], rest);
  }
  packBits(buffer.data(), count);
}

void CBitStream::writeBytes(const void* data, std::uint32_t count) {
  // Widened before multiplying, since 536870912 bytes times 8 would wrap to 0 in 32 bits.
  packBits(static_cast<const std::uint8_t*>(data), static_cast<std::uint64_t>(count) * 8);
}

void CBitStream::write64(std::uint64_t value) { writeUnsigned(value, 64, 64); }
void CBitStream::write32(std::uint32_t value) { writeUnsigned(value, 32, 32); }
// The last argument caps the count at the type's size, so writeInt16 with 32 bits writes 16. The
// matching readers cap alike, which keeps both sides in step.
void CBitStream::writeInt64(std::int64_t value, std::uint32_t bits) { writeSigned(value, bits, 64); }
void CBitStream::writeUInt64(std::uint64_t value, std::uint32_t bits) { writeUnsigned(value, bits, 64); }
void CBitStream::writeInt32(std::int32_t value, std::uint32_t bits) { writeSigned(value, bits, 32); }
void CBitStream::writeUInt32(std::uint32_t value, std::uint32_t bits) { writeUnsigned(value, bits, 32); }
void CBitStream::writeInt16(std::int16_t value, std::uint32_t bits) { writeSigned(value, bits, 16); }
void CBitStream::writeUInt16(std::uint16_t value, std::uint32_t bits) { writeUnsigned(value, bits, 16); }
void CBitStream::writeInt8(std::int8_t value, std::uint32_t bits) { writeSigned(value, bits, 8); }
void CBitStream::writeUInt8(std::uint8_t value, std::uint32_t bits) { writeUnsigned(value, bits, 8); }

void CBitStream::writeBool(bool value) {
  makeRoom(1);
  std::uint8_t& byte = byteAt(m_length / 8);
  std::uint8_t mask = static_cast<std::uint8_t>(0x80u >> (m_length % 8));
  // A false value must clear its bit, since a reused block may hold a 1 there from before a reset.
  byte = static_cast<std::uint8_t>(value ? (byte | mask) : (byte & ~mask));
  ++m_length;
}

bool CBitStream::readStream(IBitStream* target, std::uint32_t bits) {
  // Unlike writeStream, this starts at the current read position and takes what is left if fewer
  // bits remain. The subtraction can't wrap, as the position stays within the length.
  std::uint32_t count = std::min(bits, m_length - m_readPosition);
  if (target == nullptr || count == 0) {
    return false;
  }
  std::vector<std::uint8_t> buffer(bytesFor(count));
  unpackBits(buffer.data(), count);
  target->writeBytes(buffer.data(), count / 8);
  if (count % 8 != 0) {
    target->writeUInt8(buffer[count / 8], count % 8);
  }
  return true;
}

bool CBitStream::readBytes(void* data, std::uint32_t count) {
  return unpackBits(static_cast<std::uint8_t*>(data), static_cast<std::uint64_t>(count) * 8);
}

// On failure the output keeps its earlier value, as in read32 and the signed readers.
bool CBitStream::read64(std::uint64_t* out) {
  std::uint64_t value = 0;
  if (out == nullptr || !readUnsigned(&value, 64, 64)) {
    return false;
  }
  *out = value;
  return true;
}

bool CBitStream::read32(std::uint32_t* out) {
  std::uint64_t value = 0;
  if (out == nullptr || !readUnsigned(&value, 32, 32)) {
    return false;
  }
  *out = static_cast<std::uint32_t>(value);
  return true;
}

bool CBitStream::readInt64(std::int64_t* out, std::uint32_t bits) {
  std::int64_t value = 0;
  if (out == nullptr || !readSigned(&value, bits, 64)) {
    return false;
  }
  *out = value;
  return true;
}

bool CBitStream::readUInt64(std::uint64_t* out, std::uint32_t bits) {
  if (out == nullptr) {
    return false;
  }
  *out = 0;
  return readUnsigned(out, bits, 64);
}

bool CBitStream::readInt32(std::int32_t* out, std::uint32_t bits) {
  std::int64_t value = 0;
  if (out == nullptr || !readSigned(&value, bits, 32)) {
    return false;
  }
  *out = static_cast<std::int32_t>(value);
  return true;
}

bool CBitStream::readUInt32(std::uint32_t* out, std::uint32_t bits) {
  if (out == nullptr) {
    return false;
  }
  *out = 0;
  std::uint64_t value = 0;
  if (!readUnsigned(&value, bits, 32)) {
    return false;
  }
  *out = static_cast<std::uint32_t>(value);
  return true;
}

bool CBitStream::readInt16(std::int16_t* out, std::uint32_t bits) {
  std::int64_t value = 0;
  if (out == nullptr || !readSigned(&value, bits, 16)) {
    return false;
  }
  *out = static_cast<std::int16_t>(value);
  return true;
}

bool CBitStream::readUInt16(std::uint16_t* out, std::uint32_t bits) {
  if (out == nullptr) {
    return false;
  }
  *out = 0;
  std::uint64_t value = 0;
  if (!readUnsigned(&value, bits, 16)) {
    return false;
  }
  *out = static_cast<std::uint16_t>(value);
  return true;
}

bool CBitStream::readInt8(std::int8_t* out, std::uint32_t bits) {
  std::int64_t value = 0;
  if (out == nullptr || !readSigned(&value, bits, 8)) {
    return false;
  }
  *out = static_cast<std::int8_t>(value);
  return true;
}

bool CBitStream::readUInt8(std::uint8_t* out, std::uint32_t bits) {
  if (out == nullptr) {
    return false;
  }
  // The cap at 8 keeps unpackBits within the single byte of out. A shorter read clears the upper
  // bits; a failed one leaves out unchanged.
  return unpackBits(out, std::min<std::uint32_t>(bits, 8));
}

bool CBitStream::readBool(bool* out) {
  if (out == nullptr || m_readPosition >= m_length) {
    return false;
  }
  std::uint8_t byte = byteAt(m_readPosition / 8);
  *out = ((byte >> (7 - m_readPosition % 8)) & 1u) != 0;
  ++m_readPosition;
  return true;
}
