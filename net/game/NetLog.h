#pragma once

#include <string>

// Receiver of the LAN layers' log lines; installed by the application (the
// engine log), null until then.
using NetLogFunction = void (*)(const std::string& line);
void setNetLogFunction(NetLogFunction function);

// Hands one line to the installed receiver; dropped while none is installed.
void netLog(const std::string& line);
