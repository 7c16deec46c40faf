// The 1224-byte state record: its fields, the host-to-client round trip, and the
// records a client refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "tools/rules_soak/MoorvaleSoakSeat.h"

namespace xq::druvan {
namespace {

using Record = std::array<uint8_t, MatchStateRecordSize>;

// Record offsets used below.
constexpr int OffCards = 0x00D;
// The offsets follow from the block sizes. From 0x00D to 0x325 are 792 bytes, room for three decks
// of 264. Then comes one byte per wish stone, nine up to 0x32E, and one per symbol tile, thirty up
// to 0x34C.
constexpr int OffWishStoneTakers = 0x325;
constexpr int OffSymbolTakers = 0x32E;
constexpr int OffSeats = 0x34C;
// Four seats of 92 bytes reach from 0x34C to 0x4BC, which leaves 12 of the 1224 bytes for the
// tail.
constexpr int SeatStride = 92;
constexpr int OffTail = 0x4BC;

// A card takes four bytes: its location, then the pile colour or seat, then its place in that
// stack. A deck has six colours of eleven values, so cardAt(1, 4, 10) is 13 + 264 + 54 * 4 = 493.
int cardAt(int deck, int colour, int value) { return OffCards + deck * 264 + (colour * 11 + value) * 4; }
int seatAt(int seat, int field) { return OffSeats + seat * SeatStride + field; }

// Low byte first. A negative value is stored in two's complement, so -2 becomes FE FF.
void put16(Record& r, int at, int v) {
  r[at] = static_cast<uint8_t>(v & 0xFF);
  r[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}
void put32(Record& r, int at, int v) {
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
}

Record recordOf(const Match& m) {
  Record r;
  // A byte that writeState skips reads as 0xAB instead of being indeterminate, so the zero-tail
  // test notices it. Two records that both skip the same byte still compare equal.
  r.fill(0xAB);
  m.writeState(r.data());
  return r;
}

// A client seat: like a human seat it waits for input that never comes here.
class WaitingSeat : public Player {
 public:
  WaitingSeat(Match* m, int seat) : Player(m, seat, false) {}
  // In these tests a client is never updated; after its setup it changes only through readState.
  bool isDecisionPending() const override { return true; }
};

// The match owns the seats handed to addPlayer and deletes them with itself, so no caller frees
// them.
std::unique_ptr<Match> classicHost(float seed, int seats) {
  auto m = std::make_unique<Match>(MatchModeClassic, seed, -1, -1);
  m->setSeed(seed);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) m->addPlayer(s, new Player(m.get(), s, false));
  m->begin();
  return m;
}

// Nothing carries the tile layout over here, unlike in moorvaleClient, so a test must give host
// and client the same seed.
std::unique_ptr<Match> classicClient(float seed, int seats) {
  auto m = std::make_unique<Match>(MatchModeClassic, seed, -1, -1);
  m->setSeed(seed);
  m->start(MatchModeClassic, 0, 0);
  for (int s = 0; s < seats; ++s) m->addPlayer(s, new WaitingSeat(m.get(), s));
  m->begin();
  return m;
}

// The host's order: re-seed, build the board, start, seat, begin.
std::unique_ptr<Match> moorvaleHost(float seed, int seats) {
  auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
  // The seed given to the constructor is only a placeholder; this one must be set before the
  // layout is built.
  m->setSeed(seed);
  m->moorvaleBoard->buildLayout();
  m->start(MatchModeMoorvale, 0, 0);
  for (int s = 0; s < seats; ++s) m->addPlayer(s, new soak::MoorvaleSoakSeat(m.get(), s));
  m->begin();
  return m;
}

// The client's order: start, seat, build, apply the seed message's record, begin, then
// import the host's layout.
std::unique_ptr<Match> moorvaleClient(const Match& host) {
  // Taking the seed from the host itself means the two cannot be given different ones.
  const float seed = host.random.seed;
  auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
  m->setSeed(seed);
  m->start(MatchModeMoorvale, 0, 0);
  for (int s = 0; s < host.numPlayers; ++s) m->addPlayer(s, new WaitingSeat(m.get(), s));
  m->moorvaleBoard->buildLayout();
  const Record first = recordOf(host);
  // This record arrives before begin, so readState has to accept a match that is seated but not
  // yet begun. A failed EXPECT marks the test as failed, yet the helper still returns the match.
  EXPECT_TRUE(m->readState(first.data()));
  m->begin();
  // Kind, row and column of each tile travel in these three arrays beside the state record, which
  // holds only who took a symbol tile.
  int32_t kinds[MoorvaleTileCount], rows[MoorvaleTileCount], columns[MoorvaleTileCount];
  host.moorvaleBoard->exportBonusLayout(kinds, rows, columns);
  EXPECT_TRUE(m->moorvaleBoard->importBonusLayout(kinds, rows, columns));
  return m;
}

// Steps the host one call at a time and applies each record to the client; the client's
// own record must then equal the host's byte for byte.
void expectRoundTrips(Match& host, Match& client, int maxUpdates) {
  // Declared outside the loop because the count is checked after it.
  int updates = 0;
  for (; updates < maxUpdates && !host.isGameOver(); ++updates) {
    // An open discard-card bonus must be answered before the host steps on. The call is made for
    // classic hosts too, as both modes share this helper.
    soak::MoorvaleSoakSeat::answerDiscardBonus(host);
    host.update(updates == 0);
    const Record sent = recordOf(host);
    // A failed ASSERT leaves only this helper; the calling test goes on to its own comparisons.
    ASSERT_TRUE(client.readState(sent.data())) << "update " << updates;
    const Record rebuilt = recordOf(client);
    for (int i = 0; i < MatchStateRecordSize; ++i)
      ASSERT_EQ(rebuilt[i], sent[i]) << "byte 0x" << std::hex << i << std::dec << " after update " << updates;
  }
  // Guards against a match that ends or stalls at once, which would leave the loop with next to
  // nothing compared.
  EXPECT_GT(updates, 20);
}

TEST(StateRecordRoundTrip, ClassicClientMatchesTheHostAfterEveryUpdate) {
  for (int seats = 2; seats <= 4; ++seats) {
    auto host = classicHost(0.4321f, seats);
    auto client = classicClient(0.4321f, seats);
    expectRoundTrips(*host, *client, 3000);
    // Beyond the record: the client's stacks hold the host's cards in the host's order.
    for (int s = 0; s < seats; ++s) {
      for (int i = 0; i < host->players[s]->hand.count; ++i) {
        const Card* h = host->players[s]->hand.at(i);
        const Card* c = client->players[s]->hand.at(i);
        ASSERT_NE(c, nullptr);
        // The two matches own separate card arrays, so the pointers themselves can never be equal.
        // The distance from the first card names the same deck, colour and value on both sides.
        EXPECT_EQ(c - &client->cards[0][0][0], h - &host->cards[0][0][0]);
      }
    }
  }
}

TEST(StateRecordRoundTrip, MoorvaleClientMatchesTheHostAfterEveryUpdate) {
  for (int seats = 2; seats <= 4; ++seats) {
    // The seed changes with the seat count, 0.4718 for two seats up to 0.6718 for four, so each
    // round plays a different match.
    auto host = moorvaleHost(0.2718f + 0.1f * seats, seats);
    auto client = moorvaleClient(*host);
    expectRoundTrips(*host, *client, 3000);
    for (int s = 0; s < seats; ++s) {
      for (int k = 0; k < 5; ++k) {
        const MoorvaleCell* h = host->players[s]->pieces[k]->cell;
        const MoorvaleCell* c = client->players[s]->pieces[k]->cell;
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->row, h->row);
        EXPECT_EQ(c->column, h->column);
      }
    }
    for (size_t i = 0; i < host->moorvaleBonuses.size(); ++i) {
      const Player* t = host->moorvaleBonuses[i]->taker;
      const Player* u = client->moorvaleBonuses[i]->taker;
      // Seats are compared by index because the pointers belong to different matches. The -1 makes
      // a tile taken on one side only count as a difference.
      EXPECT_EQ(t ? t->index : -1, u ? u->index : -1) << i;
      EXPECT_NE(client->moorvaleBonuses[i]->cell, nullptr);
    }
  }
}

TEST(StateRecordFields, LastCardIsDeckColourValueInSixteenBits) {
  auto m = classicHost(0.5f, 2);
  m->lastCard = &m->cards[1][4][10];
  Record r = recordOf(*m);
  // The deck is in the high byte, the colour in the upper four bits of the low byte and the value
  // below it: 1, 4 and 10 give 0x01 and 0x4A. A null card is written as 0xFFFF.
  EXPECT_EQ(r[4] | (r[5] << 8), 0x014A);
  m->lastCard = nullptr;
  r = recordOf(*m);
  EXPECT_EQ(r[4], 0xFF);
  EXPECT_EQ(r[5], 0xFF);
}

TEST(StateRecordFields, NoCurrentSeatLeavesTheTailZeroAndMovesNoMoorvalePiece) {
  auto host = moorvaleHost(0.75f, 3);
  ASSERT_EQ(host->currentPlayer, nullptr);
  Player* p = host->players[0];
  // Seat 0 and the match get choices that are not zero, so a writer that filled the tail without a
  // current seat would be caught below.
  p->chosenCell = host->moorvaleBoard->cellAt(0, 0);
  p->chosenPiece = 2;
  p->extraMove = true;
  host->overflowChoice = true;
  Record r = recordOf(*host);
  EXPECT_EQ(r[0x000], 0);
  EXPECT_EQ(r[0x001], 0xFF);
  for (int i = OffTail; i < MatchStateRecordSize; ++i) EXPECT_EQ(r[i], 0) << i;

  // A reader without a current seat leaves the Moorvale pieces where they are.
  auto client = moorvaleClient(*host);
  // Row and column 0 for the first piece of seat 0. The record must be accepted, and the piece
  // must still stay on the start cell.
  put32(r, seatAt(0, 0x30), 0);
  put32(r, seatAt(0, 0x34), 0);
  ASSERT_TRUE(client->readState(r.data()));
  EXPECT_EQ(client->players[0]->pieces[0]->cell, client->moorvaleBoard->startCell);
}

TEST(StateRecordFields, WishStoneTakenSinceTheLastRecordLeavesItsStepOnTheClient) {
  auto host = classicHost(0.5f, 2);
  auto client = classicClient(0.5f, 2);
  const int stone = host->firstWishStoneIndex + 4;
  ASSERT_EQ(host->bonuses[stone].kind, BonusWishStone);
  ASSERT_NE(client->bonuses[stone].step, nullptr);
  // Kept now because reading the record clears the tile's own pointer, and the step could not be
  // reached through it afterwards.
  PathStep* clientStep = client->bonuses[stone].step;

  // Taking a stone has three parts: the taker is set and the link between tile and step is cut
  // from both ends. The client must redo all three from the single taker byte.
  host->bonuses[stone].taker = host->players[1];
  host->bonuses[stone].step->bonus = nullptr;
  host->bonuses[stone].step = nullptr;
  const Record r = recordOf(*host);
  EXPECT_EQ(r[OffWishStoneTakers + 4], 1);
  EXPECT_EQ(r[OffWishStoneTakers + 3], 0xFF);
  ASSERT_TRUE(client->readState(r.data()));
  EXPECT_EQ(client->bonuses[stone].taker, client->players[1]);
  EXPECT_EQ(client->bonuses[stone].step, nullptr);
  EXPECT_EQ(clientStep->bonus, nullptr);
}

TEST(StateRecordFields, MoorvaleDiscardBonusCardTravelsAsItsDiscardPilePlace) {
  auto host = moorvaleHost(0.33f, 2);
  auto client = moorvaleClient(*host);
  // Without a current seat the tail stays zero, and the chosen card travels in the tail.
  host->update(true);  // seat 0 becomes current
  ASSERT_NE(host->currentPlayer, nullptr);
  Player* seat = host->currentPlayer;
  // What the discard-card bonus does with a hand card: onto the pile of its colour.
  Card* card = seat->hand.at(0);
  ASSERT_NE(card, nullptr);
  CardStack& pile = host->discardPiles[card->colour];
  ASSERT_NE(pile.moveCard(0, seat->hand), nullptr);
  card->setLocation(host.get(), {LocationDiscardPile, card->colour});
  seat->chosenCard = card;
  seat->chosenCardColor = card->colour;

  const Record r = recordOf(*host);
  EXPECT_EQ(r[0x4C2], LocationDiscardPile);
  EXPECT_EQ(r[0x4C3], card->colour);
  // Places count from the bottom, so the card just laid is at count - 1. The client still held
  // this card elsewhere, so the reader must look the place up in the piles of this record, not in
  // its old ones.
  EXPECT_EQ(r[0x4C4], pile.count - 1);
  ASSERT_TRUE(client->readState(r.data()));
  const Card* found = client->players[seat->index]->chosenCard;
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found - &client->cards[0][0][0], card - &host->cards[0][0][0]);
  EXPECT_EQ(client->players[seat->index]->chosenCardColor, card->colour);
}

TEST(StateRecordFields, AllThirtySymbolTakersTravel) {
  auto host = moorvaleHost(0.61f, 2);
  auto client = moorvaleClient(*host);
  host->update(true);
  int n = 0;
  for (Bonus* tile : host->moorvaleBonuses) {
    // Only takeable tiles advance n, so takers alternate between seats 0 and 1 and the thirtieth,
    // with n at 29, goes to seat 1. The other tiles keep no taker and compare as -1.
    if (tile->isTakeable()) tile->taker = host->players[n++ % 2];
  }
  ASSERT_EQ(n, 30);
  const Record r = recordOf(*host);
  EXPECT_EQ(r[OffSymbolTakers + 29], 1);
  ASSERT_TRUE(client->readState(r.data()));
  for (size_t i = 0; i < host->moorvaleBonuses.size(); ++i) {
    const Player* t = host->moorvaleBonuses[i]->taker;
    const Player* u = client->moorvaleBonuses[i]->taker;
    EXPECT_EQ(t ? t->index : -1, u ? u->index : -1) << i;
  }
}

// Records that do not fit the match are refused whole and change nothing.
struct Mutation {
  const char* what;
  // Gets a copy of the valid record to spoil, and the client, whose cards show where to spoil it.
  std::function<void(Record&, const Match&)> apply;
};

// The first card record that lies in the draw pile, and one more behind it.
int drawPileCard(const Match& m, int skip = 0) {
  // The skip count drops only at cards in the draw pile, since the location is tested first. With
  // skip 1 the first such card lowers it to 0 and the second is returned. The result is used as an
  // index unchecked, so the pile must hold more than skip cards.
  for (int d = 0; d < 2; ++d)
    for (int c = 0; c < 5; ++c)
      for (int v = 0; v < 11; ++v)
        if (m.cards[d][c][v].location == LocationDrawPile && skip-- == 0) return cardAt(d, c, v);
  return -1;
}

void expectRefused(Match& client, const Record& valid, const std::vector<Mutation>& mutations) {
  for (const Mutation& mutation : mutations) {
    Record bad = valid;
    mutation.apply(bad, client);
    // Taken anew for each mutation, so one that does slip through is not blamed on those after it.
    const Record before = recordOf(client);
    EXPECT_FALSE(client.readState(bad.data())) << mutation.what;
    EXPECT_EQ(recordOf(client), before) << mutation.what;
  }
  // The untouched record must still be accepted, which shows that the refusals came from the
  // mutations and left the client usable.
  EXPECT_TRUE(client.readState(valid.data()));
}

// These entries expect a match with two seats, so seat 3 is empty. They use only fields that both
// modes check.
const std::vector<Mutation> commonMutations = {
    {"current seat not seated", [](Record& r, const Match&) { r[0x001] = 3; }},
    {"current seat far out", [](Record& r, const Match&) { r[0x001] = 0x7F; }},
    {"card location unknown", [](Record& r, const Match& m) { r[drawPileCard(m)] = 7; }},
    {"card location -2", [](Record& r, const Match& m) { r[drawPileCard(m)] = 0xFE; }},
    {"discard pile colour 5",
     [](Record& r, const Match& m) {
       const int at = drawPileCard(m);
       r[at] = LocationDiscardPile;
       r[at + 1] = 5;
       r[at + 2] = 0;
     }},
    {"hand of an empty seat",
     [](Record& r, const Match& m) {
       const int at = drawPileCard(m);
       r[at] = LocationHand;
       r[at + 1] = 3;
       r[at + 2] = 0;
     }},
    {"two cards in one place",
     [](Record& r, const Match& m) { r[drawPileCard(m, 1) + 2] = r[drawPileCard(m) + 2]; }},
    {"a hole in the draw pile", [](Record& r, const Match&) { r[0x006] += 1; }},
    {"draw pile past its capacity", [](Record& r, const Match&) { r[0x006] = 200; }},
    {"card beyond its stack",
     [](Record& r, const Match&) {
       r[0x006] = 0;  // every draw-pile card now lies past the end
     }},
    {"phase 16", [](Record& r, const Match&) { r[seatAt(1, 0x01)] = 16; }},
    {"phase -2", [](Record& r, const Match&) { r[seatAt(0, 0x01)] = 0xFE; }},
    {"negative counter", [](Record& r, const Match&) { r[seatAt(0, 0x13 + 13)] = 0x80; }},
    {"chosen card colour 5", [](Record& r, const Match&) { put16(r, seatAt(1, 0x58), 5); }},
    {"chosen card colour -2", [](Record& r, const Match&) { put16(r, seatAt(0, 0x58), -2); }},
};

TEST(StateRecordRefusal, ClassicRecordsThatDoNotFitChangeNothing) {
  auto host = classicHost(0.8f, 2);
  auto client = classicClient(0.8f, 2);
  for (int i = 0; i < 60 && !host->isGameOver(); ++i) host->update(i == 0);
  const Record valid = recordOf(*host);
  // The client must take the valid record first: drawPileCard searches the client's cards, and
  // they have to lie where the record says.
  ASSERT_TRUE(client->readState(valid.data()));

  std::vector<Mutation> mutations = commonMutations;
  const std::vector<Mutation> classic = {
      {"piece colour 5",
       [](Record& r, const Match&) {
         // Each seat has five position bytes from 0x09 and five path colour bytes from 0x0E, one
         // per piece. Here the position is valid and only the colour is out of range.
         r[seatAt(0, 0x09)] = 0;
         r[seatAt(0, 0x0E)] = 5;
       }},
      {"piece position 9",
       [](Record& r, const Match&) {
         r[seatAt(0, 0x09)] = 9;
         r[seatAt(0, 0x0E)] = 1;
       }},
      {"half off the board",
       [](Record& r, const Match&) {
         // A position of 0xFF says the piece is off the board while the colour still names path 2,
         // so the two halves contradict each other.
         r[seatAt(1, 0x09)] = 0xFF;
         r[seatAt(1, 0x0E)] = 2;
       }},
      {"five pieces on one step",
       [](Record& r, const Match&) {
         for (int k = 0; k < 5; ++k) {
           // Pieces 0 to 2 of seat 0 and pieces 3 and 4 of seat 1 all go to position 4 of path 3.
           // Each entry is valid alone; only the sum on the step is refused.
           r[seatAt(k < 3 ? 0 : 1, 0x09 + k)] = 4;
           r[seatAt(k < 3 ? 0 : 1, 0x0E + k)] = 3;
         }
       }},
      {"wish stone taker not seated", [](Record& r, const Match&) { r[OffWishStoneTakers + 2] = 2; }},
  };
  mutations.insert(mutations.end(), classic.begin(), classic.end());
  expectRefused(*client, valid, mutations);
}

TEST(StateRecordRefusal, MoorvaleRecordsThatDoNotFitChangeNothing) {
  auto host = moorvaleHost(0.8f, 2);
  auto client = moorvaleClient(*host);
  for (int i = 0; i < 60 && !host->isGameOver(); ++i) {
    soak::MoorvaleSoakSeat::answerDiscardBonus(*host);
    host->update(i == 0);
  }
  // The piece and choice mutations below need a current seat, because without one the reader
  // leaves the Moorvale pieces alone.
  ASSERT_NE(host->currentPlayer, nullptr);
  const Record valid = recordOf(*host);
  ASSERT_TRUE(client->readState(valid.data()));

  std::vector<Mutation> mutations = commonMutations;
  const std::vector<Mutation> moorvale = {
      {"piece on an inactive cell",
       [](Record& r, const Match&) {
         // Moorvale pieces are stored as 32-bit row and column pairs, eight bytes apiece from
         // 0x30, so 0x38 and 0x3C belong to the second piece.
         put32(r, seatAt(0, 0x30), 3);
         put32(r, seatAt(0, 0x34), 3);
       }},
      {"piece below the grid",
       [](Record& r, const Match&) {
         put32(r, seatAt(1, 0x38), 7);
         put32(r, seatAt(1, 0x3C), 0);
       }},
      {"piece right of the grid",
       [](Record& r, const Match&) {
         put32(r, seatAt(1, 0x38), 0);
         put32(r, seatAt(1, 0x3C), 10);
       }},
      {"chosen cell outside the grid",
       [](Record& r, const Match&) {
         put16(r, 0x4BC, 5);
         put16(r, 0x4BE, 0);
       }},
      {"chosen cell column -5",
       [](Record& r, const Match&) {
         put16(r, 0x4BC, 1);
         put16(r, 0x4BE, -5);
       }},
      {"chosen piece 5", [](Record& r, const Match&) { put16(r, 0x4C0, 5); }},
      {"chosen piece -2", [](Record& r, const Match&) { put16(r, 0x4C0, -2); }},
      {"chosen card location 4",
       [](Record& r, const Match&) {
         r[0x4C2] = 4;
         r[0x4C3] = 0;
         r[0x4C4] = 0;
       }},
      {"chosen card pile colour 7",
       [](Record& r, const Match&) {
         r[0x4C2] = 1;
         r[0x4C3] = 7;
         r[0x4C4] = 0;
       }},
      {"symbol taker not seated", [](Record& r, const Match&) { r[OffSymbolTakers + 3] = 9; }},
  };
  mutations.insert(mutations.end(), moorvale.begin(), moorvale.end());
  expectRefused(*client, valid, mutations);
}

}  // namespace
}  // namespace xq::druvan
