// Building and starting matches: tiles, draw pile, seats, start coins, the campaign's
// fields and start record, the ranking and the druid messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Scoring.h"
#include "support/RulesFixtures.h"

using namespace xq::druvan;
using namespace xq::druvan::rulestest;

namespace {

// The generator a match holds after n draws from its seed.
MatchRandom advanced(float seed, int n) {
  // Steps a fresh generator n times and throws the results away. Only the state left behind
  // matters, so a test can tell how many numbers a match has drawn without knowing their values.
  MatchRandom r(seed);
  for (int i = 0; i < n; ++i) r.next();
  return r;
}

// Both words must agree: a generator with the same x but another carry goes on to give different
// numbers.
bool sameState(const MatchRandom& a, const MatchRandom& b) { return a.x == b.x && a.carry == b.carry; }

}  // namespace

// One call with 1 makes a single exchange from two draws taken modulo 25. Seed 0.25 gives the pair
// 15 and 7, then 0 and 6. The second call goes on from the generator's current state; starting
// again from the seed would exchange 15 and 7 a second time.
TEST(MatchSetupTest, FirstBonusExchangesForSeedQuarter) {
  Match m(MatchModeClassic, 0.25f, -1, -1);
  m.shuffleBonuses(1);
  EXPECT_EQ(m.bonusOrder[15], &m.bonuses[7]);
  EXPECT_EQ(m.bonusOrder[7], &m.bonuses[15]);
  m.shuffleBonuses(1);
  EXPECT_EQ(m.bonusOrder[0], &m.bonuses[6]);
  EXPECT_EQ(m.bonusOrder[6], &m.bonuses[0]);
}

TEST(MatchSetupTest, ClassicPlacementFollowsTheShuffledOrder) {
  for (float seed : {0.25f, 0.5f}) {
    Match m(MatchModeClassic, seed, -1, -1);
    m.start(MatchModeClassic, 0, 0);

    // The same permutation worked out on plain indexes.
    std::array<int, 25> order{};
    for (int i = 0; i < 25; ++i) order[static_cast<size_t>(i)] = i;
    MatchRandom r(seed);
    // Each round takes two numbers even when i equals j and nothing moves, so 25 rounds use 50
    // draws. Skipping such a round would shift all later draws of the match.
    for (int k = 0; k < 25; ++k) {
      const uint32_t i = r.next() % 25;
      const uint32_t j = r.next() % 25;
      std::swap(order[i], order[j]);
    }
    // Kind of each tile by its place in m.bonuses, before the shuffle: nine of kind 0 (0 to 8),
    // nine of kind 13 (9 to 17), two of kind 1, three of kind 2 and two of kind 3. If order[k] is
    // 20, the k-th placed tile must have kind 2.
    const int kinds[25] = {0,  0,  0,  0,  0,  0, 0, 0, 0, 13, 13, 13, 13,
                           13, 13, 13, 13, 13, 1, 1, 2, 2, 2,  3,  3};
    int k = 0;
    for (int c = 0; c < 5; ++c) {
      for (int p = 0; p < 9; ++p) {
        const Bonus* tile = m.steps[c][p].bonus;
        // The table is flat with nine steps to a path, so path 2, step 4 is entry 22. A step
        // without a bonus does not advance k, which keeps k counting placed tiles and not steps.
        if (!classicBonusSteps()[static_cast<size_t>(c * 9 + p)]) {
          EXPECT_EQ(tile, nullptr);
          continue;
        }
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile, &m.bonuses[order[static_cast<size_t>(k)]]) << "seed " << seed << " tile " << k;
        EXPECT_EQ(tile->kind, kinds[order[static_cast<size_t>(k)]]);
        EXPECT_EQ(tile->step, &m.steps[c][p]);
        ++k;
      }
    }
    EXPECT_EQ(m.placedBonusCount, 25);
  }
}

// Peers share only the seed and the calls they make, so the number of draws is part of the rules:
// one draw more or less in start() would give them different piles. The 2200 for cards is 20 draws
// for each of the 110 cards.
TEST(MatchSetupTest, StartConsumesTheGeneratorInAFixedOrder) {
  Match classic(MatchModeClassic, 0.625f, -1, -1);
  classic.start(MatchModeClassic, 0, 0);
  EXPECT_TRUE(sameState(classic.random, advanced(0.625f, 2250)));  // 50 for tiles, 2200 for cards

  Match moorvale(MatchModeMoorvale, 0.625f, -1, -1);
  moorvale.start(MatchModeMoorvale, 0, 0);
  EXPECT_TRUE(sameState(moorvale.random, advanced(0.625f, 94 + 2200)));

  // Two peers making the same calls hold the same draw pile.
  Match peer(MatchModeClassic, 0.625f, -1, -1);
  peer.start(MatchModeClassic, 0, 0);
  // The matches own separate card arrays, so the card pointers themselves differ. Subtracting the
  // address of the first card turns each into an index that can be compared.
  for (int i = 0; i < 110; ++i)
    EXPECT_EQ(peer.drawPile.data[i] - &peer.cards[0][0][0],
              classic.drawPile.data[i] - &classic.cards[0][0][0]);

  // A start after a seat joined is ignored.
  auto seated = classicMatch(2, 0.3f);
  // A copy by value, so the generator in the match can move on without changing it.
  const MatchRandom before = seated->random;
  seated->start(MatchModeSolitaire, 2, 3);
  EXPECT_TRUE(sameState(seated->random, before));
  EXPECT_EQ(seated->mode, MatchModeClassic);
}

TEST(MatchSetupTest, CardsInPlayBySeatCount) {
  for (int seats = 2; seats <= 4; ++seats) {
    auto m = classicMatch(seats);
    int inHands = 0;
    for (int s = 0; s < seats; ++s) {
      inHands += m->players[s]->hand.count;
      EXPECT_EQ(m->players[s]->hand.count, 8);
      EXPECT_EQ(m->players[s]->hand.capacity, 8);
      for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(m->players[s]->hand.at(i)->location, LocationHand);
        // The index stored in a card of a hand is the seat number, not its slot in the hand.
        EXPECT_EQ(m->players[s]->hand.at(i)->locationIndex, s);
      }
    }
    // Two seats play with 80 cards, three or four with 110. With two seats, 16 are in the hands
    // and 64 can be drawn; with four it is 32 and 78.
    EXPECT_EQ(inHands + m->drawPile.drawableCount(), seats == 2 ? 80 : 110) << seats << " seats";
  }
}

// The level sets the cards in play and the start coins, the difficulty sets the hand size, and
// neither affects the other. Level 3 at difficulty 2 has 40 cards, 6 of them in the hand and 34 to
// draw, with 15 coins.
TEST(MatchSetupTest, SolitaireStartLevels) {
  const int inPlay[4] = {55, 50, 45, 40};
  const int coins[4] = {0, 5, 10, 15};
  const int hands[3] = {8, 7, 6};
  for (int level = 0; level < 4; ++level) {
    for (int difficulty = 0; difficulty < 3; ++difficulty) {
      SCOPED_TRACE(testing::Message() << "level " << level << " difficulty " << difficulty);
      EventLog log;
      RecordingListener listener("screen", &log);
      Match m(MatchModeSolitaire, 0.4f, -1, -1);
      // Attached before the match starts, so that no coin event is missed. The log and the
      // listener are declared before the match and are therefore destroyed after it.
      m.listener = &listener;
      m.start(MatchModeSolitaire, difficulty, level);
      m.addPlayer(0, new Player(&m, 0, false));
      m.begin();
      const Player& seat = *m.players[0];
      EXPECT_EQ(seat.hand.count, hands[difficulty]);
      EXPECT_EQ(seat.hand.count + m.drawPile.drawableCount(), inPlay[level]);
      EXPECT_EQ(seat.counters[BonusCoin], coins[level]);
      // Start coins are reported one at a time: level 3 logs fifteen entries and level 0 logs
      // none.
      EXPECT_EQ(std::count(log.begin(), log.end(), "screen:bonus14"), coins[level]);
    }
  }
}

TEST(MatchSetupTest, CampaignConstructionForEveryField) {
  for (int way = 0; way < CampaignWayCount; ++way) {
    for (int field = 0; field < campaignFieldCount(way); ++field) {
      SCOPED_TRACE(testing::Message() << "way " << way << " field " << field);
      // The constructor alone splits the cards between draw pile and reserve and orders the bonus
      // tiles, so all checks down to startCampaign() run on a match that has not been started.
      Match m(MatchModeCampaign, 0.3f, way, field);
      const CampaignLevel& lv = *m.level();
      EXPECT_EQ(m.campaignWay, way);
      EXPECT_EQ(m.campaignField, field);
      const int total = lv.deckCount * lv.colors.count * 11;
      // The pile has room for the whole deck although it begins with cardsInPlay cards, because
      // cards from the reserve can be added to it later.
      EXPECT_EQ(m.drawPile.capacity, total);
      EXPECT_EQ(m.drawPile.count, lv.cardsInPlay);
      EXPECT_EQ(m.reserve.count, total - lv.cardsInPlay);
      EXPECT_EQ(m.reserve.capacity, total - lv.cardsInPlay);
      for (int i = 0; i < m.drawPile.count; ++i) EXPECT_EQ(m.drawPile.at(i)->location, LocationDrawPile);
      for (int i = 0; i < m.reserve.count; ++i) EXPECT_EQ(m.reserve.at(i)->location, LocationNone);
      // Cards held in reserve are shuffled too: the 20 draws per card are counted over the full
      // deck, not over cardsInPlay.
      EXPECT_TRUE(sameState(m.random, advanced(0.3f, 20 * total)));

      int byKind[26] = {};
      for (int k = 0; k < lv.bonusTileCount; ++k) ++byKind[m.bonusOrder[k]->kind];
      EXPECT_EQ(byKind[BonusClover], lv.cloverCount);
      EXPECT_EQ(byKind[BonusWishStone], lv.wishStoneCount);
      EXPECT_EQ(byKind[BonusCoin], lv.coinCount);
      // Clovers lead the order, so the first wish stone comes right after them, at index
      // cloverCount. On a level without wish stones the next check compares the entry with itself
      // and constrains nothing.
      EXPECT_EQ(m.firstWishStoneIndex, lv.cloverCount);
      EXPECT_EQ(m.bonusOrder[m.firstWishStoneIndex]->kind,
                lv.wishStoneCount > 0 ? BonusWishStone : m.bonusOrder[m.firstWishStoneIndex]->kind);

      m.startCampaign();
      EXPECT_EQ(m.handSize, lv.handSize);
      EXPECT_EQ(m.placedBonusCount, lv.bonusTileCount);
      int skulls = 0;
      for (int p = 0; p < lv.pathCount; ++p) {
        for (int s = 0; s < lv.pathLength; ++s) {
          const Bonus* tile = m.steps[p][s].bonus;
          EXPECT_EQ(m.steps[p][s].colour, lv.stepColor(p, s));
          // The step code decides what must lie there. Skulls have a code of their own and may not
          // turn up on an ordinary tile step, the 250-point step uses the match's one bonus250
          // object, and a step with another code stays empty.
          switch (lv.stepCode(p, s)) {
            case CampaignStepTile:
              ASSERT_NE(tile, nullptr);
              EXPECT_NE(tile->kind, BonusSkull);
              EXPECT_EQ(tile->step, &m.steps[p][s]);
              break;
            case CampaignStepSkull:
              ASSERT_NE(tile, nullptr);
              EXPECT_EQ(tile->kind, BonusSkull);
              ++skulls;
              break;
            case CampaignStepTile250:
              EXPECT_EQ(tile, &m.bonus250);
              EXPECT_EQ(m.bonus250.kind, BonusPoints250);
              break;
            default:
              EXPECT_EQ(tile, nullptr);
          }
        }
      }
      EXPECT_EQ(skulls, lv.skullCount);
      // Way 3, field 1 is the one field with the 250-point tile at the end of a sixth path. The
      // check runs for all fields, so the others must not have it there.
      const bool sixth = way == 3 && field == 1;
      EXPECT_EQ(m.steps[5][9].bonus == &m.bonus250, sixth);
    }
  }
  // A classic match drops the way and field it is given and has no level, so level() must be
  // tested for null outside the campaign.
  Match classic(MatchModeClassic, 0.3f, 2, 3);
  EXPECT_EQ(classic.campaignWay, -1);
  EXPECT_EQ(classic.campaignField, -1);
  EXPECT_EQ(classic.level(), nullptr);
}

TEST(MatchSetupTest, CampaignStartRecordWithAShortReserve) {
  auto m = campaignMatch(0, 2);  // two paths, 23 cards in the reserve
  const int drawBefore = m->drawPile.count;
  CampaignStartRecord record;
  // Asks for more than the reserve holds: 23 of the 30 cards move to the draw pile and the other 7
  // are recorded as missingCards. The 7 coins below are a separate value that happens to be equal.
  record.addcards = 30;
  record.druidpoints = 1234;
  record.solBonusRepeat = 2;
  record.solBonusPoints = 1;
  record.doublePieces = 3;  // one more than the two paths allow
  record.symbolPieces = 1;
  record.coins = 7;
  m->applyCampaignStart(record);
  Player& seat = *m->players[0];
  EXPECT_EQ(m->reserve.count, 0);
  EXPECT_EQ(m->drawPile.count, drawBefore + 23);
  EXPECT_EQ(m->drawPile.top()->location, LocationDrawPile);
  EXPECT_EQ(seat.missingCards, 7);
  EXPECT_EQ(seat.druidPoints, 1234);
  EXPECT_EQ(m->repeatJokers, 2);
  EXPECT_EQ(m->pointsJokers, 1);
  EXPECT_EQ(seat.counters[BonusCoin], 7);
  EXPECT_EQ(seat.pieceCount(), 6);
  // The two double pieces that fit have kind 1 and weight 2, and the symbol piece has kind 2. The
  // third double piece gets no slot and waits in doublePiecesPending, which
  // countUnplacedDoublePieces() leaves out.
  const int kinds[6] = {0, 0, 1, 1, 2, -1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(seat.pieces[i]->kind, kinds[i]) << "slot " << i;
  EXPECT_EQ(seat.pieces[2]->weight, 2);
  EXPECT_EQ(m->doublePiecesPending, 1);
  EXPECT_EQ(m->symbolPiecesPending, 0);
  EXPECT_EQ(m->countUnplacedDoublePieces(), 2);
  EXPECT_EQ(m->countUnplacedSymbolPieces(), 1);

  // Outside the campaign the record is ignored.
  auto classic = classicMatch(2);
  classic->applyCampaignStart(record);
  EXPECT_EQ(classic->repeatJokers, 0);
}

TEST(MatchSetupTest, AddPlayerRefusals) {
  Match m(MatchModeClassic, 0.5f, -1, -1);
  m.start(MatchModeClassic, 0, 0);
  EXPECT_FALSE(m.addPlayer(0, nullptr));
  // The refused players stay with the test, so a unique_ptr frees them. The accepted one further
  // down is a plain new that the test does not delete.
  auto outside = std::make_unique<Player>(&m, 4, false);
  EXPECT_FALSE(m.addPlayer(4, outside.get()));
  auto negative = std::make_unique<Player>(&m, -1, false);
  EXPECT_FALSE(m.addPlayer(-1, negative.get()));
  auto mismatched = std::make_unique<Player>(&m, 1, false);
  EXPECT_FALSE(m.addPlayer(2, mismatched.get()));
  EXPECT_EQ(m.numPlayers, 0);
  EXPECT_EQ(m.drawPile.count, 110) << "refused seats get no cards";

  auto* first = new Player(&m, 1, false);
  ASSERT_TRUE(m.addPlayer(1, first));
  EXPECT_FALSE(m.addPlayer(1, first)) << "already seated";
  auto other = std::make_unique<Player>(&m, 1, false);
  EXPECT_FALSE(m.addPlayer(1, other.get())) << "seat taken";
  // One player is seated, but at seat 1, so numPlayers is 2: it covers the empty seat 0 and is not
  // a count of the players present.
  EXPECT_EQ(m.numPlayers, 2);
  EXPECT_EQ(m.players[1], first);
  // One hand of 8 has left the 110 cards. Dealing to either refused player as well would give 94.
  EXPECT_EQ(m.drawPile.count, 102);
}

TEST(MatchSetupTest, RankingTies) {
  struct Case {
    const char* name;
    std::vector<int> scores;
    std::vector<int> order;
    std::vector<int> ranks;
  };
  // Equal scores share a rank and the next lower score takes the next number, so 7 3 7 3 gives 0 0
  // 1 1 with no gap. The order among equals is fixed too but is not seat order: seat 2 comes
  // before seat 0.
  const Case cases[] = {
      {"7 3 7 3", {7, 3, 7, 3}, {2, 0, 1, 3}, {0, 0, 1, 1}},
      {"two equal", {5, 5}, {1, 0}, {0, 0}},
      {"three equal", {4, 4, 4}, {1, 2, 0}, {0, 0, 0}},
      {"all different", {1, 9, 5}, {1, 2, 0}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    auto m = classicMatch(static_cast<int>(c.scores.size()));
    for (size_t s = 0; s < c.scores.size(); ++s) m->players[s]->extraPoints = c.scores[s];
    m->updateRanking();
    for (size_t k = 0; k < c.scores.size(); ++k) {
      EXPECT_EQ(m->ranking[k].player, m->players[c.order[k]]) << c.name << " place " << k;
      EXPECT_EQ(m->ranking[k].rank, c.ranks[k]) << c.name;
      EXPECT_EQ(m->ranking[k].player->rank, c.ranks[k]) << c.name;
    }
  }
}

TEST(MatchSetupTest, DruidMessagesStayFiveSecondsAndUntilAllowed) {
  auto m = campaignMatch(0, 0);
  m->postDruidMessage(10, 2, 3);
  // The first message is on show at once and is not in the queue, so only this second one waits
  // there.
  m->postDruidMessage(80, 0, 4);
  EXPECT_EQ(m->druidMessageId, 3);
  EXPECT_EQ(m->druidValueA, 10);
  EXPECT_EQ(m->druidValueB, 2);
  EXPECT_EQ(m->druidQueue.size(), 1u);

  m->druidMayAdvance = true;
  // The argument is the time passed since the last call, so the calls add up to 4.9, 14.9 and 15.0
  // seconds. The message changes on the third, the first one where both the time and the
  // permission are given.
  m->updateDruidMessages(4.9f);
  EXPECT_EQ(m->druidMessageId, 3) << "shown less than 5 seconds";
  m->druidMayAdvance = false;
  m->updateDruidMessages(10.0f);
  EXPECT_EQ(m->druidMessageId, 3) << "not yet allowed";
  m->druidMayAdvance = true;
  m->updateDruidMessages(0.1f);
  EXPECT_EQ(m->druidMessageId, 4);
  EXPECT_EQ(m->druidValueA, 80);
  EXPECT_FLOAT_EQ(m->druidShownAt, m->clock);
  // The permission given earlier still holds, so an empty queue clears the message after its 5
  // seconds. Posting to an empty screen is what takes the permission back.
  m->updateDruidMessages(5.5f);
  EXPECT_EQ(m->druidMessageId, 0) << "the queue ran dry";
  EXPECT_FLOAT_EQ(m->druidShownAt, -1.0f);

  m->postDruidMessage(1, 1, 9);
  EXPECT_FALSE(m->druidMayAdvance) << "a new message waits for the screen";
  EXPECT_EQ(m->druidMessageId, 9);
}
