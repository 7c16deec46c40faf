#pragma once
// The box every picture-loading part of the program shows when a file cannot be read.

#include "platform/engine/HGE.h"

// Shows "Can't load '<path>'" in the modal "Error" box (logged and never blocking in
// headless runs); the caller goes on without the picture.
void showLoadErrorBox(const char* path);

// Loads a picture (no size, no mip-maps); on failure shows the load-error box and
// returns 0.
HTEXTURE loadPictureOrReport(const char* path);
