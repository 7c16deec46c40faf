// The campaign's end-of-turn clean-up, its skull phase and when its turn keeps stepping.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "support/RulesFixtures.h"

using namespace xq::druvan;
using namespace xq::druvan::rulestest;

namespace {

// A seat that always draws from the draw pile, so that a test knows what comes in.
class PileDrawer : public Player {
 public:
  using Player::Player;
  void drawCard(Match* m) override { m->drawCardFrom(this, nullptr); }
};

std::unique_ptr<Match> campaignWithPileDrawer(int way, int field) {
  auto m = std::make_unique<Match>(MatchModeCampaign, 0.5f, way, field);
  m->startCampaign();
  m->addPlayer(0, new PileDrawer(m.get(), 0, false));
  m->begin();
  return m;
}

// The seat's row of the colour holds exactly these cards (deck 0, then deck 1).
void layRow(Match& m, Player& seat, int colour, std::initializer_list<int> values) {
  int deck = 0;
  for (int v : values) {
    Card* card = &m.cards[deck++ % 2][colour][v];
    takeOut(m, card);
    seat.rows[colour].push(card);
    card->setLocation(&m, {LocationRow, 0});
  }
}

// A card the clean-up must take out: a dead colour, or below the top of the ascending row 0.
bool refused(const Card* card, int deadColour, int rowTop) {
  return card->colour == deadColour || (card->colour == 0 && card->value < rowTop);
}

int countIn(const EventLog& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace

TEST(CampaignCleanupTest, DeadColoursAndRefusedCardsLeaveAndTheHandIsRefilled) {
  // Way 3, field 4: colour 5 lies only on steps 4 and 5 of every path, so with a piece
  // past step 5 on each path colour 5 is dead.
  auto m = campaignWithPileDrawer(3, 4);
  ASSERT_FALSE(m->level()->singleColorPaths);
  EventLog log;
  RecordingListener listener("match", &log);
  m->listener = &listener;
  Player& seat = *m->players[0];
  m->currentPlayer = &seat;
  for (int p = 0; p < m->pathCount(); ++p) placePiece(*seat.pieces[p], m->steps[p][6]);
  constexpr int DeadColour = 5;
  constexpr int RowTop = 7;
  layRow(*m, seat, 0, {3, RowTop});
  // A dead card and a refused one in the hand, taken from the draw pile's top.
  seat.hand.removeAt(0);
  seat.hand.removeAt(0);
  giveCard(*m, seat, &m->cards[1][DeadColour][4]);
  giveCard(*m, seat, &m->cards[1][0][2]);

  int removedFromPile = 0;
  for (int i = 0; i < m->drawPile.count; ++i)
    removedFromPile += refused(m->drawPile.at(i), DeadColour, RowTop);
  int fromHand = 0;
  for (int i = 0; i < seat.hand.count; ++i) fromHand += refused(seat.hand.at(i), DeadColour, RowTop);
  // The reserve loses the cards its rows refuse; a dead colour stays there unseen.
  int fromReserve = 0;
  for (int i = 0; i < m->reserve.count; ++i)
    fromReserve += m->reserve.at(i)->colour == 0 && m->reserve.at(i)->value < RowTop;
  ASSERT_GE(fromHand, 2);
  const int handBefore = seat.hand.count;
  const uint32_t serialBefore = m->lastPutAway.serial;
  const int discardBefore = m->discardPiles[0].count;
  ASSERT_GT(removedFromPile, 0);

  m->endOfTurnCleanup();

  for (int i = 0; i < m->drawPile.count; ++i) {
    EXPECT_FALSE(refused(m->drawPile.at(i), DeadColour, RowTop)) << "a refused card stayed in the draw pile";
  }
  for (int i = 0; i < m->reserve.count; ++i) {
    const Card* card = m->reserve.at(i);
    EXPECT_FALSE(card->colour == 0 && card->value < RowTop) << "a refused card stayed in the reserve";
  }
  EXPECT_EQ(m->discardPiles[0].count, discardBefore + removedFromPile);
  for (int i = discardBefore; i < m->discardPiles[0].count; ++i) {
    const Card* card = m->discardPiles[0].at(i);
    EXPECT_EQ(card->location, LocationDiscardPile);
    EXPECT_EQ(card->locationIndex, card->colour) << "every card moved to pile 0 says where it lies";
  }
  EXPECT_EQ(seat.hand.count, handBefore) << "one card drawn for each hand card lost";
  for (int i = 0; i < seat.hand.count; ++i) {
    EXPECT_FALSE(refused(seat.hand.at(i), DeadColour, RowTop));
    if (i > 0) {
      Card* before = seat.hand.at(i - 1);
      Card* after = seat.hand.at(i);
      EXPECT_LE(compareCardsAscending(&before, &after), 0) << "the hand stays sorted";
    }
  }
  const Card* lostDead = &m->cards[1][DeadColour][4];
  EXPECT_EQ(lostDead->location, LocationDiscardPile);
  EXPECT_EQ(lostDead->locationIndex, DeadColour);
  EXPECT_EQ(m->cardsLost, removedFromPile + fromHand);
  EXPECT_EQ(countIn(log, "match:removed" + std::to_string(removedFromPile)), 1);
  // What the board tells the player: each place the cards left, and the draws for the hand.
  EXPECT_EQ(m->lastPutAway.serial, serialBefore + 1);
  EXPECT_EQ(m->lastPutAway.hand, fromHand);
  EXPECT_EQ(m->lastPutAway.replaced, fromHand);
  EXPECT_EQ(m->lastPutAway.pile, removedFromPile);
  EXPECT_EQ(m->lastPutAway.reserve, fromReserve);
}

TEST(CampaignCleanupTest, NothingLeavesOnceTheTargetIsReached) {
  auto m = campaignWithPileDrawer(3, 4);
  Player& seat = *m->players[0];
  m->currentPlayer = &seat;
  for (int p = 0; p < m->pathCount(); ++p) placePiece(*seat.pieces[p], m->steps[p][6]);
  seat.extraPoints = m->level()->targetPoints;
  const int pile = m->drawPile.count;
  m->endOfTurnCleanup();
  EXPECT_EQ(m->drawPile.count, pile);
  EXPECT_EQ(m->cardsLost, 0);
  EXPECT_EQ(m->lastPutAway.serial, 0u) << "nothing to tell";
}

TEST(SkullPhaseTest, APieceOnASkullGoesTwoStepsBackAndTheSkullLeaves) {
  // Way 3, field 0: the skull lies on step 2 of path 5; a skull is worth 250 points.
  struct Case {
    const char* name;
    int kind;
    int points;
  };
  const Case cases[] = {{"a normal piece", PieceNormal, 250},
                        {"a symbol piece counts twice", PieceSymbol, 500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = campaignMatch(3, 0);
    Player& seat = *m->players[0];
    PathStep& skullStep = m->steps[5][2];
    Bonus* skull = skullStep.bonus;
    ASSERT_NE(skull, nullptr);
    ASSERT_EQ(skull->kind, BonusSkull);
    Piece& piece = *seat.pieces[5];
    piece.kind = c.kind;
    placePiece(piece, skullStep);
    m->currentPlayer = &seat;
    m->reachedBonus = skull;
    seat.phase = PhaseSkull;
    const int before = seat.skullPoints;

    m->update(false);

    EXPECT_EQ(piece.step, &m->steps[5][0]);
    EXPECT_EQ(skullStep.pieceCount, 0);
    EXPECT_EQ(m->steps[5][0].pieceCount, 1);
    EXPECT_EQ(skull->step, nullptr) << "the skull leaves the board";
    EXPECT_EQ(skullStep.bonus, nullptr);
    EXPECT_EQ(seat.skullPoints - before, c.points);
    EXPECT_EQ(m->druidMessageId, 5);
    EXPECT_EQ(m->druidValueA, c.points);
    EXPECT_EQ(seat.phase, PhaseCardToDraw);
  }
}

TEST(CampaignTurnPendingTest, ByPhaseAndMessage) {
  struct Case {
    int phase;
    bool tileReached;
    bool pending;
  };
  const Case cases[] = {
      {PhasePlayCard, false, false},
      {PhaseChoosePiece, false, false},
      {PhaseColorToMove, false, false},
      {PhaseChoosePathToMove, false, false},
      {PhaseBonusActPiece, false, false},
      {7, false, false},
      {PhaseCardToDrawAfterDiscardBonus, false, false},
      {PhaseCardToDraw, false, false},
      {PhaseCardToDraw, true, true},
      {PhaseIdle, false, true},
      {PhaseSkull, false, true},
      {PhaseRepeatBonusActPiece, false, true},
  };
  auto m = campaignMatch(1, 0);
  Player& seat = *m->players[0];
  m->currentPlayer = &seat;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "phase " << c.phase << (c.tileReached ? " after a tile" : ""));
    seat.phase = c.phase;
    m->reachedBonus = nullptr;
    m->lastReachedBonus = c.tileReached ? &m->bonuses[0] : nullptr;
    EXPECT_EQ(m->isCampaignTurnPending(), c.pending);
  }
  // A druid message on show keeps the turn stepping whatever the phase.
  seat.phase = PhasePlayCard;
  m->postDruidMessage(10, 0, 3);
  EXPECT_TRUE(m->isCampaignTurnPending());
  // Outside the campaign the question never holds.
  auto classic = classicMatch(2);
  classic->currentPlayer = classic->players[0];
  classic->players[0]->phase = PhaseSkull;
  EXPECT_FALSE(classic->isCampaignTurnPending());
}
