#pragma once
// Texts of the LAN screens: string-table formats checked against the arguments before
// use, bounded copies into the screens' fixed buffers, and the shown form of a password.

#include <cstddef>
#include <string>

// The string-table format filled with one text, or the text alone when the format is
// missing or takes other arguments; at most 255 characters.
std::string formatWithText(const char* key, const char* value);
// The format filled with two numbers, or "a / b" when it takes other arguments.
std::string formatWithNumbers(const char* key, int a, int b);

// Copies text into a buffer of size bytes, cut to size - 1 characters.
void copyText(char* to, std::size_t size, const std::string& text);

// A password as the screens show it: one '*' per character.
std::string maskedPassword(const std::string& password);

// The string-table text of key, or "" without it.
std::string tableText(const char* key);
