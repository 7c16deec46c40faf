/*
 * Keeps one process-wide pointer to the table of OpenAL calls, which starts at the library's own
 * functions.
 */
#include "audio/alcfunctions.h"

namespace vox {

namespace {

const alcfunctions kOpenal = {
    alcIsExtensionPresent, alcGetString,          alcOpenDevice, alcCloseDevice, alcCreateContext,
    alcDestroyContext,     alcMakeContextCurrent, alGetError,    alGenSources,   alDeleteSources,
};

const alcfunctions* installed = &kOpenal;

}  // namespace

const alcfunctions& openalfunctions() { return kOpenal; }

// Only the pointer is stored, so a table must outlive its use.
void setalcfunctions(const alcfunctions* table) { installed = table != nullptr ? table : &kOpenal; }

const alcfunctions& currentalcfunctions() { return *installed; }

}  // namespace vox
