#include "platform/engine/hgeGUI.h"
