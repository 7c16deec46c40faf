/*
 * Hands a sound path to the installed sink alone, or without one to the sample manager's shared
 * instance.
 */
#include "presentation/board/BoardSound.h"

#include "audio/samplemanager.h"
#include "audio/singleton.h"

namespace {

BoardSoundSink soundSink = nullptr;

}  // namespace

void playBoardSound(const std::string& path) {
  if (soundSink != nullptr) {
    soundSink(path);
    return;
  }
  vox::util::singleton<vox::samplemanager>::instance().play(path);
}

void setBoardSoundSink(BoardSoundSink sink) { soundSink = sink; }
