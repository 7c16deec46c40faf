#pragma once
// The one way board elements start a sound effect. By default it plays through the
// audio library's sample manager; tests and tools may catch the paths instead.

#include <string>

// Plays the sound-effect file once.
void playBoardSound(const std::string& path);

// A receiver of the played paths in place of the audio library (null restores it).
using BoardSoundSink = void (*)(const std::string& path);
void setBoardSoundSink(BoardSoundSink sink);
