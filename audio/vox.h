#pragma once

// Everything the application uses of the audio library.
#include "audio/AudioFileNames.h"
#include "audio/except.h"
#include "audio/log.h"
#include "audio/musicmanager.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "audio/system.h"
