#pragma once
// The grid board of the Moorvale variant: five rows of ten cells joined by one-way
// links, one start cell outside the grid, and the bonus tiles lying on the cells.
// Every match holds one board; only a Moorvale match fills it.

#include <cstdint>
#include <vector>

#include "logic/rules/Types.h"

namespace xq::druvan {

constexpr int MoorvaleRows = 5;
constexpr int MoorvaleColumns = 10;
constexpr int MoorvaleCellCount = MoorvaleRows * MoorvaleColumns;
// Tiles of a built board: five symbol stacks of five plus 22 single tiles.
constexpr int MoorvaleTileCount = 47;
constexpr int MoorvaleBagSlots = 9;
// The last column: the path ends. Columns from MoorvaleEndZoneColumn on are the end zone.
constexpr int MoorvaleLastColumn = MoorvaleColumns - 1;
constexpr int MoorvaleEndZoneColumn = 7;
// The first kind of a layout block that carries no layout (a classic match).
constexpr int32_t MoorvaleNoLayout = -2;

// One cell of the grid, or the start cell (row and column -1).
struct MoorvaleCell {
  bool active = false;
  std::vector<MoorvaleCell*> successors;  // in the board's fixed order
  std::vector<Piece*> pieces;             // in order of arrival; not owned
  int32_t color = -1;                     // colour a card needs to enter; -1 for none
  bool anyColor = false;                  // a card of any colour enters
  int32_t row = -1;
  int32_t column = -1;
  std::vector<Bonus*> bonuses;  // bottom first; not owned

  MoorvaleCell(int32_t row, int32_t column);
  ~MoorvaleCell();
  MoorvaleCell(const MoorvaleCell&) = delete;
  MoorvaleCell& operator=(const MoorvaleCell&) = delete;

  // Removes the first occurrence of the piece, keeping the order of the rest;
  // false with nothing changed when it is not listed.
  bool removePiece(Piece* piece);
  // Some tile of the cell has no taker.
  bool hasFreeBonus() const;
  // The first tile without a taker, or null.
  Bonus* firstFreeBonus() const;
  // The number of tiles without a taker.
  int32_t countFreeBonuses() const;
  // 0 without a free tile, else countFreeBonuses.
  int32_t freeBonusCount() const;
  // With exactly one tile on the cell, that tile's taker (possibly null); else null.
  Player* soleBonusTaker() const;
  // A card of the colour moves a piece onto this cell.
  bool accepts(int colour) const { return anyColor || (colour >= 0 && colour == color); }
};

// One entry of the bonus layout the host sends: kind and cell (-1, -1 for the start cell).
struct MoorvaleBonusLayoutEntry {
  int32_t kind = -1;
  int32_t row = -1;
  int32_t column = -1;
};

class MoorvaleBoard {
 public:
  MoorvaleCell* cells[MoorvaleCellCount] = {};  // row-major: row * 10 + column; owned
  MoorvaleCell* startCell = nullptr;            // owned
  int32_t bonusBag[MoorvaleBagSlots] = {};      // tiles left per bag slot
  Match* match = nullptr;                       // not owned
  MoorvaleBonusLayoutEntry bonusLayout[MoorvaleTileCount] = {};
  bool layoutImported = false;
  bool built = false;  // buildLayout has filled the board

  explicit MoorvaleBoard(Match* match);
  ~MoorvaleBoard();
  MoorvaleBoard(const MoorvaleBoard&) = delete;
  MoorvaleBoard& operator=(const MoorvaleBoard&) = delete;

  // The start cell when row or column is -1; the active grid cell there; else null
  // (also for positions outside the grid).
  MoorvaleCell* cellAt(int row, int column) const;
  // The grid cell at (row, column), active or not; null outside the grid.
  MoorvaleCell* gridCell(int row, int column) const;

  // Fills the board for a Moorvale match: links, colours, the 47 tiles (22 of them
  // drawn from the bag with the match's generator) and every piece on the start cell.
  // A board is built once; later calls change nothing and return false.
  bool buildLayout();
  // One BonusKind from the bag, or -1 (and no generator step) when it is empty.
  int32_t drawBonusKind();
  // Five tiles of the kind on the cell, appended to the cell and the match's tile list.
  void addSymbolStack(MoorvaleCell* cell, int32_t kind);

  // Kind, row and column of each tile of the match's list, by list position.
  void exportBonusLayout(int32_t kinds[MoorvaleTileCount], int32_t rows[MoorvaleTileCount],
                         int32_t columns[MoorvaleTileCount]) const;
  // Imposes a host's layout on this board. Accepted only for a board holding 47 tiles and
  // entries of kinds 0..25 on active cells or the start cell (-1, -1); otherwise the board
  // keeps its own tiles and the result is false.
  bool importBonusLayout(const int32_t kinds[MoorvaleTileCount], const int32_t rows[MoorvaleTileCount],
                         const int32_t columns[MoorvaleTileCount]);
  // Puts each tile of the match's list on the kind and cell of its layout entry; takers stay.
  void reapplyBonusLayout();
};

}  // namespace xq::druvan
