// Timed input for test runs, read from a small text file (format in FORMATS.md).
#pragma once

#include <string>
#include <vector>

struct ScriptEvent {
  enum Kind { Mouse, Leave, Down, Up, Key, Wheel, WaitFile };
  int frame = 0;  // 1 = the first frame
  Kind kind = Mouse;
  float x = 0, y = 0;  // Mouse: design coordinates
  int button = 0;      // Down, Up: virtual-key code of the button
  int key = 0;         // Key: virtual-key code (0 for a character alone)
  int chr = 0;         // Key: Unicode code point of the typed character (0 for none)
  int notches = 0;     // Wheel
  int maxFrames = 0;   // WaitFile: the longest wait, in frames
  std::string path;    // WaitFile: the file waited for
};

// Parses the script; on failure returns false and names the line in *error.
bool parseInputScript(const std::string& text, std::vector<ScriptEvent>* events, std::string* error);
