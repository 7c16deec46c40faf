#include "platform/engine/hgeStringTable.h"
