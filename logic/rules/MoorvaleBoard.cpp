/*
 * Lays out the grid from a constant table, draws random tile kinds from a bag, and moves tiles
 * when a host's layout replaces the drawn one. The constructor only creates the cells; buildLayout
 * then links and colours them, fills the match's tile list and puts the pieces on the start cell.
 * That list is shared by the layout methods: export, import and reapply pair tiles with layout
 * entries purely by list position. An import therefore needs the build to come first, since it is
 * refused unless the list holds 47 tiles.
 */
#include "logic/rules/MoorvaleBoard.h"

#include <algorithm>

#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"

namespace xq::druvan {

namespace {

// How a cell of the grid is built: -1 colour with anyColor for an any-colour cell.
struct CellPlan {
  bool active;
  int8_t colour;  // 0..4, or AnyColour, or -1 for an inactive cell
  int8_t successorCount;
  // Only the first successorCount pairs count. The {0, 0} padding would otherwise read as the real
  // cell in the top left corner.
  int8_t successors[2][2];  // (row, column)
  // The symbol kinds used in the plan run from 21 to 25, so they cannot clash with the markers 0
  // and 1.
  int8_t tiles;             // NoTile, SingleTile, or the symbol kind of a stack of five
};

// Must differ from the -1 of an inactive cell. buildLayout turns it into anyColor with colour -1,
// so the marker itself does not reach a cell.
constexpr int8_t AnyColour = -2;
constexpr int8_t NoTile = 0;
constexpr int8_t SingleTile = 1;
constexpr int SymbolStackSize = 5;

constexpr CellPlan On(int8_t colour, int8_t r0, int8_t c0, int8_t tiles = NoTile) {
  return CellPlan{true, colour, 1, {{r0, c0}, {0, 0}}, tiles};
}
// The order of the two pairs is kept: the first one becomes successors[0] of the cell.
constexpr CellPlan Fork(int8_t colour, int8_t r0, int8_t c0, int8_t r1, int8_t c1, int8_t tiles = NoTile) {
  return CellPlan{true, colour, 2, {{r0, c0}, {r1, c1}}, tiles};
}
constexpr CellPlan End(int8_t colour) { return CellPlan{true, colour, 0, {{0, 0}, {0, 0}}, NoTile}; }
constexpr CellPlan Off() { return CellPlan{false, -1, 0, {{0, 0}, {0, 0}}, NoTile}; }

// The grid, row by row: colour, successors in order, and the tiles lying on the cell.
// The walk over this table fixes the tiles' positions in the match's tile list.
constexpr CellPlan GridPlan[MoorvaleRows][MoorvaleColumns] = {
    {On(0, 0, 1), On(0, 0, 2, 21), On(0, 0, 3, SingleTile), Fork(AnyColour, 0, 4, 1, 4),
     On(AnyColour, 0, 5, SingleTile), On(3, 0, 6, 22), On(3, 0, 7), Fork(3, 0, 8, 1, 8, SingleTile),
     On(2, 0, 9, SingleTile), End(2)},
    {On(1, 1, 1), On(1, 1, 2, SingleTile), Fork(1, 1, 3, 0, 3, 23), Fork(2, 1, 4, 2, 4),
     Fork(4, 1, 5, 0, 5, SingleTile), Fork(4, 1, 6, 2, 6, SingleTile), Fork(4, 0, 7, 1, 7),
     Fork(1, 1, 8, 2, 8, SingleTile), On(0, 1, 9, SingleTile), End(0)},
    {On(AnyColour, 2, 1), Fork(AnyColour, 2, 2, 3, 2, SingleTile), On(2, 1, 3, SingleTile),
     Fork(3, 2, 4, 3, 4), Fork(2, 2, 5, 3, 5, SingleTile), On(1, 2, 6, SingleTile), Fork(1, 1, 7, 2, 7),
     Fork(0, 2, 8, 3, 8, SingleTile), On(3, 2, 9, SingleTile), End(3)},
    {On(4, 3, 1), On(4, 4, 2, 24), On(3, 2, 3, SingleTile), Off(), Fork(3, 3, 5, 4, 5, SingleTile),
     On(0, 3, 6, SingleTile), Fork(0, 2, 7, 3, 7), Fork(2, 3, 8, 4, 8, SingleTile), On(4, 3, 9, SingleTile),
     End(4)},
    {Off(), Off(), On(4, 2, 3, SingleTile), Off(), Off(), On(2, 4, 6, 25), On(2, 3, 7), Off(),
     On(1, 4, 9, SingleTile), End(1)},
};

// The start cell's successors, in order.
constexpr int8_t StartSuccessors[4][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}};

// Bag slots: the count a build starts with and the kind each slot gives.
constexpr int32_t BagStartCounts[MoorvaleBagSlots] = {5, 5, 5, 2, 1, 1, 1, 1, 1};
// The start counts add up to 22, exactly the number of single tiles in the grid plan, so one build
// empties the bag and only the placement is random. Each symbol kind has one tile here besides its
// stack of five, six on the board.
constexpr int32_t BagKinds[MoorvaleBagSlots] = {0, 20, 2, 3, 21, 23, 25, 22, 24};
// The order in which a draw walks the slots (slot 5 last).
constexpr int BagWalkOrder[MoorvaleBagSlots] = {0, 1, 2, 3, 4, 7, 6, 8, 5};

// Pieces per seat that the board carries.
constexpr int MoorvalePiecesPerSeat = 5;

bool isBonusKind(int32_t kind) { return kind >= 0 && kind < BonusKindCount; }

}  // namespace

MoorvaleCell::MoorvaleCell(int32_t r, int32_t c) : row(r), column(c) {}

MoorvaleCell::~MoorvaleCell() = default;

bool MoorvaleCell::removePiece(Piece* piece) {
  auto it = std::find(pieces.begin(), pieces.end(), piece);
  if (it == pieces.end()) return false;
  pieces.erase(it);
  return true;
}

bool MoorvaleCell::hasFreeBonus() const { return firstFreeBonus() != nullptr; }

// Taken tiles stay in the list with their taker set, so the search has to skip them.
Bonus* MoorvaleCell::firstFreeBonus() const {
  for (Bonus* bonus : bonuses) {
    if (bonus && !bonus->taker) return bonus;
  }
  return nullptr;
}

int32_t MoorvaleCell::countFreeBonuses() const {
  int32_t n = 0;
  for (Bonus* bonus : bonuses) {
    if (bonus && !bonus->taker) ++n;
  }
  return n;
}

int32_t MoorvaleCell::freeBonusCount() const { return hasFreeBonus() ? countFreeBonuses() : 0; }

// Taken tiles count towards the size: two tiles of which one is taken still give null.
Player* MoorvaleCell::soleBonusTaker() const {
  if (bonuses.size() != 1 || !bonuses[0]) return nullptr;
  return bonuses[0]->taker;
}

// Inactive positions get a cell too, so gridCell finds one anywhere in range and buildLayout can
// link to cells its walk has not reached yet.
MoorvaleBoard::MoorvaleBoard(Match* owner) : match(owner) {
  for (int r = 0; r < MoorvaleRows; ++r) {
    for (int c = 0; c < MoorvaleColumns; ++c) cells[r * MoorvaleColumns + c] = new MoorvaleCell(r, c);
  }
  startCell = new MoorvaleCell(-1, -1);
}

// Frees the cells only; the pieces and tiles they list are left alone.
MoorvaleBoard::~MoorvaleBoard() {
  for (MoorvaleCell*& cell : cells) {
    delete cell;
    cell = nullptr;
  }
  delete startCell;
  startCell = nullptr;
}

MoorvaleCell* MoorvaleBoard::gridCell(int row, int column) const {
  if (row < 0 || row >= MoorvaleRows || column < 0 || column >= MoorvaleColumns) return nullptr;
  return cells[row * MoorvaleColumns + column];
}

MoorvaleCell* MoorvaleBoard::cellAt(int row, int column) const {
  // One coordinate of -1 is enough here, so (-1, 4) also gives the start cell.
  if (row == -1 || column == -1) return startCell;
  MoorvaleCell* cell = gridCell(row, column);
  return (cell && cell->active) ? cell : nullptr;
}

bool MoorvaleBoard::buildLayout() {
  if (built) return false;
  built = true;

  // The bag has to be full before the walk, which draws from it at each single tile.
  std::copy(std::begin(BagStartCounts), std::end(BagStartCounts), bonusBag);

  startCell->color = -1;
  startCell->anyColor = false;
  startCell->active = true;
  for (const auto& to : StartSuccessors) startCell->successors.push_back(gridCell(to[0], to[1]));

  for (int r = 0; r < MoorvaleRows; ++r) {
    for (int c = 0; c < MoorvaleColumns; ++c) {
      const CellPlan& plan = GridPlan[r][c];
      MoorvaleCell* cell = gridCell(r, c);
      if (!plan.active) continue;
      cell->active = true;
      cell->anyColor = plan.colour == AnyColour;
      cell->color = cell->anyColor ? -1 : plan.colour;
      for (int s = 0; s < plan.successorCount; ++s)
        cell->successors.push_back(gridCell(plan.successors[s][0], plan.successors[s][1]));

      if (plan.tiles == SingleTile) {
        Bonus* tile = new Bonus(BonusNone);
        cell->bonuses.push_back(tile);
        // Costs one generator step per single tile in row-major order. Moving or adding a tile in
        // the plan changes which kind the later tiles get from the same generator state.
        tile->kind = drawBonusKind();
        tile->cell = cell;
        match->moorvaleBonuses.push_back(tile);
      } else if (plan.tiles != NoTile) {
        addSymbolStack(cell, plan.tiles);
      }
    }
  }

  // Places the pieces of MaxSeats seats, whether or not a player sits there. Their cell is then
  // non-null, so a piece waiting on the start cell does not count as off the board for Player.
  for (int seat = 0; seat < MaxSeats; ++seat) {
    for (int k = 0; k < MoorvalePiecesPerSeat; ++k) {
      Piece* piece = &match->pieces[seat][k];
      piece->cell = startCell;
      startCell->pieces.push_back(piece);
    }
  }

  // Stored entries win over the kinds and cells just drawn; the draws have still advanced the
  // generator.
  if (layoutImported) reapplyBonusLayout();
  return true;
}

// Draws a slot with a chance proportional to the tiles left in it. With a full bag the total is 22
// and k lies in 1 to 22. For k = 19 the running sums are 5, 10, 15, 17, 18 and then 19 at slot 7,
// which gives kind 22 and leaves that slot empty.
int32_t MoorvaleBoard::drawBonusKind() {
  int32_t total = 0;
  for (int32_t n : bonusBag) total += n;
  if (total <= 0) return BonusNone;

  const uint32_t k = match->random.next() % static_cast<uint32_t>(total) + 1u;
  int drawn = BagWalkOrder[MoorvaleBagSlots - 1];
  uint32_t sum = 0;
  for (int slot : BagWalkOrder) {
    sum += static_cast<uint32_t>(std::max<int32_t>(bonusBag[slot], 0));
    if (k <= sum) {
      drawn = slot;
      break;
    }
  }
  if (bonusBag[drawn] > 0) --bonusBag[drawn];
  return BagKinds[drawn];
}

// The stack takes its kind from the plan, so it uses neither the bag nor the generator.
void MoorvaleBoard::addSymbolStack(MoorvaleCell* cell, int32_t kind) {
  if (!cell) return;
  for (int i = 0; i < SymbolStackSize; ++i) {
    Bonus* tile = new Bonus(kind);
    tile->cell = cell;
    cell->bonuses.push_back(tile);
    match->moorvaleBonuses.push_back(tile);
  }
}

void MoorvaleBoard::exportBonusLayout(int32_t kinds[MoorvaleTileCount], int32_t rows[MoorvaleTileCount],
                                      int32_t columns[MoorvaleTileCount]) const {
  const auto& tiles = match->moorvaleBonuses;
  // With a shorter list, the entries from n on are left as the caller had them.
  const int n = std::min<int>(static_cast<int>(tiles.size()), MoorvaleTileCount);
  for (int i = 0; i < n; ++i) {
    const Bonus* tile = tiles[i];
    kinds[i] = tile->kind;
    // A tile without a cell is written as (-1, -1), the same pair the start cell gives.
    rows[i] = tile->cell ? tile->cell->row : -1;
    columns[i] = tile->cell ? tile->cell->column : -1;
  }
}

bool MoorvaleBoard::importBonusLayout(const int32_t kinds[MoorvaleTileCount],
                                      const int32_t rows[MoorvaleTileCount],
                                      const int32_t columns[MoorvaleTileCount]) {
  if (!kinds || !rows || !columns) return false;
  if (match->moorvaleBonuses.size() != static_cast<size_t>(MoorvaleTileCount)) return false;
  // Check every entry before anything changes: a layout that names a kind the counters
  // do not know or a cell the board does not have is refused whole.
  for (int i = 0; i < MoorvaleTileCount; ++i) {
    if (!isBonusKind(kinds[i])) return false;
    // Stricter than cellAt: an entry with just one coordinate at -1 goes on to gridCell, which
    // returns null, and the layout is refused.
    const bool startMarker = rows[i] == -1 && columns[i] == -1;
    if (!startMarker) {
      const MoorvaleCell* cell = gridCell(rows[i], columns[i]);
      if (!cell || !cell->active) return false;
    }
  }
  for (int i = 0; i < MoorvaleTileCount; ++i) bonusLayout[i] = {kinds[i], rows[i], columns[i]};
  layoutImported = true;
  reapplyBonusLayout();
  return true;
}

void MoorvaleBoard::reapplyBonusLayout() {
  auto& tiles = match->moorvaleBonuses;
  const int n = std::min<int>(static_cast<int>(tiles.size()), MoorvaleTileCount);
  // The tiles leave the cells they lie on, so that each cell then lists its tiles once,
  // in list order.
  for (Bonus* tile : tiles) {
    // This loop must finish before tiles are placed. Clearing and placing in one pass would wipe
    // tiles already put on a cell that a later tile is leaving.
    if (tile->cell) tile->cell->bonuses.clear();
  }
  for (int i = 0; i < n; ++i) {
    Bonus* tile = tiles[i];
    tile->kind = bonusLayout[i].kind;
    MoorvaleCell* cell = cellAt(bonusLayout[i].row, bonusLayout[i].column);
    tile->cell = cell;
    if (cell) cell->bonuses.push_back(tile);
  }
}

}  // namespace xq::druvan
