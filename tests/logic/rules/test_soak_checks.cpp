// The soak tool's consistency checks see the faults they are meant to see.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/RulesFixtures.h"
#include "tools/rules_soak/MatchInvariants.h"

using namespace xq::druvan;
using namespace xq::druvan::rulestest;

TEST(SoakChecksTest, FlagsEachKindOfFault) {
  struct Case {
    const char* name;
    std::function<void(Match&)> spoil;
    const char* expected;
  };
  const Case cases[] = {
      {"a card in two stacks",
       [](Match& m) { m.players[1]->rows[m.players[0]->hand.at(0)->colour].push(m.players[0]->hand.at(0)); },
       "two stacks"},
      {"a card whose location lies", [](Match& m) { m.drawPile.top()->location = LocationHand; },
       "lies elsewhere"},
      {"a null inside a stack", [](Match& m) { m.players[0]->hand.data[3] = nullptr; }, "null"},
      {"a broken row",
       [](Match& m) {
         // The row climbs from 2 to 6 and drops back to 4, so it neither rises nor falls
         // throughout. Each card leaves its old stack first and gets its row location afterwards,
         // which keeps the two-stacks and lying-location faults out of this case.
         for (int v : {2, 6, 4}) {
           Card* c = cardOf(m, 1, v);
           takeOut(m, c);
           m.players[0]->rows[1].push(c);
           c->setLocation(&m, {LocationRow, 0});
         }
       },
       "broken"},
      {"a piece its step does not list", [](Match& m) { m.players[0]->pieces[0]->step = &m.steps[0][3]; },
       "does not list"},
      {"an unsorted ranking", [](Match& m) { m.ranking[1].score = m.ranking[0].score + 5; }, "sorted"},
  };
  for (const Case& c : cases) {
    auto m = classicMatch(2);
    // The fresh match must report nothing before it is spoiled, otherwise a fault already in the
    // fixture could pass for the one planted here.
    ASSERT_EQ(soak::checkInvariants(*m), "") << c.name;
    c.spoil(*m);
    const std::string why = soak::checkInvariants(*m);
    // Only a fragment of the report is compared, so the words around it are free to change.
    EXPECT_NE(why.find(c.expected), std::string::npos) << c.name << ": " << why;
    // Leave the match in a state its destructor can take.
    m->players[0]->pieces[0]->step = nullptr;
  }
}
