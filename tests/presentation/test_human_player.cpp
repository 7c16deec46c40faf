// The human player's setters (their log lines byte for byte, which phase each answer
// ends the wait in, refused out-of-range answers) and the choices it makes by itself.
#include <climits>
#include <functional>
#include <optional>

#include "logic/rules/MoorvaleBoard.h"
#include "tests/presentation/HumanTestSupport.h"

namespace humantest {
namespace {

using Lines = std::vector<std::string>;

// Every answer a setter may store, to show that a refused one stores nothing.
struct Answers {
  // The optionals tell "no answer yet" from answers that look empty: position 0, false, and -1 for
  // the draw pile are all real answers.
  std::optional<int32_t> playCardPosition;
  std::optional<bool> playCardDiscard;
  std::optional<bool> doublePieceAnswer;
  std::optional<int32_t> pieceKindAnswer;
  Piece* bonusActPiece;
  Piece* overflowPiece;
  Color* colorToMove;
  std::optional<int32_t> cardToDraw;
  std::optional<int32_t> pathToMove;
  // The flag and the colour are a pair, and both are compared, so a refused call that changed just
  // the number would show as well.
  bool hasPathColor;
  int32_t pathColor;
  int32_t chosenPiece;
  MoorvaleCell* chosenCell;
  Card* chosenCard;

  // Copies the answers as they stand now; pointers are copied as pointers, so a later comparison
  // asks for the same object and not for an equal one.
  explicit Answers(const HumanPlayer& h)
      : playCardPosition(h.playCardPosition),
        playCardDiscard(h.playCardDiscard),
        doublePieceAnswer(h.doublePieceAnswer),
        pieceKindAnswer(h.pieceKindAnswer),
        bonusActPiece(h.bonusActPiece),
        overflowPiece(h.overflowPiece),
        colorToMove(h.colorToMove),
        cardToDraw(h.cardToDraw),
        pathToMove(h.pathToMove),
        hasPathColor(h.hasPathColor),
        pathColor(h.pathColor),
        chosenPiece(h.chosenPiece),
        chosenCell(h.chosenCell),
        chosenCard(h.chosenCard) {}
  // A new answer field has to be added to the members, the constructor and this comparison; left
  // out of one of them, a refused setter that stores it would go unnoticed.
  bool operator==(const Answers& o) const {
    return playCardPosition == o.playCardPosition && playCardDiscard == o.playCardDiscard &&
           doublePieceAnswer == o.doublePieceAnswer && pieceKindAnswer == o.pieceKindAnswer &&
           bonusActPiece == o.bonusActPiece && overflowPiece == o.overflowPiece &&
           colorToMove == o.colorToMove && cardToDraw == o.cardToDraw && pathToMove == o.pathToMove &&
           hasPathColor == o.hasPathColor && pathColor == o.pathColor && chosenPiece == o.chosenPiece &&
           chosenCell == o.chosenCell && chosenCard == o.chosenCard;
  }
};

// Seat 0's hand becomes exactly these cards (sorted as the match sorts a hand).
void setHand(Match& m, Player& seat, std::initializer_list<std::pair<int, int>> cards) {
  while (seat.hand.count > 0) takeOut(m, seat.hand.at(0));
  // The hand is emptied first and sorted last, so positions depend on the listed cards alone: {0,
  // 1}, {1, 4} and {3, 7} end up at 0, 1 and 2, the numbers the expected log lines name.
  for (const auto& [colour, value] : cards) giveCard(m, seat, cardOf(m, colour, value));
  seat.hand.sortAscending();
}

// A card's place is recorded twice, in the pile that holds it and in the card itself, so both are
// set after it has left its former place. The pile is chosen by the card's own colour.
void putOnDiscardPile(Match& m, Card* card) {
  takeOut(m, card);
  m.discardPiles[card->colour].push(card);
  card->setLocation(&m, {LocationDiscardPile, card->colour});
}

using HumanTest = LogFixture;

// ---- Setters: log lines and the wait ----

struct SetterCase {
  const char* name;
  bool moorvale;  // seat 1 of a Moorvale match, else seat 0 of a classic match
  int phase;      // the seat's phase while the setter runs
  std::function<void(Match&, HumanPlayer&)> call;
  Lines lines;
  // True when the call lowers waitingForUser. The log line is no sign of that: a setter called
  // outside its phases may write its usual line and leave the wait standing.
  bool endsWait;
};

// Each case gets a new match, puts the seat into a phase by hand and calls the setter without
// stepping the match, so the lines and the end of the wait come from the setter itself.
TEST_F(HumanTest, SettersWriteTheirLinesAndEndTheWaitInTheirPhases) {
  const auto hand = [](Match& m, HumanPlayer& h) { setHand(m, h, {{0, 1}, {1, 4}, {3, 7}}); };
  const SetterCase cases[] = {
      {"play a hand card",
       false,
       PhasePlayCard,
       [&](Match& m, HumanPlayer& h) { hand(m, h), h.setPlayCard(1, false, h.hand.at(1)); },
       {"P0 setPlayCard: pos 1 (ylw/4)"},
       true},
      {"play a hand card given as none",
       false,
       PhasePlayCard,
       [&](Match& m, HumanPlayer& h) { hand(m, h), h.setPlayCard(2, false, nullptr); },
       {"P0 setPlayCard: pos 2 (grn/7)"},
       true},
      {"discard a hand card",
       false,
       PhasePlayCard,
       [&](Match& m, HumanPlayer& h) { hand(m, h), h.setPlayCard(0, true, h.hand.at(0)); },
       {"P0 discardCard: pos 0 (pple (MV: brwn)/1)"},
       true},
      {"a play outside the card phases keeps the wait",
       false,
       PhaseCardToDraw,
       [&](Match& m, HumanPlayer& h) { hand(m, h), h.setPlayCard(1, false, h.hand.at(1)); },
       {"P0 setPlayCard: pos 1 (ylw/4)"},
       false},
      {"discard bonus: a row card by its row's colour",
       false,
       PhaseChooseDiscardBonusCard,
       [](Match& m, HumanPlayer& h) {
         // Here the first argument is not a place in the hand but the colour of the row: 4 names
         // row 4, whose top card is the 9 just laid there.
         layOnRow(m, h, cardOf(m, 4, 9));
         h.setPlayCard(4, false, h.rows[4].top());
       },
       {"P0 setPlayCard: pos 4 (blu (MV: violet)/9)"},
       true},
      {"a card from elsewhere",
       false,
       PhasePlayCard,
       [](Match& m, HumanPlayer& h) { h.setPlayCard(0, false, m.drawPile.top()); },
       {"P0 setPlayCard: unexpected cardstack!"},
       true},
      {"double piece",
       false,
       PhaseChoosePiece,
       [](Match&, HumanPlayer& h) { h.setChoosePiece(true); },
       {"P0 setChoosePiece: double"},
       true},
      {"single piece",
       false,
       PhaseChoosePiece,
       [](Match&, HumanPlayer& h) { h.setChoosePiece(false); },
       {"P0 setChoosePiece: single"},
       true},
      {"piece kinds",
       false,
       PhaseChoosePiece,
       [](Match&, HumanPlayer& h) {
         // Four answers in one case, from -1 to 2, each with its own line; the wait is looked at
         // after the last of them.
         for (int kind = -1; kind <= 2; ++kind) h.setChoosePieceKind(kind);
       },
       {"P0 setChoosePiece: none", "P0 setChoosePiece: normal", "P0 setChoosePiece: double",
        "P0 setChoosePiece: symbol"},
       true},
      {"bonus piece on a path",
       false,
       PhaseBonusActPiece,
       [](Match& m, HumanPlayer& h) {
         // The colour in the line is that of the path the piece stands on, not of its index: piece
         // 1 on path 3 is logged as "grn". A piece off the board has no path and is logged with
         // "?", as the next case shows.
         placePiece(*h.pieces[1], m.steps[3][2]);
         h.setBonusActPiece(1);
       },
       {"P0 setBonusActPiece: 1 (grn)"},
       true},
      {"bonus piece off the board, repeat joker",
       false,
       PhaseRepeatBonusActPiece,
       [](Match&, HumanPlayer& h) { h.setBonusActPiece(2); },
       {"P0 setBonusActPiece: 2 (?)"},
       true},
      {"bonus piece outside its phases",
       false,
       PhaseChoosePiece,
       [](Match&, HumanPlayer& h) { h.setBonusActPiece(2); },
       {"P0 setBonusActPiece: 2 (?)"},
       false},
      {"overflow piece",
       false,
       PhaseChoosePiece,
       [](Match&, HumanPlayer& h) { h.setChooseOverflowPiece(3); },
       {"P0 setChooseOverflowPiece: 3"},
       true},
      {"colour to enter",
       false,
       PhaseColorToMove,
       [](Match& m, HumanPlayer& h) { h.setBonusActPieceOnColor(&m.colors[4]); },
       {"P0 setBonusActPieceOnColor: blu (MV: violet)"},
       true},
      {"draw from a discard pile",
       false,
       PhaseCardToDraw,
       [](Match&, HumanPlayer& h) { h.setCardToDraw(1); },
       {"P0 setCardToDraw: ylw"},
       true},
      {"draw from the draw pile: no line",
       false,
       PhaseCardToDrawAfterDiscardBonus,
       [](Match&, HumanPlayer& h) { h.setCardToDraw(-1); },
       {},
       true},
      {"path to move",
       false,
       PhaseChoosePathToMove,
       [](Match&, HumanPlayer& h) { h.setChoosePathToMoveSolitaire(2); },
       {"P0 setChoosePathToMoveSolitaire: 2"},
       true},
      {"sixth path colour: no line, ends the wait in any phase",
       false,
       PhaseCardToDraw,
       [](Match&, HumanPlayer& h) { h.setChosenPathColor(5); },
       {},
       true},
      {"grid piece on the start cell",
       true,
       PhaseChoosePiece,
       [](Match&, HumanPlayer& h) { h.setChoosePieceOnNode(2); },
       {"P1 setChoosePiece: 2, Node: -1, -1"},
       true},
      {"grid bonus piece on the start cell",
       true,
       PhaseBonusActPiece,
       [](Match&, HumanPlayer& h) { h.setBonusActPiece(0); },
       {"P1 setBonusActPiece: 0 (x: -1, y: -1)"},
       true},
      {"grid bonus piece on a cell",
       true,
       PhaseBonusActPiece,
       [](Match& m, HumanPlayer& h) {
         // This has to be the same successor the placeholders of the expected line are filled from
         // further down, because the line reports the cell the piece stands on.
         MoorvaleCell* to = m.moorvaleBoard->startCell->successors.at(2);
         m.placeMoorvalePiece(h.pieces[3], to->row, to->column);
         h.setBonusActPiece(3);
       },
       {"P1 setBonusActPiece: 3 (x: {R}, y: {C})"},
       true},
      {"grid cell",
       true,
       PhaseChooseNode,
       [](Match& m, HumanPlayer& h) { h.setChooseNode(m.moorvaleBoard->startCell->successors.at(2)); },
       {"P1 setChooseNode: x: {R}, y: {C}"},
       true},
  };
  for (const SetterCase& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    // The second argument is a bit mask of the human seats: 0b10 makes seat 1 human and 0b01 seat
    // 0, which is why the grid lines begin with P1 and the others with P0.
    auto m = c.moorvale ? moorvaleMatch(2, 0b10) : classicMatch(2, 0b01);
    HumanPlayer* h = human(*m, c.moorvale ? 1 : 0);
    ASSERT_NE(h, nullptr);
    // Phase and wait are set directly, without playing up to them, so that the setter alone
    // decides whether the wait ends.
    h->phase = c.phase;
    h->waitingForUser = true;
    c.call(*m, *h);
    // {R} and {C} stand for the row and column of the start cell's third successor.
    Lines expected = c.lines;
    if (c.moorvale) {
      const MoorvaleCell* to = m->moorvaleBoard->startCell->successors.at(2);
      // If row and column were equal, a line with the two swapped would still match, so the cell
      // has to tell them apart.
      ASSERT_NE(to->row, to->column);
      for (std::string& line : expected) {
        if (auto r = line.find("{R}"); r != std::string::npos) line.replace(r, 3, std::to_string(to->row));
        if (auto k = line.find("{C}"); k != std::string::npos) line.replace(k, 3, std::to_string(to->column));
      }
    }
    EXPECT_EQ(logLines(), expected);
    EXPECT_EQ(h->waitingForUser, !c.endsWait);
  }
}

// Reads the stored answers back without stepping the match, since a step would use them up. Some
// answers are read from the fields and others through the calls that hand them to the match.
TEST_F(HumanTest, SettersStoreTheirAnswers) {
  auto m = classicMatch(2, 0b01);
  HumanPlayer& h = *human(*m, 0);
  Card* card = h.hand.at(3);
  h.setPlayCard(3, true, card);
  EXPECT_EQ(h.playCardPosition, 3);
  EXPECT_EQ(h.playCardDiscard, true);
  EXPECT_EQ(h.chosenCard, card);
  h.setBonusActPiece(4);
  EXPECT_EQ(h.bonusActPiece, h.pieces[4]);
  h.setChooseOverflowPiece(1);
  EXPECT_EQ(h.overflowPiece, h.pieces[1]);
  h.setBonusActPieceOnColor(&m->colors[2]);
  EXPECT_EQ(h.colorToMove, &m->colors[2]);
  // Before an answer this reads -1, the same number that stands for the draw pile, so the call
  // alone cannot tell the two apart; the optional cardToDraw can.
  EXPECT_EQ(h.chosenCardToDraw(), -1);
  h.setCardToDraw(3);
  EXPECT_EQ(h.chosenCardToDraw(), 3);
  h.setChosenPathColor(5);
  EXPECT_TRUE(h.hasChosenPathColor());
  // Taking the colour also clears it, so one answer serves one question. The path answer below
  // behaves alike: the first call points at 4 and the second gives null.
  EXPECT_EQ(h.takeChosenPathColor(), 5);
  EXPECT_FALSE(h.hasChosenPathColor());
  h.setChoosePathToMoveSolitaire(4);
  int* path = h.choosePathToMove(m.get(), nullptr);
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(*path, 4);
  EXPECT_EQ(h.choosePathToMove(m.get(), nullptr), nullptr);  // taken
  EXPECT_EQ(h.getType(), -1);
}

// Answers that name a hand place, pile, colour, cell or piece the seat or the match does
// not have (as a peer's message may) store nothing and end no wait.
TEST_F(HumanTest, OutOfRangeAnswersAreRefused) {
  // Kept for the whole test because one case captures it by reference and passes a colour out of
  // it: a real colour object, but one that belongs to another match.
  auto other = classicMatch(2, 0b01);
  struct Case {
    const char* name;
    bool moorvale;
    int phase;
    std::function<void(Match&, HumanPlayer&)> call;
    const char* line;
  };
  // Most values lie just past a valid range: place 8 of a hand of eight, piece 5 of five, path
  // colour 6 where 5 is the last. INT_MAX and INT_MIN cover the extremes. A colour the match
  // cannot use is logged as -1 whatever was passed, be it null, the sixth colour or one of another
  // match.
  const Case cases[] = {
      {"negative hand position", false, PhasePlayCard,
       [](Match&, HumanPlayer& h) { h.setPlayCard(-1, false, nullptr); }, "P0 setPlayCard: refused -1"},
      {"hand position past the hand", false, PhasePlayCard,
       [](Match&, HumanPlayer& h) { h.setPlayCard(h.hand.count, true, nullptr); },
       "P0 discardCard: refused 8"},
      {"huge hand position", false, PhasePlayCard,
       [](Match&, HumanPlayer& h) { h.setPlayCard(INT_MAX, false, h.hand.at(0)); },
       "P0 setPlayCard: refused 2147483647"},
      {"row card with a colour past the rows", false, PhaseChooseDiscardBonusCard,
       [](Match& m, HumanPlayer& h) {
         // The card really lies on row 2 and would be accepted with that number; the 6 is what has
         // to be refused, before it is used to look up a row.
         layOnRow(m, h, cardOf(m, 2, 3));
         h.setPlayCard(6, false, h.rows[2].top());
       },
       "P0 setPlayCard: refused 6"},
      {"piece kind 3", false, PhaseChoosePiece, [](Match&, HumanPlayer& h) { h.setChoosePieceKind(3); },
       "P0 setChoosePiece: refused 3"},
      {"piece kind -2", false, PhaseChoosePiece, [](Match&, HumanPlayer& h) { h.setChoosePieceKind(-2); },
       "P0 setChoosePiece: refused -2"},
      {"bonus piece -1", false, PhaseBonusActPiece, [](Match&, HumanPlayer& h) { h.setBonusActPiece(-1); },
       "P0 setBonusActPiece: refused -1"},
      {"bonus piece past the seat's pieces", false, PhaseBonusActPiece,
       [](Match&, HumanPlayer& h) { h.setBonusActPiece(5); }, "P0 setBonusActPiece: refused 5"},
      {"overflow piece 18", false, PhaseChoosePiece,
       [](Match&, HumanPlayer& h) { h.setChooseOverflowPiece(18); }, "P0 setChooseOverflowPiece: refused 18"},
      {"no colour", false, PhaseColorToMove,
       [](Match&, HumanPlayer& h) { h.setBonusActPieceOnColor(nullptr); },
       "P0 setBonusActPieceOnColor: refused -1"},
      {"the sixth colour outside the campaign", false, PhaseColorToMove,
       [](Match& m, HumanPlayer& h) { h.setBonusActPieceOnColor(&m.colors[5]); },
       "P0 setBonusActPieceOnColor: refused -1"},
      {"another match's colour", false, PhaseColorToMove,
       [&](Match&, HumanPlayer& h) { h.setBonusActPieceOnColor(&other->colors[1]); },
       "P0 setBonusActPieceOnColor: refused -1"},
      {"pile -2", false, PhaseCardToDraw, [](Match&, HumanPlayer& h) { h.setCardToDraw(-2); },
       "P0 setCardToDraw: refused -2"},
      {"pile past the colours", false, PhaseCardToDraw, [](Match&, HumanPlayer& h) { h.setCardToDraw(5); },
       "P0 setCardToDraw: refused 5"},
      {"most negative pile", false, PhaseCardToDraw, [](Match&, HumanPlayer& h) { h.setCardToDraw(INT_MIN); },
       "P0 setCardToDraw: refused -2147483648"},
      {"path slot -1", false, PhaseChoosePathToMove,
       [](Match&, HumanPlayer& h) { h.setChoosePathToMoveSolitaire(-1); },
       "P0 setChoosePathToMoveSolitaire: refused -1"},
      {"sixth path colour 6", false, PhaseChoosePathToMove,
       [](Match&, HumanPlayer& h) { h.setChosenPathColor(6); }, "P0 setChosenPathColor: refused 6"},
      {"grid piece 5", true, PhaseChoosePiece, [](Match&, HumanPlayer& h) { h.setChoosePieceOnNode(5); },
       "P1 setChoosePiece: refused 5"},
      {"grid piece -1", true, PhaseChoosePiece, [](Match&, HumanPlayer& h) { h.setChoosePieceOnNode(-1); },
       "P1 setChoosePiece: refused -1"},
      {"no cell", true, PhaseChooseNode, [](Match&, HumanPlayer& h) { h.setChooseNode(nullptr); },
       "P1 setChooseNode: refused"},
      {"a cell of another board", true, PhaseChooseNode,
       [&](Match&, HumanPlayer& h) {
         // This board ends with the lambda, so a setter that stored the cell would leave the seat
         // with a dangling pointer. The check for a null chosenCell below covers that.
         auto grid = moorvaleMatch(2, 0);
         h.setChooseNode(grid->moorvaleBoard->startCell->successors.at(0));
       },
       "P1 setChooseNode: refused"},
      {"a cell the chosen piece cannot reach", true, PhaseChooseNode,
       [](Match& m, HumanPlayer& h) {
         // The piece has to be named in both places, in the seat and in the match, so that the
         // refusal is about the cell's distance and not about a missing piece. Index 0 is in both
         // snapshots and so does not disturb the comparison.
         h.chosenPiece = 0;
         m.pieceAwaitingColor = h.pieces[0];  // on the start cell: any successor would do
         h.setChooseNode(m.moorvaleBoard->cellAt(2, MoorvaleLastColumn));
       },
       "P1 setChooseNode: refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    auto m = c.moorvale ? moorvaleMatch(2, 0b10) : classicMatch(2, 0b01);
    HumanPlayer& h = *human(*m, c.moorvale ? 1 : 0);
    h.phase = c.phase;
    h.waitingForUser = true;
    c.call(*m, h);
    const Answers before(h);  // the call itself may set up the seat; compare a second one
    c.call(*m, h);
    // A refusal is logged each time, so the two calls give two equal lines.
    EXPECT_EQ(logLines(), (Lines{c.line, c.line}));
    EXPECT_TRUE(h.waitingForUser);
    EXPECT_TRUE(Answers(h) == before);
    // Comparing snapshots is not enough, because the first call ran before the snapshot was taken:
    // an answer stored by both calls would look unchanged. These checks show that the first one
    // stored nothing either.
    EXPECT_FALSE(h.playCardPosition.has_value());
    EXPECT_FALSE(h.cardToDraw.has_value());
    EXPECT_EQ(h.chosenCell, nullptr);
    EXPECT_EQ(h.colorToMove, nullptr);
    EXPECT_EQ(h.bonusActPiece, nullptr);
  }
}

// A grid cell the chosen piece can reach is taken while the seat is asked for one.
TEST_F(HumanTest, ReachableCellIsTaken) {
  auto m = moorvaleMatch(2, 0b01);
  HumanPlayer& h = *human(*m, 0);
  h.phase = PhaseChooseNode;
  h.waitingForUser = true;
  h.chosenPiece = 0;
  // The same setup as in the refused case above, with a direct successor of the start cell in
  // place of a distant one, so the two tests differ in the cell alone.
  m->pieceAwaitingColor = h.pieces[0];
  MoorvaleCell* to = m->moorvaleBoard->startCell->successors.at(1);
  h.setChooseNode(to);
  EXPECT_EQ(h.chosenCell, to);
  EXPECT_FALSE(h.waitingForUser);
}

// ---- Playing a card ----

// Seat 0 (human) is the current seat and asked for a card.
std::unique_ptr<DruvanMatch> askedForCard() {
  auto m = classicMatch(2, 0b01);
  // The first step takes true and brings the match to the seat's first question; the tests then
  // answer it and step with false. Without this step there would be no open question to answer.
  m->update(true);
  return m;
}

TEST_F(HumanTest, FirstCardQuestionWaitsForTheUser) {
  auto m = askedForCard();
  HumanPlayer& h = *human(*m, 0);
  EXPECT_EQ(m->currentPlayer, &h);
  EXPECT_EQ(h.phase, PhasePlayCard);
  EXPECT_TRUE(h.isDecisionPending());
  const int before = h.hand.count;
  m->update(false);  // no answer yet: nothing happens
  EXPECT_EQ(h.hand.count, before);
  EXPECT_EQ(h.phase, PhasePlayCard);
}

// The user's play goes to the discard pile where the row cannot take the card; the log
// still shows the play the user asked for.
TEST_F(HumanTest, RowDecidesBetweenPlayAndDiscard) {
  // The first two values of a row set its direction: {2, 5} rises, so 7 fits and 3 does not, and
  // {8, 5} falls, so 4 fits and 6 does not. {2, 5, 3} goes both ways and takes nothing more, not
  // even the 7.
  struct Case {
    const char* name;
    std::vector<int> row;  // red values, first laid first
    int value;             // the red card the user plays
    bool userDiscards;
    bool discarded;
  };
  const Case cases[] = {
      {"empty row takes the card", {}, 3, false, false},
      {"open row takes the card", {5}, 3, false, false},
      {"ascending row takes a higher card", {2, 5}, 7, false, false},
      {"ascending row turns a lower card into a discard", {2, 5}, 3, false, true},
      {"descending row takes a lower card", {8, 5}, 4, false, false},
      {"descending row turns a higher card into a discard", {8, 5}, 6, false, true},
      {"broken row turns every card into a discard", {2, 5, 3}, 7, false, true},
      {"the user's discard stays a discard", {}, 3, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clearLog();
    auto m = askedForCard();
    HumanPlayer& h = *human(*m, 0);
    for (int v : c.row) layOnRow(*m, h, cardOf(*m, 2, v));
    Card* card = cardOf(*m, 2, c.value);
    giveCard(*m, h, card);
    h.hand.sortAscending();
    int position = -1;
    // The position is looked up after sorting, since the new card may land anywhere among the
    // dealt ones. The setter and the expected log line both need the final place.
    ASSERT_TRUE(h.hand.indexOf(card, position));
    // Clears what the listener noted earlier, so that the flags checked below come from this one
    // step.
    m->listener->reset();
    h.setPlayCard(position, c.userDiscards, card);
    m->update(false);
    const std::string line = std::string(c.userDiscards ? "P0 discardCard" : "P0 setPlayCard") + ": pos " +
                             std::to_string(position) + " (red (MV: pink)/" + std::to_string(c.value) + ")";
    EXPECT_EQ(logLines(), Lines{line});
    EXPECT_EQ(card->location, c.discarded ? LocationDiscardPile : LocationRow);
    EXPECT_EQ(m->listener->cardDiscarded, c.discarded);
    EXPECT_TRUE(m->listener->changed);
    // The step uses the answer up. If it stayed, the seat's next card question would find an
    // answer nobody gave.
    EXPECT_FALSE(h.playCardPosition.has_value());
    EXPECT_FALSE(h.playCardDiscard.has_value());
  }
}

// ---- Forced choices ----

// Which sources hold cards decides whether the seat asks where to draw.
TEST_F(HumanTest, OneSourceIsDrawnFromWithoutAsking) {
  struct Case {
    const char* name;
    bool deck;
    std::vector<int> discardColours;
    bool waits;
    // An empty value means that the seat stored no answer; -1 means that it chose the draw pile by
    // itself, which it does without a log line.
    std::optional<int> stored;
    Lines lines;
  };
  const Case cases[] = {
      {"empty deck, one discard pile: draws there", false, {3}, false, 3, {"P0 setCardToDraw: grn"}},
      {"deck, no discard pile: draws from the deck", true, {}, false, -1, {}},
      {"deck and a discard pile: asks", true, {1}, true, std::nullopt, {}},
      {"two discard piles: asks", false, {0, 4}, true, std::nullopt, {}},
      {"nothing to draw: no question", false, {}, false, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = askedForCard();
    HumanPlayer& h = *human(*m, 0);
    takeOut(*m, h.hand.at(0));  // room for the card
    // Noted before the pile may be cleared, and after the hand card was taken out, so that it is
    // the very card the next draw from the deck has to bring.
    Card* deckTop = m->drawPile.top();
    if (!c.deck) m->drawPile.clear();
    std::vector<Card*> tops;
    for (int colour : c.discardColours) {
      tops.push_back(cardOf(*m, colour, 10));
      putOnDiscardPile(*m, tops.back());
    }
    clearLog();
    // The seat was already waiting for its card answer. With the flag lowered, a true after the
    // phase change can come from nothing but the draw question. setPhase makes the seat think at
    // once, so the results can be checked before any step.
    h.waitingForUser = false;
    m->setPhase(&h, PhaseCardToDraw);
    EXPECT_EQ(h.waitingForUser, c.waits);
    EXPECT_EQ(h.cardToDraw, c.stored);
    EXPECT_EQ(logLines(), c.lines);
    // Cases without a stored answer end here: either the user is still being asked or there is
    // nothing to draw.
    if (!c.stored.has_value()) continue;
    m->listener->reset();
    m->update(false);
    Card* expected = *c.stored == -1 ? deckTop : tops.at(0);
    EXPECT_EQ(expected->location, LocationHand);
    // For a card in a hand this index is the seat, so 0 shows that the card went to the human
    // player.
    EXPECT_EQ(expected->locationIndex, 0);
    EXPECT_EQ(m->listener->drawnFromDeck, *c.stored == -1);
  }
}

// With the draw pile used up, the seat does not draw back the card it has just discarded
// (in a campaign field that would go on for ever); an answer left from earlier goes too.
TEST_F(HumanTest, OwnDiscardIsNotDrawnBack) {
  auto m = askedForCard();
  HumanPlayer& h = *human(*m, 0);
  // With the deck empty, the card about to be discarded is the one thing the seat could draw. The
  // rule for a single source would take it straight back, and this test holds the exception to
  // that rule.
  m->drawPile.clear();
  h.cardToDraw = 2;  // left from an earlier turn
  Card* card = h.hand.at(0);
  h.setPlayCard(0, true, card);
  // Drops the line of the discard itself, so that an empty log afterwards proves that the seat did
  // not choose a pile on its own.
  clearLog();
  m->update(false);  // discards, then thinks about the draw
  ASSERT_EQ(card->location, LocationDiscardPile);
  EXPECT_EQ(h.phase, PhaseCardToDraw);
  EXPECT_FALSE(h.isDecisionPending());
  EXPECT_FALSE(h.cardToDraw.has_value());
  EXPECT_EQ(logLines(), Lines{});
  const int handBefore = h.hand.count;
  // The draw is passed over: the match goes on without an answer, the card stays on its pile and
  // the hand stays one card smaller.
  m->update(false);
  EXPECT_EQ(card->location, LocationDiscardPile);
  EXPECT_EQ(h.hand.count, handBefore);
}

// A card of a colour without a piece of the seat: a waiting piece enters.
TEST_F(HumanTest, OnlyOneKindOffTheBoardEntersWithoutAsking) {
  struct Case {
    const char* name;
    bool doublePlaced;
    bool waits;
    std::optional<bool> answerDouble;
    // Index of the piece expected on the first step of path 1. Index 4 is the double piece, and 0
    // is the first of the normal ones.
    int entering;
  };
  const Case cases[] = {
      {"only normal pieces off the board", true, false, std::nullopt, 0},
      {"normal and double off the board: asks, double", false, true, true, 4},
      {"normal and double off the board: asks, single", false, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = askedForCard();
    HumanPlayer& h = *human(*m, 0);
    // On path 0 the double piece is out of the choice and path 1 stays empty, so the yellow card
    // can bring in a normal piece and nothing else.
    if (c.doublePlaced) placePiece(*h.pieces[4], m->steps[0][2]);
    Card* card = cardOf(*m, 1, 6);
    giveCard(*m, h, card);
    h.hand.sortAscending();
    int position = -1;
    ASSERT_TRUE(h.hand.indexOf(card, position));
    h.setPlayCard(position, false, card);
    // This step lays the card and reaches the question of the piece; the piece itself moves in a
    // later step, once an answer is there, whether from the user or from the seat.
    m->update(false);
    ASSERT_EQ(h.phase, PhaseChoosePiece);
    EXPECT_EQ(h.isDecisionPending(), c.waits);
    if (c.answerDouble.has_value()) {
      m->update(false);  // still waiting: nothing moves
      EXPECT_EQ(m->steps[1][0].pieceCount, 0);
      h.setChoosePiece(*c.answerDouble);
    }
    m->update(false);
    EXPECT_EQ(h.pieces[c.entering]->step, &m->steps[1][0]);
  }
}

// The colour's piece stands at its path end: another piece must move.
TEST_F(HumanTest, OverflowWithOnePieceLeftNeedsNoQuestion) {
  struct Case {
    const char* name;
    int atEnd;  // pieces 0.. that stand at the end of their paths
    bool waits;
  };
  const Case cases[] = {{"one piece left moves by itself", 4, false}, {"two pieces left: asks", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = askedForCard();
    HumanPlayer& h = *human(*m, 0);
    // Step 8 is the end of a path, and a piece there cannot move on. With four pieces finished,
    // just the double piece, index 4, is left. With three, piece 3 is put on its path below, so
    // that two pieces can still move.
    for (int i = 0; i < c.atEnd; ++i) placePiece(*h.pieces[i], m->steps[i][8]);
    if (c.atEnd < 4) placePiece(*h.pieces[3], m->steps[3][1]);
    // Colour 0 belongs to a finished piece in both cases, so this card cannot move its own piece
    // and the choice passes to the others.
    Card* card = cardOf(*m, 0, 10);
    giveCard(*m, h, card);
    h.hand.sortAscending();
    int position = -1;
    ASSERT_TRUE(h.hand.indexOf(card, position));
    h.setPlayCard(position, false, card);
    m->update(false);
    ASSERT_EQ(h.phase, PhaseChoosePiece);
    ASSERT_TRUE(m->isOverflowChoice(&h));
    EXPECT_EQ(h.isDecisionPending(), c.waits);
    if (c.waits) {
      EXPECT_EQ(h.overflowPiece, nullptr);
      continue;
    }
    // The seat has answered for the user already when the phase begins; the next step collects
    // that answer.
    EXPECT_EQ(h.overflowPiece, h.pieces[4]);
    m->update(false);  // the double piece is handed over; off the board it needs a colour
    EXPECT_EQ(h.lastHandedPiece, h.pieces[4]);
    ASSERT_EQ(h.phase, PhaseColorToMove);
    // During the overflow choice the colour is always asked, even with one free colour.
    EXPECT_TRUE(h.isDecisionPending());
    h.setBonusActPieceOnColor(&m->colors[4]);
    m->update(false);
    EXPECT_EQ(h.pieces[4]->step, &m->steps[4][0]);
  }
}

// Pieces 0 up to the given count block their own colours, so four of them leave colour 4 free and
// three leave colours 3 and 4. The double piece, index 4, is the one looking for a colour.
TEST_F(HumanTest, OneFreeColourIsEnteredWithoutAsking) {
  struct Case {
    const char* name;
    int placed;  // pieces 0.. standing on colours 0..
    bool waits;
  };
  const Case cases[] = {{"one free colour", 4, false}, {"two free colours: asks", 3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = askedForCard();
    HumanPlayer& h = *human(*m, 0);
    for (int i = 0; i < c.placed; ++i) placePiece(*h.pieces[i], m->steps[i][1]);
    h.waitingForUser = false;
    // Has to be set before the phase changes, because the seat thinks about the colour inside
    // setPhase and the match must know by then which piece is to enter.
    m->pieceAwaitingColor = h.pieces[4];
    m->setPhase(&h, PhaseColorToMove);
    EXPECT_EQ(h.isDecisionPending(), c.waits);
    if (c.waits) {
      EXPECT_EQ(h.colorToMove, nullptr);
      h.setBonusActPieceOnColor(&m->colors[3]);
    } else {
      EXPECT_EQ(h.colorToMove, &m->colors[4]);
    }
    m->update(false);
    EXPECT_EQ(h.pieces[4]->step, &m->steps[c.waits ? 3 : 4][0]);
  }
}

// The bonus move of a clover and of the repeat joker.
TEST_F(HumanTest, BonusMoveWithOnePieceLeftNeedsNoQuestion) {
  struct Case {
    const char* name;
    int phase;
    int bonusKind;
    int atEnd;  // pieces 1.. that stand at their path ends; the rest stand on their paths
    bool waits;
    bool forced;
  };
  const Case cases[] = {
      {"clover, one piece left", PhaseBonusActPiece, BonusClover, 4, false, true},
      {"clover, several pieces left: asks", PhaseBonusActPiece, BonusClover, 2, true, false},
      {"no clover: nothing to decide", PhaseBonusActPiece, BonusPoints2, 4, false, false},
      {"repeat joker, one piece left", PhaseRepeatBonusActPiece, BonusNone, 4, false, true},
      {"repeat joker, several pieces left: asks", PhaseRepeatBonusActPiece, BonusNone, 2, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = askedForCard();
    HumanPlayer& h = *human(*m, 0);
    // Pieces 1 to atEnd stand at their path ends and the others on step 3. With 4, piece 0 is the
    // last one able to move; with 2, pieces 0, 3 and 4 can, and the user has to choose.
    for (int i = 0; i < 5; ++i) placePiece(*h.pieces[i], m->steps[i][i >= 1 && i <= c.atEnd ? 8 : 3]);
    Bonus tile(c.bonusKind);
    // The tile is collected before the phase begins, since the seat decides by its last bonus
    // whether there is a move to give. A clover is remembered; a points tile leaves lastBonus
    // null. The seat keeps a pointer to the tile, so it has to outlive the step below.
    if (c.phase == PhaseBonusActPiece) h.collectBonus(m.get(), &tile);
    h.waitingForUser = false;
    m->setPhase(&h, c.phase);
    EXPECT_EQ(h.isDecisionPending(), c.waits);
    EXPECT_EQ(h.bonusActPiece, c.forced ? h.pieces[0] : nullptr);
    if (c.phase == PhaseBonusActPiece) {
      EXPECT_EQ(h.lastBonus, c.bonusKind == BonusClover ? &tile : nullptr);
    }
    if (!c.forced) continue;
    m->update(false);
    // The bonus move is a single step, from 3 to 4.
    EXPECT_EQ(h.pieces[0]->step->position, 4);
    EXPECT_EQ(h.lastHandedPiece, h.pieces[0]);
    EXPECT_EQ(h.bonusActPiece, nullptr);
  }
}

// A bonus piece chosen by the user is handed over once; its index becomes the seat's
// chosen piece.
TEST_F(HumanTest, ChosenBonusPieceIsHandedOverOnce) {
  auto m = askedForCard();
  HumanPlayer& h = *human(*m, 0);
  h.phase = PhaseBonusActPiece;
  h.waitingForUser = true;
  h.setBonusActPiece(3);
  EXPECT_FALSE(h.waitingForUser);
  // Handing the piece over clears the answer, which is why the second call gives null. Otherwise
  // one click could pay for two bonus moves.
  EXPECT_EQ(h.chooseBonusPiece(m.get(), nullptr), h.pieces[3]);
  EXPECT_EQ(h.chosenPiece, 3);
  EXPECT_EQ(h.chooseBonusPiece(m.get(), nullptr), nullptr);
}

// On the grid the user always picks the piece, and the seat hands over that piece.
TEST_F(HumanTest, GridPieceIsAlwaysAsked) {
  auto m = moorvaleMatch(2, 0b01);
  m->update(true);
  HumanPlayer& h = *human(*m, 0);
  ASSERT_EQ(h.phase, PhasePlayCard);
  int position = -1;
  // Looks for the first card its row accepts. A card the row refuses would become a discard, and
  // the question of the piece would not come up.
  for (int i = 0; i < h.hand.count && position < 0; ++i) {
    if (m->canPlayCard(h.hand.at(i), h.rows[h.hand.at(i)->colour])) position = i;
  }
  ASSERT_GE(position, 0);
  h.setPlayCard(position, false, h.hand.at(position));
  m->update(false);
  ASSERT_EQ(h.phase, PhaseChoosePiece);
  EXPECT_TRUE(h.isDecisionPending());
  // While the user has not answered, the seat hands over null and the match has to ask again
  // later.
  EXPECT_EQ(h.choosePiece(m.get(), m->cardInPlay), nullptr);
  // The piece is taken from those the match's last card can move, so the answer is a legal one,
  // and it is passed on as an index because that is what the setter takes.
  std::vector<Piece*> movable;
  h.movablePiecesVariant(movable, m->lastCard->colour);
  ASSERT_FALSE(movable.empty());
  h.setChoosePieceOnNode(h.pieceIndex(movable[0]));
  EXPECT_FALSE(h.isDecisionPending());
  EXPECT_EQ(h.choosePiece(m.get(), m->cardInPlay), movable[0]);
}

// The phases that only ever wait, and those that end a wait.
TEST_F(HumanTest, ThinkSetsTheWaitByPhase) {
  struct Case {
    int phase;
    bool before;
    bool after;
  };
  // The first two phases lower the flag and the next five raise it, each tested from the opposite
  // value. The remaining rows expect the value they started with, among them -5, which is no phase
  // at all.
  const Case cases[] = {
      {PhaseIdle, true, false},
      {PhaseDiscardBonusDone, true, false},
      {PhasePlayCard, false, true},
      {PhaseChoosePathToMove, false, true},
      {PhaseChooseNode, false, true},
      {PhaseChooseToUseDiscardBonus, false, true},
      {PhaseChooseDiscardBonusCard, false, true},
      {7, true, true},
      {PhaseSkull, false, false},
      {11, true, true},
      {PhaseNone, false, false},
      {16, true, true},
      {-5, false, false},
  };
  auto m = askedForCard();
  HumanPlayer& h = *human(*m, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    h.waitingForUser = c.before;
    // Called directly and not through setPhase, so that the phase number is the one thing that
    // varies. The same match can serve all rows because the flag is set anew before each call.
    h.think(m.get(), PhaseIdle, c.phase);
    EXPECT_EQ(h.waitingForUser, c.after);
  }
}

}  // namespace
}  // namespace humantest
