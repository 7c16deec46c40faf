// The Moorvale grid: its build, the bonus bag, reachability and the layout exchange.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {
namespace {

// Three parallel arrays in the form the board's import and export take: entry i of each describes
// tile i of the match's tile list.
struct Layout {
  int32_t kinds[MoorvaleTileCount];
  int32_t rows[MoorvaleTileCount];
  int32_t columns[MoorvaleTileCount];
};

// A Moorvale match in the host's order: re-seeded, then the board built first.
std::unique_ptr<Match> builtMatch(float seed) {
  // The seed passed here does not matter, as setSeed() replaces it. Building before start() lets
  // the board take the very first draws of the new seed, which the tests on draw counts rely on.
  auto m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
  m->setSeed(seed);
  m->moorvaleBoard->buildLayout();
  return m;
}

Layout exported(const Match& m) {
  Layout l;
  // Gives the kinds a known value that is no tile kind, so an entry the export failed to write
  // would not look like a real tile.
  std::fill(std::begin(l.kinds), std::end(l.kinds), -7);
  m.moorvaleBoard->exportBonusLayout(l.kinds, l.rows, l.columns);
  return l;
}

bool sameLayout(const Layout& a, const Layout& b) {
  return std::equal(std::begin(a.kinds), std::end(a.kinds), std::begin(b.kinds)) &&
         std::equal(std::begin(a.rows), std::end(a.rows), std::begin(b.rows)) &&
         std::equal(std::begin(a.columns), std::end(a.columns), std::begin(b.columns));
}

// Each cell lists exactly the tiles whose cell it is, in tile-list order.
void expectCellListsAgree(const Match& m) {
  // Grouping in list order makes the comparison sensitive to order as well as content. Looking up
  // a cell without tiles creates an empty list, so such a cell must list nothing.
  std::map<const MoorvaleCell*, std::vector<Bonus*>> byCell;
  for (Bonus* tile : m.moorvaleBonuses) byCell[tile->cell].push_back(tile);
  const MoorvaleBoard& b = *m.moorvaleBoard;
  for (const MoorvaleCell* cell : b.cells)
    EXPECT_EQ(cell->bonuses, byCell[cell]) << cell->row << "," << cell->column;
  // The start cell lies outside the 5 by 10 grid and is not in b.cells, so it needs its own check.
  EXPECT_EQ(b.startCell->bonuses, byCell[b.startCell]);
}

TEST(MoorvaleBoardBuild, EmptiesTheBagIntoTheTwentyTwoSingleTiles) {
  auto m = builtMatch(0.3125f);
  for (int32_t n : m->moorvaleBoard->bonusBag) EXPECT_EQ(n, 0);
  ASSERT_EQ(m->moorvaleBonuses.size(), 47u);

  // Positions of the tiles that lie alone on a cell. The gaps, 0 to 4, 7 to 11, 15 to 19, 30 to 34
  // and 41 to 45, are the five stacks of five, which makes 22 + 25 = 47 tiles.
  const std::vector<int> singles = {5,  6,  12, 13, 14, 20, 21, 22, 23, 24, 25,
                                    26, 27, 28, 29, 35, 36, 37, 38, 39, 40, 46};
  std::map<int, int> kinds;
  for (int i : singles) ++kinds[m->moorvaleBonuses[i]->kind];
  const std::map<int, int> expected = {{0, 5},  {20, 5}, {2, 5},  {3, 2}, {21, 1},
                                       {22, 1}, {23, 1}, {24, 1}, {25, 1}};
  EXPECT_EQ(kinds, expected);
}

TEST(MoorvaleBoardBuild, TilesLieWhereTheWalkPutsThem) {
  struct Place {
    int first, last, row, column, kind;  // kind -1: drawn from the bag
  };
  // The walk goes row by row from left to right. The entry {7, 11, 0, 5, 22} says that tiles 7 to
  // 11 are stacked on row 0, column 5, all of kind 22. Kinds drawn from the bag depend on the seed
  // and are left to the bag tests.
  const Place places[] = {
      {0, 4, 0, 1, 21},   {5, 5, 0, 2, -1},   {6, 6, 0, 4, -1},   {7, 11, 0, 5, 22},  {12, 12, 0, 7, -1},
      {13, 13, 0, 8, -1}, {14, 14, 1, 1, -1}, {15, 19, 1, 2, 23}, {20, 20, 1, 4, -1}, {21, 21, 1, 5, -1},
      {22, 22, 1, 7, -1}, {23, 23, 1, 8, -1}, {24, 24, 2, 1, -1}, {25, 25, 2, 2, -1}, {26, 26, 2, 4, -1},
      {27, 27, 2, 5, -1}, {28, 28, 2, 7, -1}, {29, 29, 2, 8, -1}, {30, 34, 3, 1, 24}, {35, 35, 3, 2, -1},
      {36, 36, 3, 4, -1}, {37, 37, 3, 5, -1}, {38, 38, 3, 7, -1}, {39, 39, 3, 8, -1}, {40, 40, 4, 2, -1},
      {41, 45, 4, 5, 25}, {46, 46, 4, 8, -1},
  };
  auto m = builtMatch(0.75f);
  ASSERT_EQ(m->moorvaleBonuses.size(), 47u);
  int covered = 0;
  for (const Place& p : places) {
    for (int i = p.first; i <= p.last; ++i, ++covered) {
      const Bonus* tile = m->moorvaleBonuses[i];
      ASSERT_NE(tile->cell, nullptr) << i;
      EXPECT_EQ(tile->cell->row, p.row) << i;
      EXPECT_EQ(tile->cell->column, p.column) << i;
      if (p.kind >= 0) {
        EXPECT_EQ(tile->kind, p.kind) << i;
      }
      // A Moorvale tile is located by its cell, so the step pointer used on the classic paths
      // stays null.
      EXPECT_EQ(tile->step, nullptr);
      EXPECT_EQ(tile->taker, nullptr);
    }
  }
  EXPECT_EQ(covered, 47);
  expectCellListsAgree(*m);
}

TEST(MoorvaleBoardBuild, HasFortyFourActiveCellsAndFivePathEnds) {
  auto m = builtMatch(0.1f);
  const MoorvaleBoard& b = *m->moorvaleBoard;
  // Holes in the grid: 50 places less these 6 leaves 44 active cells. They have no links and
  // colour -1, and no active cell may lead into one.
  const std::vector<std::pair<int, int>> inactive = {{3, 3}, {4, 0}, {4, 1}, {4, 3}, {4, 4}, {4, 7}};
  int active = 0, ends = 0;
  for (const MoorvaleCell* cell : b.cells) {
    const bool off =
        std::count(inactive.begin(), inactive.end(), std::make_pair(cell->row, cell->column)) > 0;
    EXPECT_EQ(cell->active, !off) << cell->row << "," << cell->column;
    if (!cell->active) {
      EXPECT_TRUE(cell->successors.empty());
      EXPECT_EQ(cell->color, -1);
      continue;
    }
    ++active;
    // Checked in both directions: column 9 has no way on, and an active cell in another column has
    // at least one, so a piece cannot get stuck before a path end.
    EXPECT_EQ(cell->successors.empty(), cell->column == 9);
    if (cell->column == 9) ++ends;
    for (const MoorvaleCell* next : cell->successors) EXPECT_TRUE(next->active);
  }
  EXPECT_EQ(active, 44);
  EXPECT_EQ(ends, 5);
  ASSERT_TRUE(b.startCell->active);
  ASSERT_EQ(b.startCell->successors.size(), 4u);
  // One way in for each of rows 0 to 3, in row order. Row 4 has none, because (4, 0) is inactive.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(b.startCell->successors[r], b.cellAt(r, 0));
}

TEST(MoorvaleBoardBuild, PutsAllTwentyPiecesOnTheStartCellInSeatOrder) {
  for (int seats : {2, 4}) {
    auto m = builtMatch(0.5f);
    m->start(MatchModeMoorvale, 0, 0);
    for (int s = 0; s < seats; ++s) m->addPlayer(s, new Player(m.get(), s, false));
    m->begin();
    const auto& onStart = m->moorvaleBoard->startCell->pieces;
    ASSERT_EQ(onStart.size(), 20u) << seats;
    // All four sets of five pieces are on the start cell even when two seats play. Index 13 is
    // piece 3 of seat 2.
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(onStart[i], &m->pieces[i / 5][i % 5]);
      EXPECT_EQ(onStart[i]->cell, m->moorvaleBoard->startCell);
    }
  }
}

TEST(MoorvaleBoardBuild, DrawsExactlyTwentyTwoNumbersAndRepeatsForTheSameSeed) {
  const float seed = 0.6180f;
  auto a = builtMatch(seed);
  auto b = builtMatch(seed);
  MatchRandom reference(seed);
  // One draw for each single tile. The stacks have fixed kinds and use no numbers.
  for (int i = 0; i < 22; ++i) reference.next();
  EXPECT_EQ(a->random.x, reference.x);
  EXPECT_EQ(a->random.carry, reference.carry);
  EXPECT_TRUE(sameLayout(exported(*a), exported(*b)));
}

TEST(MoorvaleBoardBuild, BuildsOnlyOnce) {
  auto m = builtMatch(0.2f);
  const Layout before = exported(*m);
  const MatchRandom generator = m->random;
  // A second build must return false before it touches anything. Running again would append to the
  // same lists, giving 94 tiles, 8 links from the start cell and 40 pieces, and would draw 22 more
  // numbers.
  EXPECT_FALSE(m->moorvaleBoard->buildLayout());
  EXPECT_EQ(m->moorvaleBonuses.size(), 47u);
  EXPECT_EQ(m->moorvaleBoard->startCell->successors.size(), 4u);
  EXPECT_EQ(m->moorvaleBoard->startCell->pieces.size(), 20u);
  EXPECT_EQ(m->moorvaleBoard->cellAt(0, 3)->successors.size(), 2u);
  EXPECT_EQ(m->random.x, generator.x);
  EXPECT_TRUE(sameLayout(before, exported(*m)));
  expectCellListsAgree(*m);
}

// The draw walks the slots 0, 1, 2, 3, 4, 7, 6, 8, 5 over the running counts.
TEST(MoorvaleBonusBag, DrawsTheSlotTheWalkReachesFirst) {
  struct Case {
    uint32_t r;
    int32_t kind;
  };
  // The bag holds 22 tiles, so k is r % 22 + 1, and the slot whose running total first reaches k
  // is drawn. The totals along the walk are 5, 10, 15, 17, 18, 19, 20, 21 and 22. For r = 5, k = 6
  // passes the 5 of slot 0 and stops at slot 1. The last case, r = 175, wraps round to k = 22.
  const Case cases[] = {
      {0, 0},    // k = 1: slot 0
      {4, 0},    // k = 5: still slot 0
      {5, 20},   // k = 6: slot 1
      {14, 2},   // k = 15: slot 2
      {16, 3},   // k = 17: slot 3
      {17, 21},  // k = 18: slot 4
      {18, 22},  // k = 19: slot 7
      {19, 25},  // k = 20: slot 6
      {20, 24},  // k = 21: slot 8
      {21, 23},  // k = 22: slot 5, tested last
      {22 * 7 + 21, 23},
  };
  Match m(MatchModeMoorvale, 0.0f, -1, -1);
  MoorvaleBoard& b = *m.moorvaleBoard;
  for (const Case& c : cases) {
    // Refilled for each case because a draw takes one tile out, which also explains the total of
    // 21 afterwards.
    const int32_t full[MoorvaleBagSlots] = {5, 5, 5, 2, 1, 1, 1, 1, 1};
    std::copy(std::begin(full), std::end(full), b.bonusBag);
    m.random.x = 0;  // the next result is then the carry
    m.random.carry = c.r;
    EXPECT_EQ(b.drawBonusKind(), c.kind) << c.r;
    int total = 0;
    for (int32_t n : b.bonusBag) total += n;
    EXPECT_EQ(total, 21);
  }
}

TEST(MoorvaleBonusBag, EmptyBagGivesNoKindAndNoDraw) {
  // The bag is empty until buildLayout() fills it. An empty bag must be caught before the draw,
  // since its total is what the drawn number is divided by, and the generator must stay where it
  // was.
  Match m(MatchModeMoorvale, 0.4f, -1, -1);
  const MatchRandom before = m.random;
  EXPECT_EQ(m.moorvaleBoard->drawBonusKind(), -1);
  EXPECT_EQ(m.random.x, before.x);
  EXPECT_EQ(m.random.carry, before.carry);
}

TEST(MoorvaleBonusBag, FirstDrawOfOneGivesPositionFiveAClover) {
  Match m(MatchModeMoorvale, 0.0f, -1, -1);
  m.random.x = 0;
  m.random.carry = 0;
  // With x and carry at 0 the first result is 0, so k is 1 and slot 0 is drawn. Tiles 0 to 4 are a
  // stack that needs no draw, so this result goes to tile 5.
  m.moorvaleBoard->buildLayout();
  EXPECT_EQ(m.moorvaleBonuses[5]->kind, BonusClover);
}

TEST(MoorvaleBoardCells, CellAtGivesStartCellActiveCellsOrNothing) {
  auto m = builtMatch(0.9f);
  const MoorvaleBoard& b = *m->moorvaleBoard;
  // One coordinate of -1 is enough for the start cell here, whereas a layout import demands -1 in
  // both. Inactive and outside places give null, so callers must check the result.
  EXPECT_EQ(b.cellAt(-1, 5), b.startCell);
  EXPECT_EQ(b.cellAt(2, -1), b.startCell);
  EXPECT_EQ(b.cellAt(3, 3), nullptr);
  EXPECT_EQ(b.cellAt(4, 0), nullptr);
  EXPECT_EQ(b.cellAt(5, 0), nullptr);
  EXPECT_EQ(b.cellAt(0, 10), nullptr);
  ASSERT_NE(b.cellAt(2, 2), nullptr);
  EXPECT_EQ(b.cellAt(2, 2)->row, 2);
  EXPECT_EQ(b.cellAt(2, 2)->column, 2);
}

TEST(MoorvaleBoardCells, ReachableCellsFollowLinksAndColours) {
  struct Case {
    int row, column, colour;
    std::vector<std::pair<int, int>> reached;
  };
  // A cell is reached if a link leads to it and it has the card's colour or takes any colour. From
  // (0, 3), colour 4 reaches both links but colour 0 only the any-colour cell (0, 4). From the
  // start cell, (2, 0) is the one open to all colours tried here.
  const Case cases[] = {
      {0, 3, 4, {{0, 4}, {1, 4}}},  // any-colour cell first, then the colour-4 cell
      {0, 3, 0, {{0, 4}}},
      {2, 2, 2, {{1, 3}}},
      {2, 2, 0, {}},
      {1, 9, 0, {}},  // a path end
      {-1, -1, 0, {{0, 0}, {2, 0}}},
      {-1, -1, 1, {{1, 0}, {2, 0}}},
      {-1, -1, 3, {{2, 0}}},
      {-1, -1, 4, {{2, 0}, {3, 0}}},
  };
  for (const Case& c : cases) {
    auto m = builtMatch(0.45f);
    Player* p = new Player(m.get(), 0, false);
    m->addPlayer(0, p);
    m->placeMoorvalePiece(p->pieces[2], c.row, c.column);
    p->chosenPiece = 2;
    std::vector<MoorvaleCell*> cells;
    p->reachableCells(cells, c.colour);
    std::vector<std::pair<int, int>> got;
    for (const MoorvaleCell* cell : cells) got.emplace_back(cell->row, cell->column);
    EXPECT_EQ(got, c.reached) << c.row << "," << c.column << " colour " << c.colour;

    // The two queries must agree: a piece is listed as movable exactly when it can reach a cell.
    // The seat's other pieces are still on the start cell and may be listed too, so the test looks
    // for this piece alone.
    std::vector<Piece*> movable;
    p->movablePiecesVariant(movable, c.colour);
    const bool listed = std::count(movable.begin(), movable.end(), p->pieces[2]) > 0;
    EXPECT_EQ(listed, !c.reached.empty());
  }
}

TEST(MoorvaleBoardCells, ReachableCellsRefuseABadChosenPiece) {
  auto m = builtMatch(0.45f);
  Player* p = new Player(m.get(), 0, false);
  m->addPlayer(0, p);
  // Starts with one entry so that the test shows the list being cleared on a refusal; a caller
  // then cannot read old cells as targets. The valid piece numbers are 0 to 4.
  std::vector<MoorvaleCell*> cells{nullptr};
  for (int bad : {-1, 5, 200}) {
    p->chosenPiece = bad;
    p->reachableCells(cells, 0);
    EXPECT_TRUE(cells.empty());
  }
}

TEST(MoorvaleBoardCells, FreeTileQueries) {
  auto m = builtMatch(0.33f);
  Player* seat0 = new Player(m.get(), 0, false);
  Player* seat1 = new Player(m.get(), 1, false);
  m->addPlayer(0, seat0);
  m->addPlayer(1, seat1);
  MoorvaleCell* stack = m->moorvaleBoard->cellAt(0, 1);
  stack->bonuses[0]->taker = seat0;
  stack->bonuses[1]->taker = seat1;
  EXPECT_EQ(stack->firstFreeBonus(), stack->bonuses[2]);
  EXPECT_EQ(stack->countFreeBonuses(), 3);
  EXPECT_EQ(stack->freeBonusCount(), 3);
  EXPECT_TRUE(stack->hasFreeBonus());
  // A stack has no sole taker even when some of its tiles are taken. The answer is a seat only for
  // a cell with one tile that has been taken, and null for a free tile or a cell without tiles.
  EXPECT_EQ(stack->soleBonusTaker(), nullptr);

  MoorvaleCell* single = m->moorvaleBoard->cellAt(0, 2);
  EXPECT_EQ(single->soleBonusTaker(), nullptr);
  single->bonuses[0]->taker = seat1;
  EXPECT_EQ(single->soleBonusTaker(), seat1);
  EXPECT_EQ(single->freeBonusCount(), 0);
  EXPECT_FALSE(single->hasFreeBonus());
  EXPECT_EQ(single->firstFreeBonus(), nullptr);
  EXPECT_EQ(m->moorvaleBoard->cellAt(0, 0)->soleBonusTaker(), nullptr);
}

TEST(MoorvaleLayout, ImportMakesAnotherBoardEqual) {
  auto host = builtMatch(0.125f);
  auto client = builtMatch(0.875f);
  const Layout layout = exported(*host);
  // The two seeds must give different boards, or the import could do nothing and still pass.
  ASSERT_FALSE(sameLayout(layout, exported(*client)));
  // A taken tile keeps its taker through the import.
  Player* seat = new Player(client.get(), 0, false);
  client->addPlayer(0, seat);
  client->moorvaleBonuses[3]->taker = seat;

  ASSERT_TRUE(client->moorvaleBoard->importBonusLayout(layout.kinds, layout.rows, layout.columns));
  EXPECT_TRUE(client->moorvaleBoard->layoutImported);
  EXPECT_TRUE(sameLayout(layout, exported(*client)));
  EXPECT_EQ(client->moorvaleBonuses[3]->taker, seat);
  for (int i = 0; i < MoorvaleTileCount; ++i) {
    EXPECT_EQ(client->moorvaleBoard->bonusLayout[i].kind, layout.kinds[i]);
    EXPECT_EQ(client->moorvaleBoard->bonusLayout[i].row, layout.rows[i]);
  }
  // The import moves tiles to other cells, so the lists of both the old and the new cells have to
  // follow.
  expectCellListsAgree(*client);
}

TEST(MoorvaleLayout, ImportRefusesLayoutsThisBoardCannotHold) {
  struct Case {
    const char* what;
    int entry, kind, row, column;
  };
  // Each case spoils one entry of a good layout. Kinds run from 0 to 25. The huge kind sits in the
  // last entry, so the 46 entries before it are good and a board that applied entries while
  // checking them would be left half changed.
  const Case cases[] = {
      {"kind past the counters", 10, 26, 0, 5},
      {"kind below 0", 10, -1, 0, 5},
      {"classic marker", 0, -2, 0, 1},
      {"huge kind", 46, 1 << 30, 4, 8},
      {"inactive cell", 5, 0, 3, 3},
      {"row outside the grid", 5, 0, 5, 0},
      {"column outside the grid", 5, 0, 0, 10},
      {"negative row", 5, 0, -3, 2},
      {"half a start marker", 5, 0, -1, 4},
  };
  for (const Case& c : cases) {
    auto host = builtMatch(0.125f);
    auto client = builtMatch(0.875f);
    Layout layout = exported(*host);
    layout.kinds[c.entry] = c.kind;
    layout.rows[c.entry] = c.row;
    layout.columns[c.entry] = c.column;
    // Taken before the import, as a refusal must leave the board exactly as it was.
    const Layout own = exported(*client);
    EXPECT_FALSE(client->moorvaleBoard->importBonusLayout(layout.kinds, layout.rows, layout.columns))
        << c.what;
    EXPECT_FALSE(client->moorvaleBoard->layoutImported) << c.what;
    EXPECT_TRUE(sameLayout(own, exported(*client))) << c.what;
    expectCellListsAgree(*client);
  }
}

TEST(MoorvaleLayout, StartCellMarkerIsAccepted) {
  auto host = builtMatch(0.125f);
  auto client = builtMatch(0.875f);
  Layout layout = exported(*host);
  // The pair -1, -1 stands for the start cell and is the one place outside the grid that an import
  // accepts.
  layout.rows[6] = -1;
  layout.columns[6] = -1;
  ASSERT_TRUE(client->moorvaleBoard->importBonusLayout(layout.kinds, layout.rows, layout.columns));
  EXPECT_EQ(client->moorvaleBonuses[6]->cell, client->moorvaleBoard->startCell);
  expectCellListsAgree(*client);
}

TEST(MoorvaleLayout, ClassicMatchKeepsItsEmptyBoard) {
  Match classic(MatchModeClassic, 0.5f, -1, -1);
  classic.start(MatchModeClassic, 0, 0);
  Layout none;
  std::fill(std::begin(none.kinds), std::end(none.kinds), MoorvaleNoLayout);
  std::fill(std::begin(none.rows), std::end(none.rows), MoorvaleNoLayout);
  std::fill(std::begin(none.columns), std::end(none.columns), MoorvaleNoLayout);
  // A classic board has no tiles, so its export leaves the all -2 block as it is.
  Layout block = none;
  classic.moorvaleBoard->exportBonusLayout(block.kinds, block.rows, block.columns);
  EXPECT_TRUE(sameLayout(block, none));

  EXPECT_FALSE(classic.moorvaleBoard->importBonusLayout(none.kinds, none.rows, none.columns));
  auto moorvale = builtMatch(0.5f);
  const Layout real = exported(*moorvale);
  // Even a layout that is valid for a Moorvale board is refused, because a classic match has no
  // tiles to put in place.
  EXPECT_FALSE(classic.moorvaleBoard->importBonusLayout(real.kinds, real.rows, real.columns));
  EXPECT_FALSE(classic.moorvaleBoard->layoutImported);
  EXPECT_TRUE(classic.moorvaleBonuses.empty());
  // The cells exist in a classic match too, but they are inactive and have no tiles or links.
  for (const MoorvaleCell* cell : classic.moorvaleBoard->cells) {
    EXPECT_FALSE(cell->active);
    EXPECT_TRUE(cell->bonuses.empty());
    EXPECT_TRUE(cell->successors.empty());
  }
  EXPECT_FALSE(classic.moorvaleBoard->startCell->active);
}

}  // namespace
}  // namespace xq::druvan
