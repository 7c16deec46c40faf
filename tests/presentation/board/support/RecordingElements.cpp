/*
 * Each recorder derives from a real board element and inherits its constructors, so the view can
 * build, find and cast it like the real one, while the overridden operations just add a line to
 * one shared list. RecordingFactory hands these recorders to the view. note() stores a call with
 * the phases the view is in at that moment and then runs the hook. Operations that are not
 * overridden still run the element's own code. The list and the hook are shared by the whole
 * program and keep their contents until someone resets them, which the test fixture does around
 * each test.
 */
#include "support/RecordingElements.h"

#include <algorithm>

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
#include "presentation/board/WegpunktePaintPiece.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/board/WunschsteinTabellePaintPiece.h"

using xq::druvan::Match;

namespace boardtest {

namespace {

// Empty until setCallHook() fills it; note() tests for that before calling.
CallHook gHook;

// The entry is stored before the hook runs, so a hook that reads elementCalls() finds its own call
// as the last one. A call that comes without a view is filed under refresh phase -1 and intro
// phase -1.
void note(BasePaintPiece& element, BoardView* view, const std::string& what) {
  elementCalls().push_back(
      {view != nullptr ? view->refreshPhase : -1, view != nullptr ? view->introPhase : -1, what});
  if (gHook) gHook(element, what);
}

// The operations every recorder notes in place of its work.
#define RECORD_SETUP_AND_SYNC(name)                                            \
  void setup(Match*, BoardView* v) override { note(*this, v, name ".setup"); } \
  void sync(Match*, BoardView* v) override { note(*this, v, name ".sync"); }

// Neither setup nor sync reaches the base class here or in the other recorders. Fields the real
// operations would fill, such as active or playerIndex, keep their earlier values until a test
// sets them by hand.
class RecRowColor : public RowColorPaintPiece {
 public:
  using RowColorPaintPiece::RowColorPaintPiece;
  // The argument must be a string literal, because the macro joins it to the suffix at compile
  // time: "sign" becomes "sign.setup" and "sign.sync".
  RECORD_SETUP_AND_SYNC("sign")
};

class RecSpielerhand : public SpielerhandPaintPiece {
 public:
  using SpielerhandPaintPiece::SpielerhandPaintPiece;
  RECORD_SETUP_AND_SYNC("frame")
  void tutorialShow(BoardView* v) override { note(*this, v, "frame.tutorialShow"); }
};

// Besides setup and sync, this notes the score steps one by one, so a test can check their order:
// piece score, bonus score, commit.
class RecPlayerStatus : public PlayerStatusPaintPiece {
 public:
  using PlayerStatusPaintPiece::PlayerStatusPaintPiece;
  RECORD_SETUP_AND_SYNC("panel")
  void followShownPlayer(Match*, BoardView* v) override { note(*this, v, "panel.follow"); }
  void refreshPieceScore(Match*, BoardView* v) override { note(*this, v, "panel.pieceScore"); }
  void refreshBonusScore(Match*, BoardView* v) override {
    // Kept for commitCounters(), which has no view to read the phases from.
    lastView = v;
    note(*this, v, "panel.bonusScore");
  }
  // Takes no view: noted with the one of the bonus-score call that comes just before it.
  void commitCounters() override { note(*this, lastView, "panel.commit"); }
  // Null until the first bonus-score call, so a commit before that is filed under phase -1. The
  // view is borrowed and has to be alive when the commit is noted.
  BoardView* lastView = nullptr;
};

class RecCardDeck : public CardDeckPaintPiece {
 public:
  using CardDeckPaintPiece::CardDeckPaintPiece;
  RECORD_SETUP_AND_SYNC("deck")
  void startRemovedCardsFlight(Match*, BoardView* v) override { note(*this, v, "deck.flight"); }
  // This operation gets no view, so its entry has -1 for both phases and callsInRefreshPhase()
  // finds it under -1. The caller is told true although nothing was shown.
  bool tutorialShow() override {
    note(*this, nullptr, "deck.tutorialShow");
    return true;
  }
};

class RecDropDeck : public DropDeckPaintPiece {
 public:
  using DropDeckPaintPiece::DropDeckPaintPiece;
  RECORD_SETUP_AND_SYNC("pile")
};

// The two numbers of tutorialShow go into the text, which lets a test check the arguments too: 2
// and 6 are noted as "tile.tutorialShow 2 6".
class RecWegkarte : public WegkartePaintPiece {
 public:
  using WegkartePaintPiece::WegkartePaintPiece;
  RECORD_SETUP_AND_SYNC("tile")
  void tutorialShow(BoardView* v, int32_t a, int32_t b) override {
    note(*this, v, "tile.tutorialShow " + std::to_string(a) + " " + std::to_string(b));
  }
};

class RecSpielfigur : public SpielfigurPaintPiece {
 public:
  using SpielfigurPaintPiece::SpielfigurPaintPiece;
  RECORD_SETUP_AND_SYNC("figure")
  void followShownPlayer(Match*, BoardView* v) override { note(*this, v, "figure.follow"); }
  void tutorialShow(BoardView* v) override { note(*this, v, "figure.tutorialShow"); }
};

class RecWunschsteinTabelle : public WunschsteinTabellePaintPiece {
 public:
  using WunschsteinTabellePaintPiece::WunschsteinTabellePaintPiece;
  RECORD_SETUP_AND_SYNC("table")
};

class RecCoinStack : public CoinStackPaintPiece {
 public:
  using CoinStackPaintPiece::CoinStackPaintPiece;
  RECORD_SETUP_AND_SYNC("coins")
};

class RecWegstein : public WegsteinPaintPiece {
 public:
  using WegsteinPaintPiece::WegsteinPaintPiece;
  RECORD_SETUP_AND_SYNC("stone")
};

class RecWegpunkte : public WegpunktePaintPiece {
 public:
  using WegpunktePaintPiece::WegpunktePaintPiece;
  RECORD_SETUP_AND_SYNC("label")
};

// The three refreshes have names of their own, so that a test can tell which part of the score the
// view asked for in which phase.
class RecSolPunkteTafel : public SolPunkteTafelPaintPiece {
 public:
  using SolPunkteTafelPaintPiece::SolPunkteTafelPaintPiece;
  RECORD_SETUP_AND_SYNC("board")
  void refreshPieceScore(Match*, BoardView* v) override { note(*this, v, "board.pieceScore"); }
  void refreshBonusScore(Match*, BoardView* v) override { note(*this, v, "board.bonusScore"); }
  void refreshTotal(Match*, BoardView* v) override { note(*this, v, "board.total"); }
};

class RecRepeatButton : public SolBonusRepeatButtonPaintPiece {
 public:
  using SolBonusRepeatButtonPaintPiece::SolBonusRepeatButtonPaintPiece;
  RECORD_SETUP_AND_SYNC("repeat")
};

class RecPointsButton : public SolBonusPointsButtonPaintPiece {
 public:
  using SolBonusPointsButtonPaintPiece::SolBonusPointsButtonPaintPiece;
  RECORD_SETUP_AND_SYNC("points")
};

// Placing, receiving and committing a card are noted separately from sync, so their order within a
// refresh can be checked. A tutorial deal also notes colour and value: 2 and 7 give
// "card.tutorialDeal 2 7".
class RecCardHand : public CardHandPaintPiece {
 public:
  using CardHandPaintPiece::CardHandPaintPiece;
  RECORD_SETUP_AND_SYNC("card")
  void placeForShownPlayer(Match*, BoardView* v) override { note(*this, v, "card.place"); }
  void receiveCard(Match*, BoardView* v) override { note(*this, v, "card.receive"); }
  void commitCard(Match*, BoardView* v) override { note(*this, v, "card.commit"); }
  void tutorialDeal(BoardView* v, int32_t colour, int32_t value) override {
    note(*this, v, "card.tutorialDeal " + std::to_string(colour) + " " + std::to_string(value));
  }
};

class RecNodeSelection : public NodeSelectionPaintPiece {
 public:
  using NodeSelectionPaintPiece::NodeSelectionPaintPiece;
  RECORD_SETUP_AND_SYNC("marker")
};

#undef RECORD_SETUP_AND_SYNC

}  // namespace

// The list is made on first use and handed out by reference, so callers clear it through the same
// function. It must not be cleared while one of the loops below walks over it.
std::vector<ElementCall>& elementCalls() {
  static std::vector<ElementCall> calls;
  return calls;
}

// Passing nullptr builds an empty function, which switches the hook off.
void setCallHook(CallHook hook) { gHook = std::move(hook); }

// Returns copies of the texts, so the result stays valid after the list is cleared. A phase
// without calls gives an empty vector.
std::vector<std::string> callsInRefreshPhase(int phase) {
  std::vector<std::string> out;
  for (const ElementCall& call : elementCalls())
    if (call.refreshPhase == phase) out.push_back(call.what);
  return out;
}

// A phase is added the first time it turns up: calls in phases 2, 0, 2, 1 give 2, 0, 1. Calls
// noted without a view add -1.
std::vector<int> refreshPhasesCalled() {
  std::vector<int> out;
  for (const ElementCall& call : elementCalls())
    if (std::find(out.begin(), out.end(), call.refreshPhase) == out.end()) out.push_back(call.refreshPhase);
  return out;
}

// As in the other make functions, the factory keeps no pointer to the new element, so the caller
// becomes its sole holder.
RowColorPaintPiece* RecordingFactory::makeRowColor(PaintPieceSprite* sprite, int32_t colorIndex) {
  return new RecRowColor(sprite, colorIndex);
}

SpielerhandPaintPiece* RecordingFactory::makeSpielerhand(PaintPieceSprite* sprite, int32_t colorIndex) {
  return new RecSpielerhand(sprite, colorIndex);
}

// The arguments go on unchanged to the real constructor, so what it derives from them, such as the
// colour index tests look at, is the same as on a real panel.
PlayerStatusPaintPiece* RecordingFactory::makePlayerStatus(
    int32_t colorIndex, PaintPieceSprite* panelSprite, PaintPieceSprite** cardSprites,
    PaintPieceSprite* wishStoneSprite, PaintPieceSprite* coinSprite, PaintPieceSprite** rowMarkerSprites,
    PaintPieceSprite** detailSprites, PaintPieceSprite* const* symbolPictures) {
  return new RecPlayerStatus(colorIndex, panelSprite, cardSprites, wishStoneSprite, coinSprite,
                             rowMarkerSprites, detailSprites, symbolPictures);
}

CardDeckPaintPiece* RecordingFactory::makeCardDeck(PaintPieceSprite** heightSprites) {
  return new RecCardDeck(heightSprites);
}

DropDeckPaintPiece* RecordingFactory::makeDropDeck(PaintPieceSprite** cardSprites, int32_t colorIndex) {
  return new RecDropDeck(cardSprites, colorIndex);
}

WegkartePaintPiece* RecordingFactory::makeWegkarte(int32_t tileIndex, PaintPieceSprite* sprite, bool isSkull,
                                                   bool isBigPoints) {
  return new RecWegkarte(tileIndex, sprite, isSkull, isBigPoints);
}

// Colour and piece index reach the real constructor, which is how tests can still tell the
// recorded figures apart.
SpielfigurPaintPiece* RecordingFactory::makeSpielfigur(PaintPieceSprite* normalSprite, int32_t colorIndex,
                                                       PaintPieceSprite* doubleSprite,
                                                       PaintPieceSprite* symbolSprite,
                                                       PaintPieceSprite** countSprites, int32_t pieceIndex) {
  return new RecSpielfigur(normalSprite, colorIndex, doubleSprite, symbolSprite, countSprites, pieceIndex);
}

WunschsteinTabellePaintPiece* RecordingFactory::makeWunschsteinTabelle(PaintPieceSprite* sprite) {
  return new RecWunschsteinTabelle(sprite);
}

CoinStackPaintPiece* RecordingFactory::makeCoinStack(PaintPieceSprite* sprite) {
  return new RecCoinStack(sprite);
}

WegsteinPaintPiece* RecordingFactory::makeWegstein(int32_t path, int32_t step,
                                                   PaintPieceSprite* placeholder) {
  return new RecWegstein(path, step, placeholder);
}

WegpunktePaintPiece* RecordingFactory::makeWegpunkte(int32_t stepIndex) {
  return new RecWegpunkte(stepIndex);
}

SolPunkteTafelPaintPiece* RecordingFactory::makeSolPunkteTafel(PaintPieceSprite* sprite) {
  return new RecSolPunkteTafel(sprite);
}

SolBonusRepeatButtonPaintPiece* RecordingFactory::makeSolBonusRepeatButton(PaintPieceSprite* sprite) {
  return new RecRepeatButton(sprite);
}

SolBonusPointsButtonPaintPiece* RecordingFactory::makeSolBonusPointsButton(PaintPieceSprite* sprite) {
  return new RecPointsButton(sprite);
}

CardHandPaintPiece* RecordingFactory::makeCardHand(PaintPieceSprite** cardSprites, int32_t playerIndex,
                                                   int32_t handSlot) {
  return new RecCardHand(cardSprites, playerIndex, handSlot);
}

NodeSelectionPaintPiece* RecordingFactory::makeNodeSelection(PaintPieceSprite** glowSprites) {
  return new RecNodeSelection(glowSprites);
}

}  // namespace boardtest
