/*
 * Creates the board's elements with plain new and passes the arguments on unchanged, so these
 * defaults choose no pictures and check nothing themselves. BoardView asks its current factory for
 * an element and puts the returned pointer into its own list, which later deletes it. The
 * functions share no state and can be called in any order. standard() supplies the object the view
 * uses until another factory is set.
 */
#include "presentation/board/BoardElementFactory.h"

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

RowColorPaintPiece* BoardElementFactory::makeRowColor(PaintPieceSprite* sprite, int32_t colorIndex) {
  // The bodies need the piece headers above, because new requires the complete type and the
  // factory's own header merely declares the classes.
  return new RowColorPaintPiece(sprite, colorIndex);
}

SpielerhandPaintPiece* BoardElementFactory::makeSpielerhand(PaintPieceSprite* sprite, int32_t colorIndex) {
  return new SpielerhandPaintPiece(sprite, colorIndex);
}

PlayerStatusPaintPiece* BoardElementFactory::makePlayerStatus(
    int32_t colorIndex, PaintPieceSprite* panelSprite, PaintPieceSprite** cardSprites,
    PaintPieceSprite* wishStoneSprite, PaintPieceSprite* coinSprite, PaintPieceSprite** rowMarkerSprites,
    PaintPieceSprite** detailSprites, PaintPieceSprite* const* symbolPictures) {
  // The four picture arrays arrive as bare pointers without lengths, so the caller must supply as
  // many entries as the panel reads. In a campaign the view passes an array of null symbol
  // pictures.
  return new PlayerStatusPaintPiece(colorIndex, panelSprite, cardSprites, wishStoneSprite, coinSprite,
                                    rowMarkerSprites, detailSprites, symbolPictures);
}

CardDeckPaintPiece* BoardElementFactory::makeCardDeck(PaintPieceSprite** heightSprites) {
  return new CardDeckPaintPiece(heightSprites);
}

DropDeckPaintPiece* BoardElementFactory::makeDropDeck(PaintPieceSprite** cardSprites, int32_t colorIndex) {
  // The whole card bank goes in beside the colour, not a slice of it; the cards of colour 2 start
  // at entry 2 * 11 = 22.
  return new DropDeckPaintPiece(cardSprites, colorIndex);
}

WegkartePaintPiece* BoardElementFactory::makeWegkarte(int32_t tileIndex, PaintPieceSprite* sprite,
                                                      bool isSkull, bool isBigPoints) {
  // The sprite may be null: the view builds ordinary tiles that way, while skull and big-point
  // tiles come with a picture and one flag set.
  return new WegkartePaintPiece(tileIndex, sprite, isSkull, isBigPoints);
}

SpielfigurPaintPiece* BoardElementFactory::makeSpielfigur(PaintPieceSprite* normalSprite, int32_t colorIndex,
                                                          PaintPieceSprite* doubleSprite,
                                                          PaintPieceSprite* symbolSprite,
                                                          PaintPieceSprite** countSprites,
                                                          int32_t pieceIndex) {
  return new SpielfigurPaintPiece(normalSprite, colorIndex, doubleSprite, symbolSprite, countSprites,
                                  pieceIndex);
}

WunschsteinTabellePaintPiece* BoardElementFactory::makeWunschsteinTabelle(PaintPieceSprite* sprite) {
  return new WunschsteinTabellePaintPiece(sprite);
}

CoinStackPaintPiece* BoardElementFactory::makeCoinStack(PaintPieceSprite* sprite) {
  return new CoinStackPaintPiece(sprite);
}

WegsteinPaintPiece* BoardElementFactory::makeWegstein(int32_t path, int32_t step,
                                                      PaintPieceSprite* placeholder) {
  // The view passes the first player's figure as placeholder for all stones, whatever their path.
  return new WegsteinPaintPiece(path, step, placeholder);
}

WegpunktePaintPiece* BoardElementFactory::makeWegpunkte(int32_t stepIndex) {
  return new WegpunktePaintPiece(stepIndex);
}

SolPunkteTafelPaintPiece* BoardElementFactory::makeSolPunkteTafel(PaintPieceSprite* sprite) {
  return new SolPunkteTafelPaintPiece(sprite);
}

SolBonusRepeatButtonPaintPiece* BoardElementFactory::makeSolBonusRepeatButton(PaintPieceSprite* sprite) {
  return new SolBonusRepeatButtonPaintPiece(sprite);
}

SolBonusPointsButtonPaintPiece* BoardElementFactory::makeSolBonusPointsButton(PaintPieceSprite* sprite) {
  return new SolBonusPointsButtonPaintPiece(sprite);
}

CardHandPaintPiece* BoardElementFactory::makeCardHand(PaintPieceSprite** cardSprites, int32_t playerIndex,
                                                      int32_t handSlot) {
  return new CardHandPaintPiece(cardSprites, playerIndex, handSlot);
}

NodeSelectionPaintPiece* BoardElementFactory::makeNodeSelection(PaintPieceSprite** glowSprites) {
  return new NodeSelectionPaintPiece(glowSprites);
}

BoardElementFactory& BoardElementFactory::standard() {
  // Built on the first call and returned by reference from then on, so the address that BoardView
  // stores stays valid until static objects are destroyed at program exit.
  static BoardElementFactory factory;
  return factory;
}
