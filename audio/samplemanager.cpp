/*
 * Starts sound effects and cleans up after them. play makes a new sample through get and keeps a
 * handle in m_playing; update, which must be called regularly, gives back finished sources and
 * drops the handles of ended plays. A sample obtained from get is held by the caller's own handle
 * instead.
 */
#include "audio/samplemanager.h"

#include "audio/system.h"

namespace vox {

samplemanager::~samplemanager() noexcept(false) {
  for (reference& handle : m_playing) handle.reset();
  m_playing.clear();
}

void samplemanager::play(const std::string& path) {
  reference handle = get(path);
  if (handle.empty()) return;
  if (handle->play(0)) m_playing.push_back(handle);
  // If the play failed, this was the last handle and the sample is destroyed; otherwise the one in
  // m_playing keeps it.
  handle.release();
}

samplemanager::reference samplemanager::get(const std::string& path) {
  if (system::current().m_context == nullptr) return reference();
  reference handle = create();
  handle->m_implementation->load(path);
  handle->m_implementation->m_gain = m_volume;
  return handle;
}

void samplemanager::setvolume(float volume) {
  if (system::current().m_context == nullptr) return;
  m_volume = volume;
  for (sample* listed : m_objects) listed->m_implementation->setgain(volume);
}

void samplemanager::update() {
  if (system::current().m_context == nullptr) return;
  for (sample* listed : m_objects) {
    sample::implementation& played = *listed->m_implementation.operator->();
    if (!played.m_source.empty() && played.state() == 0) played.stop();
  }
  std::vector<reference> previous;
  previous.reserve(m_playing.size());
  for (reference& handle : m_playing) {
    // The copy adds a second hold on a running sample, so releasing the old list below leaves it
    // alive.
    if (!handle.empty() && handle->state() != 0) previous.push_back(handle);
  }
  m_playing.swap(previous);
  // The old list goes: every ended sample that nobody else holds is destroyed,
  // and with it its hold on the buffer.
  for (reference& handle : previous) handle.release();
}

}  // namespace vox
