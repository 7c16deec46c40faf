#pragma once
// Board elements that record the operations the board view calls on them instead of
// doing their work, and the factory that makes them. Each call is noted with the view's
// refresh and intro phase at that moment.

#include <functional>
#include <string>
#include <vector>

#include "presentation/board/BoardElementFactory.h"

class BoardView;
class BasePaintPiece;

namespace boardtest {

struct ElementCall {
  int refreshPhase;
  int introPhase;
  std::string what;  // "<element>.<operation>", e.g. "figure.sync"
};

// Every call noted since the last clear.
std::vector<ElementCall>& elementCalls();

// Runs on every noted call (after noting it); tests use it to start animations.
using CallHook = std::function<void(BasePaintPiece& element, const std::string& what)>;
void setCallHook(CallHook hook);

// The calls noted while the refresh phase was the given one, in order.
std::vector<std::string> callsInRefreshPhase(int phase);
// The distinct refresh phases in which calls were noted, in order of their first call.
std::vector<int> refreshPhasesCalled();

class RecordingFactory : public BoardElementFactory {
 public:
  RowColorPaintPiece* makeRowColor(PaintPieceSprite* sprite, int32_t colorIndex) override;
  SpielerhandPaintPiece* makeSpielerhand(PaintPieceSprite* sprite, int32_t colorIndex) override;
  PlayerStatusPaintPiece* makePlayerStatus(int32_t colorIndex, PaintPieceSprite* panelSprite,
                                           PaintPieceSprite** cardSprites, PaintPieceSprite* wishStoneSprite,
                                           PaintPieceSprite* coinSprite, PaintPieceSprite** rowMarkerSprites,
                                           PaintPieceSprite** detailSprites,
                                           PaintPieceSprite* const* symbolPictures) override;
  CardDeckPaintPiece* makeCardDeck(PaintPieceSprite** heightSprites) override;
  DropDeckPaintPiece* makeDropDeck(PaintPieceSprite** cardSprites, int32_t colorIndex) override;
  WegkartePaintPiece* makeWegkarte(int32_t tileIndex, PaintPieceSprite* sprite, bool isSkull,
                                   bool isBigPoints) override;
  SpielfigurPaintPiece* makeSpielfigur(PaintPieceSprite* normalSprite, int32_t colorIndex,
                                       PaintPieceSprite* doubleSprite, PaintPieceSprite* symbolSprite,
                                       PaintPieceSprite** countSprites, int32_t pieceIndex) override;
  WunschsteinTabellePaintPiece* makeWunschsteinTabelle(PaintPieceSprite* sprite) override;
  CoinStackPaintPiece* makeCoinStack(PaintPieceSprite* sprite) override;
  WegsteinPaintPiece* makeWegstein(int32_t path, int32_t step, PaintPieceSprite* placeholder) override;
  WegpunktePaintPiece* makeWegpunkte(int32_t stepIndex) override;
  SolPunkteTafelPaintPiece* makeSolPunkteTafel(PaintPieceSprite* sprite) override;
  SolBonusRepeatButtonPaintPiece* makeSolBonusRepeatButton(PaintPieceSprite* sprite) override;
  SolBonusPointsButtonPaintPiece* makeSolBonusPointsButton(PaintPieceSprite* sprite) override;
  CardHandPaintPiece* makeCardHand(PaintPieceSprite** cardSprites, int32_t playerIndex,
                                   int32_t handSlot) override;
  NodeSelectionPaintPiece* makeNodeSelection(PaintPieceSprite** glowSprites) override;
};

}  // namespace boardtest
