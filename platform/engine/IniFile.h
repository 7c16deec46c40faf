// The settings file behind the Ini_* calls: "[Section]" headers and "key=value"
// lines. Sections and keys match without regard to ASCII case; values are kept
// byte for byte. The file is read once and held in memory; every change is on
// disk before the call returns, written to a temporary file that then replaces it.
#pragma once

#include <string>
#include <vector>

class IniFile {
 public:
  // Reads the file (a missing file is an empty one) and removes the temporary a cut-off
  // save of it left behind; "" detaches.
  void Open(const std::string& path);
  bool IsOpen() const { return !path_.empty(); }

  // The value, or false when the section or key is missing.
  bool Get(const std::string& section, const std::string& key, std::string* value) const;
  // Sets the value (CR and LF are dropped: a value is one line) and rewrites the file.
  // False when the file could not be written; the value stays set in memory.
  // Inside a batch only memory changes and the result is true.
  bool Set(const std::string& section, const std::string& key, const std::string& value);

  // Batches nest; only the end of the outermost one writes, and only when a value was
  // set inside it. EndBatch is false when that write failed (memory keeps the values).
  void BeginBatch() { ++batchDepth_; }
  bool EndBatch();

 private:
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;
  };

  Section* findSection(const std::string& name);
  const Section* findSection(const std::string& name) const;
  bool save() const;

  std::string path_;
  std::vector<Section> sections_;  // the first has the empty name: lines before any header
  int batchDepth_ = 0;
  bool pending_ = false;  // a value was set inside the open batch
};
