// A data race planted in our own code, for ThreadSanitizer builds only: the sanitizer
// must report it although it runs on a thread that OpenAL Soft made and calls us from,
// so that the suppressions of the library's own races (tests/tsan.supp) hide nothing of
// ours. The test passes when the report names this file; the program itself only sets
// the race up.
#include <AL/al.h>
#include <AL/alc.h>
#include <unistd.h>

#include <cstdio>

extern "C" {
// OpenAL Soft's event extension (AL_SOFTX_events in 1.19), not in its installed header.
typedef void (*PlantedEventProc)(ALenum type, ALuint object, ALuint param, ALsizei length,
                                 const ALchar* message, void* user);
AL_API void AL_APIENTRY alEventControlSOFT(ALsizei count, const ALenum* types, ALboolean enable);
AL_API void AL_APIENTRY alEventCallbackSOFT(PlantedEventProc callback, void* user);
}

namespace {

constexpr ALenum kSourceStateChanged = 0x1223;

int plantedEvents = 0;  // written by the library's event thread, read by main: no lock

// Called on OpenAL Soft's event thread.
void onEvent(ALenum, ALuint, ALuint, ALsizei, const ALchar*, void*) { ++plantedEvents; }

}  // namespace

int main() {
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
  if (!context || !alcMakeContextCurrent(context)) {
    std::puts("no OpenAL context");
    return 1;
  }
  const ALenum types[] = {kSourceStateChanged};
  alEventControlSOFT(1, types, AL_TRUE);
  alEventCallbackSOFT(&onEvent, nullptr);
  ALuint buffer = 0, source = 0;
  short silence[441] = {};
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, silence, sizeof silence, 44100);
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, buffer);
  alSourcePlay(source);
  int waited = 0;
  while (plantedEvents == 0 && waited++ < 5000) ::usleep(1000);
  std::printf("events seen: %d\n", plantedEvents);
  alSourceStop(source);
  alDeleteSources(1, &source);
  alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  return 0;
}
