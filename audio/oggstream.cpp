/*
 * Streams a Vorbis file through two OpenAL buffers that take turns on one source. The constructor
 * opens the file and takes the pooled objects, play fills and queues both buffers, and update must
 * then be called regularly to refill those already heard. m_state records whether the stream is
 * meant to play, while state() asks the source, which can stop by itself when its queue runs dry.
 */
#include "audio/oggstream.h"

#include "audio/except.h"
#include "platform/files/FileAccess.h"

namespace vox {

namespace {

// For 16-bit stereo at 44100 Hz this is 32768 / 4 = 8192 frames, about 0.19 seconds, so two full
// buffers last about 0.37 seconds without an update.
constexpr std::size_t kFillBytes = 32768;
constexpr std::uint32_t kLoop = 1;

std::size_t readcallback(void* into, std::size_t size, std::size_t count, void* file) {
  return std::fread(into, size, count, static_cast<std::FILE*>(file));
}

int seekcallback(void* file, ogg_int64_t offset, int origin) {
  if (file == nullptr) return -1;
  return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), origin);
}

int closecallback(void* file) { return std::fclose(static_cast<std::FILE*>(file)); }

long tellcallback(void* file) { return std::ftell(static_cast<std::FILE*>(file)); }

}  // namespace

oggstream::oggstream(const std::string& path, std::uint32_t flags) : m_flags(flags), m_decoded(kFillBytes) {
  m_file = openRegularFile(path);
  if (m_file == nullptr) throw except::critical("oggstream media not found");
  const ov_callbacks callbacks = {readcallback, seekcallback, closecallback, tellcallback};
  if (ov_open_callbacks(m_file, &m_vorbis, nullptr, 0, callbacks) < 0) {
    // After a failed open the decoder does not own the file, so it is closed here.
    std::fclose(m_file);
    throw except::critical("oggstream media format error");
  }
  // From here on the decoder owns the file; it is cleared again if the
  // stream cannot be completed.
  try {
    const vorbis_info* info = ov_info(&m_vorbis, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2)
      throw except::critical("oggstream media format error");
    m_info = *info;
    m_buffers[0] = bufferpool::pool().create("oggstrm_buff_00:" + path);
    m_buffers[1] = bufferpool::pool().create("oggstrm_buff_01:" + path);
    m_source = sourcepool::pool().createstream();
  } catch (...) {
    m_buffers[1].reset();
    m_buffers[0].reset();
    // A constructor that throws gets no destructor call, so the decoder must be cleared here; this
    // also closes the file through closecallback.
    ov_clear(&m_vorbis);
    throw;
  }
}

oggstream::~oggstream() {
  if (!m_source.empty()) alSourceStop(m_source->m_source);
  // The source goes before its buffers, so that no buffer is still queued when deleted.
  m_source.reset();
  m_buffers[0].reset();
  m_buffers[1].reset();
  ov_clear(&m_vorbis);
}

void oggstream::play() {
  if (state() == 1) return;
  ov_raw_seek(&m_vorbis, 0);
  // OpenAL refuses new data for a buffer that is still queued, so the queue is cleared before
  // filling.
  empty();
  if (!fill(m_buffers[0]->m_buffer)) throw except::warning("oggstream stream error");
  // Fails for a track that decodes to 32768 bytes or less, since the first fill takes it all.
  if (!fill(m_buffers[1]->m_buffer)) throw except::warning("oggstream stream error");
  const ALuint queued[2] = {m_buffers[0]->m_buffer, m_buffers[1]->m_buffer};
  alSourceQueueBuffers(m_source->m_source, 2, queued);
  alSourcePlay(m_source->m_source);
  m_state = 1;
}

void oggstream::update() {
  if (m_source.empty() || m_silenced) return;
  const ALuint name = m_source->m_source;
  // A source that ran dry while a frame came late stops by itself; start it again.
  if (state() != 1) alSourcePlay(name);
  ALint processed = 0;
  alGetSourcei(name, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint done = 0;
    alSourceUnqueueBuffers(name, 1, &done);
    if (!fill(done)) {
      // stop comes first because play returns at once while the source is playing. The processed
      // count is stale afterwards, hence the return.
      stop();
      if ((m_flags & kLoop) != 0) play();
      return;
    }
    alSourceQueueBuffers(name, 1, &done);
  }
}

bool oggstream::fill(ALuint target) {
  std::size_t filled = 0;
  // ov_read often returns less than asked, so it is repeated until the buffer is full or the data
  // ends; a last short buffer is uploaded at its real size.
  while (filled < kFillBytes) {
    int section = 0;
    const long got = ov_read(&m_vorbis, m_decoded.data() + filled, static_cast<int>(kFillBytes - filled), 0,
                             2, 1, &section);
    if (got == 0) break;
    if (got < 0) throw except::critical("oggstream internal error");
    filled += static_cast<std::size_t>(got);
  }
  if (filled == 0) return false;
  const ALenum format = m_info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  alBufferData(target, format, m_decoded.data(), static_cast<ALsizei>(filled),
               static_cast<ALsizei>(m_info.rate));
  return true;
}

void oggstream::stop() {
  m_state = 0;
  if (state() != 0) {
    alSourceStop(m_source->m_source);
    empty();
  }
}

void oggstream::empty() {
  const ALuint name = m_source->m_source;
  // Stopping marks the queued buffers as processed, and OpenAL unqueues no others.
  alSourceStop(name);
  ALint queued = 0;
  alGetSourcei(name, AL_BUFFERS_QUEUED, &queued);
  while (queued-- > 0) {
    ALuint dropped = 0;
    alSourceUnqueueBuffers(name, 1, &dropped);
  }
}

std::int32_t oggstream::state() const {
  if (m_source.empty()) return -1;
  return m_source->state();
}

void oggstream::setgain(float gain) {
  if (m_source.empty()) return;
  const ALuint name = m_source->m_source;
  alSourcef(name, AL_GAIN, gain);
  // Written this way so that NaN counts as silent too.
  const bool silent = !(gain > 0.0f);
  if (silent == m_silenced) return;
  m_silenced = silent;
  // A stopped stream stays stopped; a playing one holds its queued buffers while paused.
  if (m_state != 1) return;
  if (silent) {
    if (state() == 1) alSourcePause(name);
  } else {
    alSourcePlay(name);
  }
}

}  // namespace vox
