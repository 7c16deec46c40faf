/*
 * Puts a scripted set of sound devices in front of the audio library by swapping its table of
 * OpenAL functions, while OpenAL Soft loopback devices do the real work. stagedevices fills one
 * shared state and installs the table; opendevice then ties each handle to its staged entry, where
 * the later calls find the limits to apply. Staging again discards that state, including the known
 * handles, so devices should be closed first. Captured log lines are kept apart and survive a new
 * staging.
 */
#include "tests/audio/support/stageddevices.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <cstdlib>
#include <map>

#include "audio/log.h"
#include "audio/system.h"

namespace voxtest {

namespace {

struct stage {
  std::vector<stageddevice> devices;
  bool hasdefault = false;
  std::string defaultname;
  bool enumeration = true;
  std::string enumerationlist;               // NUL-separated, ending in an empty name
  // Holds positions in devices, so that list must not be reordered while a device is open.
  std::map<ALCdevice*, std::size_t> opened;  // device -> staged index
  std::size_t probed = 0;                    // the staged index of the device whose context is current
  // Sources made since the last context switch or deletion.
  unsigned probemade = 0;
  // A refused gensources waiting to be reported by the next geterror.
  bool probefailed = false;
  std::vector<std::string> names;
};

stage staged;
std::vector<std::string> captured;

// A null name finds the first device without an enumerated name; otherwise either name may match,
// and the first in staging order wins.
stageddevice* find(const ALCchar* name) {
  const std::string wanted = name != nullptr ? name : "";
  for (stageddevice& device : staged.devices) {
    if (name == nullptr ? device.enumerated.empty()
                        : (device.enumerated == wanted || device.specifier == wanted))
      return &device;
  }
  return nullptr;
}

ALCboolean isextensionpresent(ALCdevice* device, const ALCchar* name) {
  if (device == nullptr && std::string(name) == "ALC_ENUMERATION_EXT")
    return staged.enumeration ? ALC_TRUE : ALC_FALSE;
  return alcIsExtensionPresent(device, name);
}

const ALCchar* getstring(ALCdevice* device, ALCenum parameter) {
  // The terminator of c_str supplies the closing empty name, so two devices read as "A", "B", "".
  // The pointer holds until the next staging.
  if (device == nullptr && parameter == ALC_DEVICE_SPECIFIER) return staged.enumerationlist.c_str();
  if (device == nullptr && parameter == ALC_DEFAULT_DEVICE_SPECIFIER)
    return staged.hasdefault ? staged.defaultname.c_str() : nullptr;
  if (device != nullptr && parameter == ALC_DEVICE_SPECIFIER) {
    auto found = staged.opened.find(device);
    if (found != staged.opened.end()) return staged.devices[found->second].specifier.c_str();
  }
  return alcGetString(device, parameter);
}

ALCdevice* opendevice(const ALCchar* name) {
  // Recorded before the lookup, so refused attempts are listed too.
  staged.names.push_back(name != nullptr ? name : "<null>");
  stageddevice* device = find(name);
  if (device == nullptr || device->opens == 0) return nullptr;
  // A positive count is used up, zero refuses and a negative one never runs out: 2 allows two
  // opens and then gives null. Contexts are counted the same way.
  if (device->opens > 0) --device->opens;
  ALCdevice* opened = alcLoopbackOpenDeviceSOFT(nullptr);
  if (opened != nullptr) staged.opened[opened] = static_cast<std::size_t>(device - staged.devices.data());
  return opened;
}

ALCboolean closedevice(ALCdevice* device) {
  staged.opened.erase(device);
  return alcCloseDevice(device);
}

ALCcontext* createcontext(ALCdevice* device, const ALCint*) {
  auto found = staged.opened.find(device);
  if (found == staged.opened.end()) return nullptr;
  stageddevice& staging = staged.devices[found->second];
  if (staging.contexts == 0) return nullptr;
  if (staging.contexts > 0) --staging.contexts;
  // The caller's attributes are ignored: a loopback device needs its format and rate stated here.
  // Stereo shorts match the buffer that render fills.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               ALC_STEREO_SOFT,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_SHORT_SOFT,
                               ALC_FREQUENCY,
                               kRenderRate,
                               0};
  return alcCreateContext(device, attributes);
}

ALCboolean makecontextcurrent(ALCcontext* context) {
  if (context != nullptr) {
    auto found = staged.opened.find(alcGetContextsDevice(context));
    // Remembers whose source limit applies from now on. A null context keeps the last device but
    // still restarts the count.
    if (found != staged.opened.end()) staged.probed = found->second;
  }
  staged.probemade = 0;
  return alcMakeContextCurrent(context);
}

ALenum geterror() {
  // A refusal never reached OpenAL, so its error is made up here, once. The real error is cleared
  // as well, so the next call starts afresh.
  if (staged.probefailed) {
    staged.probefailed = false;
    alGetError();
    return AL_INVALID_VALUE;
  }
  return alGetError();
}

void gensources(ALsizei count, ALuint* sources) {
  // The request is refused whole: with a limit of 32 and 30 made, asking for 4 creates none and
  // leaves the array unwritten.
  if (staged.probemade + static_cast<unsigned>(count) > staged.devices[staged.probed].sources) {
    staged.probefailed = true;
    return;
  }
  staged.probemade += static_cast<unsigned>(count);
  alGenSources(count, sources);
}

void deletesources(ALsizei count, const ALuint* sources) {
  // Drops to zero whatever the count, so the limit holds only if a caller deletes all its sources
  // together.
  staged.probemade = 0;
  alDeleteSources(count, sources);
}

// The entries go by position and must keep the order of the fields in vox::alcfunctions.
const vox::alcfunctions kStaged = {isextensionpresent, getstring,         opendevice,         closedevice,
                                   createcontext,      alcDestroyContext, makecontextcurrent, geterror,
                                   gensources,         deletesources};

void keepline(const std::string& line) { captured.push_back(line); }

}  // namespace

void stagedevices(const std::vector<stageddevice>& devices, const char* defaultname, bool enumeration) {
  staged = stage();
  staged.devices = devices;
  staged.hasdefault = defaultname != nullptr;
  staged.defaultname = defaultname != nullptr ? defaultname : "";
  staged.enumeration = enumeration;
  for (const stageddevice& device : devices) {
    // A device without an enumerated name stays out of the list but can still be opened with a
    // null name.
    if (device.enumerated.empty()) continue;
    staged.enumerationlist += device.enumerated;
    staged.enumerationlist.push_back('\0');
  }
  vox::setalcfunctions(&kStaged);
}

void unstagedevices() { vox::setalcfunctions(nullptr); }

void stageloopback() { stagedevices({{"Loopback", "Loopback"}}, "Loopback"); }

const std::vector<std::string>& openedNames() { return staged.names; }

std::vector<short> render(int frames) {
  std::vector<short> out(static_cast<std::size_t>(frames) * 2);
  // A loopback device mixes only when asked, so each call moves playback on by exactly this many
  // frames; 100 frames fill 200 shorts. The library must be running on a loopback device.
  alcRenderSamplesSOFT(vox::system::current().m_device, out.data(), frames);
  return out;
}

void capturelog() {
  // Forgets earlier lines, so a test sees just what is logged from here on.
  captured.clear();
  vox::logcallback = keepline;
}

const std::vector<std::string>& loglines() { return captured; }

}  // namespace voxtest

namespace {

// Run by hand, the tests still never reach a sound card.
const bool kNullOutput = [] { return setenv("ALSOFT_DRIVERS", "null", 0) == 0; }();

}  // namespace
