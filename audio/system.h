#pragma once

#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/alcfunctions.h"
#include "audio/safe_ptr.h"

namespace vox {

class bufferpool;
class sourcepool;

// One usable output device found by the enumeration.
struct deviceinfo {
  std::string m_name;           // the device's own specifier
  std::uint32_t m_sources = 0;  // the probed source count, at most 256
};

// The distinct usable devices, in enumeration order; exists only while the
// audio system is being made.
struct devicelist {
  explicit devicelist(const alcfunctions& alc);

  std::vector<deviceinfo> m_entries;
  std::int32_t m_defaultindex = 0;
};

// The first audio singleton: the output device, its context and the two pools.
// Without a device or context it stays mute.
class system {
 public:
  class implementation {
   public:
    implementation();
    ~implementation() noexcept(false);
    implementation(const implementation&) = delete;
    implementation& operator=(const implementation&) = delete;

    ALCdevice* m_device = nullptr;
    ALCcontext* m_context = nullptr;  // null means mute
    sourcepool* m_sourcepool = nullptr;
    bufferpool* m_bufferpool = nullptr;
    std::uint32_t m_maxsources = 0;
    const alcfunctions* m_alc;  // the calls this system was made with
  };

  system();

  // The running system's implementation; throws when there is no system.
  static implementation& current();

  util::safe_ptr<implementation> m_implementation;
};

// Creates the audio system (selecting and opening the output device), the sample
// manager and the music manager, in this order.
void start();

// Once per frame: makes the context current and streams the music and returns the
// sources of finished effects.
void update();

// Destroys the music manager, the sample manager and the audio system, in this order.
void stop();

}  // namespace vox
