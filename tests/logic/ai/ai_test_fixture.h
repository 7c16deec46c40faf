#pragma once
// What the plan search and player tests share: the seats of a hand-filled
// table, position tuples built and printed, a draw pile emptied onto the
// discard piles, and a match of the base player's random seats.

#include <cstdint>
#include <string>

#include "logic/ai/PlanningContext.h"
#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "tests/logic/ai/test_planning_fixture.h"

namespace xq::druvan::testing {

constexpr int Planner = 0;
constexpr int Opponent = 1;

inline PositionTuple tuple(int a, int b, int c, int d, int e) {
  return PositionTuple{static_cast<std::int8_t>(a), static_cast<std::int8_t>(b), static_cast<std::int8_t>(c),
                       static_cast<std::int8_t>(d), static_cast<std::int8_t>(e), 0};
}

// The five colours' positions as "(a,b,c,d,e)".
inline std::string text(const PositionTuple& t) {
  std::string s = "(";
  for (int c = 0; c < ClassicColors; ++c)
    s += std::to_string(t[static_cast<std::size_t>(c)]) + (c + 1 < ClassicColors ? "," : ")");
  return s;
}

// Lays every card left in the draw pile on its discard pile, so that no card
// is unseen and each line can count only on the cards in hand.
inline void discardDrawPile(PlanningTable& table) {
  while (table.match.drawPile.count > 0) {
    Card* c = table.match.drawPile.top();
    table.toDiscard(c->deck, c->colour, c->value);
  }
}

// Starts a classic match with the base player's random seats.
inline void startWithBaseSeats(Match& m, int seats) {
  m.start(MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) {
    auto* p = new Player(&m, s, false);
    if (!m.addPlayer(s, p)) delete p;
  }
  m.begin();
  m.update(true);
}

}  // namespace xq::druvan::testing
