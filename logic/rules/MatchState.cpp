// The 1224-byte state record a LAN host sends its clients after every change: where the
// cards, pieces and tiles of a match built from the same seed are now, and the turn
// state. Written and read field by field, little-endian, at fixed offsets.
#include <algorithm>
#include <array>
#include <cstring>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {

namespace {

// Record layout.
constexpr int OffOverflow = 0x000;
constexpr int OffCurrentSeat = 0x001;
constexpr int OffLastDiscarded = 0x002;
constexpr int OffLastCard = 0x004;
constexpr int OffDrawCount = 0x006;
constexpr int OffDiscardCounts = 0x007;
constexpr int OffCards = 0x00D;
constexpr int DeckStride = 264;
constexpr int CardRecordSize = 4;
constexpr int OffWishStoneTakers = 0x325;
constexpr int WishStoneCount = 9;
// One byte per Moorvale symbol tile in tile-list order. A built board holds 30 symbol
// tiles (five stacks of five and five single ones), which fill this field and the five
// bytes after it up to the seat blocks; further takeable tiles do not travel.
constexpr int OffSymbolTakers = 0x32E;
constexpr int SymbolTakerBytes = 30;
constexpr int OffSeats = 0x34C;
constexpr int SeatStride = 92;
constexpr int OffChosenRow = 0x4BC;
constexpr int OffChosenColumn = 0x4BE;
constexpr int OffChosenPiece = 0x4C0;
constexpr int OffChosenCardLocation = 0x4C2;
constexpr int OffChosenCardColour = 0x4C3;
constexpr int OffChosenCardPosition = 0x4C4;
constexpr int OffExtraMove = 0x4C6;

// Seat block layout.
constexpr int SeatJoined = 0x00;
constexpr int SeatPhase = 0x01;
constexpr int SeatRowCounts = 0x02;
constexpr int SeatHandCount = 0x08;
constexpr int SeatPiecePositions = 0x09;
constexpr int SeatPieceColours = 0x0E;
constexpr int SeatCounters = 0x13;
constexpr int SeatCells = 0x30;
constexpr int SeatChosenCardColour = 0x58;

// Only the first five pieces of a seat travel; networked matches have five per seat.
constexpr int RecordedPieces = 5;
constexpr int RecordedColours = 6;
constexpr uint8_t NoneByte = 0xFF;
constexpr int MinPhase = PhaseNone;
constexpr int MaxPhase = PhaseDiscardBonusDone;

static_assert(OffCards + MaxDecks * DeckStride == OffWishStoneTakers, "card records end");
static_assert(MaxColorSlots * CardValues * CardRecordSize == DeckStride, "deck stride");
static_assert(OffSymbolTakers + SymbolTakerBytes == OffSeats, "symbol takers end");
static_assert(OffSeats + MaxSeats * SeatStride == OffChosenRow, "seat blocks end");
static_assert(SeatChosenCardColour + 2 <= SeatStride, "seat block size");
static_assert(OffExtraMove + 2 == MatchStateRecordSize, "record size");

void put8(uint8_t* r, int at, int value) { r[at] = static_cast<uint8_t>(value & 0xFF); }

void put16(uint8_t* r, int at, int value) {
  const auto v = static_cast<uint16_t>(value & 0xFFFF);
  r[at] = static_cast<uint8_t>(v & 0xFF);
  r[at + 1] = static_cast<uint8_t>(v >> 8);
}

void put32(uint8_t* r, int at, int32_t value) {
  const auto v = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) r[at + i] = static_cast<uint8_t>((v >> (8 * i)) & 0xFF);
}

// A byte read back sign-extended (0xFF is -1).
int get8s(const uint8_t* r, int at) { return static_cast<int8_t>(r[at]); }

int get16(const uint8_t* r, int at) {
  return static_cast<int16_t>(static_cast<uint16_t>(r[at] | (r[at + 1] << 8)));
}

int32_t get32(const uint8_t* r, int at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(r[at + i]) << (8 * i);
  return static_cast<int32_t>(v);
}

// The low byte of a cell's row or column, sign-extended, as the record carries it.
int cellCoordinate(int value) { return static_cast<int8_t>(value & 0xFF); }

int seatBlock(int seat) { return OffSeats + seat * SeatStride; }

int cardRecord(int deck, int colourSlot, int value) {
  return OffCards + deck * DeckStride + (colourSlot * CardValues + value) * CardRecordSize;
}

// The seat at an index below numPlayers, or null.
Player* seatAt(const Match& m, int index) {
  if (index < 0 || index >= m.numPlayers || index >= MaxSeats) return nullptr;
  return m.players[index];
}

int recordedDecks(const Match& m) { return std::min(m.deckCount(), MaxDecks); }
int recordedColours(const Match& m) { return std::min(m.colorCount(), RecordedColours); }

// The stack a card lies in by its location, or null for locations without one.
const CardStack* stackOf(const Match& m, int location, int index, int colour) {
  switch (location) {
    case LocationDrawPile:
      return &m.drawPile;
    case LocationDiscardPile:
      return (index >= 0 && index < recordedColours(m)) ? &m.discardPiles[index] : nullptr;
    case LocationHand: {
      const Player* p = seatAt(m, index);
      return p ? &p->hand : nullptr;
    }
    case LocationRow: {
      const Player* p = seatAt(m, index);
      return (p && colour >= 0 && colour < MaxColors) ? &p->rows[colour] : nullptr;
    }
    default:
      return nullptr;
  }
}

// The card's place in its stack; the stack's count when it is not found there, 0 for a
// location without a stack.
int stackPosition(const Match& m, const Card& card) {
  const CardStack* stack = stackOf(m, card.location, card.locationIndex, card.colour);
  if (!stack) return 0;
  int index = 0;
  stack->indexOf(&card, index);
  return index;
}

bool ownColourDiscards(const Match& m) { return m.mode == MatchModeClassic || m.mode == MatchModeMoorvale; }

bool wishStonesTravel(const Match& m) { return m.mode == MatchModeClassic || m.mode == MatchModeSolitaire; }

// The i-th of the nine wish stones (bonuses from firstWishStoneIndex on), or null.
template <typename M>
auto wishStone(M& m, int i) -> decltype(&m.bonuses[0]) {
  const int index = m.firstWishStoneIndex + i;
  return (index >= 0 && index < MaxBonusTiles) ? &m.bonuses[index] : nullptr;
}

int takerByte(const Bonus& tile) { return tile.taker ? tile.taker->getIndex() : NoneByte; }

// The record's places for every stack of the match, and which of them the card records
// fill. Stack ids: 0 the draw pile, 1 + colour the discard piles, then per seat its hand
// and its rows by colour.
class StackPlaces {
 public:
  static constexpr int SeatStacks = 1 + RecordedColours;
  static constexpr int Count = 1 + RecordedColours + MaxSeats * SeatStacks;

  static int drawPile() { return 0; }
  static int discardPile(int colour) { return 1 + colour; }
  static int hand(int seat) { return 1 + RecordedColours + seat * SeatStacks; }
  static int row(int seat, int colour) { return hand(seat) + 1 + colour; }

  void expect(int stack, int count) { expected_[stack] = count; }
  // Marks a place taken; false when the stack has no such place or it is taken already.
  bool fill(int stack, int position) {
    if (expected_[stack] < 0 || position >= expected_[stack]) return false;
    uint8_t& slot = filled_[stack][position];
    if (slot) return false;
    slot = 1;
    ++filledCount_[stack];
    return true;
  }
  // Every expected place is filled.
  bool complete() const {
    for (int s = 0; s < Count; ++s) {
      if (expected_[s] > 0 && filledCount_[s] != expected_[s]) return false;
    }
    return true;
  }

 private:
  std::array<int, Count> expected_{};
  std::array<int, Count> filledCount_{};
  std::array<std::array<uint8_t, 256>, Count> filled_{};

 public:
  StackPlaces() { expected_.fill(-1); }
};

// The stack id of a card record's location, or -1 when it names no stack of this match.
int recordStack(const Match& m, int location, int index, int colour) {
  switch (location) {
    case LocationDrawPile:
      return StackPlaces::drawPile();
    case LocationDiscardPile:
      return (index >= 0 && index < recordedColours(m)) ? StackPlaces::discardPile(index) : -1;
    case LocationHand:
      return seatAt(m, index) ? StackPlaces::hand(index) : -1;
    case LocationRow:
      return (seatAt(m, index) && colour >= 0 && colour < recordedColours(m))
                 ? StackPlaces::row(index, colour)
                 : -1;
    default:
      return -1;
  }
}

// A taker byte: none, or a seat of this match.
bool validTaker(const Match& m, uint8_t byte) { return byte == NoneByte || seatAt(m, byte); }

// A recorded Moorvale place: the start cell (a -1 in row or column) or an active cell.
bool validPieceCell(const Match& m, int row, int column) {
  if (row == -1 || column == -1) return true;
  const MoorvaleCell* cell = m.moorvaleBoard ? m.moorvaleBoard->gridCell(row, column) : nullptr;
  return cell && cell->active;
}

// Checks every field that readState uses as an index or a count before anything is
// applied, so that a record that does not fit this match leaves it unchanged.
bool recordFits(const Match& m, const uint8_t* r) {
  const bool moorvale = m.mode == MatchModeMoorvale;
  const uint8_t current = r[OffCurrentSeat];
  if (current != NoneByte && !seatAt(m, current)) return false;
  const Player* cur = current == NoneByte ? nullptr : seatAt(m, current);
  const int colours = recordedColours(m);

  // Stack counts and card places: every place of every stack filled exactly once.
  StackPlaces places;
  if (r[OffDrawCount] > m.drawPile.capacity) return false;
  places.expect(StackPlaces::drawPile(), r[OffDrawCount]);
  for (int c = 0; c < colours; ++c) places.expect(StackPlaces::discardPile(c), r[OffDiscardCounts + c]);
  for (int s = 0; s < m.numPlayers && s < MaxSeats; ++s) {
    if (!m.players[s]) continue;
    const int block = seatBlock(s);
    places.expect(StackPlaces::hand(s), r[block + SeatHandCount]);
    for (int c = 0; c < colours; ++c) places.expect(StackPlaces::row(s, c), r[block + SeatRowCounts + c]);
  }
  for (int d = 0; d < recordedDecks(m); ++d) {
    for (int c = 0; c < colours; ++c) {
      for (int v = 0; v < CardValues; ++v) {
        const int at = cardRecord(d, c, v);
        const int location = get8s(r, at);
        if (location == LocationNone) continue;
        const int colour = m.cards[d][c][v].colour;
        const int index = get8s(r, at + 1);
        // Networked matches discard every card onto the pile of its own colour.
        if (location == LocationDiscardPile && ownColourDiscards(m) && index != colour) return false;
        const int stack = recordStack(m, location, index, colour);
        if (stack < 0 || !places.fill(stack, r[at + 2])) return false;
      }
    }
  }
  if (!places.complete()) return false;

  // Takers.
  if (wishStonesTravel(m)) {
    for (int i = 0; i < WishStoneCount; ++i) {
      if (!validTaker(m, r[OffWishStoneTakers + i])) return false;
    }
  }
  if (moorvale && cur) {
    int n = 0;
    for (const Bonus* tile : m.moorvaleBonuses) {
      if (!tile->isTakeable() || n >= SymbolTakerBytes) continue;
      if (!validTaker(m, r[OffSymbolTakers + n++])) return false;
    }
  }

  // Seat blocks.
  std::array<std::array<int, MaxPathSteps>, StepRows> onStep{};
  for (int s = 0; s < m.numPlayers && s < MaxSeats; ++s) {
    const Player* p = m.players[s];
    if (!p) continue;
    const int block = seatBlock(s);
    const int phase = get8s(r, block + SeatPhase);
    if (phase < MinPhase || phase > MaxPhase) return false;
    const int chosenColour = get16(r, block + SeatChosenCardColour);
    if (chosenColour < -1 || chosenColour >= colours) return false;
    for (int k = 0; k < BonusKindCount; ++k) {
      if (get8s(r, block + SeatCounters + k) < 0) return false;
    }
    for (int k = 0; k < RecordedPieces; ++k) {
      if (!p->pieces[k]) return false;
      if (!moorvale) {
        const uint8_t position = r[block + SeatPiecePositions + k];
        const uint8_t colour = r[block + SeatPieceColours + k];
        if (position == NoneByte && colour == NoneByte) continue;
        if (colour >= colours || colour >= StepRows || position >= m.pathLength() || position >= MaxPathSteps)
          return false;
        if (++onStep[colour][position] > MaxPiecesPerStep) return false;
      } else if (cur) {
        const int at = block + SeatCells + k * 8;
        if (!validPieceCell(m, get32(r, at), get32(r, at + 4))) return false;
      }
    }
  }

  // The Moorvale choices of the current seat.
  if (moorvale && cur) {
    const int row = get16(r, OffChosenRow);
    const int column = get16(r, OffChosenColumn);
    if (row != -1 && column != -1 &&
        (row < 0 || row >= MoorvaleRows || column < 0 || column >= MoorvaleColumns))
      return false;
    const int piece = get16(r, OffChosenPiece);
    if (piece < -1 || piece >= std::min(cur->pieceCount(), MaxPieceSlots)) return false;
    const uint8_t location = r[OffChosenCardLocation];
    const uint8_t colour = r[OffChosenCardColour];
    if (location != NoneByte && location > LocationRow) return false;
    if ((location == LocationDiscardPile || location == LocationRow) && colour >= colours) return false;
  }
  return true;
}

}  // namespace

void Match::writeState(uint8_t record[MatchStateRecordSize]) const {
  uint8_t* r = record;
  std::memset(r, 0, MatchStateRecordSize);
  const bool moorvale = mode == MatchModeMoorvale;
  const Player* cur = currentPlayer;
  const int colours = recordedColours(*this);

  put8(r, OffOverflow, cur && isOverflowChoice(currentPlayer) ? 1 : 0);
  put8(r, OffCurrentSeat, cur ? cur->getIndex() : NoneByte);
  put8(r, OffLastDiscarded, lastCardDiscarded ? 1 : 0);
  put16(
      r, OffLastCard,
      lastCard ? static_cast<uint16_t>((lastCard->deck * 16 + lastCard->colour) * 16 + lastCard->value) : -1);
  put8(r, OffDrawCount, drawPile.count);
  for (int c = 0; c < colours; ++c) put8(r, OffDiscardCounts + c, discardPiles[c].count);

  for (int d = 0; d < recordedDecks(*this); ++d) {
    for (int c = 0; c < colours; ++c) {
      for (int v = 0; v < CardValues; ++v) {
        const Card& card = cards[d][c][v];
        const int at = cardRecord(d, c, v);
        put8(r, at, card.location);
        put8(r, at + 1, card.locationIndex);
        put8(r, at + 2, stackPosition(*this, card));
        put8(r, at + 3, card.flag);
      }
    }
  }

  if (wishStonesTravel(*this)) {
    for (int i = 0; i < WishStoneCount; ++i) {
      const Bonus* tile = wishStone(*this, i);
      put8(r, OffWishStoneTakers + i, tile ? takerByte(*tile) : NoneByte);
    }
  }
  if (moorvale) {
    int n = 0;
    for (const Bonus* tile : moorvaleBonuses) {
      if (!tile->isTakeable() || n >= SymbolTakerBytes) continue;
      put8(r, OffSymbolTakers + n++, takerByte(*tile));
    }
  }

  for (int s = 0; s < numPlayers && s < MaxSeats; ++s) {
    const Player* p = players[s];
    if (!p) continue;
    const int block = seatBlock(s);
    put8(r, block + SeatJoined, p->joined ? 1 : 0);
    put8(r, block + SeatPhase, p->phase);
    for (int c = 0; c < colours; ++c) put8(r, block + SeatRowCounts + c, p->rows[c].count);
    put8(r, block + SeatHandCount, p->hand.count);
    for (int k = 0; k < RecordedPieces; ++k) {
      const Piece* piece = p->pieces[k];
      if (!piece) continue;
      if (!moorvale) {
        put8(r, block + SeatPiecePositions + k, piece->step ? piece->step->position : NoneByte);
        put8(r, block + SeatPieceColours + k, piece->step ? piece->step->colour : NoneByte);
      } else {
        const int at = block + SeatCells + k * 8;
        put32(r, at, piece->cell ? piece->cell->row : -1);
        put32(r, at + 4, piece->cell ? piece->cell->column : -1);
      }
    }
    for (int k = 0; k < BonusKindCount; ++k) put8(r, block + SeatCounters + k, p->counters[k]);
    put16(r, block + SeatChosenCardColour, p->chosenCardColor);
  }

  if (moorvale && cur) {
    put16(r, OffChosenRow, cur->chosenCell ? cellCoordinate(cur->chosenCell->row) : -1);
    put16(r, OffChosenColumn, cur->chosenCell ? cellCoordinate(cur->chosenCell->column) : -1);
    put16(r, OffChosenPiece, cur->chosenPiece);
    const Card* card = cur->chosenCard;
    int location = NoneByte, colour = NoneByte, position = NoneByte;
    if (card) {
      location = card->location;
      colour = card->colour;
      const CardStack* stack = nullptr;
      if (card->location == LocationDiscardPile && colour >= 0 && colour < colours)
        stack = &discardPiles[colour];
      else if (card->location == LocationHand)
        stack = &cur->hand;
      else if (card->location == LocationRow && colour >= 0 && colour < MaxColors)
        stack = &cur->rows[colour];
      // A chosen card that is not where its location says travels as none.
      if (card->location >= LocationDiscardPile && card->location <= LocationRow &&
          (!stack || !stack->indexOf(card, position)))
        location = colour = position = NoneByte;
    }
    put8(r, OffChosenCardLocation, location);
    put8(r, OffChosenCardColour, colour);
    put8(r, OffChosenCardPosition, position);
    put8(r, OffExtraMove, cur->extraMove ? 1 : 0);
  }
}

bool Match::readState(const uint8_t record[MatchStateRecordSize]) {
  const uint8_t* r = record;
  if (!r || !recordFits(*this, r)) return false;
  const bool moorvale = mode == MatchModeMoorvale;
  const int colours = recordedColours(*this);

  // Turn state.
  currentPlayer = r[OffCurrentSeat] == NoneByte ? nullptr : seatAt(*this, r[OffCurrentSeat]);
  lastCardDiscarded = r[OffLastDiscarded] != 0;
  const int code = get16(r, OffLastCard);
  lastCard = nullptr;
  if (code >= 0) {
    const int deck = (code >> 8) & 0xF, colour = (code >> 4) & 0xF, value = code & 0xF;
    if (deck < recordedDecks(*this) && colour < colours && value < CardValues)
      lastCard = &cards[deck][colour][value];
  }
  overflowChoice = r[OffOverflow] != 0;

  // Stacks are emptied and sized to their recorded counts; the card records refill them.
  drawPile.clear();
  for (int c = 0; c < colours; ++c) {
    discardPiles[c].clear();
    discardPiles[c].setCapacity(r[OffDiscardCounts + c]);
  }

  // Seats.
  for (int s = 0; s < numPlayers && s < MaxSeats; ++s) {
    Player* p = players[s];
    if (!p) continue;
    const int block = seatBlock(s);
    p->hand.clear();
    p->hand.setCapacity(r[block + SeatHandCount]);
    p->phase = get8s(r, block + SeatPhase);
    p->chosenCardColor = get16(r, block + SeatChosenCardColour);
    p->joined = r[block + SeatJoined] != 0;
    for (int c = 0; c < colours; ++c) {
      p->rows[c].clear();
      p->rows[c].setCapacity(r[block + SeatRowCounts + c]);
    }
    for (int k = 0; k < BonusKindCount; ++k) p->counters[k] = get8s(r, block + SeatCounters + k);
    if (moorvale && currentPlayer) {
      for (int k = 0; k < RecordedPieces; ++k) {
        const int at = block + SeatCells + k * 8;
        placeMoorvalePiece(p->pieces[k], get32(r, at), get32(r, at + 4));
      }
    }
  }
  // Classic pieces: all recorded pieces leave their steps first, so that a step that
  // fills in the new state never overflows while pieces are still being moved off it.
  if (!moorvale) {
    for (int pass = 0; pass < 2; ++pass) {
      for (int s = 0; s < numPlayers && s < MaxSeats; ++s) {
        Player* p = players[s];
        if (!p) continue;
        const int block = seatBlock(s);
        for (int k = 0; k < RecordedPieces; ++k) {
          if (pass == 0)
            placePieceOnPath(p->pieces[k], -1, -1);
          else
            placePieceOnPath(p->pieces[k], get8s(r, block + SeatPieceColours + k),
                             get8s(r, block + SeatPiecePositions + k));
        }
      }
    }
  }

  // Cards, each into its recorded place.
  for (int d = 0; d < recordedDecks(*this); ++d) {
    for (int c = 0; c < colours; ++c) {
      for (int v = 0; v < CardValues; ++v) {
        Card& card = cards[d][c][v];
        const int at = cardRecord(d, c, v);
        card.location = get8s(r, at);
        card.locationIndex = get8s(r, at + 1);
        card.flag = r[at + 3];
        auto* stack = const_cast<CardStack*>(stackOf(*this, card.location, card.locationIndex, card.colour));
        const int position = r[at + 2];
        if (!stack || position >= stack->capacity) continue;
        stack->data[position] = &card;
        ++stack->count;
      }
    }
  }

  noteEveryCardMoved();

  // Takers. A tile that gets a taker leaves its step; a Moorvale tile keeps its cell.
  auto applyTaker = [this](Bonus& tile, uint8_t byte) {
    Player* taker = byte == NoneByte ? nullptr : seatAt(*this, byte);
    if (taker == tile.taker) return;
    tile.taker = taker;
    if (taker && tile.step) {
      if (tile.step->bonus == &tile) tile.step->bonus = nullptr;
      tile.step = nullptr;
    }
  };
  if (wishStonesTravel(*this)) {
    for (int i = 0; i < WishStoneCount; ++i) {
      if (Bonus* tile = wishStone(*this, i)) applyTaker(*tile, r[OffWishStoneTakers + i]);
    }
  }
  if (moorvale && currentPlayer) {
    int n = 0;
    for (Bonus* tile : moorvaleBonuses) {
      if (!tile->isTakeable() || n >= SymbolTakerBytes) continue;
      applyTaker(*tile, r[OffSymbolTakers + n++]);
    }
  }

  // The Moorvale choices of the current seat.
  if (moorvale && currentPlayer) {
    Player* cur = currentPlayer;
    const int row = get16(r, OffChosenRow);
    const int column = get16(r, OffChosenColumn);
    if (row == -1 && column == -1)
      cur->chosenCell = nullptr;
    else
      cur->chosenCell = moorvaleBoard->cellAt(row, column);
    cur->chosenPiece = get16(r, OffChosenPiece);
    const uint8_t location = r[OffChosenCardLocation];
    const uint8_t colour = r[OffChosenCardColour];
    const uint8_t position = r[OffChosenCardPosition];
    if (location == NoneByte && colour == NoneByte && position == NoneByte) {
      cur->chosenCard = nullptr;
    } else if (location == LocationDiscardPile) {
      cur->chosenCard = discardPiles[colour].at(position);
    } else if (location == LocationHand) {
      cur->chosenCard = cur->hand.at(position);
    } else if (location == LocationRow) {
      cur->chosenCard = cur->rows[colour].at(position);
    }
    cur->extraMove = r[OffExtraMove] != 0;
  }
  return true;
}

void Match::placePieceOnPath(Piece* piece, int colour, int position) {
  if (!piece) return;
  if (piece->step) {
    piece->step->removePiece(piece);
    piece->step = nullptr;
  }
  if (colour == -1) return;
  if (colour < 0 || colour >= colorCount() || colour >= StepRows || position < 0 ||
      position >= pathLength() || position >= MaxPathSteps)
    return;
  PathStep& step = steps[colour][position];
  if (step.addPiece(piece) < MaxPiecesPerStep) piece->step = &step;
}

void Match::placeMoorvalePiece(Piece* piece, int row, int column) {
  if (!piece || !moorvaleBoard) return;
  MoorvaleBoard& board = *moorvaleBoard;
  if (!piece->cell) {
    piece->cell = board.startCell;
    board.startCell->pieces.push_back(piece);
    return;
  }
  if (!piece->cell->removePiece(piece)) return;
  piece->cell = board.cellAt(row, column);
  if (piece->cell) piece->cell->pieces.push_back(piece);
}

}  // namespace xq::druvan
