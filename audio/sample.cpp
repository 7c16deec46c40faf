/*
 * Plays a sound effect by joining a shared buffer to a source taken from the pool for each play.
 * sample forwards to its implementation, which needs load before play and keeps its gain and flags
 * between plays. The source stays held after the sound ends, until stop, the next play or
 * destruction.
 */
#include "audio/sample.h"

namespace vox {

namespace {

constexpr std::uint32_t kLoop = 1;

}  // namespace

sample::implementation::~implementation() {
  if (!m_source.empty()) alSourceStop(m_source->m_source);
  // The source goes before the buffer, because OpenAL refuses to delete a buffer that a source
  // still uses.
  m_source.reset();
  m_buffer.reset();
}

void sample::implementation::load(const std::string& path) { m_buffer = bufferpool::pool().load(path); }

bool sample::implementation::play(std::uint32_t flags) {
  // The fresh source is taken while the old one is still held; assigning it lets
  // the old one go, which deletes it and so silences it.
  sourcepool::reference fresh = sourcepool::pool().create();
  // An empty fresh handle replaces the old one too, so a failed play also gives up the previous
  // source.
  m_source = fresh;
  if (m_source.empty()) return false;

  const ALuint name = m_source->m_source;
  alSourcei(name, AL_BUFFER, static_cast<ALint>(m_buffer->m_buffer));
  m_flags |= flags;
  alSource3f(name, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSource3f(name, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
  alSource3f(name, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
  alSourcef(name, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(name, AL_GAIN, m_gain);
  alSourcei(name, AL_LOOPING, (m_flags & kLoop) != 0 ? AL_TRUE : AL_FALSE);
  alSourcePlay(name);
  return true;
}

void sample::implementation::stop() {
  if (m_source.empty()) return;
  alSourceStop(m_source->m_source);
  m_source.release();
}

void sample::implementation::setgain(float gain) {
  m_gain = gain;
  if (!m_source.empty()) alSourcef(m_source->m_source, AL_GAIN, gain);
}

std::int32_t sample::implementation::state() const {
  if (m_source.empty()) return 0;
  return m_source->state();
}

float sample::implementation::seconds() const {
  if (m_buffer.empty()) return 0.0f;
  ALint bytes = 0, bits = 0, channels = 0, frequency = 0;
  const ALuint name = m_buffer->m_buffer;
  alGetBufferi(name, AL_SIZE, &bytes);
  alGetBufferi(name, AL_BITS, &bits);
  alGetBufferi(name, AL_CHANNELS, &channels);
  alGetBufferi(name, AL_FREQUENCY, &frequency);
  // Below 8 bits, bits / 8 would be 0 and the next line would divide by it. With 176400 bytes, 16
  // bits, 2 channels and 44100 Hz the result is 176400 / 2 / 2 / 44100 = 1 second.
  if (bytes <= 0 || bits < 8 || channels <= 0 || frequency <= 0) return 0.0f;
  return static_cast<float>(bytes / (bits / 8) / channels) / static_cast<float>(frequency);
}

sample::sample() : m_implementation(new implementation) {}

bool sample::play(std::uint32_t flags) {
  if (m_implementation->m_buffer.empty()) return false;
  return m_implementation->play(flags);
}

std::int32_t sample::state() const { return m_implementation->state(); }

float sample::seconds() const { return m_implementation->seconds(); }

}  // namespace vox
