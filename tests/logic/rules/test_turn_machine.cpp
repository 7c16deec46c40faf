// The turn machine and the moves, tiles and cards it drives.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Scoring.h"
#include "support/RulesFixtures.h"

using namespace xq::druvan;
using namespace xq::druvan::rulestest;

namespace {

// A seat that always discards its first hand card and counts how often it was asked.
class Discarder : public RecordingSeat {
 public:
  using RecordingSeat::RecordingSeat;
  void chooseCard(Match* m) override {
    ++asked;
    m->playCard(this, 0, true);
  }
  int asked = 0;
};

// A seat that always tries to lay a card it names, and never draws.
class Stubborn : public Player {
 public:
  using Player::Player;
  void chooseCard(Match* m) override {
    ++asked;
    m->playCard(this, index_, false);
  }
  void drawCard(Match*) override {}
  int index_ = 0;
  int asked = 0;
};

// Removes every tile from the step row so that a test can lay its own.
void clearRow(Match& m, int row) {
  for (PathStep& step : m.steps[row]) {
    if (step.bonus != nullptr) step.bonus->step = nullptr;
    step.bonus = nullptr;
  }
}

// Lays the match-owned tile on the step.
void layTile(Bonus& tile, PathStep& step) {
  if (tile.step != nullptr) tile.step->bonus = nullptr;
  tile.step = &step;
  tile.taker = nullptr;
  step.bonus = &tile;
}

// A seat that lays its first hand card of one colour.
class ColourLayer : public Player {
 public:
  ColourLayer(Match* m, int colour) : Player(m, 0, false), colour_(colour) {}
  void chooseCard(Match* m) override {
    for (int i = 0; i < hand.count; ++i) {
      if (hand.at(i)->colour == colour_) {
        m->playCard(this, i, false);
        return;
      }
    }
  }

 private:
  int colour_;
};

int countIn(const EventLog& log, const std::string& entry) {
  return static_cast<int>(std::count(log.begin(), log.end(), entry));
}

}  // namespace

TEST(TurnMachineTest, EndZoneRules) {
  auto m = classicMatch(2);
  Player& a = *m->players[0];
  Player& b = *m->players[1];
  for (int c = 0; c < 4; ++c) placePiece(*b.pieces[c], m->steps[c][8]);
  placePiece(*a.pieces[4], m->steps[4][6]);
  EXPECT_TRUE(m->isGameOver()) << "five pieces on positions 6 to 8 end the match";
  EXPECT_FALSE(m->isEndZoneFull()) << "but only four stand on position 8";

  // Drawing goes on while the end zone is not full...
  m->currentPlayer = &a;
  a.hand.removeAt(0);
  a.phase = PhaseCardToDraw;
  m->update(false);
  EXPECT_EQ(a.hand.count, 8);

  // ...and stops once five pieces stand on position 8.
  placePiece(*a.pieces[4], m->steps[4][8]);
  EXPECT_TRUE(m->isEndZoneFull());
  m->currentPlayer = &a;
  a.hand.removeAt(0);
  a.phase = PhaseCardToDraw;
  m->update(false);
  EXPECT_EQ(a.hand.count, 7);
}

TEST(TurnMachineTest, TileCollectionStopsOnlyWithAFullEndZone) {
  for (int atEight : {3, 4}) {
    auto m = classicMatch(2);
    Player& a = *m->players[0];
    Player& b = *m->players[1];
    for (int c = 0; c < atEight; ++c) placePiece(*b.pieces[c], m->steps[c][8]);
    clearRow(*m, 4);
    layTile(m->bonuses[9], m->steps[4][8]);  // a wish stone at the end of path 4
    placePiece(*a.pieces[4], m->steps[4][7]);
    m->currentPlayer = &a;
    m->movePiece(nullptr, a.pieces[4]);
    EXPECT_EQ(a.pieces[4]->step, &m->steps[4][8]);
    if (atEight == 3) {
      EXPECT_EQ(a.counters[BonusWishStone], 1) << "four on position 8: collected";
      EXPECT_EQ(m->bonuses[9].taker, &a);
    } else {
      EXPECT_EQ(a.counters[BonusWishStone], 0) << "five on position 8: left lying";
      EXPECT_EQ(m->steps[4][8].bonus, &m->bonuses[9]);
    }
  }
}

TEST(TurnMachineTest, SymbolPieceCollectsACloverOnceAndAWishStoneTwice) {
  auto m = classicMatch(2);
  Player& a = *m->players[0];
  m->currentPlayer = &a;
  Piece& symbol = *a.pieces[0];
  symbol.kind = 2;

  clearRow(*m, 0);
  layTile(m->bonuses[10], m->steps[0][1]);  // wish stone
  placePiece(symbol, m->steps[0][0]);
  m->movePiece(nullptr, &symbol);
  EXPECT_EQ(a.counters[BonusWishStone], 2);
  EXPECT_EQ(m->bonuses[10].step, nullptr) << "a wish stone leaves the board";
  EXPECT_EQ(a.phase, PhaseCardToDraw) << "any tile but a clover leads to drawing";

  clearRow(*m, 0);
  layTile(m->bonuses[0], m->steps[0][2]);  // clover
  m->movePiece(nullptr, &symbol);
  EXPECT_EQ(a.counters[BonusClover], 1);
  EXPECT_TRUE(a.extraMove);
  EXPECT_EQ(a.phase, PhaseBonusActPiece);
  EXPECT_EQ(m->steps[0][2].bonus, &m->bonuses[0]) << "a classic clover stays on the board";
}

TEST(TurnMachineTest, ExtraCardsFromAShortReserve) {
  EventLog log;
  RecordingListener screen("screen", &log);
  Match m(MatchModeCampaign, 0.5f, 2, 0);
  m.listener = &screen;
  m.startCampaign();
  auto* seatPtr = new RecordingSeat(&m, 0, &log);
  m.addPlayer(0, seatPtr);
  m.begin();
  CampaignStartRecord record;
  record.symbolPieces = 1;  // slot 5, after the five normal pieces
  m.applyCampaignStart(record);
  Player& seat = *seatPtr;
  ASSERT_EQ(seat.pieces[5]->kind, 2);
  while (m.reserve.count > 4) m.reserve.removeAt(m.reserve.count - 1);
  std::vector<Card*> reserveCards(m.reserve.data, m.reserve.data + 4);

  clearRow(m, 0);
  m.bonuses[0].kind = BonusThreeCards;
  layTile(m.bonuses[0], m.steps[0][1]);
  placePiece(*seat.pieces[5], m.steps[0][0]);
  m.currentPlayer = &seat;
  const int drawBefore = m.drawPile.count;
  log.clear();
  m.movePiece(nullptr, seat.pieces[5]);

  EXPECT_EQ(seat.counters[BonusThreeCards], 2);
  EXPECT_EQ(m.drawPile.count, drawBefore + 4) << "six wanted, four in the reserve";
  EXPECT_EQ(m.reserve.count, 0);
  EXPECT_TRUE(m.reserveExhausted);
  EXPECT_EQ(seat.missingCards, 2);
  for (Card* c : reserveCards) EXPECT_EQ(c->location, LocationDrawPile);
  EXPECT_EQ(countIn(log, "screen:extra4"), 1);
  EXPECT_EQ(countIn(log, "seat0:extra4"), 0) << "the seats do not hear of extra cards";
  EXPECT_EQ(seat.phase, PhaseCardToDraw);
}

TEST(TurnMachineTest, OwnDiscardCannotBeDrawnBack) {
  auto m = classicMatch(2);
  Player& a = *m->players[0];
  m->currentPlayer = &a;
  a.phase = PhasePlayCard;
  Card* seven = cardOf(*m, 3, 7);
  a.hand.removeAt(0);
  giveCard(*m, a, seven);
  int at = 0;
  ASSERT_TRUE(a.hand.indexOf(seven, at));
  ASSERT_TRUE(m->playCard(&a, at, true));
  EXPECT_EQ(m->discardPiles[3].top(), seven);
  EXPECT_FALSE(m->canDrawFromDiscardPile(3));

  m->drawPile.keptOut = m->drawPile.count;  // only the discard piles are left
  a.drawCard(m.get());
  EXPECT_EQ(seven->location, LocationDiscardPile) << "the seat may not take back its discard";
  EXPECT_EQ(a.hand.count, 7);

  m->discardAlwaysDrawable = true;
  EXPECT_TRUE(m->canDrawFromDiscardPile(3));
}

TEST(TurnMachineTest, SolitaireDiscardsLieOnPileZero) {
  Match m(MatchModeSolitaire, 0.5f, -1, -1);
  m.start(MatchModeSolitaire, 0, 0);
  m.addPlayer(0, new Player(&m, 0, false));
  m.begin();
  Player& seat = *m.players[0];
  m.currentPlayer = &seat;
  std::vector<Card*> discarded;
  for (int k = 0; k < 3; ++k) {
    seat.phase = PhasePlayCard;
    discarded.push_back(seat.hand.at(seat.hand.count - 1));
    ASSERT_TRUE(m.playCard(&seat, seat.hand.count - 1, true));
  }
  EXPECT_EQ(m.discardPiles[0].count, 3);
  for (int c = 1; c < 6; ++c) EXPECT_EQ(m.discardPiles[c].count, 0);
  for (Card* c : discarded) {
    EXPECT_EQ(c->location, LocationDiscardPile);
    EXPECT_EQ(c->locationIndex, c->colour);
  }
}

TEST(TurnMachineTest, CampaignRowStatistics) {
  // Way 1: a run scores 15, each further run card 30, each repeat 80.
  struct Case {
    const char* name;
    std::vector<int> row;
    int laid;
    int runPoints;
    int equalPoints;
    int messageId;
    int a;
    int b;
  };
  const Case cases[] = {
      {"three in a row", {3, 4}, 5, 15, 0, 3, 15, 2},
      {"four in a row", {3, 4, 5}, 6, 45, 0, 3, 30, 3},
      {"equal values do not break a run", {3, 4, 5, 5}, 6, 45, 0, 3, 30, 3},
      {"an equal card inside a run of three values", {3, 4, 4}, 5, 15, 0, 3, 15, 2},
      {"three equal values", {5, 5}, 5, 0, 80, 4, 80, 0},
      {"two equal values", {4}, 4, 0, 0, 0, 0, 0},
      {"a gap ends a two-card run", {2, 3}, 7, 0, 0, 0, 0, 0},
      {"a closed run scores without a message", {1, 2, 3}, 7, 15, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = campaignMatch(1, 3);  // three decks of colours 0 and 1
    Player& seat = *m->players[0];
    m->currentPlayer = &seat;
    seat.phase = PhasePlayCard;
    int copies[11] = {};
    auto nextCard = [&](int value) { return &m->cards[copies[value]++][0][value]; };
    for (int v : c.row) {
      Card* card = nextCard(v);
      takeOut(*m, card);
      seat.rows[0].push(card);
      card->setLocation(m.get(), {LocationRow, 0});
    }
    seat.hand.removeAt(0);
    Card* laid = nextCard(c.laid);
    giveCard(*m, seat, laid);
    int at = 0;
    ASSERT_TRUE(seat.hand.indexOf(laid, at));
    ASSERT_TRUE(m->playCard(&seat, at, false));
    EXPECT_EQ(seat.runPoints[0], c.runPoints);
    EXPECT_EQ(seat.equalValuePoints[0], c.equalPoints);
    EXPECT_EQ(m->druidMessageId, c.messageId);
    EXPECT_EQ(m->druidValueA, c.a);
    EXPECT_EQ(m->druidValueB, c.b);
  }
}

TEST(TurnMachineTest, OneCallRunsOneHandler) {
  EventLog log;
  Match m(MatchModeClassic, 0.5f, -1, -1);
  m.start(MatchModeClassic, 0, 0);
  auto* a = new Discarder(&m, 0, &log);
  m.addPlayer(0, a);
  m.addPlayer(1, new Player(&m, 1, false));
  m.begin();

  m.update(false);  // choose the seat, then its idle phase asks for a card
  EXPECT_EQ(m.currentPlayer, a);
  EXPECT_EQ(a->phase, PhasePlayCard);
  EXPECT_EQ(a->asked, 0);
  m.update(false);  // the card
  EXPECT_EQ(a->asked, 1);
  EXPECT_EQ(a->phase, PhaseCardToDraw);
  EXPECT_EQ(a->hand.count, 7);
  m.update(false);  // one card drawn fills the hand and passes the turn
  EXPECT_EQ(a->hand.count, 8);
  EXPECT_EQ(a->phase, PhaseIdle);
  EXPECT_EQ(a->turns, 1);
  EXPECT_EQ(m.currentPlayer, m.players[1]);
}

TEST(TurnMachineTest, RefusedPlaysChangeNothing) {
  auto m = std::make_unique<Match>(MatchModeClassic, 0.5f, -1, -1);
  m->start(MatchModeClassic, 0, 0);
  auto* a = new Stubborn(m.get(), 0, false);
  m->addPlayer(0, a);
  m->addPlayer(1, new Player(m.get(), 1, false));
  m->begin();
  m->update(false);
  ASSERT_EQ(a->phase, PhasePlayCard);

  // A rising row of colour 2 topped by 9, and a 2 of that colour in hand.
  for (int v : {3, 9}) {
    Card* card = cardOf(*m, 2, v);
    takeOut(*m, card);
    a->rows[2].push(card);
    card->setLocation(m.get(), {LocationRow, 0});
  }
  a->hand.removeAt(0);
  Card* two = cardOf(*m, 2, 2);
  giveCard(*m, *a, two);
  a->hand.sortAscending();
  int at = 0;
  ASSERT_TRUE(a->hand.indexOf(two, at));
  a->index_ = at;

  struct Case {
    const char* name;
    Player* seat;
    int index;
    bool discard;
  };
  Player* b = m->players[1];
  const Case cases[] = {
      {"unplayable card", a, at, false},
      {"bad index", a, 99, false},
      {"negative index", a, -1, true},
      {"not the current seat", b, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(m->playCard(c.seat, c.index, c.discard)) << c.name;
    EXPECT_EQ(m->lastCard, nullptr) << c.name;
    EXPECT_EQ(m->cardInPlay, nullptr) << c.name;
  }
  a->phase = PhaseCardToDraw;
  EXPECT_FALSE(m->playCard(a, 0, true)) << "wrong phase";
  a->phase = PhasePlayCard;

  for (int k = 0; k < 3; ++k) m->update(false);
  EXPECT_EQ(a->asked, 3) << "the seat is asked again";
  EXPECT_EQ(a->phase, PhasePlayCard);
  EXPECT_EQ(a->hand.count, 8);
  EXPECT_EQ(a->rows[2].count, 2);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(a->pieces[i]->step, nullptr) << "no piece moved";
}

TEST(TurnMachineTest, ASeatThatCannotDrawNeverHoldsTheMatch) {
  auto m = std::make_unique<Match>(MatchModeClassic, 0.5f, -1, -1);
  m->start(MatchModeClassic, 0, 0);
  auto* a = new Stubborn(m.get(), 0, false);
  m->addPlayer(0, a);
  m->addPlayer(1, new Player(m.get(), 1, false));
  m->begin();
  m->currentPlayer = a;
  a->hand.removeAt(0);
  a->phase = PhaseCardToDraw;
  m->update(true);
  EXPECT_EQ(a->phase, PhaseIdle) << "a draw that adds nothing ends the turn";
  EXPECT_EQ(m->currentPlayer, m->players[1]);

  // No seat can be made current: update returns at once.
  a->phase = PhaseCardToDraw;
  m->players[1]->phase = PhaseCardToDraw;
  m->currentPlayer = nullptr;
  m->update(true);
  EXPECT_EQ(m->currentPlayer, nullptr);
  a->joined = false;
  m->players[1]->joined = false;
  m->update(true);
  EXPECT_EQ(m->currentPlayer, nullptr);
}

TEST(TurnMachineTest, SolitaireEndsWithAnEmptyHand) {
  Match m(MatchModeSolitaire, 0.5f, -1, -1);
  m.start(MatchModeSolitaire, 0, 0);
  m.addPlayer(0, new Player(&m, 0, false));
  m.begin();
  Player& seat = *m.players[0];
  seat.phase = PhaseIdle;
  EXPECT_FALSE(m.isGameOver());
  while (seat.hand.count > 0) seat.hand.removeAt(0);
  EXPECT_TRUE(m.isGameOver());
  seat.phase = PhasePlayCard;
  EXPECT_FALSE(m.isGameOver()) << "only between turns";
}

TEST(TurnMachineTest, AMatchWithEverySeatGoneIsOver) {
  for (int seats : {2, 4}) {
    auto m = classicMatch(seats);
    m->update(false);
    ASSERT_NE(m->currentPlayer, nullptr);
    // The budgets run out one after the other: each seat leaves and the turn passes on.
    for (int left = 1; left <= seats; ++left) {
      Player* out = m->currentPlayer;
      ASSERT_NE(out, nullptr) << seats << " seats, " << left;
      out->joined = false;
      m->nextPlayer();
      if (left < seats) {
        EXPECT_FALSE(m->isGameOver()) << seats << " seats: one still plays after " << left << " left";
        EXPECT_NE(m->currentPlayer, out);
      }
    }
    EXPECT_EQ(m->currentPlayer, nullptr);
    EXPECT_TRUE(m->isGameOver()) << seats << " seats: nobody is left";
    // The ranking holds every seat with its score as it stands.
    for (int s = 0; s < seats; ++s) {
      const Player* p = m->players[s];
      bool ranked = false;
      for (const RankingEntry& e : m->ranking)
        ranked = ranked || (e.player == p && e.score == p->pieceScore() + p->bonusScore(false));
      EXPECT_TRUE(ranked) << seats << " seats: seat " << s;
    }
  }
}

// Solitaire's last piece reaching the end of its path onto a wish stone: with five pieces
// on the last step the end zone is full, and a full end zone takes no tile, so the stone
// stays lying and only the step counts. Before that, a wish stone at the end of a path is
// taken, also by the move of the game's last card.
TEST(TurnMachineTest, SolitaireLastMoveOntoAWishStone) {
  struct Case {
    const char* name;
    int finishedBefore;  // pieces already on the last step
    bool lastCard;       // the move's card is the last one the seat can lay
    bool taken;
  };
  const Case cases[] = {
      {"fifth piece onto the end", 4, false, false},
      {"fourth piece onto the end", 3, false, true},
      {"fourth piece with the game's last card", 3, true, true},
  };
  for (const Case& c : cases) {
    Match m(MatchModeSolitaire, 0.5f, -1, -1);
    m.start(MatchModeSolitaire, 0, 0);
    auto* seat = new ColourLayer(&m, 4);
    m.addPlayer(0, seat);
    m.begin();
    for (int row = 0; row < ClassicColors; ++row) clearRow(m, row);
    // Eight of the nine wish stones are taken already.
    for (int k = 0; k < 8; ++k) m.bonuses[m.firstWishStoneIndex + k].taker = seat;
    seat->counters[BonusWishStone] = 8;
    Bonus& ninth = m.bonuses[m.firstWishStoneIndex + 8];
    ASSERT_EQ(ninth.kind, BonusWishStone);
    layTile(ninth, m.steps[4][8]);
    for (int p = 0; p < c.finishedBefore; ++p) placePiece(*seat->pieces[p], m.steps[p][8]);
    for (int p = c.finishedBefore; p < 4; ++p) placePiece(*seat->pieces[p], m.steps[p][3]);
    Piece& mover = *seat->pieces[4];
    placePiece(mover, m.steps[4][7]);
    m.finishedPieceCount = c.finishedBefore;

    Card* card = cardOf(m, 4, 5);
    if (c.lastCard) {
      while (seat->hand.count > 0) takeOut(m, seat->hand.at(0));
      m.drawPile.keptOut = m.drawPile.count;
    } else {
      takeOut(m, seat->hand.at(0));
    }
    giveCard(m, *seat, card);
    seat->phase = PhasePlayCard;
    m.currentPlayer = seat;
    const int before = seat->pieceScore() + seat->bonusScore(false);

    m.update(false);
    ASSERT_EQ(mover.step, &m.steps[4][8]) << c.name;
    const int stepGain = (positionScore(&m, 8) - positionScore(&m, 7)) * mover.weight;
    const int stoneGain = SolitaireWishStonePoints[9] - SolitaireWishStonePoints[8];
    EXPECT_EQ(seat->counters[BonusWishStone], c.taken ? 9 : 8) << c.name;
    EXPECT_EQ(ninth.taker, c.taken ? seat : nullptr) << c.name;
    EXPECT_EQ(m.steps[4][8].bonus, c.taken ? nullptr : &ninth) << c.name;
    EXPECT_EQ(seat->pieceScore() + seat->bonusScore(false), before + stepGain + (c.taken ? stoneGain : 0))
        << c.name;

    if (c.lastCard) {
      // The turn runs out and the match ends with the stone counted.
      for (int k = 0; k < 10 && !m.isGameOver(); ++k) m.update(false);
      EXPECT_TRUE(m.isGameOver()) << c.name;
      EXPECT_EQ(seat->counters[BonusWishStone], 9) << c.name;
    }
  }
}
