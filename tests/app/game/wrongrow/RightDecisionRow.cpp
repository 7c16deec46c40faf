// The same row with its own pair compiles: the wrong row's test fails for its pairing
// alone.
#include "app/screens/game/ClientDecisions.h"

const clientdecision::Row rightRow = clientdecision::rowOf<clientdecision::PlayCard>();
