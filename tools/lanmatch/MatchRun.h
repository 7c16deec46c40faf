#pragma once

#include <cstdio>

#include "tools/lanmatch/Options.h"
#include "tools/lanmatch/ToolScreens.h"

class NetworkGame;

// A whole LAN match through the program's in-game screen, headless: the host seats the
// computer players and the clients' seats and starts once every client is ready; a
// client answers each request of its own seat through the screen's own decision
// operations. Both print "hash=" with 16 hex digits after each match-data message and
// a summary line with the final ranking, and return 0 when the match has ended.
int runHostMatch(NetworkGame& game, const LanMatchOptions& options, std::FILE* out);
int runJoinMatch(NetworkGame& game, const LanMatchOptions& options, std::FILE* out);
