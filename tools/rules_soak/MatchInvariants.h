#pragma once
// Consistency checks of a running match, for the soak tool and the tests.

#include <string>

#include "logic/rules/Match.h"

namespace xq::druvan::soak {

// Returns an empty string when the match is consistent, else what is wrong:
// every card in at most one stack, agreeing with its location (the piles that take other
// colours and the cards that left the game aside); no null inside a stack; hands within
// the hand size; no broken row; pieces and steps agree, at most four per step; the
// ranking sorted and dense.
std::string checkInvariants(const Match& m);

}  // namespace xq::druvan::soak
