/*
 * Forwards log lines to one process-wide receiver, which can be replaced or removed.
 */
#include "net/game/NetLog.h"

namespace {
NetLogFunction logFunction = nullptr;
}

void setNetLogFunction(NetLogFunction function) { logFunction = function; }

void netLog(const std::string& line) {
  if (logFunction != nullptr) {
    logFunction(line);
  }
}
