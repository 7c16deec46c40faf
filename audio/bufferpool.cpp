#include "audio/bufferpool.h"

#include <cstring>
#include <vector>

#include "audio/except.h"
#include "platform/files/FileAccess.h"

namespace vox {

namespace {

constexpr unsigned kBufferCapacity = 32;
constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
constexpr std::size_t kLongestFormatChunk = 40;
// Bound of a WAVE file: our effects are short (the longest is about 100 KiB).
constexpr std::size_t kLargestWave = std::size_t(64) << 20;

// One accepted channel layout and the OpenAL format it is uploaded as.
struct layout {
  std::uint16_t tag;
  std::uint16_t channels;
  std::uint16_t bits;
  std::uint32_t mask;  // only looked at for the extensible tag
  const char* format;
};

constexpr layout kLayouts[] = {
    {kTagPcm, 1, 16, 0, "AL_FORMAT_MONO16"},
    {kTagPcm, 1, 8, 0, "AL_FORMAT_MONO8"},
    {kTagPcm, 2, 16, 0, "AL_FORMAT_STEREO16"},
    {kTagPcm, 2, 8, 0, "AL_FORMAT_STEREO8"},
    {kTagPcm, 4, 16, 0, "AL_FORMAT_QUAD16"},
    {kTagExtensible, 1, 16, 0x4, "AL_FORMAT_MONO16"},
    {kTagExtensible, 1, 8, 0x4, "AL_FORMAT_MONO8"},
    {kTagExtensible, 2, 16, 0x3, "AL_FORMAT_STEREO16"},
    {kTagExtensible, 2, 8, 0x3, "AL_FORMAT_STEREO8"},
    {kTagExtensible, 2, 16, 0x30, "AL_FORMAT_REAR16"},
    {kTagExtensible, 4, 16, 0x33, "AL_FORMAT_QUAD16"},
    {kTagExtensible, 6, 16, 0x3F, "AL_FORMAT_51CHN16"},
    {kTagExtensible, 7, 16, 0x13F, "AL_FORMAT_61CHN16"},
    {kTagExtensible, 8, 16, 0x63F, "AL_FORMAT_71CHN16"},
};

[[noreturn]] void mediaNotFound() { throw except::critical("buffer::loadwave media not found"); }

std::uint16_t read16(const unsigned char* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::uint32_t read32(const unsigned char* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}

// The whole file, or "media not found" when it cannot be opened or fully read, is not a
// regular file or is larger than any effect.
std::vector<unsigned char> readfile(const std::string& path) {
  std::vector<unsigned char> bytes;
  if (!readRegularFile(path, kLargestWave, &bytes)) mediaNotFound();
  return bytes;
}

// The parts of a WAVE file that the upload needs.
struct wave {
  bool hasformat = false;
  std::uint16_t tag = 0;
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::uint16_t bits = 0;
  std::uint32_t mask = 0;
  const unsigned char* data = nullptr;
  std::uint32_t datalength = 0;
};

// Walks the chunks of a RIFF WAVE image. Every length is checked against the bytes
// that are really there: a "fmt " or "data" chunk that claims more than the file
// holds cannot be fully read, and any other chunk that runs past the end ends the walk.
wave parsewave(const std::vector<unsigned char>& bytes) {
  const std::size_t size = bytes.size();
  const unsigned char* image = bytes.data();
  if (size < 12 || std::memcmp(image, "RIFF", 4) != 0 || std::memcmp(image + 8, "WAVE", 4) != 0)
    mediaNotFound();

  wave found;
  std::size_t at = 12;
  while (size - at >= 8) {
    const unsigned char* header = image + at;
    const std::uint32_t length = read32(header + 4);
    const std::size_t start = at + 8;
    const bool fits = length <= size - start;
    if (std::memcmp(header, "fmt ", 4) == 0 && length <= kLongestFormatChunk) {
      if (!fits) mediaNotFound();
      const unsigned char* chunk = image + start;
      if (length >= 16) {
        found.hasformat = true;
        found.tag = read16(chunk);
        found.channels = read16(chunk + 2);
        found.rate = read32(chunk + 4);
        found.bits = read16(chunk + 14);
        found.mask = length >= 24 ? read32(chunk + 20) : 0;
      }
    } else if (std::memcmp(header, "data", 4) == 0) {
      if (!fits) mediaNotFound();
      found.data = image + start;
      found.datalength = length;
    } else if (!fits) {
      break;
    }
    // Chunks are padded to an even length; a missing pad byte at the end is fine.
    const std::size_t padded = static_cast<std::size_t>(length) + (length & 1u);
    if (padded >= size - start) break;
    at = start + padded;
  }

  if (!found.hasformat || (found.tag != kTagPcm && found.tag != kTagExtensible) || found.data == nullptr ||
      found.datalength == 0)
    mediaNotFound();
  return found;
}

// The OpenAL format of the file's layout; "media format error" when it has none.
ALenum formatof(const wave& file) {
  const char* name = waveformatname(file.tag, file.channels, file.bits, file.mask);
  const ALenum format = name != nullptr ? alGetEnumValue(name) : 0;
  if (format == 0) throw except::critical("buffer::loadwave media format error");
  return format;
}

}  // namespace

const char* waveformatname(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits,
                           std::uint32_t mask) {
  for (const layout& candidate : kLayouts) {
    if (candidate.tag != tag || candidate.channels != channels || candidate.bits != bits) continue;
    if (tag == kTagExtensible && candidate.mask != mask) continue;
    return candidate.format;
  }
  return nullptr;
}

buffer::buffer() { alGenBuffers(1, &m_buffer); }

buffer::~buffer() { alDeleteBuffers(1, &m_buffer); }

void buffer::loadwave(const std::string& path) {
  const std::vector<unsigned char> bytes = readfile(path);
  const wave file = parsewave(bytes);
  const ALenum format = formatof(file);

  // An error left pending by an earlier call leaves this buffer empty: the
  // effect then plays silence rather than stopping the program.
  if (alGetError() != AL_NO_ERROR) return;
  alBufferData(m_buffer, format, file.data, static_cast<ALsizei>(file.datalength),
               static_cast<ALsizei>(file.rate));
  if (alGetError() != AL_NO_ERROR) throw except::critical("buffer::loadwave internal error");
}

unsigned bufferpool::capacity() const { return kBufferCapacity; }

bufferpool::reference bufferpool::create(const std::string& name) {
  reference handle = manager::create();
  if (handle.empty()) throw std::string("manager::reference: m_managed\t== NULL");
  handle->m_name = name;
  return handle;
}

bufferpool::reference bufferpool::load(const std::string& path) {
  for (buffer* listed : m_objects) {
    if (listed->m_name == path) return handleto(listed);
  }
  reference handle = create(path);
  handle->loadwave(path);
  return handle;
}

}  // namespace vox
