// The board view's lookups, positions and tutorial operations.
#include "presentation/board/BoardElementCast.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/CardDeckPaintPiece.h"
#include "presentation/board/CardHandPaintPiece.h"
#include "presentation/board/CoinStackPaintPiece.h"
#include "presentation/board/DropDeckPaintPiece.h"
#include "presentation/board/NodeSelectionPaintPiece.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/board/RowColorPaintPiece.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "presentation/board/SolPunkteTafelPaintPiece.h"
#include "presentation/board/SpielerhandPaintPiece.h"
#include "presentation/board/SpielfigurPaintPiece.h"
#include "presentation/board/WegkartePaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"

namespace {

// The first element of the class and type for which the test holds, or null.
template <class T, class Test>
T* findFirst(const std::vector<BasePaintPiece*>& elements, int32_t type, Test test) {
  // List order breaks ties: when several elements pass the test, the one nearest the front of the
  // list wins. Entries for which elementAs gives null are skipped before the test runs, so a test
  // may use its argument freely.
  for (BasePaintPiece* element : elements) {
    T* typed = elementAs<T>(element, type);
    if (typed != nullptr && test(*typed)) return typed;
  }
  return nullptr;
}

// For elements looked up without a key, such as the card deck or the coin stack: a test that
// accepts everything leaves the type alone to decide.
template <class T>
T* findFirst(const std::vector<BasePaintPiece*>& elements, int32_t type) {
  return findFirst<T>(elements, type, [](const T&) { return true; });
}

// A missing element gives 0, 0, so callers of the position methods cannot tell it from an element
// that stands exactly there.
LayoutPoint placeOf(const BasePaintPiece* element) {
  return element != nullptr ? LayoutPoint{element->x, element->y} : LayoutPoint{0, 0};
}

}  // namespace

PlayerStatusPaintPiece* BoardView::findPlayerStatus(int32_t playerIndex) const {
  return findFirst<PlayerStatusPaintPiece>(
      elements, PaintPiecePlayerStatus,
      [=](const PlayerStatusPaintPiece& e) { return e.playerIndex == playerIndex; });
}

// Chosen by playerIndex 0, while tutorialShowHand picks its hand by colorIndex 0; do not take the
// two for the same test.
SpielerhandPaintPiece* BoardView::findFirstPlayerHand() const {
  return findFirst<SpielerhandPaintPiece>(elements, PaintPieceSpielerhand,
                                          [](const SpielerhandPaintPiece& e) { return e.playerIndex == 0; });
}

WegkartePaintPiece* BoardView::findBonusTile(int32_t tileIndex) const {
  return findFirst<WegkartePaintPiece>(elements, PaintPieceWegkarte,
                                       [=](const WegkartePaintPiece& e) { return e.tileIndex == tileIndex; });
}

// The stone with step 0 is the one that counts as the start of its path.
WegsteinPaintPiece* BoardView::findPathStart(int32_t path) const {
  return findFirst<WegsteinPaintPiece>(elements, PaintPieceWegstein, [=](const WegsteinPaintPiece& e) {
    return e.path == path && e.step == 0;
  });
}

// Builds a table by seat and slot, so that findHandCard need not walk the list each time. It is
// rebuilt when the flag is down or the list has another length than at the last build. A change
// that keeps the length, such as swapping one card element for another or giving a card a new
// slot, goes unnoticed unless handIndexValid_ is set to false.
void BoardView::indexHandCards() const {
  // A list grown by hand (a test's element) is indexed again as well.
  if (handIndexValid_ && handIndexedCount_ == elements.size()) return;
  // All places are emptied first because the loop below fills only empty ones: an old pointer left
  // here would keep the new card out and could outlive its element.
  for (auto& seat : handCards_)
    for (CardHandPaintPiece*& card : seat) card = nullptr;
  for (BasePaintPiece* element : elements) {
    auto* card = elementAs<CardHandPaintPiece>(element, PaintPieceCardHand);
    // A card whose seat or slot lies outside the table is left out, since storing it would write
    // past the array. findHandCard refuses the same ranges, so such a card is simply not found.
    if (card == nullptr || card->playerIndex < 0 || card->playerIndex >= PlayerColourCount ||
        card->handSlot < 0 || card->handSlot >= HandIndexSlots)
      continue;
    // The first in building order, as every lookup takes.
    CardHandPaintPiece*& place = handCards_[card->playerIndex][card->handSlot];
    if (place == nullptr) place = card;
  }
  handIndexValid_ = true;
  handIndexedCount_ = elements.size();
}

// Gives null for a seat or slot outside the table as well as for a place no card has taken. The
// range is checked before indexHandCards runs, so a bad index never reaches the array.
CardHandPaintPiece* BoardView::findHandCard(int32_t playerIndex, int32_t handSlot) const {
  if (playerIndex < 0 || playerIndex >= PlayerColourCount || handSlot < 0 || handSlot >= HandIndexSlots)
    return nullptr;
  indexHandCards();
  return handCards_[playerIndex][handSlot];
}

SpielfigurPaintPiece* BoardView::findFigure(int32_t playerIndex, int32_t pieceIndex) const {
  return findFirst<SpielfigurPaintPiece>(elements, PaintPieceSpielfigur, [=](const SpielfigurPaintPiece& e) {
    return e.playerIndex == playerIndex && e.pieceIndex == pieceIndex;
  });
}

// A waiting figure is visible, of the given kind and not yet on a path, which path -1 marks. Of
// several equal ones the first in the list is taken.
SpielfigurPaintPiece* BoardView::findWaitingFigure(int32_t playerIndex, int32_t kind) const {
  return findFirst<SpielfigurPaintPiece>(elements, PaintPieceSpielfigur, [=](const SpielfigurPaintPiece& e) {
    return e.visible && e.playerIndex == playerIndex && e.path == -1 && e.kind == kind;
  });
}

CardDeckPaintPiece* BoardView::findCardDeck() const {
  return findFirst<CardDeckPaintPiece>(elements, PaintPieceCardDeck);
}

DropDeckPaintPiece* BoardView::findDiscardPile(int32_t colorIndex) const {
  return findFirst<DropDeckPaintPiece>(
      elements, PaintPieceDropDeck, [=](const DropDeckPaintPiece& e) { return e.colorIndex == colorIndex; });
}

RowColorPaintPiece* BoardView::findRowColor(int32_t colorIndex) const {
  return findFirst<RowColorPaintPiece>(
      elements, PaintPieceRowColor, [=](const RowColorPaintPiece& e) { return e.colorIndex == colorIndex; });
}

SolBonusRepeatButtonPaintPiece* BoardView::findBonusRepeatButton() const {
  return findFirst<SolBonusRepeatButtonPaintPiece>(elements, PaintPieceSolBonusRepeatButton);
}

SolBonusPointsButtonPaintPiece* BoardView::findBonusPointsButton() const {
  return findFirst<SolBonusPointsButtonPaintPiece>(elements, PaintPieceSolBonusPointsButton);
}

WunschsteinTabellePaintPiece* BoardView::findWishStoneTable() const {
  return findFirst<WunschsteinTabellePaintPiece>(elements, PaintPieceWunschsteinTabelle);
}

CoinStackPaintPiece* BoardView::findCoinStack() const {
  return findFirst<CoinStackPaintPiece>(elements, PaintPieceCoinStack);
}

SolPunkteTafelPaintPiece* BoardView::findScoreBoard() const {
  return findFirst<SolPunkteTafelPaintPiece>(elements, PaintPieceSolPunkteTafel);
}

LayoutPoint BoardView::playerStatusPosition(int32_t playerIndex) const {
  return placeOf(findPlayerStatus(playerIndex));
}

LayoutPoint BoardView::figurePosition(int32_t playerIndex, int32_t pieceIndex) const {
  return placeOf(findFigure(playerIndex, pieceIndex));
}

// Markers are counted from 1 in list order: n = 1 gives the first, n = 3 the third. With n = 0, a
// negative n or one above the number of markers, no marker matches and the result is 0, 0. Hidden
// markers count too, as only the type is tested.
LayoutPoint BoardView::nodeMarkerPosition(int32_t n) const {
  int32_t seen = 0;
  for (const BasePaintPiece* element : elements) {
    if (element->type != PaintPieceNodeSelection) continue;
    if (++seen == n) return placeOf(element);
  }
  return LayoutPoint{0, 0};
}

// The two flags are written only when the figure exists and is not on a path. In the other cases
// they keep their old values, so the caller has to initialise them. Either pointer may be null if
// the answer is not wanted.
LayoutPoint BoardView::waitingFigurePosition(int32_t playerIndex, int32_t pieceIndex, bool* isDouble,
                                             bool* isSymbol) const {
  const SpielfigurPaintPiece* figure = findFigure(playerIndex, pieceIndex);
  if (figure == nullptr || figure->path >= 0) return LayoutPoint{0, 0};
  if (isDouble != nullptr) *isDouble = figure->kind == xq::druvan::PieceDouble;
  if (isSymbol != nullptr) *isSymbol = figure->kind == xq::druvan::PieceSymbol;
  return placeOf(figure);
}

// The stone works out its own place from its path, step and match. One that has no match yet is
// treated like a missing stone and gives 0, 0.
StonePosition BoardView::pathStonePosition(int32_t path, int32_t step) const {
  const WegsteinPaintPiece* stone = findFirst<WegsteinPaintPiece>(
      elements, PaintPieceWegstein,
      [=](const WegsteinPaintPiece& e) { return e.path == path && e.step == step; });
  if (stone == nullptr || stone->match == nullptr) return StonePosition{0, 0};
  return stone->stonePosition(stone->path, stone->step, stone->match);
}

// The leading :: picks the free function that takes a mode. Without it the name would mean this
// member, which takes no argument.
bool BoardView::isLanMode() const { return ::isLanMode(gameMode); }

bool BoardView::isMoorvaleMode() const { return ::isMoorvaleMode(gameMode); }

void BoardView::tutorialShowCardDeck() {
  if (CardDeckPaintPiece* deck = findCardDeck()) deck->tutorialShow();
}

// The look selects the picture before the tile's own tutorial step runs: 0 is the clover, 1 to 3
// are entries 0 to 2 of pointTileSprites, so look 2 takes entry 1, and 13 is the wish stone.
void BoardView::tutorialShowBonusTile(int32_t tileIndex, int32_t look, int32_t a, int32_t b) {
  WegkartePaintPiece* tile = findBonusTile(tileIndex);
  if (tile == nullptr) return;
  if (look == 0)
    tile->sprite = cloverTileSprite;
  else if (look >= 1 && look <= 3)
    tile->sprite = pointTileSprites[look - 1];
  else if (look == 13)
    tile->sprite = wishStoneTileSprite;
  // Every other look keeps the current picture.
  tile->tutorialShow(this, a, b);
}

void BoardView::tutorialShowHand() {
  SpielerhandPaintPiece* hand = findFirst<SpielerhandPaintPiece>(
      elements, PaintPieceSpielerhand, [](const SpielerhandPaintPiece& e) { return e.colorIndex == 0; });
  if (hand != nullptr) hand->tutorialShow(this);
}

// The tutorial deals to seat 0 only. A slot outside the table finds no card, and the call then
// does nothing.
void BoardView::tutorialDealHandCard(int32_t handSlot, int32_t colour, int32_t value) {
  if (CardHandPaintPiece* card = findHandCard(0, handSlot)) card->tutorialDeal(this, colour, value);
}

void BoardView::tutorialShowPlayerStatus() {
  for (BasePaintPiece* element : elements)
    if (auto* panel = elementAs<PlayerStatusPaintPiece>(element, PaintPiecePlayerStatus))
      panel->tutorialShow();
}

void BoardView::tutorialShowFigures() {
  for (BasePaintPiece* element : elements)
    if (auto* figure = elementAs<SpielfigurPaintPiece>(element, PaintPieceSpielfigur))
      figure->tutorialShow(this);
}

void BoardView::tutorialHighlightPointTiles() {
  for (BasePaintPiece* element : elements) {
    if (element->type != PaintPieceWegkarte) continue;
    // Point tiles are recognised by comparing picture pointers, so a tile counts only while it
    // shows one of these three. The null test comes first because a tile without a picture would
    // otherwise match an entry that is null.
    const bool pointTile = element->sprite != nullptr &&
                           (element->sprite == pointTileSprites[0] ||
                            element->sprite == pointTileSprites[1] || element->sprite == pointTileSprites[2]);
    // State 9 is the pulsing glow. A tile that already has it keeps its current pulse colour, so a
    // repeated call does not reset it.
    if (pointTile && element->state != 9) {
      element->state = 9;
      element->pulseColor = 0x00FFFFFFu;
    }
  }
}
