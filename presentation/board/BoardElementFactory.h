/*
 * Declares one virtual make function per element class, so a subclass can replace some and inherit
 * the rest. The results are raw pointers that pass to the caller; BoardView skips a null result
 * and deletes the others itself. The view keeps a plain pointer to its factory, which has to stay
 * alive as long as the view may build with it.
 */
#pragma once
// Makes the board view's elements. The view builds every element through one factory,
// so a caller can hand it elements of its own subclasses (tests record the calls).

#include <cstdint>

// Forward declarations are enough here, since the functions take and return pointers; code that
// creates or deletes a piece, or converts it to its base class, needs the full header.
class PaintPieceSprite;
class CardDeckPaintPiece;
class CardHandPaintPiece;
class CoinStackPaintPiece;
class DropDeckPaintPiece;
class NodeSelectionPaintPiece;
class PlayerStatusPaintPiece;
class RowColorPaintPiece;
class SolBonusPointsButtonPaintPiece;
class SolBonusRepeatButtonPaintPiece;
class SolPunkteTafelPaintPiece;
class SpielerhandPaintPiece;
class SpielfigurPaintPiece;
class WegkartePaintPiece;
class WegpunktePaintPiece;
class WegsteinPaintPiece;
class WunschsteinTabellePaintPiece;

class BoardElementFactory {
 public:
  // Lets a subclass be destroyed through a base pointer. The view's destructor does not delete the
  // factory.
  virtual ~BoardElementFactory() = default;

  virtual RowColorPaintPiece* makeRowColor(PaintPieceSprite* sprite, int32_t colorIndex);
  virtual SpielerhandPaintPiece* makeSpielerhand(PaintPieceSprite* sprite, int32_t colorIndex);
  virtual PlayerStatusPaintPiece* makePlayerStatus(
      int32_t colorIndex, PaintPieceSprite* panelSprite, PaintPieceSprite** cardSprites,
      PaintPieceSprite* wishStoneSprite, PaintPieceSprite* coinSprite, PaintPieceSprite** rowMarkerSprites,
      PaintPieceSprite** detailSprites, PaintPieceSprite* const* symbolPictures);
  // heightSprites is the start of the bank's five pile pictures, where index 0 is height 1.
  virtual CardDeckPaintPiece* makeCardDeck(PaintPieceSprite** heightSprites);
  virtual DropDeckPaintPiece* makeDropDeck(PaintPieceSprite** cardSprites, int32_t colorIndex);
  virtual WegkartePaintPiece* makeWegkarte(int32_t tileIndex, PaintPieceSprite* sprite, bool isSkull,
                                           bool isBigPoints);
  virtual SpielfigurPaintPiece* makeSpielfigur(PaintPieceSprite* normalSprite, int32_t colorIndex,
                                               PaintPieceSprite* doubleSprite, PaintPieceSprite* symbolSprite,
                                               PaintPieceSprite** countSprites, int32_t pieceIndex);
  virtual WunschsteinTabellePaintPiece* makeWunschsteinTabelle(PaintPieceSprite* sprite);
  virtual CoinStackPaintPiece* makeCoinStack(PaintPieceSprite* sprite);
  // path and step both count from 0.
  virtual WegsteinPaintPiece* makeWegstein(int32_t path, int32_t step, PaintPieceSprite* placeholder);
  virtual WegpunktePaintPiece* makeWegpunkte(int32_t stepIndex);
  virtual SolPunkteTafelPaintPiece* makeSolPunkteTafel(PaintPieceSprite* sprite);
  virtual SolBonusRepeatButtonPaintPiece* makeSolBonusRepeatButton(PaintPieceSprite* sprite);
  virtual SolBonusPointsButtonPaintPiece* makeSolBonusPointsButton(PaintPieceSprite* sprite);
  virtual CardHandPaintPiece* makeCardHand(PaintPieceSprite** cardSprites, int32_t playerIndex,
                                           int32_t handSlot);
  virtual NodeSelectionPaintPiece* makeNodeSelection(PaintPieceSprite** glowSprites);

  // The factory of the real element classes.
  static BoardElementFactory& standard();
};
