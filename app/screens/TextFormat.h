#pragma once
// String-table texts that take arguments. A text may come from an edited data file, so
// before it is used as a format its conversions are checked against the arguments the
// caller passes; a text that does not match gives an empty result.

#include <cstddef>

// True when the text's conversions are exactly the kinds given, in order: 'd' an int
// (%d or %i), 's' a string (%s); flags, a width and a precision as digits are allowed,
// "%%" anywhere. A null text never matches.
bool formatMatches(const char* text, const char* kinds);

// Formats text with the arguments into out (size bytes, always terminated) when
// formatMatches(text, kinds); otherwise out is empty. The arguments must be of the kinds
// given.
void formatChecked(char* out, std::size_t size, const char* text, const char* kinds, ...);
