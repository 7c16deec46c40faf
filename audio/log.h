#pragma once

#include <string>

namespace vox {

// Receiver of the library's log lines; installed by the application, null until then.
using logfunction = void (*)(const std::string& line);
extern logfunction logcallback;

// Formats a message printf-style (at most 2047 characters; longer ones are cut)
// and hands it to logcallback; dropped while no callback is installed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vox
