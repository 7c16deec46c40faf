#pragma once

#include <cstdint>
#include <string>

#include "audio/oggstream.h"
#include "audio/safe_ptr.h"

namespace vox {

// The third audio singleton: at most one streamed music track. Without an audio
// context it has no implementation and every operation returns at once.
class musicmanager {
 public:
  class implementation {
   public:
    implementation() = default;
    ~implementation();
    implementation(const implementation&) = delete;
    implementation& operator=(const implementation&) = delete;

    // Replaces the current track by a new stream of the file and starts it.
    void play(const std::string& path, std::uint32_t flags);
    // Deletes the current stream.
    void stop();

    float m_volume = 1.0f;
    oggstream* m_stream = nullptr;
  };

  musicmanager();
  ~musicmanager() noexcept(false);
  musicmanager(const musicmanager&) = delete;
  musicmanager& operator=(const musicmanager&) = delete;

  // Starts the track at path (flags bit 0: loop) at once, from its beginning.
  void play(const std::string& path, std::uint32_t flags);
  // Silence until the next play.
  void stop();
  // Stores the music volume and applies it to the current track at once.
  void setvolume(float volume);
  // Streams the current track; called from vox::update.
  void update();

  util::safe_ptr<implementation> m_implementation;
};

}  // namespace vox
