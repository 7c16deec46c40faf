// The settings file behind the Ini_* calls: "[Section]" headers and "key=value"
// lines. Sections and keys match without regard to ASCII case; values are kept
// byte for byte. The file is read once and held in memory; every change is on
// disk before the call returns, written to a temporary file that then replaces it.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files/FileAccess.h"

class IniFile {
 public:
  // Reads the file (a missing file is an empty one) and removes the temporaries cut-off
  // saves of it left behind; "" detaches. A file that is there but cannot be read (not a
  // regular file of this user's own under this one name, see readOwnFile; over the size
  // bound; a read error) counts as empty; it is not replaced:
  // the first save sets it aside (see setAside) before it writes the new file, and writes
  // at once when it is gone by then (or another copy wrote a new file in its place).
  void Open(const std::string& path);
  bool IsOpen() const { return !path_.empty(); }
  // Whether the file was there at Open but could not be read, and is not set aside yet.
  bool Unreadable() const { return unreadable_.has_value(); }
  // The name the last save moved the unreadable file to, once; "" when it moved none.
  std::string TakeSetAside();
  // Whether the last save was refused because the unreadable file still stands and could
  // not be moved aside (every name taken, or the move failed). Each later save tries again.
  bool Unmovable() const { return unmovable_; }
  // True the first time since Open that a save was refused so, false after: the caller
  // says so once, not on every save.
  bool TakeUnmovableNotice();
  // Whether the last save was refused because the file would be larger than a start reads
  // (kTextFileLimit); the old file then stays as it was.
  bool TooLarge() const { return tooLarge_; }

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
    std::vector<Entry> entries;                     // in file order, as they are written
    std::unordered_map<std::string, size_t> index;  // folded key -> its entry
  };

  // The section of that name, or nullptr.
  const Section* findSection(const std::string& name) const;
  // The section of that name, added at the end when there is none.
  Section& sectionNamed(const std::string& name);
  bool save();
  // The file's text: sections in order, each after a blank line when `blankLines`.
  std::string composed(bool blankLines) const;

  std::string path_;
  std::vector<Section> sections_;  // the first has the empty name: lines before any header
  std::unordered_map<std::string, size_t> sectionIndex_;  // folded name -> its section
  int batchDepth_ = 0;
  bool pending_ = false;                    // a value was set inside the open batch
  std::optional<FileIdentity> unreadable_;  // what stood at the path and could not be read
  bool unmovable_ = false;
  bool unmovableTold_ = false;
  bool tooLarge_ = false;
  std::string setAside_;
};
