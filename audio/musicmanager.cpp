/*
 * Holds the one music stream and guards the operations on it. play, stop, setvolume and update go
 * through playable, which yields null without an audio context, to the implementation that keeps
 * the volume and the stream. The volume outlives each stream, so a new track takes over the last
 * one set.
 */
#include "audio/musicmanager.h"

#include <exception>

#include "audio/system.h"

namespace vox {

namespace {

// The music manager's implementation when the system has a context, else null.
musicmanager::implementation* playable(const musicmanager& music) {
  if (system::current().m_context == nullptr) return nullptr;
  return music.m_implementation.operator->();
}

}  // namespace

musicmanager::implementation::~implementation() { stop(); }

void musicmanager::implementation::play(const std::string& path, std::uint32_t flags) {
  // The old stream goes first, so its source and two buffers are given back before the new one
  // asks for its own.
  stop();
  m_stream = new oggstream(path, flags);
  m_stream->play();
  // Comes after play because setgain pauses only a stream whose m_state is 1, which volume 0
  // requires.
  m_stream->setgain(m_volume);
}

void musicmanager::implementation::stop() {
  oggstream* doomed = m_stream;
  m_stream = nullptr;
  delete doomed;
}

musicmanager::musicmanager() {
  if (system::current().m_context != nullptr) m_implementation.reset(new implementation);
}

musicmanager::~musicmanager() noexcept(false) {
  try {
    if (system::current().m_context != nullptr) m_implementation.reset(nullptr);
  } catch (...) {
    // No system any more: nothing can be released. Report it, unless another
    // exception is already on its way.
    if (std::uncaught_exceptions() == 0) throw;
  }
}

void musicmanager::play(const std::string& path, std::uint32_t flags) {
  if (implementation* music = playable(*this)) music->play(path, flags);
}

void musicmanager::stop() {
  if (implementation* music = playable(*this)) music->stop();
}

void musicmanager::setvolume(float volume) {
  implementation* music = playable(*this);
  if (music == nullptr) return;
  music->m_volume = volume;
  if (music->m_stream != nullptr) music->m_stream->setgain(volume);
}

void musicmanager::update() {
  implementation* music = playable(*this);
  if (music != nullptr && music->m_stream != nullptr && music->m_stream->m_state == 1)
    music->m_stream->update();
}

}  // namespace vox
