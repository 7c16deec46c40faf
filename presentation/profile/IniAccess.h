#pragma once
// The profile's access to the engine's ini file. Without an engine every read gives its
// default and every write is dropped.

// The integer of the key, or def when the section or key is missing.
int iniGetInt(const char* section, const char* key, int def);
void iniSetInt(const char* section, const char* key, int value);
// The text of the key, or def; valid until the next read.
const char* iniGetString(const char* section, const char* key, const char* def);
void iniSetString(const char* section, const char* key, const char* value);
