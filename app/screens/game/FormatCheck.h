#pragma once
// Checks a string-table text before it is used as a format: the text may come from an
// edited data file, so its conversions must match the arguments the caller passes.

// True when the text has exactly one conversion and it takes an int (%d or %i, with
// flags, width or precision as digits); "%%" is allowed anywhere.
bool formatTakesOneInt(const char* text);
