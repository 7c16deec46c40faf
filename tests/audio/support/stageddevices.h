#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <string>
#include <vector>

#include "audio/alcfunctions.h"

namespace voxtest {

// One output device as the staged table shows it. Every device that opens is a real
// OpenAL Soft loopback device, so sounds really play and the test renders them.
struct stageddevice {
  std::string enumerated;  // the name in the enumeration list
  std::string specifier;   // what the opened device calls itself
  int opens = -1;          // how many opens succeed; -1 every one
  int contexts = -1;       // how many context creations succeed; -1 every one
  unsigned sources = 256;  // what the source probe can make
};

// Stages the devices, the default name (null for none) and whether the enumeration
// extension is there, and installs the table for the next vox::start. A system
// default (opened with no name) is the staged device named "" in enumerated, if any.
void stagedevices(const std::vector<stageddevice>& devices, const char* defaultname, bool enumeration = true);
// Restores OpenAL's own calls.
void unstagedevices();

// One staged loopback device that opens and plays: the usual fixture.
void stageloopback();

// The names of every open call, in order (null shown as "<null>").
const std::vector<std::string>& openedNames();

// The rendering rate of the loopback devices.
constexpr int kRenderRate = 44100;

// Renders frames of stereo 16-bit sound from the running system's device.
std::vector<short> render(int frames);

// The log lines received since the last call of capturelog.
void capturelog();
const std::vector<std::string>& loglines();

}  // namespace voxtest
