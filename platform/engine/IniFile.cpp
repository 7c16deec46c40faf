#include "platform/engine/IniFile.h"

#include <cerrno>
#include <sstream>

#include "platform/files/FileAccess.h"

namespace {

// The form under which a section or key name is looked up: ASCII letters in lower case,
// every other byte as it is, so names that differ only in ASCII case meet.
std::string folded(const std::string& name) {
  std::string f = name;
  for (char& c : f)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return f;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

}  // namespace

void IniFile::Open(const std::string& path) {
  path_ = path;
  // A batch left open belonged to the file left behind: its writes and its depth go
  // with it, so the next single set on this file is written at once.
  pending_ = false;
  batchDepth_ = 0;
  unreadable_.reset();
  unmovable_ = false;
  tooLarge_ = false;
  unmovableTold_ = false;
  setAside_.clear();
  sections_.clear();
  sectionIndex_.clear();
  sectionNamed("");
  if (path.empty()) return;
  removeStaleTemporary(path);
  // A file that cannot be read (missing, not a regular file of this user's own, far too
  // large) counts as empty.
  std::string text;
  if (!readOwnFile(path, kTextFileLimit, &text)) unreadable_ = identityAt(path);
  std::istringstream in(text);
  std::string line;
  Section* cur = &sections_[0];  // the section being read
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      // A repeated header continues the section it names.
      cur = &sectionNamed(trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim(line.substr(0, eq));
    if (key.empty()) continue;
    // The first one counts, as a reader scanning the file would see it.
    if (cur->index.emplace(folded(key), cur->entries.size()).second)
      cur->entries.push_back(Entry{key, line.substr(eq + 1)});
  }
}

const IniFile::Section* IniFile::findSection(const std::string& name) const {
  const auto it = sectionIndex_.find(folded(name));
  return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

IniFile::Section& IniFile::sectionNamed(const std::string& name) {
  const auto added = sectionIndex_.emplace(folded(name), sections_.size());
  if (added.second) sections_.push_back(Section{name, {}, {}});
  return sections_[added.first->second];
}

bool IniFile::Get(const std::string& section, const std::string& key, std::string* value) const {
  const Section* s = findSection(section);
  if (!s) return false;
  const auto it = s->index.find(folded(key));
  if (it == s->index.end()) return false;
  *value = s->entries[it->second].value;
  return true;
}

bool IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (!IsOpen()) return false;
  std::string clean;
  clean.reserve(value.size());
  for (char c : value)
    if (c != '\r' && c != '\n') clean += c;
  Section& s = sectionNamed(section);
  const auto known = s.index.emplace(folded(key), s.entries.size());
  if (known.second)
    s.entries.push_back(Entry{key, clean});
  else
    s.entries[known.first->second].value = clean;
  if (batchDepth_ > 0) {
    pending_ = true;
    return true;
  }
  return save();
}

std::string IniFile::TakeSetAside() {
  std::string name;
  name.swap(setAside_);
  return name;
}

bool IniFile::TakeUnmovableNotice() {
  if (!unmovable_ || unmovableTold_) return false;
  unmovableTold_ = true;
  return true;
}

bool IniFile::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !pending_) return true;
  pending_ = false;
  return !IsOpen() || save();
}

// The whole file is written anew and replaces the old one only once it is complete and
// on disk, so a write that fails or stops halfway never leaves a cut file behind.
// A file that could not be read is first moved aside, so its bytes outlive the save; when
// it is gone by then the path is free, and only while it stands unmoved is nothing written.
bool IniFile::save() {
  // What the next start reads is bounded, so the file written must stay within that bound.
  // The blank line between sections is left out when it would carry the file past it: a
  // file read within the bound and saved unchanged then never grows (only a header
  // without its "]" or a last line without its line end gains a byte). A file still past
  // the bound is not written, and the old one stays as it was.
  std::string text = composed(true);
  if (text.size() > kTextFileLimit) text = composed(false);
  tooLarge_ = text.size() > kTextFileLimit;
  if (tooLarge_) {
    errno = EFBIG;
    return false;
  }
  if (unreadable_) {
    const SetAsideResult moved = setAside(path_, *unreadable_);
    unmovable_ = moved.outcome == SetAsideOutcome::Stuck;
    if (unmovable_) return false;
    setAside_ = moved.keptAs;
    unreadable_.reset();
  }
  return replaceFile(path_, text.data(), text.size());
}

std::string IniFile::composed(bool blankLines) const {
  std::string text;
  bool first = true;
  for (const Section& s : sections_) {
    if (s.name.empty() && s.entries.empty()) continue;
    if (!s.name.empty()) {
      if (!first && blankLines) text += '\n';
      text += '[' + s.name + "]\n";
    }
    for (const Entry& e : s.entries) text += e.key + '=' + e.value + '\n';
    first = false;
  }
  return text;
}
