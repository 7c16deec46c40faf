/*
 * Keeps a sorted map of string pairs and converts it to and from "key=value;key=value" text.
 * Parsing feeds one character at a time to a key or value handler, and these handlers move the
 * shared state between Key, Value and Error. Operations on two dictionaries first check that the
 * other one is this same class, and new dictionaries are taken from genericUrlPool().
 */
#include "net/discovery/CGenericUrl.h"

namespace {

// The pairs of another dictionary, or null when it is not ours.
const std::map<std::string, std::string>* pairsOf(IGenericUrl* other) {
  auto* url = dynamic_cast<CGenericUrl*>(other);
  return url ? &url->getPairs() : nullptr;
}

}  // namespace

CGenericUrl::~CGenericUrl() { clear(); }

// Runs the two-state parser over the text and a final NUL.
bool CGenericUrl::parse(const std::string& text) {
  parsedKey.clear();
  parsedValue.clear();
  state = ParseState::Key;
  // A parse replaces the old contents, even when it fails.
  pairs.clear();

  for (char c : text) {
    if (state == ParseState::Key)
      onKeyChar(c);
    else
      onValueChar(c);
    if (state == ParseState::Error) break;
  }
  // The NUL closes the last value, which has no ";" after it. A text ending in Key state fails
  // here, so empty text, "a=1;" and "a=1;b" are all rejected.
  if (state == ParseState::Key)
    onKeyChar('\0');
  else if (state == ParseState::Value)
    onValueChar('\0');

  parsedKey.clear();
  parsedValue.clear();
  if (state == ParseState::Error) {
    // Pairs read before the error are dropped too, so a failed parse leaves no partial result.
    pairs.clear();
    return false;
  }
  return true;
}

void CGenericUrl::onKeyChar(char c) {
  if (c == ';' || c == '\0') {
    state = ParseState::Error;
  } else if (c == '=') {
    // A key needs at least one character, but a value may be empty: "a=" stores an empty string.
    state = parsedKey.empty() ? ParseState::Error : ParseState::Value;
  } else {
    parsedKey += c;
  }
}

void CGenericUrl::onValueChar(char c) {
  if (c == '=') {
    state = ParseState::Error;
  } else if (c == ';' || c == '\0') {
    // A repeated key keeps its last value: "a=1;a=2" leaves 2.
    pairs[parsedKey] = parsedValue;
    parsedKey.clear();
    parsedValue.clear();
    state = ParseState::Key;
  } else {
    parsedValue += c;
  }
}

void CGenericUrl::toString(std::string& out) {
  out.clear();
  for (const auto& [key, value] : pairs) {
    out += key;
    out += '=';
    out += value;
    out += ';';
  }
  // The last ";" has to go, because parse expects another key after it.
  if (!out.empty()) out.pop_back();
}

bool CGenericUrl::set(const std::string& key, const std::string& value) {
  // Stricter than parse, which accepts an empty value. Neither string is checked for ";" or "=",
  // which would change how the text form reads back.
  if (key.empty() || value.empty()) return false;
  pairs[key] = value;
  return true;
}

bool CGenericUrl::get(const std::string& key, std::string& value) {
  auto it = pairs.find(key);
  if (it == pairs.end()) return false;
  value = it->second;
  return true;
}

int CGenericUrl::count() { return static_cast<int>(pairs.size()); }

bool CGenericUrl::remove(const std::string& key) { return pairs.erase(key) != 0; }

bool CGenericUrl::equals(IGenericUrl* other) {
  const auto* theirs = pairsOf(other);
  return theirs && *theirs == pairs;
}

IGenericUrl* CGenericUrl::clone() {
  CGenericUrl* copy = genericUrlPool().acquire();
  copy->pairs = pairs;
  return copy;
}

void CGenericUrl::merge(IGenericUrl* other) {
  const auto* theirs = pairsOf(other);
  // Merging with itself changes nothing. Otherwise the other dictionary's values win for shared
  // keys.
  if (!theirs || theirs == &pairs) return;
  for (const auto& [key, value] : *theirs) pairs[key] = value;
}

// Returns the other dictionary's pairs that are new or changed here; keys found only in this one
// are not reported. With a=1, b=2 here and a=1, b=3, c=4 there, the result is b=3, c=4. Null means
// either no difference or a dictionary of another class.
IGenericUrl* CGenericUrl::difference(IGenericUrl* other) {
  const auto* theirs = pairsOf(other);
  if (!theirs) return nullptr;
  CGenericUrl* result = genericUrlPool().acquire();
  for (const auto& [key, value] : *theirs) {
    auto mine = pairs.find(key);
    if (mine == pairs.end() || mine->second != value) result->set(key, value);
  }
  if (result->count() == 0) {
    // An empty result goes back to the pool, as the caller gets no pointer through which to
    // release it.
    genericUrlPool().release(result);
    return nullptr;
  }
  return result;
}

void CGenericUrl::clear() { pairs.clear(); }
