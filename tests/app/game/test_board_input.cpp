// Board input rules of the in-game screen: the hit test on scenes of the 1024 x 768
// design and on a real board, the playable-card and card-play warning rules on real
// matches, and the local set-up's rows, cycles and checks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "app/GameStageManager.h"
#include "app/screens/GameStageLocalgameMenu.h"
#include "app/screens/game/BoardHitRules.h"
#include "logic/rules/Card.h"
#include "logic/rules/Player.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BasePaintPiece.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"
#include "tests/app/game/GameScreenFixture.h"

namespace {

using gametest::GameScreenTest;

// A classic board's scene as the layout places it (screen origin 0, 0).
HitScene classicScene() {
  // Fields not set here keep HitScene's own defaults: row counts, figures, waiting pieces, markers
  // and jokers. A test fills in the ones it needs. Row 5 in the first test relies on this, since
  // its count is never set and it is hit at the rows' origin height of 609.
  HitScene s;
  const LayoutPoint hand = theLayout.handPanel;
  for (int i = 0; i < HitHandSlots; ++i)
    s.handSlots[i] = {hand.x + theLayout.handSlotOffsets[i].x, hand.y + theLayout.handSlotOffsets[i].y};
  // The rows' origin is (422, 609). The places probed below fit steps of 33 across per colour and
  // 17 down per card: row 2 with three cards has its next place at 422 + 2 * 33 = 488 and 609 + 3
  // * 17 = 660.
  s.cardRowOrigin = {384.0f + 38.0f, 556.0f + 53.0f};
  for (int c = 0; c < HitColours; ++c) {
    s.discardPiles[c] = theLayout.discardPilePositions[c];
    s.colourLabels[c] = theLayout.rowColorPositions[c];
    for (int n = 0; n < HitNodes; ++n) s.pathNodes[c][n] = theLayout.boardNodes[c][n];
  }
  s.drawPile = theLayout.drawPile;
  return s;
}

// One probe: a mode, a screen point and the answer code, with -1 for no hit. Codes count up from a
// base per kind: 24 for pieces, 32 for discard piles, 38 for colours, 54 for markers, 58 for card
// rows. Ranges overlap, because a piece may answer up to 41 and the draw pile answers 30, so a
// code has meaning only together with its mode.
struct HitCase {
  const char* what;
  int mode;
  float x, y;
  int expected;
};

// Uses EXPECT rather than ASSERT, so one wrong probe does not hide the rest. The scene is passed
// as const, so the probes of a list share one unchanged scene.
void expectHits(const HitScene& scene, const std::vector<HitCase>& cases) {
  for (const HitCase& c : cases)
    EXPECT_EQ(resolveHit(scene, c.mode, c.x, c.y), c.expected) << c.what << " at " << c.x << ", " << c.y;
}

// The probes pin both sides of each border. Slot 0, centred on (90, 656), still answers 16 to the
// right and 18 down, and misses one pixel further. Row 2's place at (488, 660) reaches 36 up but
// not 37. Piles use a distance that must stay below 30.
TEST(BoardHitTest, HandSlotsCardRowsAndPilesOfTheClassicBoard) {
  HitScene s = classicScene();
  s.rowCounts[2] = 3;   // the row's next place: centre (488, 660)
  // With 11 cards, 11 - 8 = 3 puts the next card in place 3 of the second column, at height 609 +
  // 3 * 17 = 660 and x = 422 + 4 * 33 = 554. Counting on in a single column would put it far below
  // the probed point.
  s.rowCounts[4] = 11;  // more than eight: the second column's place 3
  expectHits(s, {
                    {"slot 0 centre", HitMode::Hand, 90, 656, 0},
                    {"slot 0 corner (borders count)", HitMode::Hand, 106, 674, 0},
                    {"between slots 0 and 1", HitMode::Hand, 107, 656, -1},
                    {"slot 1 left border", HitMode::Hand, 108, 656, 1},
                    {"slot 7 centre", HitMode::Hand, 327, 656, 7},
                    {"below the hand", HitMode::Hand, 90, 675, -1},
                    {"no jokers outside the campaign", HitMode::Hand, 500, 300, -1},
                    {"discard bonus: hand first", HitMode::DiscardBonus, 90, 656, 0},
                    {"discard bonus: row 2 top", HitMode::DiscardBonus, 488, 624, 60},
                    {"discard bonus: row 2 bottom", HitMode::DiscardBonus, 504, 678, 60},
                    {"discard bonus: above row 2's reach", HitMode::DiscardBonus, 488, 623, -1},
                    {"discard bonus: long row 4", HitMode::DiscardBonus, 554, 660, 62},
                    {"discard bonus: row 5", HitMode::DiscardBonus, 587, 609, 63},
                    {"draw pile", HitMode::DrawSource, 156, 496, 30},
                    {"discard pile 0", HitMode::DrawSource, 73, 328, 32},
                    {"discard pile 4", HitMode::DrawSource, 80, 490, 36},
                    {"29 px from pile 1", HitMode::DrawSource, 102, 368, 33},
                    {"30 px from pile 1 is outside", HitMode::DrawSource, 103, 368, -1},
                    {"halfway between piles 1 and 2: the first", HitMode::DrawSource, 73, 388, 33},
                    {"the hand is no draw source", HitMode::DrawSource, 90, 656, -1},
                });
}

TEST(BoardHitTest, TiesGoToTheFirstAndTheDrawPileNeedsToBeStrictlyCloser) {
  HitScene s;
  s.discardPiles[0] = {100, 100};
  s.discardPiles[1] = {140, 100};
  s.drawPile = {120, 120};
  // Parks every figure far from the probes, so that only figures 3 and 5, placed next, can answer.
  for (LayoutPoint& p : s.figures) p = {600, 600};
  s.figures[3] = {200, 200};
  s.figures[5] = {220, 200};
  // At (110, 110) pile 0 and the draw pile are both about 14.1 away, and the discard pile wins. At
  // (120, 115) the draw pile is 5 away and the discard piles 25 or so, so 30 is the answer. At
  // (216, 200) figure 5 is 4 away and figure 3 is 16 away, which gives 24 + 5.
  expectHits(s, {
                    {"two piles at the same distance", HitMode::DrawSource, 120, 100, 32},
                    {"draw pile as close as pile 0", HitMode::DrawSource, 110, 110, 32},
                    {"draw pile closer", HitMode::DrawSource, 120, 115, 30},
                    {"pieces at the same distance: the lower index", HitMode::BonusPiece, 210, 200, 24 + 3},
                    {"the nearer piece", HitMode::OverflowPiece, 216, 200, 24 + 5},
                    {"no piece within 30", HitMode::BonusPiece, 260, 200, -1},
                });
  // The colour choice: a label reaches 50, a path's node 30, and the nearer one counts.
  s.colourLabels[0] = {100, 100};
  s.pathNodes[1][0] = {130, 100};
  s.pathNodes[2][0] = {160, 100};
  // At (120, 100) the node of path 1 is 10 away and the label 20, so colour 1 answers 38 + 1. At
  // (100, 135) the label is 35 away, inside its reach of 50, while that node is about 46 away and
  // out of its own reach. At (147, 100) the nodes are 17 and 13 away, and path 2 wins.
  expectHits(s, {
                    {"a node nearer than the label", HitMode::Colour, 120, 100, 39},
                    {"the label nearer than the node", HitMode::Colour, 105, 100, 38},
                    {"a node beyond 30 never counts", HitMode::Colour, 100, 135, 38},
                    {"node 2 nearer than node 1", HitMode::Colour, 147, 100, 40},
                });
}

TEST(BoardHitTest, WaitingKindsColoursMarkersAndJokers) {
  HitScene s = classicScene();
  // Waiting pieces answer with their kind and not with their index: 44 for a normal one, 45 when
  // waitingDouble is set and 46 when waitingSymbol is set.
  s.waitingFigures[0] = {350, 460};
  s.waitingFigures[5] = {335, 490};
  s.waitingDouble[5] = true;
  s.waitingFigures[7] = {300, 520};
  s.waitingSymbol[7] = true;
  // Markers are taken in index order and not by distance, unlike piles and pieces. The point (212,
  // 200) is 12 from the first and 3 from the second, yet the first answers. At (230, 200) the
  // first is exactly 30 away, which is out of reach, so the second answers. The first two answer
  // without markerVisible being set here, while the third does not.
  s.markers[0] = {200, 200};
  s.markers[1] = {215, 200};
  s.markers[2] = {300, 300};
  s.markers[3] = {400, 300};
  s.markerVisible[3] = true;
  expectHits(s, {
                    {"normal waiting piece", HitMode::PieceKind, 350, 462, 44},
                    {"double waiting piece", HitMode::PieceKind, 336, 489, 45},
                    {"symbol waiting piece", HitMode::PieceKind, 300, 515, 46},
                    {"label of colour 1", HitMode::Colour, 214, 90, 39},
                    {"49 px from label 0", HitMode::Colour, 70, 158, 38},
                    {"50 px from label 0 is outside", HitMode::Colour, 70, 159, -1},
                    {"a node of path 4 far from every label", HitMode::Colour, 553, 320, 42},
                    {"marker 1 before the nearer marker 2", HitMode::Node, 212, 200, 54},
                    {"marker 2", HitMode::Node, 230, 200, 55},
                    {"hidden marker 3", HitMode::Node, 300, 300, -1},
                    {"shown marker 4", HitMode::Node, 400, 300, 57},
                });
  // Jokers are looked for in Hand mode once the campaign flag is set. The position (0, 0) stands
  // for an absent joker: the probe at (5, 5) lies only about 7 pixels from it and must still miss.
  s.campaign = true;
  s.pointsJoker = {500, 300};
  s.repeatJoker = {0, 0};  // not shown
  expectHits(s, {
                    {"points joker", HitMode::Hand, 510, 300, 47},
                    {"a repeat joker at (0, 0) is not there", HitMode::Hand, 5, 5, -1},
                    {"the hand before the jokers", HitMode::Hand, 90, 656, 0},
                });
  // Moving the joker away from (0, 0) is enough to make it answer. The probe is 10 pixels from it
  // and 70 from the points joker.
  s.repeatJoker = {560, 300};
  expectHits(s, {{"repeat joker", HitMode::Hand, 570, 300, 48}});
}

TEST(BoardHitTest, MoorvalePiecesNameTheHighestPieceOfTheirCell) {
  HitScene s;
  // With this flag the three piece modes share one set of codes: 49 plus the index for pieces 0 to
  // 3, and 53 for the double piece. Pieces 0, 1 and 2 stand on one cell below, so the highest
  // index answers, 49 + 2 = 51, where a classic scene would prefer the lowest.
  s.moorvale = true;
  s.figures[0] = {211, 452};
  s.figures[1] = {211, 452};
  s.figures[2] = {211, 452};
  s.figures[3] = {304, 451};
  s.figures[4] = {433, 451};
  s.figureDouble[4] = true;
  expectHits(s, {
                    {"three pieces on one cell", HitMode::PieceKind, 212, 452, 51},
                    {"the lone piece 3", HitMode::BonusPiece, 304, 455, 52},
                    {"the double piece", HitMode::OverflowPiece, 433, 451, 53},
                    {"nothing near", HitMode::PieceKind, 600, 300, -1},
                });
  // A normal piece 4 sharing a cell names no piece (only 0 to 3 and the double exist).
  s.figureDouble[4] = false;
  // Piece 4 is now the highest on the cell shared by pieces 0 to 2. The answer is -1 and does not
  // fall back to piece 2, which would be 51.
  s.figures[4] = {211, 452};
  EXPECT_EQ(resolveHit(s, HitMode::PieceKind, 211, 452), -1);
}

// ---- On a real match and board ----

class BoardInputTest : public GameScreenTest {
 protected:
  // Call this before the helpers below, because they work on the match it starts and on the player
  // it looks up. It returns void because it uses ASSERT, and a failed ASSERT ends only this
  // function, not the test that called it.
  void startClassic() {
    startMatch(GameMode::LocalClassic, {{true, 0}, {false, 0}});
    ASSERT_TRUE(finishIntro());
    player = screen->match->players[0];
    ASSERT_NE(player, nullptr);
  }
  // Returns a pointer into the match's own cards, so nothing is allocated or owned here. Hand
  // cards come from deck 0 by default and row cards from deck 1, which lets a hand hold the same
  // colour and value as a row's top without sharing one card object.
  xq::druvan::Card* card(int colour, int value, int deck = 0) {
    return &screen->match->cards[deck][colour][value];
  }
  // Replaces the dealt hand. The order of the vector gives the hand index that cardPlayWarning and
  // applyPlayCard take.
  void setHand(std::vector<xq::druvan::Card*> cards) {
    player->hand.clear();
    for (xq::druvan::Card* c : cards) {
      player->hand.push(c);
      c->location = xq::druvan::LocationHand;
    }
  }
  // Values go in oldest first, so the last one is the row's top: {9, 7} is a descending row with 7
  // on top. The row is cleared first, so no case inherits cards from the one before.
  void setRow(int colour, std::vector<int> values) {
    player->rows[colour].clear();
    for (size_t i = 0; i < values.size(); ++i) player->rows[colour].push(card(colour, values[i], 1));
  }
  xq::druvan::Player* player = nullptr;
};

TEST_F(BoardInputTest, TheHitTestFindsTheBoardsOwnElements) {
  startClassic();
  const LayoutPoint draw = theLayout.drawPile;
  const LayoutPoint pile = theLayout.discardPilePositions[2];
  EXPECT_EQ(screen->boardInput().hitTestAt(HitMode::Hand, 0, 90, 656), 0);
  EXPECT_EQ(screen->boardInput().hitTestAt(HitMode::Hand, 0, 327, 640), 7);
  EXPECT_EQ(screen->boardInput().hitTestAt(HitMode::DrawSource, 0, draw.x, draw.y), 30);
  EXPECT_EQ(screen->boardInput().hitTestAt(HitMode::DrawSource, 0, pile.x, pile.y), 34);
  // Every seat's pieces wait off the board after the deal: each waiting figure is a kind.
  bool isDouble = false;
  bool isSymbol = false;
  const LayoutPoint waiting = screen->boardView->waitingFigurePosition(0, 0, &isDouble, &isSymbol);
  // Guards the probe that follows: a position of (0, 0) would only test the corner of the screen.
  ASSERT_TRUE(waiting.x > 0 || waiting.y > 0);
  // The expected code follows the flag the view reports, so the test does not depend on which kind
  // of piece takes the first waiting place.
  EXPECT_EQ(screen->boardInput().hitTestAt(HitMode::PieceKind, 0, waiting.x, waiting.y), isDouble ? 45 : 44);
  const LayoutPoint figure = screen->boardView->figurePosition(0, 0);
  const int piece = screen->boardInput().hitTestAt(HitMode::BonusPiece, 0, figure.x, figure.y);
  // Only the range of piece codes is checked, since another figure at the same distance with a
  // lower index would win the tie.
  EXPECT_GE(piece, 24);
  EXPECT_LE(piece, 41);
}

TEST_F(BoardInputTest, TheColourQuestionOffersOnlyTheMatchsFreeColours) {
  startClassic();
  // The seat has no piece on the board after the deal: every colour of the match is free.
  screen->boardInput().inputChooseColor(player, 0);
  // No frame is run between the question and these checks, so inputChooseColor itself must have
  // set each label's state and pulse colour.
  for (int c = 0; c < 5; ++c) {
    BasePaintPiece* label = screen->boardView->findRowColor(c);
    ASSERT_NE(label, nullptr) << c;
    EXPECT_EQ(label->state, StatePulseGlow | StatePulse) << c;
    EXPECT_EQ(label->pulseColor, 0x00FFFFFFu) << c;
  }
  // The sixth label has no path in a classic match and stays plain.
  BasePaintPiece* sixth = screen->boardView->findRowColor(5);
  ASSERT_NE(sixth, nullptr);
  EXPECT_EQ(sixth->state, 0u);
}

TEST_F(BoardInputTest, PlayableCardsFollowTheirRow) {
  startClassic();
  // The cards already laid fix a row's direction. After {2, 4} it takes 4 or more, and after {9,
  // 7} it takes 7 or less. Equal cards such as {5, 5} leave both ways open. {2, 6, 4} runs up and
  // then down, so it has no direction left and the 8 is refused.
  struct Case {
    const char* what;
    std::vector<int> row;
    int value;
    bool playable;
  } cases[] = {
      {"empty row", {}, 6, true},
      {"ascending, the top's value", {2, 4}, 4, true},
      {"ascending, below the top", {2, 4}, 3, false},
      {"descending, above the top", {9, 7}, 8, false},
      {"descending, below the top", {9, 7}, 1, true},
      {"open row of fives", {5, 5}, 9, true},
      {"open row of fives, lower", {5, 5}, 1, true},
      {"broken row", {2, 6, 4}, 8, false},
  };
  for (const Case& c : cases) {
    setRow(1, c.row);
    // The card asked about is never put into the hand: the answer depends on the match, the
    // player's row and the card passed in.
    EXPECT_EQ(isHandCardPlayable(screen->match, player, card(1, c.value)), c.playable) << c.what;
  }
}

TEST_F(BoardInputTest, CardPlayWarningAsksBeforeSkippingACloserCard) {
  startClassic();
  // A warning needs another hand card of the same colour that can be laid and lies closer to the
  // top. On {2, 4}, playing 9 skips the 6 and warns, but a 3 in its place cannot be laid and does
  // not count. On an empty row the 5 between 3 and 8 warns, because whichever way the row then
  // runs, one of the two is lost.
  struct Case {
    const char* what;
    std::vector<int> row;
    std::vector<int> hand;  // colour 0, except a negative value: -(value + 1) of colour 1
    int play;               // hand index
    bool warns;
  } cases[] = {
      {"empty row: a card between two others", {}, {3, 5, 8}, 1, true},
      {"empty row: the lowest card", {}, {3, 5, 8}, 0, false},
      {"empty row: the highest card", {}, {3, 5, 8}, 2, false},
      {"ascending: skipping a closer card", {2, 4}, {6, 9}, 1, true},
      {"ascending: the closer card", {2, 4}, {6, 9}, 0, false},
      {"a card equal to the top is closest", {2, 4}, {4, 6}, 1, true},
      {"a closer card that cannot be laid", {2, 4}, {3, 9}, 1, false},
      {"descending: skipping a closer card", {9, 7}, {2, 6}, 0, true},
      {"descending: the closer card", {9, 7}, {2, 6}, 1, false},
      {"a closer card of another colour", {2, 4}, {9, -6}, 0, false},
      {"hand index outside the hand", {2, 4}, {6, 9}, 2, false},
      {"negative hand index", {2, 4}, {6, 9}, -1, false},
  };
  for (const Case& c : cases) {
    setRow(0, c.row);
    std::vector<xq::druvan::Card*> hand;
    // Decodes the table's colours: 6 is the 6 of colour 0, and -6 gives -(-6) - 1 = 5 of colour 1.
    // The offset of one lets colour 1 have a 0 as well, written as -1.
    for (int v : c.hand) hand.push_back(v >= 0 ? card(0, v) : card(1, -v - 1));
    setHand(hand);
    EXPECT_EQ(screen->cardPlayWarning(player, c.play), c.warns) << c.what;
  }
}

TEST_F(BoardInputTest, AppliedCardsCountAndReachTheHumanPlayer) {
  startClassic();
  // The hand index 1 played below is therefore the 7 of colour 1, which is what the log line must
  // name.
  setHand({card(0, 3), card(1, 7), card(2, 5)});
  screen->applyPlayCard(1, player, nullptr, true);  // a discard counts like a played card
  screen->applyDiscardBonusCard(card(2, 5), player, 2);
  EXPECT_EQ(screen->players[0].cardsPlayed, 2);
  bool discardLine = false;
  // The line must start with the position and end with the value 7; the text between is left open.
  // rfind with position 0 is a starts-with test, and the size check keeps size() - 3 from wrapping
  // below zero.
  for (const std::string& line : logLines())
    discardLine = discardLine || (line.rfind("P0 discardCard: pos 1 (", 0) == 0 && line.size() > 3 &&
                                  line.compare(line.size() - 3, 3, "/7)") == 0);
  EXPECT_TRUE(discardLine);

  // On a LAN client the decision goes to the host: the request is done, the seat is not told.
  MatchSetup setup = screen->matchSetup();
  // Only the mode changes in this copy of the running set-up, so the same match and seat are then
  // played as a LAN client.
  setup.mode = GameMode::LanClientClassic;
  applyMatchSetup(*screen, setup);
  screen->setRemoteRequest(xq::druvan::PhasePlayCard);
  // The log's length before the call is the evidence: if the seat were told of the card, a line
  // would be added. The count of played cards must stay at 2 for the same reason, while the
  // pending request falls back to -1.
  const size_t before = logLines().size();
  screen->applyPlayCard(0, player, nullptr, false);
  EXPECT_EQ(screen->clientRequest().remoteRequest(), -1);
  EXPECT_EQ(screen->players[0].cardsPlayed, 2);
  EXPECT_EQ(logLines().size(), before);
}

TEST_F(BoardInputTest, MoorvaleCardsNeedAPieceThatCanMove) {
  startMatch(GameMode::LocalMoorvale, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  xq::druvan::Match* m = screen->match;
  xq::druvan::Player* seat = m->players[0];
  // The rules model refuses every Moorvale card while no seat holds the turn, so a current player
  // is needed for canPlayCard to get as far as the pieces and rows.
  m->currentPlayer = seat;
  for (int colour = 0; colour < 5; ++colour) {
    seat->rows[colour].clear();
    std::vector<xq::druvan::Piece*> movable;
    seat->movablePiecesVariant(movable, colour);
    // An empty row takes any card: only the pieces decide.
    EXPECT_EQ(isHandCardPlayable(m, seat, &m->cards[0][colour][5]), !movable.empty()) << colour;
  }
  // A cell outside the grid (a value from the network) is refused, not looked up.
  screen->applyChooseNode(7, 3, seat);
  // The first call is out of range in its first number, this one in its second. Each must leave
  // exactly one refusal in the log, hence the count of 2.
  screen->applyChooseNode(0, 12, seat);
  size_t refused = 0;
  for (const std::string& line : logLines()) refused += line == "P0 setChooseNode: refused";
  EXPECT_EQ(refused, 2u);

  // No piece can move on any colour: every card waits, whatever its row.
  for (int i = 0; i < xq::druvan::MaxPieceSlots; ++i)
    if (seat->pieces[i] != nullptr) seat->pieces[i]->cell = nullptr;
  // The rows are still empty from the first loop, and an empty row takes any card, so a refusal
  // here can only come from the pieces having no cell.
  for (int colour = 0; colour < 5; ++colour)
    EXPECT_FALSE(isHandCardPlayable(m, seat, &m->cards[0][colour][5])) << colour;
}

// The rules model refuses every Moorvale card while no seat holds the turn; the hand's
// shading lets its own player's pieces and row decide then, as it always has.
TEST_F(BoardInputTest, WithoutACurrentPlayerAMoorvaleHandAsksItsOwnPieces) {
  startMatch(GameMode::LocalMoorvale, {{true, 0}, {false, 0}});
  ASSERT_TRUE(finishIntro());
  xq::druvan::Match* m = screen->match;
  xq::druvan::Player* seat = m->players[0];
  // This is the state under test: canPlayCard now says no to every colour, while
  // isHandCardPlayable must still follow the seat's own movable pieces.
  m->currentPlayer = nullptr;
  int movableColour = -1;
  for (int colour = 0; colour < 5; ++colour) {
    seat->rows[colour].clear();
    std::vector<xq::druvan::Piece*> movable;
    seat->movablePiecesVariant(movable, colour);
    // Remembers the first colour with a movable piece. The row check at the end needs one, because
    // on any other colour both cards would be refused for want of a piece.
    if (!movable.empty() && movableColour < 0) movableColour = colour;
    EXPECT_FALSE(m->canPlayCard(&m->cards[0][colour][5], seat->rows[colour])) << colour;
    EXPECT_EQ(isHandCardPlayable(m, seat, &m->cards[0][colour][5]), !movable.empty()) << colour;
  }
  // Without a movable colour the index would still be -1, so the test has to stop before it is
  // used on the rows.
  ASSERT_GE(movableColour, 0);
  // The row rule still holds: an ascending row takes no lower card.
  xq::druvan::CardStack& row = seat->rows[movableColour];
  // With 2 and then 4 laid the row ascends, so the 3 is refused and the 6 accepted. The laid cards
  // come from the second deck and the tested ones from the first.
  row.push(&m->cards[1][movableColour][2]);
  row.push(&m->cards[1][movableColour][4]);
  EXPECT_FALSE(isHandCardPlayable(m, seat, &m->cards[0][movableColour][3]));
  EXPECT_TRUE(isHandCardPlayable(m, seat, &m->cards[0][movableColour][6]));
}

// ---- The local set-up ----

TEST(LocalgameRules, CyclesAndStartChecks) {
  // Types run human (0), computer (1), none (2) and back to human. Values outside the cycle come
  // back unchanged.
  const int types[][2] = {{0, 1}, {1, 2}, {2, 0}, {7, 7}, {-1, -1}};
  for (const auto& t : types) EXPECT_EQ(nextSeatType(t[0]), t[1]) << t[0];
  // Cycling goes through 0, 1 and 2 only. Strength 3 is never reached that way, but a stored 3 can
  // be left and goes to 0.
  const int strengths[][2] = {{0, 1}, {1, 2}, {2, 0}, {3, 0}, {9, 9}};
  for (const auto& d : strengths) EXPECT_EQ(nextSeatDifficulty(d[0]), d[1]) << d[0];
  // A null refusal means the game may start, which takes at least two seats in use and at least
  // one human. Otherwise the result is a text key.
  struct Check {
    int active, humans;
    const char* refusal;
  } checks[] = {
      {0, 0, "LocalgameMenuPlayNotEnoughPlayersMessage"},  // seats in use are tested first
      {1, 1, "LocalgameMenuPlayNotEnoughPlayersMessage"},
      {4, 0, "LocalgameMenuPlayInactiveMessage"},
      {2, 1, nullptr},
      {4, 4, nullptr},
  };
  for (const Check& c : checks) {
    const char* refusal = localgameStartRefusal(c.active, c.humans);
    if (c.refusal == nullptr) {
      EXPECT_EQ(refusal, nullptr) << c.active << " " << c.humans;
    } else {
      ASSERT_NE(refusal, nullptr);
      EXPECT_STREQ(refusal, c.refusal);
    }
  }
}

class LocalgameMenuTest : public GameScreenTest {
 protected:
  // The base set-up comes first because it provides the screen that the manager is pointed at.
  // Both globals are set before a test creates its menu.
  void SetUp() override {
    GameScreenTest::SetUp();
    settings = std::make_unique<GameSettings>();
    theSettings = settings.get();
    manager = std::make_unique<GameStageManager>(GameStageManager::Empty{});
    manager->gameStage = screen.get();
    theStageManager = manager.get();
  }
  // Runs in reverse: the menu goes while the globals it may use are still valid, each global is
  // cleared before its object is freed, and the base class takes its own things down last.
  void TearDown() override {
    menu.reset();
    theStageManager = nullptr;
    manager.reset();
    theSettings = nullptr;
    settings.reset();
    GameScreenTest::TearDown();
  }
  // Needs four types, as the vector is indexed without a check. The strength equals the row
  // number, so row 3 gets the VeryHard strength of 3.
  void setRows(PlayerSetup* rows, std::vector<int> types) {
    for (int i = 0; i < 4; ++i) {
      rows[i].type = types[i];
      rows[i].difficulty = i;
      std::snprintf(rows[i].name, sizeof rows[i].name, "Row %d", i);
    }
  }
  std::unique_ptr<GameSettings> settings;
  std::unique_ptr<GameStageManager> manager;
  std::unique_ptr<GameStageLocalgameMenu> menu;
};

TEST_F(LocalgameMenuTest, RowsShowTheirControlsAndEachModeKeepsItsOwnLineUp) {
  setRows(settings->classicPlayers, {0, 2, 1, 2});
  setRows(settings->moorvalePlayers, {1, 1, 0, 0});
  menu = std::make_unique<GameStageLocalgameMenu>();
  menu->setMode(false);
  EXPECT_EQ(menu->activeCount, 2);
  EXPECT_EQ(menu->humanCount, 1);
  // Human: the name only; Computer: the strength only; None: neither.
  const bool nameShown[4] = {true, false, false, false};
  const bool strengthShown[4] = {false, false, true, false};
  for (int r = 0; r < 4; ++r) {
    EXPECT_EQ(menu->nameBoxes[r]->visible, nameShown[r]) << r;
    EXPECT_EQ(menu->nameBoxes[r]->enabled, nameShown[r]) << r;
    EXPECT_EQ(menu->difficultyItems[r]->visible, strengthShown[r]) << r;
  }
  EXPECT_STREQ(menu->nameBoxes[0]->text, "Row 0");
  // The heading names the game being set up.
  EXPECT_STREQ(menu->title->text, getText("LocalgameMenuTitleClassic"));

  menu->setMode(true);
  EXPECT_STREQ(menu->title->text, getText("LocalgameMenuTitleMoorvale"));
  EXPECT_EQ(menu->activeCount, 4);
  EXPECT_EQ(menu->humanCount, 2);
  EXPECT_STREQ(menu->nameBoxes[2]->text, "Row 2");
  // A stored VeryHard shows its own text.
  EXPECT_STREQ(menu->difficultyItems[3]->text, getText("AIDifficultyVeryHard"));
  // The new type is written to the settings at once, without starting a game: 1 becomes 2 in the
  // Moorvale rows only.
  menu->setSeatType(0, nextSeatType(menu->seatType(0, true)));
  EXPECT_EQ(settings->moorvalePlayers[0].type, 2);
  EXPECT_EQ(settings->classicPlayers[0].type, 0) << "the classic rows are not touched";
  menu->setMode(false);
  EXPECT_EQ(menu->seatType(0, false), 0);
  EXPECT_EQ(menu->humanCount, 1);
}

TEST_F(LocalgameMenuTest, PlaySeatsTheRowsInUseWithTheirRowsColours) {
  setRows(settings->classicPlayers, {0, 2, 1, 2});
  settings->classicPlayers[2].difficulty = 3;
  settings->timeLimit = 2;  // the index of 60 seconds
  menu = std::make_unique<GameStageLocalgameMenu>();
  menu->setMode(false);
  std::snprintf(menu->nameBoxes[0]->text, sizeof menu->nameBoxes[0]->text, "Typed");
  // Rows 0 and 2 are in use and become seats 0 and 1 without a gap. The colour stays tied to the
  // row, so seat 1 has colour 2. The typed name is taken from the box and not from the stored "Row
  // 0".
  menu->startGame();
  EXPECT_EQ(screen->mode, GameMode::LocalClassic);
  EXPECT_EQ(screen->playerCount, 2);
  EXPECT_TRUE(screen->players[0].isHuman);
  EXPECT_STREQ(screen->players[0].name, "Typed");
  EXPECT_EQ(screen->players[0].colorIndex, 0);
  EXPECT_FALSE(screen->players[1].isHuman);
  EXPECT_EQ(screen->players[1].colorIndex, 2);
  EXPECT_EQ(screen->players[1].aiDifficulty, 3);
  EXPECT_FLOAT_EQ(screen->timeLimit, 60.0f);
  EXPECT_EQ(screen->soloLevel, 0);
  // The typed name of a human row is kept in the profile.
  EXPECT_STREQ(settings->classicPlayers[0].name, "Typed");

  menu->setMode(true);
  setRows(settings->moorvalePlayers, {1, 0, 2, 2});
  // setMode brings the settings' rows into the menu, so rows written directly after the first call
  // need a second one before the game is started.
  menu->setMode(true);
  // Here -1 is not looked up as an index into the time choices; it reaches the screen as -1.0.
  settings->timeLimit = -1;
  menu->startGame();
  EXPECT_EQ(screen->mode, GameMode::LocalMoorvale);
  EXPECT_EQ(screen->playerCount, 2);
  EXPECT_FALSE(screen->players[0].isHuman);
  // Seats follow the order of the rows, not humans first: the computer in row 0 takes seat 0, and
  // the human in row 1 takes seat 1 with colour 1.
  EXPECT_EQ(screen->players[1].colorIndex, 1);
  EXPECT_FLOAT_EQ(screen->timeLimit, -1.0f);
}

}  // namespace
