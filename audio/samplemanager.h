#pragma once

#include <string>
#include <vector>

#include "audio/manager.h"
#include "audio/sample.h"

namespace vox {

// The second audio singleton: makes a sample for each effect played and keeps the
// ones it started until they end. Without an audio context every operation returns
// at once.
class samplemanager : public util::manager<samplemanager, sample> {
 public:
  samplemanager() = default;
  ~samplemanager() noexcept(false) override;

  // Plays the file once at the current volume; unheard when no source is free.
  void play(const std::string& path);
  // A new sample of the file for the caller to hold; empty when mute.
  reference get(const std::string& path);
  // Stores the effect volume and applies it to every sample at once.
  void setvolume(float volume);
  // Gives back the sources of ended samples and lets go of the ended plays.
  void update();

  float m_volume = 1.0f;
  std::vector<reference> m_playing;
};

}  // namespace vox
