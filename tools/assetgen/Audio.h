#pragma once
// The synthesized sound effects (RIFF WAVE, 16-bit mono PCM) and music (looping Ogg Vorbis).

#include <cstdint>
#include <string>
#include <vector>

// The samples of the effect named by its file name ("click_pos.wav"); empty when unknown.
std::vector<int16_t> synthesizeEffect(const std::string& fileName, int sampleRate);
// Writes a 16-bit mono PCM WAVE file; false on failure.
bool writeWave(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

// Synthesizes music track n (1-5) and writes it as Ogg Vorbis; false on failure.
bool writeMusicTrack(const std::string& path, int track);
