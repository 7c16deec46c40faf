#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/bufferpool.h"
#include "audio/sourcepool.h"

namespace vox {

// One Ogg Vorbis track, decoded piece by piece into two buffers queued on one source.
class oggstream {
 public:
  // Opens the track and takes its two buffers and its source.
  oggstream(const std::string& path, std::uint32_t flags);
  ~oggstream();
  oggstream(const oggstream&) = delete;
  oggstream& operator=(const oggstream&) = delete;

  // Starts the track from its beginning, unless its source is playing already.
  void play();
  // Refills the buffers the source has finished with; at the end of the data the
  // track stops and, when looped, starts again.
  void update();
  // Decodes up to one buffer's worth of sound into the OpenAL buffer; false when
  // the track has nothing more.
  bool fill(ALuint target);
  void stop();
  // Stops the source and takes every queued buffer off it.
  void empty();
  // -1 without a source; else 0 stopped, 1 playing, 2 paused, -1 anything else.
  std::int32_t state() const;
  // Sets the source's gain. At gain 0 the source is paused and nothing more is decoded
  // (nothing would be heard); a gain above 0 resumes it where it stopped.
  void setgain(float gain);
  bool silenced() const { return m_silenced; }

  std::FILE* m_file = nullptr;
  OggVorbis_File m_vorbis;
  vorbis_info m_info;
  std::int32_t m_state = 0;   // 1 while the stream plays (its own flag, not the source's)
  std::uint32_t m_flags = 0;  // bit 0: loop
  sourcepool::reference m_source;
  bufferpool::reference m_buffers[2];

 private:
  std::vector<char> m_decoded;  // one fill's worth, made once
  bool m_silenced = false;      // paused at gain 0
};

}  // namespace vox
