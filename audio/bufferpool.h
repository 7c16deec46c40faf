#pragma once

#include <AL/al.h>

#include <cstdint>
#include <string>

#include "audio/manager.h"

namespace vox {

// The OpenAL format name ("AL_FORMAT_STEREO16" and the like) of a WAVE file's
// channel layout, or null when the layout is not supported. The mask counts only
// for the extensible format tag 0xFFFE.
const char* waveformatname(std::uint16_t tag, std::uint16_t channels, std::uint16_t bits, std::uint32_t mask);

// One OpenAL buffer with the name it is shared by: a sound effect's file path or a
// music stream buffer's name.
class buffer {
 public:
  buffer();
  ~buffer();
  buffer(const buffer&) = delete;
  buffer& operator=(const buffer&) = delete;

  // Reads a RIFF WAVE file and uploads its samples into the buffer.
  void loadwave(const std::string& path);

  std::int32_t m_references = 0;
  ALuint m_buffer = 0;
  std::string m_name;
};

// The pool of OpenAL buffers, at most 32 at once.
class bufferpool : public util::manager<bufferpool, buffer> {
 public:
  unsigned capacity() const override;

  // A new, empty buffer with the given name; throws a std::string when the pool is full.
  reference create(const std::string& name);

  // The buffer of a sound-effect file: a further handle to the one already loaded
  // from this path, or a new buffer read from the file.
  reference load(const std::string& path);
};

}  // namespace vox
