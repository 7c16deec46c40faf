// The Easy computer player's card decision on small hand-made tables: what counts as a
// skipped value, when a colour is worth playing, and the order of the decision rules.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"

namespace xq::druvan {
namespace {

using AI_v0::DruvanPlayerImpl_AI_ShortTerm4;
using AI_v0::EasyDecision;

// A classic match with the Easy player in seat 0 and base seats after it, every card out
// of play until a case puts it somewhere, and seat 0 asked for a card.
class EasyTable {
 public:
  explicit EasyTable(int seats = 2) : match(MatchModeClassic, 0.25f, -1, -1) {
    easy = new DruvanPlayerImpl_AI_ShortTerm4(&match, 0);
    for (int i = 0; i < seats; ++i) {
      Player* player = i == 0 ? easy : new Player(&match, i, false);
      player->joined = true;
      player->hand.setCapacity(16);
      match.players[i] = player;
    }
    match.numPlayers = seats;
    for (auto& deck : match.cards) {
      for (auto& colour : deck) {
        for (Card& card : colour) {
          if (card.location != LocationNone) put(card, LocationNone, -1);
        }
      }
    }
    match.drawPile.keptOut = 0;
    match.currentPlayer = easy;
    easy->phase = PhasePlayCard;
  }

  Card& card(int deck, int colour, int value) { return match.cards[deck][colour][value]; }

  // Moves the card from wherever it lies to (location, index); LocationNone takes it
  // out of every stack.
  void put(Card& c, int location, int index) {
    if (CardStack* from = stackFor(c.location, c.locationIndex, c.colour)) {
      int at = 0;
      if (from->indexOf(&c, at)) from->removeAt(at);
    }
    if (CardStack* to = stackFor(location, index, c.colour)) to->push(&c);
    c.location = location;
    c.locationIndex = index;
  }
  void hand(int colour, std::initializer_list<int> values, int seat = 0, int deck = 0) {
    for (int v : values) put(card(deck, colour, v), LocationHand, seat);
    match.players[seat]->hand.sortAscending();
  }
  void row(int colour, std::initializer_list<int> values, int seat = 0, int deck = 0) {
    for (int v : values) put(card(deck, colour, v), LocationRow, seat);
  }
  // Tops the draw pile up to the count with cards of colours 3 and 4, which no case
  // hands to the Easy seat.
  void fillDrawPile(int count) {
    for (int colour = 3; colour <= 4; ++colour) {
      for (int deck = 0; deck < 2; ++deck) {
        for (int v = 0; v < CardValues && match.drawPile.count < count; ++v) {
          if (card(deck, colour, v).location == LocationNone) put(card(deck, colour, v), LocationDrawPile, 0);
        }
      }
    }
  }
  void placePiece(int slot, int colour, int position) {
    Piece* piece = easy->pieces[slot];
    PathStep* step = &match.steps[colour][position];
    step->addPiece(piece);
    piece->step = step;
  }

  // The analysis and decision that run when the seat's phase becomes PhasePlayCard.
  void think() { easy->think(&match, PhaseIdle, PhasePlayCard); }

  Match match;
  DruvanPlayerImpl_AI_ShortTerm4* easy = nullptr;  // owned by the match

 private:
  CardStack* stackFor(int location, int index, int colour) {
    switch (location) {
      case LocationDrawPile:
        return &match.drawPile;
      case LocationDiscardPile:
        return &match.discardPiles[index];
      case LocationHand:
        return &match.players[index]->hand;
      case LocationRow:
        return &match.players[index]->rows[colour];
      default:
        return nullptr;
    }
  }
};

TEST(EasyPlayer, ReportsItsKindAndStartsWithoutDecision) {
  EasyTable t;
  EXPECT_EQ(t.easy->getType(), PlayerTypeEasy);
  EXPECT_EQ(t.easy->decision.kind, EasyDecision::None);
  for (int c = 0; c < ClassicColors; ++c) EXPECT_EQ(t.easy->colorPlans[c].path, &t.match.paths[c]);
}

// Only the card question starts an analysis.
TEST(EasyPlayer, ThinksOnlyWhenAskedForACard) {
  EasyTable t;
  t.fillDrawPile(20);
  t.hand(0, {5});
  t.easy->think(&t.match, PhasePlayCard, PhaseChoosePiece);
  EXPECT_EQ(t.easy->decision.kind, EasyDecision::None);
  t.think();
  EXPECT_NE(t.easy->decision.kind, EasyDecision::None);
}

// How many values in reach how many cards: ownCards + trunc(unseen x q x turnsLeft),
// with q = 1 / (draw pile + 8 per other seat); a colour without a piece is worth playing
// once both that and the turns left reach 4.
TEST(EasyPlayer, ColourWorthPlayingCountsCardsInReach) {
  enum Where { DrawPile, OtherHand, Discarded };
  struct Case {
    const char* name;
    std::vector<int> row;
    std::vector<int> own;
    int unseen;  // colour-0 cards of values 10, 9, ... put there
    Where where;
    int drawPile;
    int ownCards;
    int unseenCards;
    int category;
  };
  // Two seats; with 40 cards in the draw pile q = 1/48 and 20 turns are left.
  const Case cases[] = {
      {"two unseen cards round down", {}, {0, 1, 2}, 2, DrawPile, 40, 3, 2, 0},
      {"three unseen cards reach four", {}, {0, 1, 2}, 3, DrawPile, 40, 3, 3, 1},
      {"cards in another hand are unseen", {}, {0, 1, 2}, 3, OtherHand, 40, 3, 3, 1},
      {"discarded cards are out of reach", {}, {0, 1, 2}, 3, Discarded, 40, 3, 0, 0},
      {"dead cards are not in reach", {4, 5}, {2, 3, 6, 7}, 0, DrawPile, 40, 2, 0, 0},
      {"three turns left are too few", {}, {0, 1, 2, 3, 4}, 0, DrawPile, 6, 5, 0, 0},
      {"four turns left are enough", {}, {0, 1, 2, 3, 4}, 0, DrawPile, 8, 5, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EasyTable t;
    for (int v : c.row) t.row(0, {v});
    for (int v : c.own) t.hand(0, {v});
    for (int k = 0; k < c.unseen; ++k) {
      Card& card = t.card(1, 0, 10 - k);
      if (c.where == DrawPile) t.put(card, LocationDrawPile, 0);
      if (c.where == OtherHand) t.put(card, LocationHand, 1);
      if (c.where == Discarded) t.put(card, LocationDiscardPile, 0);
    }
    t.fillDrawPile(c.drawPile);
    t.think();
    const auto& stats = t.easy->colorStats[0];
    EXPECT_TRUE(stats.valid);
    EXPECT_EQ(stats.ownCards, c.ownCards);
    EXPECT_EQ(stats.unseenCards, c.unseenCards);
    EXPECT_EQ(t.easy->colorPlans[0].category, c.category);
  }
}

// A broken row has no direction; a piece decides the category by its position.
TEST(EasyPlayer, CategoryOfBrokenRowsAndColoursWithAPiece) {
  EasyTable t;
  t.fillDrawPile(40);
  t.row(0, {3, 5, 4});
  t.hand(0, {7});
  t.row(1, {2});
  t.hand(1, {6});
  t.placePiece(0, 1, 7);
  t.row(2, {2});
  t.hand(2, {6});
  t.placePiece(1, 2, 8);
  t.think();
  EXPECT_FALSE(t.easy->colorStats[0].valid);
  EXPECT_EQ(t.easy->colorPlans[0].category, -1);
  EXPECT_EQ(t.easy->colorPlans[1].category, 1);
  EXPECT_EQ(t.easy->colorPlans[2].category, 2);
  EXPECT_EQ(t.easy->colorPlans[3].category, -1);  // no cards of the colour at all
}

// The risk of the next card: the values it skips, from the row's top value (included)
// to its own (excluded). A copy on a discard pile makes 1.1; copies in the draw pile or
// any hand count y x q x (turnsLeft - playable cards); copies in card rows count nothing.
TEST(EasyPlayer, RiskOfSkippedValues) {
  enum Where { Nowhere, DrawPile, OtherHand, OtherRow, Discarded };
  struct Case {
    const char* name;
    Where otherThree;
    float risk;
  };
  // Two seats and 20 cards in the draw pile: q = 1/28 and 10 turns left, one playable card.
  const Case cases[] = {
      {"no copy of a skipped value left", Nowhere, 0.0f},
      {"the other 3 in the draw pile", DrawPile, 9.0f / 28.0f},
      {"the other 3 in another hand", OtherHand, 9.0f / 28.0f},
      {"the other 3 in another seat's row", OtherRow, 0.0f},
      {"the other 3 on its discard pile", Discarded, 1.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EasyTable t;
    t.row(0, {2, 3});
    t.hand(0, {4});
    t.placePiece(0, 0, 3);
    Card& three = t.card(1, 0, 3);
    if (c.otherThree == DrawPile) t.put(three, LocationDrawPile, 0);
    if (c.otherThree == OtherHand) t.put(three, LocationHand, 1);
    if (c.otherThree == OtherRow) t.put(three, LocationRow, 1);
    if (c.otherThree == Discarded) t.put(three, LocationDiscardPile, 0);
    t.fillDrawPile(20);
    t.think();
    ASSERT_EQ(t.easy->candidates.plays.count, 1);
    EXPECT_EQ(t.easy->candidates.plays.data[0].card, &t.card(0, 0, 4));
    EXPECT_NEAR(t.easy->candidates.plays.data[0].risk, c.risk, 1e-6);
    // The only candidate is laid whatever its risk.
    EXPECT_EQ(t.easy->decision.kind, EasyDecision::Play);
    EXPECT_EQ(t.easy->decision.card, &t.card(0, 0, 4));
  }
}

// The first card on an empty ascending row skips nothing, and among the cards that skip
// nothing one that starts a new path goes first, even before a later one.
TEST(EasyPlayer, FirstCardOfAnEmptyRowStartsANewPath) {
  EasyTable t;
  t.fillDrawPile(20);
  t.hand(0, {0, 3, 6, 9});
  t.row(1, {2, 3});
  t.hand(1, {3}, 0, 1);
  t.placePiece(0, 1, 1);
  t.think();
  ASSERT_EQ(t.easy->candidates.plays.count, 2);
  EXPECT_EQ(t.easy->candidates.plays.data[0].card, &t.card(0, 0, 0));
  EXPECT_EQ(t.easy->candidates.plays.data[0].risk, 0.0f);
  EXPECT_EQ(t.easy->candidates.plays.data[1].card, &t.card(1, 1, 3));
  EXPECT_EQ(t.easy->candidates.plays.data[1].risk, 0.0f);
  EXPECT_EQ(t.easy->decision.kind, EasyDecision::Play);
  EXPECT_EQ(t.easy->decision.card, &t.card(0, 0, 0));
}

// A card that skips a discarded value scores (1 - 1.1) x 0.75 and still beats nothing.
TEST(EasyPlayer, SkippedDiscardedValueScoresBelowZero) {
  EasyTable t;
  t.row(0, {1, 3});
  t.hand(0, {6});
  t.placePiece(0, 0, 2);
  t.put(t.card(1, 0, 4), LocationDiscardPile, 0);
  t.row(1, {2});
  t.hand(1, {5});
  t.placePiece(1, 1, 2);
  t.put(t.card(1, 1, 3), LocationDrawPile, 0);
  t.fillDrawPile(20);
  t.think();
  ASSERT_EQ(t.easy->candidates.plays.count, 2);
  EXPECT_FLOAT_EQ(AI_v0::easyPlayScore(t.easy->candidates.plays.data[0]), -0.075f);
  // The colour-1 card risks less and wins on score.
  EXPECT_EQ(t.easy->decision.card, &t.card(0, 1, 5));
  EXPECT_GT(t.easy->decision.score, 0.0f);
}

// Few draws left for the planned cards: the double piece's colour first, else the first
// candidate; with many draws left the last card that skips nothing.
TEST(EasyPlayer, FewTurnsLeftPlayTheDoublePiecesColour) {
  struct Case {
    const char* name;
    int drawPile;
    bool doubleOnColourOne;
    int expectedColour;
  };
  const Case cases[] = {
      {"two draws left, double piece on colour 1", 4, true, 1},
      {"two draws left, double piece off the board", 4, false, 0},
      {"many draws left", 40, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EasyTable t;
    for (int colour = 0; colour < 3; ++colour) {
      t.row(colour, {0});
      t.hand(colour, {5});
    }
    t.placePiece(0, 0, 1);
    t.placePiece(c.doubleOnColourOne ? 4 : 1, 1, 1);
    t.placePiece(2, 2, 1);
    t.fillDrawPile(c.drawPile);
    t.think();
    EXPECT_EQ(t.easy->candidates.plannedCards, 3);
    EXPECT_EQ(t.easy->decision.kind, EasyDecision::Play);
    EXPECT_EQ(t.easy->decision.card, &t.card(0, c.expectedColour, 5));
  }
}

// A finished colour's dead card is discarded before a risky play.
TEST(EasyPlayer, DiscardsDeadCardsOfAFinishedColour) {
  EasyTable t;
  t.row(0, {5, 6});
  t.hand(0, {2, 7});
  t.placePiece(0, 0, 8);
  t.row(1, {1, 3});
  t.hand(1, {4});
  t.placePiece(1, 1, 2);
  t.put(t.card(1, 1, 3), LocationDiscardPile, 1);
  t.fillDrawPile(20);
  t.think();
  ASSERT_EQ(t.easy->candidates.discards.count, 1);
  EXPECT_EQ(t.easy->candidates.discards.data[0].weight, 1.0f);
  EXPECT_EQ(t.easy->decision.kind, EasyDecision::Discard);
  EXPECT_EQ(t.easy->decision.card, &t.card(0, 0, 2));

  t.easy->chooseCard(&t.match);
  EXPECT_EQ(t.card(0, 0, 2).location, LocationDiscardPile);
  EXPECT_EQ(t.match.discardPiles[0].top(), &t.card(0, 0, 2));
}

// Nothing planned: the hand card at next() modulo the hand count; discarded when its row
// cannot take it or its colour's piece has finished, else laid. One number is drawn.
TEST(EasyPlayer, RandomCardWhenNothingIsPlanned) {
  struct Case {
    const char* name;
    uint32_t forced;
    int colour;
    int value;
    int kind;
  };
  const Case cases[] = {
      {"a card its row cannot take is discarded", 0, 0, 1, EasyDecision::Discard},
      {"a card its row takes is laid", 4, 1, 6, EasyDecision::Play},
      {"a card of a finished colour is discarded", 5, 2, 3, EasyDecision::Discard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EasyTable t;
    t.row(0, {4, 5});
    t.hand(0, {1});
    t.hand(1, {6});
    t.row(2, {1, 2});
    t.hand(2, {3});
    t.placePiece(0, 2, 8);
    t.fillDrawPile(4);  // two turns left: no colour without a piece is worth playing
    t.match.random.x = 0;
    t.match.random.carry = c.forced;  // the next result is exactly the forced value
    t.think();
    EXPECT_EQ(t.match.random.x, c.forced);
    EXPECT_EQ(t.match.random.carry, 0u);  // one number drawn, no more
    Card* expected = &t.card(0, c.colour, c.value);
    EXPECT_EQ(t.easy->decision.kind, c.kind);
    EXPECT_EQ(t.easy->decision.card, expected);
    const int lists = t.easy->candidates.plays.count + t.easy->candidates.discards.count;
    EXPECT_EQ(lists, 1);

    t.easy->chooseCard(&t.match);
    EXPECT_EQ(expected->location, c.kind == EasyDecision::Play ? LocationRow : LocationDiscardPile);
    EXPECT_EQ(t.match.lastCardDiscarded, c.kind == EasyDecision::Discard);
  }
}

// An empty hand gives no decision; a decided card that has left the hand hands the
// question to the base player's random card.
TEST(EasyPlayer, FallsBackToTheBaseChoice) {
  {
    EasyTable t;
    t.fillDrawPile(20);
    t.think();
    EXPECT_EQ(t.easy->decision.kind, EasyDecision::None);
  }
  EasyTable t;
  t.fillDrawPile(20);
  t.row(0, {0});
  t.hand(0, {4, 8});
  t.placePiece(0, 0, 1);
  t.think();
  ASSERT_EQ(t.easy->decision.card, &t.card(0, 0, 4));
  t.put(t.card(0, 0, 4), LocationDiscardPile, 0);
  t.easy->chooseCard(&t.match);
  EXPECT_EQ(t.match.lastCard, &t.card(0, 0, 8));
  EXPECT_EQ(t.easy->hand.count, 0);
}

}  // namespace
}  // namespace xq::druvan
