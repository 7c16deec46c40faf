/*
 * Opens an output device and a context, builds the two pools on them and takes everything down
 * again. devicelist first opens each named device briefly to learn its own name and how many
 * sources it gives; the implementation then opens the default, or else the first that works, and
 * passes that count to the source pool. Without a device or context the pointers stay null and the
 * system is mute. start(), update() and stop() drive the three singletons, with the system made
 * first and destroyed last.
 */
#include "audio/system.h"

#include <exception>

#include "audio/bufferpool.h"
#include "audio/log.h"
#include "audio/musicmanager.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "audio/sourcepool.h"

namespace vox {

namespace {

constexpr ALuint kProbeLimit = 256;

// How many sources the current context lets us make, up to 256.
std::uint32_t probesources(const alcfunctions& alc) {
  ALuint made[kProbeLimit];
  ALuint count = 0;
  // Takes off an error left by earlier calls, so that the first check in the loop judges only its
  // own gensources call.
  alc.geterror();
  while (count < kProbeLimit) {
    alc.gensources(1, &made[count]);
    if (alc.geterror() != AL_NO_ERROR) break;
    ++count;
  }
  // The sources were made only to be counted; they go back while their context is still current.
  if (count > 0) alc.deletesources(static_cast<ALsizei>(count), made);
  return count;
}

// Runs each step even when an earlier one throws, and rethrows the first failure.
class firstfailure {
 public:
  template <class Step>
  void run(Step step) {
    try {
      step();
    } catch (...) {
      if (!m_failure) m_failure = std::current_exception();
    }
  }

  void rethrow() {
    if (m_failure) std::rethrow_exception(m_failure);
  }

 private:
  std::exception_ptr m_failure;
};

// Deletes what vox::stop did not at program exit. Nothing may leave a destructor
// here, so failures are dropped.
struct exitcleanup {
  ~exitcleanup() {
    // Each destroy has its own try block, so a failure in one does not skip the next.
    try {
      util::singleton<samplemanager>::destroy();
    } catch (...) {
    }
    try {
      util::singleton<musicmanager>::destroy();
    } catch (...) {
    }
    try {
      util::singleton<system>::destroy();
    } catch (...) {
    }
  }
} cleanupatexit;

}  // namespace

devicelist::devicelist(const alcfunctions& alc) {
  if (!alc.isextensionpresent(nullptr, "ALC_ENUMERATION_EXT")) return;
  log("alc enumerate extension found");
  const ALCchar* names = alc.getstring(nullptr, ALC_DEVICE_SPECIFIER);
  log("alc enumerate devices: '%s'", names != nullptr ? names : "");
  const ALCchar* fallback = alc.getstring(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  const std::string defaultname = fallback != nullptr ? fallback : "";
  if (names == nullptr) return;

  // The names lie one after another, each ended by a null character, with an empty name closing
  // the list: "A\0B\0\0" gives A, then B, then stops.
  for (const ALCchar* name = names; *name != '\0'; name += std::char_traits<char>::length(name) + 1) {
    ALCdevice* device = alc.opendevice(name);
    if (device == nullptr) continue;
    ALCcontext* context = alc.createcontext(device, nullptr);
    if (context == nullptr) {
      alc.closedevice(device);
      continue;
    }
    alc.makecontextcurrent(context);
    const ALCchar* own = alc.getstring(device, ALC_DEVICE_SPECIFIER);
    const std::string specifier = own != nullptr ? own : "";
    // Two names may open the same device; its own specifier is listed and probed once.
    bool listed = false;
    for (const deviceinfo& entry : m_entries) listed = listed || entry.m_name == specifier;
    if (!specifier.empty() && !listed) {
      m_entries.push_back(deviceinfo{specifier, probesources(alc)});
      if (fallback != nullptr && defaultname == name)
        m_defaultindex = static_cast<std::int32_t>(m_entries.size() - 1);
    }
    // The context is released before it is destroyed, and the device is closed last, since it
    // cannot close while it has a context.
    alc.makecontextcurrent(nullptr);
    alc.destroycontext(context);
    alc.closedevice(device);
  }
}

system::implementation::implementation() : m_alc(&currentalcfunctions()) {
  const alcfunctions& alc = *m_alc;
  const devicelist devices(alc);
  const auto count = static_cast<std::int32_t>(devices.m_entries.size());

  log("vox selectable devices...");
  for (std::int32_t i = 0; i < count; ++i) {
    const deviceinfo& entry = devices.m_entries[static_cast<std::size_t>(i)];
    log("%d. %s%s[%d]\n", i + 1, entry.m_name.c_str(), i == devices.m_defaultindex ? "(DEFAULT)" : "",
        static_cast<int>(entry.m_sources));
  }
  const ALCchar* defaultname = alc.getstring(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
  log("vox trying default '%s'...", defaultname != nullptr ? defaultname : "NULL");

  // With an empty list the index 0 is not inside it, so null is passed and the library opens its
  // own default. Then 0 sources are recorded, meaning unknown.
  std::int32_t selected = devices.m_defaultindex;
  const bool inside = selected >= 0 && selected < count;
  m_device =
      alc.opendevice(inside ? devices.m_entries[static_cast<std::size_t>(selected)].m_name.c_str() : nullptr);
  // Runs only when the first choice did not open, and stops at the first device that does, leaving
  // its index in selected so that the matching source count is read below.
  for (std::int32_t i = 0; m_device == nullptr && i < count; ++i) {
    log("vox trying '%s'...", devices.m_entries[static_cast<std::size_t>(i)].m_name.c_str());
    m_device = alc.opendevice(devices.m_entries[static_cast<std::size_t>(i)].m_name.c_str());
    selected = i;
  }
  if (m_device == nullptr) {
    log("vox no suitable devices found");
    return;
  }
  log("vox success");

  m_maxsources =
      selected >= 0 && selected < count ? devices.m_entries[static_cast<std::size_t>(selected)].m_sources : 0;
  log("vox max sources supported = %d", static_cast<int>(m_maxsources));

  m_context = alc.createcontext(m_device, nullptr);
  if (m_context == nullptr) {
    alc.closedevice(m_device);
    m_device = nullptr;
    return;
  }
  alc.makecontextcurrent(m_context);
  m_bufferpool = new bufferpool;
  m_sourcepool = new sourcepool(m_maxsources);
}

system::implementation::~implementation() noexcept(false) {
  firstfailure failure;
  // The pools go while the context is still current, because deleting sources needs it. Sources go
  // before buffers, as OpenAL refuses to delete a buffer that a source still uses.
  failure.run([this] {
    sourcepool* doomed = m_sourcepool;
    m_sourcepool = nullptr;
    delete doomed;
  });
  failure.run([this] {
    bufferpool* doomed = m_bufferpool;
    m_bufferpool = nullptr;
    delete doomed;
  });
  if (m_context != nullptr) {
    m_alc->makecontextcurrent(nullptr);
    m_alc->destroycontext(m_context);
  }
  if (m_device != nullptr) m_alc->closedevice(m_device);
  // Throwing while another exception is unwinding the stack would end the program, so the stored
  // failure is dropped in that case.
  if (std::uncaught_exceptions() == 0) failure.rethrow();
}

system::system() : m_implementation(new implementation) {}

system::implementation& system::current() {
  return *util::singleton<system>::instance().m_implementation.operator->();
}

void start() {
  util::singleton<system>::create();
  util::singleton<samplemanager>::create();
  util::singleton<musicmanager>::create();
}

void update() {
  system::implementation& audio = system::current();
  // A mute system has no context to make current, but both managers are still updated.
  if (audio.m_context != nullptr) audio.m_alc->makecontextcurrent(audio.m_context);
  util::singleton<musicmanager>::instance().update();
  util::singleton<samplemanager>::instance().update();
}

void stop() {
  firstfailure failure;
  failure.run([] { util::singleton<musicmanager>::destroy(); });
  failure.run([] { util::singleton<samplemanager>::destroy(); });
  failure.run([] { util::singleton<system>::destroy(); });
  failure.rethrow();
}

}  // namespace vox
