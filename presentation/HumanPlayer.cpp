#include "presentation/HumanPlayer.h"

#include "logic/rules/Card.h"
#include "logic/rules/Match.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Records.h"
#include "platform/engine/HGE.h"

namespace xq::druvan {

namespace {

// The short colour name of a log line; "?" for a colour the names do not cover.
const char* logColorName(int colour) {
  if (colour < 0 || colour > 7) return "?";
  return colorName(colour);
}

bool present(const Piece* piece) { return piece != nullptr && piece->kind >= 0; }

bool isMoorvale(const Match* m) { return m != nullptr && m->mode == MatchModeMoorvale; }
bool isCampaign(const Match* m) { return m != nullptr && m->mode == MatchModeCampaign; }

// The cell belongs to the match's grid board (a grid cell or the start cell).
bool onBoard(const Match* m, const MoorvaleCell* cell) {
  if (m == nullptr || m->moorvaleBoard == nullptr || cell == nullptr) return false;
  const MoorvaleBoard& board = *m->moorvaleBoard;
  if (cell == board.startCell) return true;
  for (const MoorvaleCell* c : board.cells) {
    if (c == cell) return true;
  }
  return false;
}

// The index of one of the match's own colours that a piece may enter on: the five
// paths, in the campaign the level's paths (with the special sixth path); else -1.
int colourIndexOf(Match* m, const Color* colour) {
  if (m == nullptr || colour == nullptr) return -1;
  for (int k = 0; k < MaxColorSlots; ++k) {
    if (&m->colors[k] != colour) continue;
    const bool usable = isCampaign(m) ? m->campaignPathForColor(k) >= 0 : k < m->colorCount();
    return usable ? k : -1;
  }
  return -1;
}

// The row and column of a piece's grid cell, -2 and -2 without one.
void cellOf(const Piece* piece, int& row, int& column) {
  row = -2;
  column = -2;
  if (piece == nullptr || piece->cell == nullptr) return;
  row = piece->cell->row;
  column = piece->cell->column;
}

}  // namespace

HumanPlayer::HumanPlayer(Match* m, int seatIndex) : Player(m, seatIndex, false) {
  clearAnswers();
  chosenPiece = -1;
  waitingForUser = false;
}

HumanPlayer::~HumanPlayer() { clearAnswers(); }

void HumanPlayer::clearAnswers() {
  playCardPosition.reset();
  playCardDiscard.reset();
  doublePieceAnswer.reset();
  pieceKindAnswer.reset();
  lastBonus = nullptr;
  bonusActPiece = nullptr;
  overflowPiece = nullptr;
  lastHandedPiece = nullptr;
  colorToMove = nullptr;
  cardToDraw.reset();
  pathToMove.reset();
  hasPathColor = false;
  pathColor = 0;
}

// A refused answer is traced in the log but is not a decision: nothing is stored.
void HumanPlayer::logRefused(const char* setter, int value) const {
  if (theEngine != nullptr) theEngine->System_Log("P%d %s: refused %d", index, setter, value);
}

bool HumanPlayer::validPieceIndex(int pieceIndex) const {
  return pieceIndex >= 0 && pieceIndex < pieceCount() && pieceIndex < MaxPieceSlots;
}

// The seat's piece of a valid index, or null when that slot holds no piece.
Piece* HumanPlayer::pieceAt(int pieceIndex) const {
  if (!validPieceIndex(pieceIndex)) return nullptr;
  Piece* piece = pieces[pieceIndex];
  return present(piece) ? piece : nullptr;
}

// ---- Setters ----

void HumanPlayer::setPlayCard(int position, bool discard, Card* card) {
  const bool inRow = card != nullptr && card->location == LocationRow;
  const bool inHand = card == nullptr || card->location == LocationHand;
  // A row card's position is its row's colour; every other position is a hand position.
  const int limit = inRow ? MaxColors : hand.count;
  if (position < 0 || position >= limit) {
    logRefused(discard ? "discardCard" : "setPlayCard", position);
    return;
  }
  if (theEngine != nullptr) {
    if (inHand) {
      const Card* shown = hand.at(position);
      const int colour = shown != nullptr ? shown->colour : -1;
      const int value = shown != nullptr ? shown->value : -1;
      if (discard) {
        theEngine->System_Log("P%d discardCard: pos %d (%s/%d)", index, position, logColorName(colour),
                              value);
      } else {
        theEngine->System_Log("P%d setPlayCard: pos %d (%s/%d)", index, position, logColorName(colour),
                              value);
      }
    } else if (inRow) {
      theEngine->System_Log("P%d setPlayCard: pos %d (%s/%d)", index, position, logColorName(card->colour),
                            card->value);
    } else {
      theEngine->System_Log("P%d setPlayCard: unexpected cardstack!", index);
    }
  }
  playCardPosition = position;
  playCardDiscard = discard;
  chosenCard = card;
  if (phase == PhasePlayCard || phase == PhaseChooseDiscardBonusCard) waitingForUser = false;
}

void HumanPlayer::setChoosePiece(bool twice) {
  if (theEngine != nullptr) {
    theEngine->System_Log("P%d setChoosePiece: %s", index, twice ? "double" : "single");
  }
  doublePieceAnswer = twice;
  if (phase == PhaseChoosePiece) waitingForUser = false;
}

void HumanPlayer::setChoosePieceOnNode(int pieceIndex) {
  if (!validPieceIndex(pieceIndex) || pieces[pieceIndex] == nullptr) {
    logRefused("setChoosePiece", pieceIndex);
    return;
  }
  int row = 0;
  int column = 0;
  cellOf(pieces[pieceIndex], row, column);
  if (theEngine != nullptr) {
    theEngine->System_Log("P%d setChoosePiece: %d, Node: %d, %d", index, pieceIndex, row, column);
  }
  chosenPiece = pieceIndex;
  if (phase == PhaseChoosePiece) waitingForUser = false;
}

void HumanPlayer::setChoosePieceKind(int kind) {
  static const char* const names[] = {"none", "normal", "double", "symbol"};
  if (kind < -1 || kind > 2) {
    logRefused("setChoosePiece", kind);
    return;
  }
  if (theEngine != nullptr) theEngine->System_Log("P%d setChoosePiece: %s", index, names[kind + 1]);
  pieceKindAnswer = kind;
  if (phase == PhaseChoosePiece) waitingForUser = false;
}

void HumanPlayer::setBonusActPiece(int pieceIndex) {
  if (!validPieceIndex(pieceIndex)) {
    logRefused("setBonusActPiece", pieceIndex);
    return;
  }
  Piece* piece = pieceAt(pieceIndex);
  if (theEngine != nullptr) {
    if (isMoorvale(match)) {
      int row = 0;
      int column = 0;
      cellOf(piece, row, column);
      theEngine->System_Log("P%d setBonusActPiece: %d (x: %d, y: %d)", index, pieceIndex, row, column);
    } else {
      const int colour = piece != nullptr && piece->step != nullptr ? piece->step->colour : -1;
      theEngine->System_Log("P%d setBonusActPiece: %d (%s)", index, pieceIndex, logColorName(colour));
    }
  }
  bonusActPiece = piece;
  if (piece != nullptr && (phase == PhaseBonusActPiece || phase == PhaseRepeatBonusActPiece)) {
    waitingForUser = false;
  }
}

void HumanPlayer::setChooseOverflowPiece(int pieceIndex) {
  if (!validPieceIndex(pieceIndex)) {
    logRefused("setChooseOverflowPiece", pieceIndex);
    return;
  }
  if (theEngine != nullptr) theEngine->System_Log("P%d setChooseOverflowPiece: %d", index, pieceIndex);
  overflowPiece = pieceAt(pieceIndex);
  if (overflowPiece != nullptr && phase == PhaseChoosePiece) waitingForUser = false;
}

void HumanPlayer::setBonusActPieceOnColor(Color* colour) {
  const int k = colourIndexOf(match, colour);
  if (k < 0) {
    logRefused("setBonusActPieceOnColor", -1);
    return;
  }
  if (theEngine != nullptr) {
    theEngine->System_Log("P%d setBonusActPieceOnColor: %s", index, logColorName(k));
  }
  colorToMove = colour;
  if (phase == PhaseColorToMove) waitingForUser = false;
}

void HumanPlayer::setCardToDraw(int pile) {
  const int colours = match != nullptr ? match->colorCount() : 0;
  if (pile < -1 || pile >= colours) {
    logRefused("setCardToDraw", pile);
    return;
  }
  if (pile >= 0 && theEngine != nullptr) {
    theEngine->System_Log("P%d setCardToDraw: %s", index, logColorName(pile));
  }
  cardToDraw = pile;
  if (phase == PhaseCardToDraw || phase == PhaseCardToDrawAfterDiscardBonus) waitingForUser = false;
}

void HumanPlayer::setChooseNode(MoorvaleCell* cell) {
  bool accepted = onBoard(match, cell);
  // While the seat is asked for the cell, one the chosen piece cannot reach is refused
  // too, so the seat keeps waiting and is asked again.
  if (accepted && phase == PhaseChooseNode) {
    Piece* piece = pieceAt(chosenPiece);
    if (piece != nullptr && !match->isMoorvaleTarget(piece, cell)) accepted = false;
  }
  if (!accepted) {
    if (theEngine != nullptr) theEngine->System_Log("P%d setChooseNode: refused", index);
    return;
  }
  if (theEngine != nullptr) {
    theEngine->System_Log("P%d setChooseNode: x: %d, y: %d", index, cell->row, cell->column);
  }
  chosenCell = cell;
  if (phase == PhaseChooseNode) waitingForUser = false;
}

void HumanPlayer::setChoosePathToMoveSolitaire(int path) {
  // The answer names the piece slot the turn machine moves.
  if (!validPieceIndex(path)) {
    logRefused("setChoosePathToMoveSolitaire", path);
    return;
  }
  if (theEngine != nullptr) theEngine->System_Log("P%d setChoosePathToMoveSolitaire: %d", index, path);
  pathToMove = path;
  if (phase == PhaseChoosePathToMove) waitingForUser = false;
}

void HumanPlayer::setChosenPathColor(int colour) {
  if (colour < 0 || colour >= MaxColorSlots) {
    logRefused("setChosenPathColor", colour);
    return;
  }
  hasPathColor = true;
  pathColor = colour;
  waitingForUser = false;
}

// ---- Decisions and queries ----

int HumanPlayer::takeChosenPathColor() {
  hasPathColor = false;
  return pathColor;
}

bool HumanPlayer::hasChosenPathColor() const { return hasPathColor; }

int HumanPlayer::getType() const { return playerType; }

int HumanPlayer::chosenCardToDraw() const { return cardToDraw.value_or(-1); }

bool HumanPlayer::isDecisionPending() const { return waitingForUser; }

int* HumanPlayer::collectBonus(Match* m, Bonus* bonus) {
  lastBonus = bonus;
  return Player::collectBonus(m, bonus);
}

// Plays the stored card; a card its row cannot take (or, in the campaign and the grid
// variant, that cannot move anything) goes to its discard pile instead.
void HumanPlayer::chooseCard(Match* m) {
  if (m == nullptr || !playCardPosition.has_value()) return;
  const int position = *playCardPosition;
  bool discard = playCardDiscard.value_or(false);
  Card* card = hand.at(position);
  if (card != nullptr) {
    if (mustDiscardCard(m, card)) discard = true;
    m->playCard(this, position, discard);
  }
  playCardPosition.reset();
  playCardDiscard.reset();
}

Piece* HumanPlayer::chooseBonusPiece(Match* m, Bonus*) {
  if (bonusActPiece == nullptr) return nullptr;
  Piece* piece = bonusActPiece;
  lastHandedPiece = piece;
  bonusActPiece = nullptr;
  if (!isCampaign(m)) chosenPiece = pieceIndex(piece);
  waitingForUser = false;
  return piece;
}

Piece* HumanPlayer::choosePiece(Match* m, Card*) {
  if (isMoorvale(m)) {
    if (chosenPiece < 0 || chosenPiece >= MaxPieceSlots || index < 0 || index >= MaxSeats) {
      return nullptr;
    }
    return &m->pieces[index][chosenPiece];
  }
  Piece* result = nullptr;
  if (doublePieceAnswer.has_value()) {
    const bool twice = *doublePieceAnswer;
    doublePieceAnswer.reset();
    result = findUnplacedPiece(!twice, twice);
  } else if (pieceKindAnswer.has_value()) {
    const int kind = *pieceKindAnswer;
    pieceKindAnswer.reset();
    if (kind >= 0 && kind <= 2) result = findUnplacedPieceOfKinds(kind == 0, kind == 1, kind == 2);
  } else if (overflowPiece != nullptr) {
    result = overflowPiece;
    lastHandedPiece = result;
    overflowPiece = nullptr;
  }
  if (result != nullptr) waitingForUser = false;
  return result;
}

Color* HumanPlayer::chooseColorForPiece(Match*, Piece*) {
  Color* colour = colorToMove;
  colorToMove = nullptr;
  if (colour != nullptr) waitingForUser = false;
  return colour;
}

int* HumanPlayer::choosePathToMove(Match*, Card*) {
  if (!pathToMove.has_value()) return nullptr;
  handedPath_ = *pathToMove;
  pathToMove.reset();
  waitingForUser = false;
  return &handedPath_;
}

void HumanPlayer::drawCard(Match* m) {
  if (m == nullptr || !cardToDraw.has_value()) return;
  const int pile = *cardToDraw;
  if (pile == -1) {
    m->drawCardFrom(this, nullptr);
  } else if (pile >= 0 && pile < MaxColorSlots) {
    m->drawCardFrom(this, &m->colors[pile]);
  }
}

// ---- Thinking ----

int HumanPlayer::piecesNotAtEnd() const { return pieceCount() - countAtEndByKind(nullptr, nullptr, nullptr); }

// At most one kind of piece waits off the board, and the pieces off the board and at the
// path end together are as many as there are colours: the one waiting piece must go.
bool HumanPlayer::forcedByCounts(Match* m) const {
  int normal = 0;
  int twice = 0;
  int symbol = 0;
  const int off = countUnplacedByKind(&normal, &twice, &symbol);
  const int kinds = (normal > 0) + (twice > 0) + (symbol > 0);
  const int atEnd = countAtEndByKind(nullptr, nullptr, nullptr);
  return kinds <= 1 && off + atEnd == m->colorCount();
}

void HumanPlayer::think(Match* m, int, int newPhase) {
  if (m == nullptr) return;
  switch (newPhase) {
    case PhaseIdle:
    case PhaseDiscardBonusDone:
      waitingForUser = false;
      return;
    case PhasePlayCard:
    case PhaseChoosePathToMove:
    case PhaseChooseNode:
    case PhaseChooseToUseDiscardBonus:
    case PhaseChooseDiscardBonusCard:
      waitingForUser = true;
      return;
    case PhaseChoosePiece:
      // On the grid every piece stands on a cell, so which one moves is always the user's
      // choice.
      if (isMoorvale(m)) {
        waitingForUser = true;
      } else if (m->isOverflowChoice(this)) {
        thinkOverflowPiece(m);
      } else {
        thinkChoosePiece(m);
      }
      return;
    case PhaseColorToMove:
      thinkColorToMove(m);
      return;
    case PhaseBonusActPiece:
      thinkBonusActPiece();
      return;
    case PhaseRepeatBonusActPiece:
      thinkRepeatBonusActPiece(m);
      return;
    case PhaseCardToDraw:
    case PhaseCardToDrawAfterDiscardBonus:
      thinkCardToDraw(m);
      return;
    default:
      return;
  }
}

// A piece is to enter: with only one kind waiting off the board there is nothing to ask.
void HumanPlayer::thinkChoosePiece(Match*) {
  doublePieceAnswer.reset();
  pieceKindAnswer.reset();
  int normal = 0;
  int twice = 0;
  int symbol = 0;
  countUnplacedByKind(&normal, &twice, &symbol);
  if ((normal > 0) + (twice > 0) + (symbol > 0) <= 1) {
    const Piece* first = findUnplacedPieceOfKinds(true, true, true);
    pieceKindAnswer = first != nullptr ? first->kind : -1;
    return;
  }
  waitingForUser = true;
}

// The colour's piece stands at its path end and another piece is to move.
void HumanPlayer::thinkOverflowPiece(Match* m) {
  overflowPiece = nullptr;
  bool decided = false;
  if (isCampaign(m)) {
    int pathsLeft = m->pathCount();
    bool offByKind[3] = {false, false, false};
    bool placedNotAtEnd = false;
    const int n = pieceCount();
    for (int i = 0; i < n; ++i) {
      const Piece* p = pieces[i];
      if (!present(p)) continue;
      if (p->step == nullptr) {
        if (p->kind <= 2) offByKind[p->kind] = true;
        continue;
      }
      const bool last = m->isLastStep(p->step->position);
      if (last && pathsLeft > 0) {
        --pathsLeft;
      } else if (!last && pathsLeft > 0) {
        placedNotAtEnd = true;
      }
    }
    if (pathsLeft == 1) {
      if (placedNotAtEnd) {
        overflowPiece = firstPlacedPieceNotAtEnd();
      } else if (offByKind[0] && !offByKind[1] && !offByKind[2]) {
        overflowPiece = findUnplacedPieceOfKinds(true, false, false);
      }
      decided = true;
    }
  }
  if (!decided && piecesNotAtEnd() == 1) {
    overflowPiece = isCampaign(m) ? firstPlacedPieceNotAtEnd() : firstPieceNotAtEnd();
  }
  if (overflowPiece == nullptr && forcedByCounts(m)) {
    overflowPiece = findUnplacedPieceOfKinds(true, true, true);
  }
  if (overflowPiece == nullptr) waitingForUser = true;
}

// A piece from off the board enters: with one free colour there is nothing to ask.
void HumanPlayer::thinkColorToMove(Match* m) {
  if (m->isOverflowChoice(this) && !isCampaign(m)) {
    waitingForUser = true;
    return;
  }
  colorToMove = nullptr;
  const int free = countFreeColors();
  if (free == 1) {
    colorToMove = firstFreeColor();
  } else if (free > 1) {
    waitingForUser = true;
  }
}

// A clover's extra move: with one piece that can still move there is nothing to ask.
void HumanPlayer::thinkBonusActPiece() {
  if (lastBonus == nullptr || lastBonus->kind != BonusClover) {
    lastBonus = nullptr;
    return;
  }
  bonusActPiece = nullptr;
  if (piecesNotAtEnd() == 1) {
    bonusActPiece = firstPieceNotAtEnd();
  } else {
    waitingForUser = true;
  }
}

// The repeat joker's extra move.
void HumanPlayer::thinkRepeatBonusActPiece(Match* m) {
  bonusActPiece = nullptr;
  if (piecesNotAtEnd() == 1) {
    bonusActPiece = firstPieceNotAtEnd();
  } else if (forcedByCounts(m)) {
    bonusActPiece = findUnplacedPieceOfKinds(true, true, true);
  }
  if (bonusActPiece == nullptr) waitingForUser = true;
}

// Where to draw: with one pile holding cards the seat draws there without asking.
void HumanPlayer::thinkCardToDraw(Match* m) {
  int sources = 0;
  int lastColour = -1;
  const bool fromDeck = m->drawPile.count > 0;
  if (fromDeck) ++sources;
  const int colours = m->colorCount();
  for (int c = 0; c < colours && c < MaxColorSlots; ++c) {
    if (m->discardPiles[c].count > 0) {
      ++sources;
      lastColour = c;
    }
  }
  if (sources >= 2) {
    waitingForUser = true;
    return;
  }
  waitingForUser = false;
  if (sources != 1) return;
  // A lone discard pile the rules do not let the seat take from (its top is the card the
  // seat has just discarded) is not drawn from: taking that card straight back would let
  // a field whose draw pile is used up go on forever.
  if (!fromDeck && !m->canDrawFromDiscardPile(lastColour)) {
    cardToDraw.reset();
    return;
  }
  setCardToDraw(fromDeck ? -1 : lastColour);
}

}  // namespace xq::druvan
