#pragma once
// The profile's access to the engine's ini file. Without an engine every read gives its
// default and every write is dropped.

class HGE;

// The integer of the key, or def when the section or key is missing.
int iniGetInt(const char* section, const char* key, int def);
void iniSetInt(const char* section, const char* key, int value);
// The text of the key, or def; valid until the next read.
const char* iniGetString(const char* section, const char* key, const char* def);
void iniSetString(const char* section, const char* key, const char* value);

// One change of the profile: the writes made while it lives reach the file together, in
// one replacement of it, when the outermost one ends. Reads see every write at once.
class IniBatch {
 public:
  IniBatch();
  ~IniBatch();
  IniBatch(const IniBatch&) = delete;
  IniBatch& operator=(const IniBatch&) = delete;

 private:
  HGE* engine_;  // the engine it was opened on, which is the one it closes
};
