// Moorvale moves: what a piece landing on a cell collects, the phase that follows, and
// the answers that cannot move a piece.
#include <gtest/gtest.h>

#include <memory>

#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

namespace xq::druvan {
namespace {

// A seat whose answers the test sets.
class ScriptedSeat : public Player {
 public:
  ScriptedSeat(Match* m, int seat) : Player(m, seat, false) {}
  Piece* piece = nullptr;
  MoorvaleCell* node = nullptr;
  int nodeQuestions = 0;
  // Both questions, for a card and for a bonus move, get the same scripted piece, so a test sets
  // one field whichever phase it starts in.
  Piece* choosePiece(Match*, Card*) override { return piece; }
  Piece* chooseBonusPiece(Match*, Bonus*) override { return piece; }
  MoorvaleCell* chooseNode() override {
    ++nodeQuestions;
    return node;
  }
};

struct Fixture {
  std::unique_ptr<Match> m;
  ScriptedSeat* seat = nullptr;
  MoorvaleBoard* board = nullptr;

  explicit Fixture(float seed = 0.5f) {
    m = std::make_unique<Match>(MatchModeMoorvale, 0.0f, -1, -1);
    // The board is built straight after seeding and before start(), so a given seed puts the same
    // tiles on the same cells in each test.
    m->setSeed(seed);
    m->moorvaleBoard->buildLayout();
    m->start(MatchModeMoorvale, 0, 0);
    seat = new ScriptedSeat(m.get(), 0);
    m->addPlayer(0, seat);
    m->addPlayer(1, new ScriptedSeat(m.get(), 1));
    m->begin();
    board = m->moorvaleBoard;
    // Sets the turn by hand, so that the tests do not depend on which seat begin() chose or on the
    // phase it left.
    m->currentPlayer = seat;
    seat->phase = PhaseChoosePiece;
  }
  // Plays as if a card of the colour had just been laid.
  void cardOf(int colour) { m->lastCard = m->cardInPlay = &m->cards[0][colour][5]; }
  Piece* pieceAt(int k, int row, int column) {
    // Puts the piece straight on the cell, with no path walked to it, so a test can begin anywhere
    // on the board.
    m->placeMoorvalePiece(seat->pieces[k], row, column);
    return seat->pieces[k];
  }
};

TEST(MoorvaleMoves, LandingDecidesTheNextPhase) {
  struct Case {
    const char* what;
    int kind;  // the kind given to the single tile on (0, 2); -1 keeps no free tile there
    bool withCard;
    int phase;
  };
  // A clover leads to another move and the discard-card bonus to a question; other landings go on
  // to drawing a card. Without a card just laid there is nothing to draw for, so the turn falls
  // idle.
  const Case cases[] = {
      {"clover: an extra move", BonusClover, true, PhaseBonusActPiece},
      {"discard-card bonus: the question", BonusDiscardCard, true, PhaseChooseToUseDiscardBonus},
      {"point tile", BonusPoints3, true, PhaseCardToDraw},
      {"colour symbol", BonusSymbol25, true, PhaseCardToDraw},
      {"no free tile after a card", -1, true, PhaseCardToDraw},
      {"no free tile, no card", -1, false, PhaseIdle},
  };
  for (const Case& c : cases) {
    Fixture f;
    Piece* piece = f.pieceAt(0, 0, 1);
    MoorvaleCell* target = f.board->cellAt(0, 2);
    Bonus* tile = target->bonuses.at(0);
    // Changes the tile that is already there, so the result does not depend on what the seed drew.
    // Giving it to the other seat is how a case gets a cell with no free tile.
    if (c.kind >= 0)
      tile->kind = c.kind;
    else
      tile->taker = f.m->players[1];
    if (c.withCard) f.cardOf(0);
    // Kind -1 cannot be used as an index, so the case without a free tile reads no counter.
    const int before = c.kind >= 0 ? f.seat->counters[c.kind] : 0;

    f.m->moveMoorvalePiece(piece, target);
    EXPECT_EQ(piece->cell, target) << c.what;
    EXPECT_EQ(f.seat->phase, c.phase) << c.what;
    EXPECT_EQ(f.m->cardInPlay, nullptr) << c.what;
    if (c.kind >= 0) {
      EXPECT_EQ(f.seat->counters[c.kind], before + 1) << c.what;
      EXPECT_EQ(f.m->lastReachedBonus, tile) << c.what;
    }
    EXPECT_EQ(f.seat->extraMove, c.kind == BonusClover) << c.what;
    EXPECT_EQ(tile->cell, target) << c.what;
  }
}

TEST(MoorvaleMoves, TakenSymbolTileKeepsItsCellAndUncoversTheNext) {
  Fixture f;
  f.cardOf(0);
  MoorvaleCell* stack = f.board->cellAt(0, 1);
  Piece* a = f.pieceAt(0, 0, 0);
  f.m->moveMoorvalePiece(a, stack);
  EXPECT_EQ(stack->bonuses[0]->taker, f.seat);
  EXPECT_EQ(stack->bonuses[0]->cell, stack);
  // A taken tile is marked by its taker and stays in the cell's list, so the size is still 5. The
  // next piece to land gets the tile at index 1, because the first free one is looked up by taker.
  EXPECT_EQ(stack->bonuses.size(), 5u);
  EXPECT_EQ(f.seat->counters[BonusSymbol21], 1);
  EXPECT_EQ(stack->firstFreeBonus(), stack->bonuses[1]);
  EXPECT_EQ(f.m->countCollectedBonuses(0, BonusSymbol21), 1);

  // A clover is not taken: the next piece landing there gets it again.
  MoorvaleCell* single = f.board->cellAt(0, 2);
  single->bonuses[0]->kind = BonusClover;
  // The first move has ended this phase, so it is set again before the piece moves a second time.
  f.seat->phase = PhaseChoosePiece;
  f.m->moveMoorvalePiece(a, single);
  EXPECT_EQ(single->bonuses[0]->taker, nullptr);
  EXPECT_EQ(f.seat->phase, PhaseBonusActPiece);
}

TEST(MoorvaleMoves, PathEndCountsAFinishedPiece) {
  Fixture f;
  f.cardOf(2);
  Piece* piece = f.pieceAt(1, 0, 8);
  const int before = f.m->finishedPieceCount;
  f.m->moveMoorvalePiece(piece, f.board->cellAt(0, 9));
  EXPECT_EQ(f.m->finishedPieceCount, before + 1);
  // The piece must leave the list of its old cell as it joins the new one, or it would be counted
  // on both.
  EXPECT_EQ(f.board->cellAt(0, 8)->pieces.size(), 0u);
  EXPECT_EQ(f.board->cellAt(0, 9)->pieces.back(), piece);
}

TEST(MoorvaleMoves, FullEndZoneStopsCollecting) {
  Fixture f;
  f.cardOf(0);
  // Five pieces in columns 7 to 9.
  for (int k = 0; k < 5; ++k) f.m->placeMoorvalePiece(f.m->players[1]->pieces[k], 1, 9);
  ASSERT_TRUE(f.m->isEndZoneFull());
  Piece* piece = f.pieceAt(0, 0, 1);
  // With an open end zone this clover would raise the counter and give an extra move. Here the
  // piece still moves, but it collects nothing and the turn goes on to drawing.
  f.board->cellAt(0, 2)->bonuses[0]->kind = BonusClover;
  f.m->reachedBonus = f.board->cellAt(0, 1)->bonuses[4];  // a tile from earlier in the turn
  f.m->moveMoorvalePiece(piece, f.board->cellAt(0, 2));
  // Cleared although nothing was collected, so the tile from earlier in the turn is not taken for
  // the result of this move.
  EXPECT_EQ(f.m->reachedBonus, nullptr);
  EXPECT_EQ(f.seat->counters[BonusClover], 0);
  EXPECT_EQ(f.seat->phase, PhaseCardToDraw);
}

TEST(MoorvaleMoves, NoCellEndsTheMoveInPlace) {
  Fixture f;
  f.cardOf(3);
  Piece* piece = f.pieceAt(0, 1, 9);
  // Null means there is nowhere to go: the piece stays, but the card is used up and the turn goes
  // on as after a normal move.
  f.m->moveMoorvalePiece(piece, nullptr);
  EXPECT_EQ(piece->cell, f.board->cellAt(1, 9));
  EXPECT_EQ(f.seat->phase, PhaseCardToDraw);
  EXPECT_EQ(f.m->cardInPlay, nullptr);
}

TEST(MoorvaleMoves, PieceNotListedOnItsCellStays) {
  Fixture f;
  f.cardOf(0);
  Piece* piece = f.pieceAt(0, 0, 0);
  // Leaves the piece pointing at a cell that no longer lists it. The advance has to refuse this
  // and leave both the piece and the target's list unchanged.
  f.board->cellAt(0, 0)->removePiece(piece);
  f.m->advanceMoorvalePiece(piece, f.board->cellAt(0, 1));
  EXPECT_EQ(piece->cell, f.board->cellAt(0, 0));
  EXPECT_TRUE(f.board->cellAt(0, 1)->pieces.empty());
}

// Answers of the turn machine's Moorvale phases that cannot move the piece.
TEST(MoorvaleTurn, PieceThatCannotMoveOnTheColourEndsTheMove) {
  Fixture f;
  f.cardOf(0);
  f.seat->piece = f.pieceAt(2, 2, 2);  // (2, 2) leads only to a colour-2 cell
  // Colour 0 gives this piece no target, so a single update ends the move without waiting for a
  // cell to be chosen.
  f.m->update(false);
  EXPECT_EQ(f.seat->phase, PhaseCardToDraw);
  EXPECT_EQ(f.seat->piece->cell, f.board->cellAt(2, 2));
}

TEST(MoorvaleTurn, ExtraMoveOfAPieceOnAPathEndEndsInPlace) {
  Fixture f;
  f.cardOf(0);
  f.seat->phase = PhaseBonusActPiece;
  f.seat->piece = f.pieceAt(3, 3, 9);
  // A clover move ignores the colour, but a path end has no links at all, so the extra move is
  // lost and the turn goes on.
  f.m->update(false);
  EXPECT_EQ(f.seat->phase, PhaseCardToDraw);
  EXPECT_EQ(f.seat->piece->cell, f.board->cellAt(3, 9));
}

TEST(MoorvaleTurn, ChosenCellMustBeALegalTarget) {
  Fixture f;
  f.cardOf(4);
  Piece* piece = f.pieceAt(0, 0, 3);  // colour 4 reaches (0, 4) and (1, 4)
  f.seat->piece = piece;
  f.m->update(false);
  ASSERT_EQ(f.seat->phase, PhaseChooseNode);
  EXPECT_EQ(f.seat->chosenPiece, 0);

  // A cell further along the same row, a cell that other cells lead to but (0, 3) does not, and
  // the start cell. After each refusal the phase stays the same, so the next update asks again.
  const std::pair<int, int> illegal[] = {{0, 9}, {2, 4}, {-1, -1}};
  for (auto [row, column] : illegal) {
    f.seat->node = f.board->cellAt(row, column);
    f.m->update(false);
    EXPECT_EQ(f.seat->phase, PhaseChooseNode) << row << "," << column;
    EXPECT_EQ(f.seat->chosenCell, nullptr);
    EXPECT_EQ(piece->cell, f.board->cellAt(0, 3));
  }
  f.seat->node = f.board->cellAt(1, 4);
  f.m->update(false);
  EXPECT_EQ(piece->cell, f.board->cellAt(1, 4));
}

TEST(MoorvaleTurn, CloverMoveMayTakeAnyLink) {
  Fixture f;
  // The card's colour 0 matches neither link, so a normal move from (1, 3) would end in place. The
  // clover's move leaves the colour out and offers both cells.
  f.cardOf(0);
  f.seat->phase = PhaseBonusActPiece;
  Piece* piece = f.pieceAt(0, 1, 3);  // (1, 3) leads to (1, 4) colour 4 and (2, 4) colour 2
  f.seat->piece = piece;
  f.m->update(false);
  ASSERT_EQ(f.seat->phase, PhaseChooseNode);
  f.seat->node = f.board->cellAt(2, 4);
  f.m->update(false);
  EXPECT_EQ(piece->cell, f.board->cellAt(2, 4));
}

}  // namespace
}  // namespace xq::druvan
