#pragma once

#include <AL/al.h>
#include <AL/alc.h>

namespace vox {

// The OpenAL calls through which the audio system finds, opens and probes its
// output device. The library uses OpenAL's own functions; a test installs a table
// of its own to stage devices that the machine does not have.
struct alcfunctions {
  ALCboolean (*isextensionpresent)(ALCdevice* device, const ALCchar* name);
  const ALCchar* (*getstring)(ALCdevice* device, ALCenum parameter);
  ALCdevice* (*opendevice)(const ALCchar* name);
  ALCboolean (*closedevice)(ALCdevice* device);
  ALCcontext* (*createcontext)(ALCdevice* device, const ALCint* attributes);
  void (*destroycontext)(ALCcontext* context);
  ALCboolean (*makecontextcurrent)(ALCcontext* context);
  // The source probe's calls.
  ALenum (*geterror)();
  void (*gensources)(ALsizei count, ALuint* sources);
  void (*deletesources)(ALsizei count, const ALuint* sources);
};

// OpenAL's own functions.
const alcfunctions& openalfunctions();

// The table the next audio system will use; null restores OpenAL's own. A running
// system keeps the table it was made with.
void setalcfunctions(const alcfunctions* table);
const alcfunctions& currentalcfunctions();

}  // namespace vox
