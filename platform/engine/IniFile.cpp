#include "platform/engine/IniFile.h"

#include <strings.h>

#include <sstream>

#include "platform/files/FileAccess.h"

namespace {

bool sameName(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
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
  sections_.clear();
  sections_.push_back(Section{});
  if (path.empty()) return;
  removeStaleTemporary(path);
  // A file that cannot be read (missing, not a regular file, far too large) counts as empty.
  std::string text;
  readRegularFile(path, kTextFileLimit, &text);
  std::istringstream in(text);
  std::string line;
  size_t cur = 0;  // index of the section being read
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      Section s;
      s.name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      // A repeated header continues the section it names.
      cur = sections_.size();
      for (size_t i = 0; i < sections_.size(); ++i)
        if (sameName(sections_[i].name, s.name)) cur = i;
      if (cur == sections_.size()) sections_.push_back(s);
      continue;
    }
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = trim(line.substr(0, eq));
    if (key.empty()) continue;
    std::string value = line.substr(eq + 1);
    Section& sec = sections_[cur];
    bool found = false;
    for (Entry& e : sec.entries)
      if (sameName(e.key, key)) {
        found = true;  // the first one counts, as a reader scanning the file would see it
        break;
      }
    if (!found) sec.entries.push_back(Entry{key, value});
  }
}

IniFile::Section* IniFile::findSection(const std::string& name) {
  for (Section& s : sections_)
    if (sameName(s.name, name)) return &s;
  return nullptr;
}

const IniFile::Section* IniFile::findSection(const std::string& name) const {
  for (const Section& s : sections_)
    if (sameName(s.name, name)) return &s;
  return nullptr;
}

bool IniFile::Get(const std::string& section, const std::string& key, std::string* value) const {
  const Section* s = findSection(section);
  if (!s) return false;
  for (const Entry& e : s->entries)
    if (sameName(e.key, key)) {
      *value = e.value;
      return true;
    }
  return false;
}

bool IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (!IsOpen()) return false;
  std::string clean;
  clean.reserve(value.size());
  for (char c : value)
    if (c != '\r' && c != '\n') clean += c;
  Section* s = findSection(section);
  if (!s) {
    sections_.push_back(Section{section, {}});
    s = &sections_.back();
  }
  bool found = false;
  for (Entry& e : s->entries)
    if (sameName(e.key, key)) {
      e.value = clean;
      found = true;
      break;
    }
  if (!found) s->entries.push_back(Entry{key, clean});
  if (batchDepth_ > 0) {
    pending_ = true;
    return true;
  }
  return save();
}

bool IniFile::EndBatch() {
  if (batchDepth_ == 0 || --batchDepth_ > 0 || !pending_) return true;
  pending_ = false;
  return !IsOpen() || save();
}

// The whole file is written anew and replaces the old one only once it is complete and
// on disk, so a write that fails or stops halfway never leaves a cut file behind.
bool IniFile::save() const {
  std::string text;
  bool first = true;
  for (const Section& s : sections_) {
    if (s.name.empty() && s.entries.empty()) continue;
    if (!s.name.empty()) {
      if (!first) text += '\n';
      text += '[' + s.name + "]\n";
    }
    for (const Entry& e : s.entries) text += e.key + '=' + e.value + '\n';
    first = false;
  }
  return replaceFile(path_, text.data(), text.size());
}
