#include "platform/engine/hgeFont.h"
