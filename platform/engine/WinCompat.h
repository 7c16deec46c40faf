// The few Windows calls the program makes, on Linux.
#pragma once

#include <cstdint>

// A resource id passed where a name is expected (HGE_ICON); the engine never reads it as text.
#define MAKEINTRESOURCE(i) (reinterpret_cast<const char*>(static_cast<uintptr_t>(i)))

// Milliseconds of the engine clock (virtual in test mode); 0 before the engine
// exists. Take differences in unsigned 32-bit arithmetic so a wrap is harmless.
uint32_t GetTickCount();
