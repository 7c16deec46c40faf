#pragma once
// The board of one match: it owns every board element and the bank of pictures they
// share, decides when each element looks at the match (the intro and the refresh
// sequences), updates and draws the elements in their draw order, marks the figures
// under the mouse, shows the final ranking and answers the lookups through which the
// screens, the LAN handlers and the elements find an element or its place.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "presentation/board/GameMode.h"
#include "presentation/board/WegsteinPaintPiece.h"
#include "presentation/layout/LayoutData.h"

struct PlayerSlot;
class BasePaintPiece;
class BoardElementFactory;
class CardDeckPaintPiece;
class CardHandPaintPiece;
class CoinStackPaintPiece;
class DropDeckPaintPiece;
class PaintPieceSprite;
class PlayerStatusPaintPiece;
class RowColorPaintPiece;
class SolBonusPointsButtonPaintPiece;
class SolBonusRepeatButtonPaintPiece;
class SolPunkteTafelPaintPiece;
class SpielerhandPaintPiece;
class SpielfigurPaintPiece;
class WegkartePaintPiece;
class WunschsteinTabellePaintPiece;

namespace xq::druvan {
class Match;
}

// The refresh phases: 3 idle, 4 to 16 a requested refresh, 17 one finished.
constexpr int32_t RefreshPhaseIdle = 3;
constexpr int32_t RefreshPhaseFirst = 4;
constexpr int32_t RefreshPhaseDeckSync = 15;  // runs even while elements animate
constexpr int32_t RefreshPhaseFinished = 17;
constexpr int32_t IntroPhaseDone = 6;

constexpr int PlayerColourCount = 4;
constexpr int CardColourCount = 6;
constexpr int CardValueCount = 11;
constexpr int BoardSpriteCount = 155;

// The board's pictures by name, shared by the elements. Every picture is owned by the
// board view's picture store; these fields only point into it. A picture that failed to
// load is an empty sprite.
struct BoardSpriteBank {
  PaintPieceSprite* figureSprites[PlayerColourCount] = {};
  PaintPieceSprite* doubleFigureSprites[PlayerColourCount] = {};
  PaintPieceSprite* symbolFigureSprite = nullptr;
  PaintPieceSprite* groupCountSprites[4] = {};  // 2 to 5 waiting pieces
  PaintPieceSprite* handSprites[PlayerColourCount] = {};
  PaintPieceSprite* solitaireHandSprite = nullptr;
  PaintPieceSprite* pointTileSprites[3] = {};          // 1 to 3 points
  PaintPieceSprite* campaignPointTileSprites[8] = {};  // 10 to 80 points
  PaintPieceSprite* bigPointTileSprite = nullptr;
  PaintPieceSprite* skullTileSprite = nullptr;
  PaintPieceSprite* cardTileSprite = nullptr;
  PaintPieceSprite* extraCardTileSprites[3] = {};  // 2 to 4 cards
  PaintPieceSprite* cloverTileSprite = nullptr;
  PaintPieceSprite* wishStoneTileSprite = nullptr;
  PaintPieceSprite* wishStoneSprites[7] = {};  // 1 to 5, coloured, none
  PaintPieceSprite* cardTileSprite2 = nullptr;
  PaintPieceSprite* coinSprite = nullptr;
  PaintPieceSprite* coinBackgroundSprite = nullptr;
  PaintPieceSprite* cardSprites[CardColourCount * CardValueCount] = {};  // colour * 11 + value
  PaintPieceSprite* drawPileSprites[5] = {};                             // heights 1 to 5
  PaintPieceSprite* panelSprites[PlayerColourCount] = {};
  PaintPieceSprite* panelPointsSprites[6] = {};
  PaintPieceSprite* panelDetailSprites[PlayerColourCount] = {};
  PaintPieceSprite* timeOverSprite = nullptr;
  PaintPieceSprite* connectionLostSprite = nullptr;
  PaintPieceSprite* playerLeftSprite = nullptr;
  PaintPieceSprite* signSprites[6] = {};
  PaintPieceSprite* moorvaleSignSprites[5] = {};
  PaintPieceSprite* stoneGlowSprites[6] = {};
  PaintPieceSprite* solitairePanelSprite = nullptr;
  PaintPieceSprite* solitairePointsSprite = nullptr;
  PaintPieceSprite* wishStoneTableSprite = nullptr;
};

class BoardView : public BoardSpriteBank {
 public:
  std::vector<BasePaintPiece*> elements;  // owned, in the order of building
  bool smallHands = false;
  int32_t refreshPhase = 0;
  int32_t introPhase = 0;
  int32_t shownPlayer = 0;
  PlayerSlot* playerSlots = nullptr;  // the in-game screen's four seat records; not owned
  GameMode gameMode = GameMode::Tutorial;
  bool hasTimeLimit = false;

  // Loads the picture bank (big hand pictures); the elements come with setup.
  BoardView();
  ~BoardView();
  BoardView(const BoardView&) = delete;
  BoardView& operator=(const BoardView&) = delete;

  // Where the elements come from (the standard factory unless replaced); the factory
  // must outlive the elements it made.
  void setElementFactory(BoardElementFactory* factory);

  // Pictures and element sets.
  void loadSpriteBank();
  void freeSpriteBank();
  // Switches the four hand pictures between the small (LAN) and the big ones.
  void setHandPictureSize(bool small);
  void deleteElements();
  void buildElements(xq::druvan::Match* match);
  void buildTutorialElements();

  // Set-up for a match (the slots may be null) and for the tutorial.
  void setup(PlayerSlot* slots, GameMode mode, bool timeLimit, xq::druvan::Match* match);
  void setupTutorial();

  // Sequences, once per frame while a match runs.
  void runIntroSequence(xq::druvan::Match* match);
  void runRefreshSequence(xq::druvan::Match* match);
  // Starts a refresh when the view is idle; otherwise nothing.
  void requestRefresh();
  void clearHighlights();
  // Marks the winners; true when a human seat ranks first (false with no match).
  bool showFinalRanking(xq::druvan::Match* match);

  // Per frame.
  void update(float dt);
  // The panels' card flights of the discard bonus, stepped once the screen's frame has
  // been updated, so that a flight started in a frame moves in it.
  void stepCardFlights(float dt);
  bool isAnimating() const;
  void render(xq::druvan::Match* match);
  // Makes the figures on the board node under the mouse translucent; (-1, -1) clears.
  void updateHover(float mouseX, float mouseY);

  // Lookups: the first element in building order that matches, or null.
  PlayerStatusPaintPiece* findPlayerStatus(int32_t playerIndex) const;
  SpielerhandPaintPiece* findFirstPlayerHand() const;
  WegkartePaintPiece* findBonusTile(int32_t tileIndex) const;
  WegsteinPaintPiece* findPathStart(int32_t path) const;
  CardHandPaintPiece* findHandCard(int32_t playerIndex, int32_t handSlot) const;
  SpielfigurPaintPiece* findFigure(int32_t playerIndex, int32_t pieceIndex) const;
  SpielfigurPaintPiece* findWaitingFigure(int32_t playerIndex, int32_t kind) const;
  CardDeckPaintPiece* findCardDeck() const;
  DropDeckPaintPiece* findDiscardPile(int32_t colorIndex) const;
  RowColorPaintPiece* findRowColor(int32_t colorIndex) const;
  SolBonusRepeatButtonPaintPiece* findBonusRepeatButton() const;
  SolBonusPointsButtonPaintPiece* findBonusPointsButton() const;
  WunschsteinTabellePaintPiece* findWishStoneTable() const;
  CoinStackPaintPiece* findCoinStack() const;
  SolPunkteTafelPaintPiece* findScoreBoard() const;

  // Positions, (0, 0) when the element is missing.
  LayoutPoint playerStatusPosition(int32_t playerIndex) const;
  LayoutPoint figurePosition(int32_t playerIndex, int32_t pieceIndex) const;
  // The n-th node marker, counting from 1.
  LayoutPoint nodeMarkerPosition(int32_t n) const;
  // The figure's place when it stands off the paths; the outputs (when given) tell
  // whether it is a double or a symbol figure and stay untouched otherwise.
  LayoutPoint waitingFigurePosition(int32_t playerIndex, int32_t pieceIndex, bool* isDouble,
                                    bool* isSymbol) const;
  StonePosition pathStonePosition(int32_t path, int32_t step) const;

  bool isLanMode() const;
  bool isMoorvaleMode() const;

  // Tutorial operations.
  void tutorialShowCardDeck();
  void tutorialShowBonusTile(int32_t tileIndex, int32_t look, int32_t a, int32_t b);
  void tutorialShowHand();
  void tutorialDealHandCard(int32_t handSlot, int32_t colour, int32_t value);
  void tutorialShowPlayerStatus();
  void tutorialShowFigures();
  void tutorialHighlightPointTiles();

 private:
  // One phase's calls on every element of the phase's types, in list order.
  void runIntroPhase(xq::druvan::Match* match);
  void runRefreshPhase(xq::druvan::Match* match);
  // Moorvale: brings the 25 tile elements up to the board's 47.
  void completeMoorvaleTiles(xq::druvan::Match* match);
  // The picture of the tile's bonus kind (kept for no bonus or an unknown kind).
  void chooseTilePicture(WegkartePaintPiece* tile, xq::druvan::Match* match);
  void addElement(BasePaintPiece* element);

  // The hand elements by seat and slot, as findHandCard finds them: the screens look
  // them up every frame. Built again once the element list has changed.
  static constexpr int HandIndexSlots = 8;
  void indexHandCards() const;
  mutable CardHandPaintPiece* handCards_[PlayerColourCount][HandIndexSlots] = {};
  mutable bool handIndexValid_ = false;
  mutable size_t handIndexedCount_ = 0;
  BoardElementFactory* factory_;
  // Owns every picture of the bank; the bank's fields point into it.
  std::vector<std::unique_ptr<PaintPieceSprite>> spriteStore_;
};
