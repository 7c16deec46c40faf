#include "platform/engine/hgeGUICtrls.h"
