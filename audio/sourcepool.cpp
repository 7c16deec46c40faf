/*
 * Hands out OpenAL sources under a cap and sets one aside for the music stream, which m_stream
 * marks as taken until its last handle is released.
 */
#include "audio/sourcepool.h"

namespace vox {

namespace {

constexpr unsigned kMostEffectSources = 8;

}  // namespace

source::source() { alGenSources(1, &m_source); }

source::~source() { alDeleteSources(1, &m_source); }

std::int32_t source::state() const {
  ALint state = 0;
  alGetSourcei(m_source, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_INITIAL:
    case AL_STOPPED:
      return 0;
    case AL_PLAYING:
      return 1;
    case AL_PAUSED:
      return 2;
    default:
      return -1;
  }
}

sourcepool::sourcepool(std::uint32_t maxsources) : m_maxsources(maxsources) {}

unsigned sourcepool::capacity() const {
  if (m_maxsources == 0) return 0;
  unsigned share = kMostEffectSources;
  // A device with 6 sources leaves 5 for effects, one with 20 leaves 8; a single source is still
  // shared out as 1, because 0 would mean unlimited.
  if (m_maxsources <= kMostEffectSources) share = m_maxsources > 1 ? m_maxsources - 1 : 1;
  return share + (m_stream != nullptr ? 1 : 0);
}

sourcepool::reference sourcepool::createstream() {
  if (m_stream != nullptr) return reference();
  reference handle = createunchecked();
  m_stream = handle.get();
  return handle;
}

void sourcepool::release(reference& handle) {
  source* object = handle.get();
  // Worked out before the base release, while the handle still leads to the source and its count.
  const bool streamgoes = object != nullptr && object == m_stream && object->m_references == 1;
  manager::release(handle);
  if (streamgoes) m_stream = nullptr;
}

}  // namespace vox
