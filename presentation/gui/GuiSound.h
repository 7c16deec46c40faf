#pragma once
// The click and hover sounds of the controls, played through the audio library.

#include <string>

// Plays the sound effect once through vox::samplemanager, or hands its path to the
// sink when one is set.
void playGuiSound(const std::string& path);

// Receives the path of every control sound in place of the audio library; null
// (the default) plays through the audio library. Tests count sounds through it.
using GuiSoundSink = void (*)(const std::string& path);
void setGuiSoundSink(GuiSoundSink sink);
