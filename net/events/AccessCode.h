#pragma once

#include <string>

// Compares a typed lobby access code with the host's, byte for byte, in a
// time that depends only on the longer length and never on where the texts
// first differ.
bool sameAccessCode(const std::string& typed, const std::string& expected);
