// Data paths as the program spells them, found on disk regardless of case.
#pragma once

#include <string>

// The path itself when it exists; otherwise the path whose every component
// matches an existing entry without regard to ASCII case (the first match of a
// directory listing); the path itself when nothing matches.
std::string resolvePathCaseInsensitive(const std::string& path);
