#pragma once
// The program's shell: engine set-up, start-up and shutdown of the process-wide objects,
// and the callbacks through which the engine's frame loop drives the current screen.

#include <string>

#include "app/Globals.h"

// Exit codes of the program.
constexpr int ExitOk = 0;
constexpr int ExitEngineFailed = 1;  // the engine could not be started
constexpr int ExitException = 2;     // an exception ended the program

// Creates and configures the engine interface; the result of System_Initiate.
bool setupEngine();
// Builds the program's objects in their fixed order and enters the logo screen.
void initGame();
// Switches to fullscreen before the loop starts when the profile asks for it.
void applyWindowMode();
// Destroys what initGame built, in the fixed order; objects not built are skipped.
void shutdownGame();

bool frameCallback();
bool renderCallback();
bool focusCallback();
// The audio library's log hook: "vox> line" into the engine log.
void audioLogSink(const std::string& line);

// Writes the line for the exception being handled ("exception: %s" or "unknown
// exception") to the engine log; call it only inside a catch block.
void logCurrentException();

// The whole run: engine set-up, start-up through init, the frame loop, shutdown and
// release. Returns the program's exit code. Tests pass their own start-up.
int runShell(void (*init)() = initGame);
