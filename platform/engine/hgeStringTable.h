// The program's texts by key, read from a string-table file (format in FORMATS.md).
// A missing file gives an empty table. The file holds code-page-1252 texts; they are
// kept as UTF-8, as the fonts draw them.
#pragma once

#include <string>
#include <unordered_map>

class hgeStringTable {
 public:
  explicit hgeStringTable(const char* filename);
  hgeStringTable(const hgeStringTable&) = delete;
  hgeStringTable& operator=(const hgeStringTable&) = delete;

  // The text of the key (exact match), or null. The pointer stays valid until the table is deleted.
  const char* GetString(const char* name) const;
  size_t Count() const { return strings_.size(); }

 private:
  std::unordered_map<std::string, std::string> strings_;
};
