/*
 * Forwards the profile's ini reads and writes to theEngine, testing it for null on each call, so
 * callers need no check of their own.
 */
#include "presentation/profile/IniAccess.h"

#include "platform/engine/HGE.h"

int iniGetInt(const char* section, const char* key, int def) {
  return theEngine != nullptr ? theEngine->Ini_GetInt(section, key, def) : def;
}

void iniSetInt(const char* section, const char* key, int value) {
  if (theEngine != nullptr) theEngine->Ini_SetInt(section, key, value);
}

const char* iniGetString(const char* section, const char* key, const char* def) {
  if (theEngine == nullptr) return def;
  const char* text = theEngine->Ini_GetString(section, key, def);
  return text != nullptr ? text : def;
}

void iniSetString(const char* section, const char* key, const char* value) {
  if (theEngine != nullptr) theEngine->Ini_SetString(section, key, value);
}

IniBatch::IniBatch() : engine_(theEngine) {
  if (engine_ != nullptr) engine_->Ini_BeginBatch();
}

// A batch opened without an engine ends nothing here, even if theEngine was set in the meantime.
IniBatch::~IniBatch() {
  if (engine_ != nullptr) engine_->Ini_EndBatch();
}
