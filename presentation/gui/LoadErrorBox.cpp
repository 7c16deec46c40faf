/*
 * Turns a zero texture handle into a message for the player; without an engine the load gives 0
 * and no box appears.
 */
#include "presentation/gui/LoadErrorBox.h"

#include <cstdio>

void showLoadErrorBox(const char* path) {
  if (theEngine == nullptr) return;
  char message[1024];
  std::snprintf(message, sizeof message, "Can't load '%s'", path != nullptr ? path : "");
  theEngine->System_ErrorBox(message);
}

HTEXTURE loadPictureOrReport(const char* path) {
  HTEXTURE texture = theEngine != nullptr ? theEngine->Texture_Load(path, 0, false) : 0;
  if (texture == 0) showLoadErrorBox(path);
  return texture;
}
