#pragma once

#include <cstdint>
#include <string>

#include "audio/bufferpool.h"
#include "audio/safe_ptr.h"
#include "audio/sourcepool.h"

namespace vox {

// One sound effect: a shared buffer of sound played on a pooled source.
class sample {
 public:
  class implementation {
   public:
    implementation() = default;
    ~implementation();
    implementation(const implementation&) = delete;
    implementation& operator=(const implementation&) = delete;

    // Takes the buffer of the file at path (shared with every sample playing it).
    void load(const std::string& path);
    // Starts the sound on a fresh source; false when no source is free.
    bool play(std::uint32_t flags);
    // Stops the sound and gives its source back.
    void stop();
    void setgain(float gain);
    // 0 stopped (or no source), 1 playing, 2 paused, -1 anything else.
    std::int32_t state() const;
    // How long the sound plays once, in seconds; 0 without a buffer.
    float seconds() const;

    bufferpool::reference m_buffer;
    sourcepool::reference m_source;
    std::uint32_t m_flags = 0;  // bit 0: loop; bits are never cleared
    float m_gain = 1.0f;
  };

  sample();
  sample(const sample&) = delete;
  sample& operator=(const sample&) = delete;

  // Starts the sound; false when it has no buffer or no source is free.
  bool play(std::uint32_t flags);
  std::int32_t state() const;
  float seconds() const;

  std::int32_t m_references = 0;
  util::safe_ptr<implementation> m_implementation;
};

}  // namespace vox
