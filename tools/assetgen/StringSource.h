#pragma once
// The string table's source: a UTF-8 text file of Key=Text lines (the engine's table format)
// that the generator checks and writes out as code-page-1252 bytes.

#include <string>
#include <vector>

struct StringEntry {
  std::string key;
  std::string raw;  // the text as written after '=' (escapes kept), in cp1252
  int line;
};

struct StringSource {
  std::vector<StringEntry> entries;
  std::vector<std::string> errors;
};

// Parses the source text; characters outside cp1252 and repeated keys are errors.
StringSource parseStringSource(const std::string& utf8);
// The text as the engine reads it: outer quotes removed, \n \" \\ resolved.
std::string unescapeText(const std::string& raw);
// Every required key present with the right conversions; the password texts' rule. Adds to errors.
void checkStringSource(StringSource& source);
// The cp1252 table file.
std::string renderStringTable(const StringSource& source);
