#pragma once

#include <AL/al.h>

#include <cstdint>

#include "audio/manager.h"

namespace vox {

// One OpenAL source, made and deleted with the object.
class source {
 public:
  source();
  ~source();
  source(const source&) = delete;
  source& operator=(const source&) = delete;

  // The source's play state: 0 initial or stopped, 1 playing, 2 paused, -1 anything else.
  std::int32_t state() const;

  std::int32_t m_references = 0;
  ALuint m_source = 0;
};

// The pool of OpenAL sources that sound effects and the music stream play on.
// Effects get at most capacity() sources; one more is kept for the music stream,
// so that starting the music never finds every source taken by effects.
class sourcepool : public util::manager<sourcepool, source> {
 public:
  // maxsources: what the device's probe could make; 0 when it is not known.
  explicit sourcepool(std::uint32_t maxsources);

  // The effects' share: the smaller of 8 and the device's sources, less the one
  // kept for the music when the device has no more than 8; 0 (unlimited) for an
  // unknown device. While the stream holds its source it counts on top.
  unsigned capacity() const override;

  // The music stream's source, outside the effects' share; empty while another
  // stream holds it.
  reference createstream();

  void release(reference& handle) override;

  std::uint32_t m_maxsources;
  source* m_stream = nullptr;
};

}  // namespace vox
