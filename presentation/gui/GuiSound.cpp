/*
 * Hands each control sound either to the one program-wide sink or to the shared sample manager,
 * never to both.
 */
#include "presentation/gui/GuiSound.h"

#include "audio/samplemanager.h"
#include "audio/singleton.h"

namespace {

GuiSoundSink soundSink = nullptr;

}  // namespace

void playGuiSound(const std::string& path) {
  if (soundSink != nullptr) {
    soundSink(path);
    return;
  }
  vox::util::singleton<vox::samplemanager>::instance().play(path);
}

void setGuiSoundSink(GuiSoundSink sink) { soundSink = sink; }
