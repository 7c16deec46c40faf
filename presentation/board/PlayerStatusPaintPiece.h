#pragma once
// The panel of one seat: name, strength and final rank, time, counters, score and the six rows
// of laid cards; also the spinning flight of a card put away for the discard bonus.

#include <cstdint>

#include "presentation/board/BasePaintPiece.h"
#include "presentation/layout/LayoutData.h"

constexpr int PanelCounterCount = 6;  // wish stones, then the symbols of kinds 25, 23, 21, 24, 22
constexpr int PanelRowColours = 6;
constexpr int PanelRowPlaces = 22;
constexpr int PanelSymbolPictures = 7;  // five symbol kinds, the total, none

struct PlayerSlot;

namespace xq::druvan {
class Player;
}

class PlayerStatusPaintPiece : public BasePaintPiece {
 public:
  PaintPieceSprite** cardSprites;  // the 66 card pictures; not owned
  PaintPieceSprite* wishStoneSprite;
  PaintPieceSprite* coinSprite;
  PaintPieceSprite** rowMarkerSprites;  // six, by card colour
  PaintPieceSprite** detailSprites;     // four, by player colour
  int32_t playerIndex = -1;
  int32_t colorIndex;
  int32_t shownCounts[PanelCounterCount] = {};
  int32_t newCounts[PanelCounterCount] = {};
  int32_t shownCoinPoints = 0;
  int32_t newCoinPoints = 0;
  int32_t pieceScore = 0;
  int32_t bonusScore = 0;
  int32_t panelSlot = 0;
  int32_t rows[PanelRowColours][PanelRowPlaces];
  bool tutorialScoreGlow = false;
  bool detailShown = false;
  int32_t detailColor = 0;
  bool rankShown = false;
  int32_t rank = 0;
  bool blinkLastCards = false;
  bool bonusDiscardRunning = false;
  bool bonusDiscardLanded = false;  // the flight ended in this frame: the card is drawn on its pile
  int32_t bonusDiscardColor = -1;
  float blinkStart = 0;
  int32_t hoverRow = -1;
  bool tooltipVisible = false;  // the in-game screen asks for the tooltip of tooltipRow
  int32_t tooltipRow = -1;      // colour row 0-5 whose cards the tooltip lists
  float bonusDiscardElapsed = 0;
  float bonusDiscardRotation = 0;
  float bonusDiscardX = 0;
  float bonusDiscardY = 0;
  float bonusDiscardStartX = -1.0f;
  float bonusDiscardStartY = -1.0f;
  PaintPieceSprite* symbolSprites[5] = {};  // in the order of the symbol counts
  PaintPieceSprite* symbolSumSprite = nullptr;
  PaintPieceSprite* noSymbolSprite = nullptr;

  // The board view passes the seven symbol pictures as it holds them: the wish-stone
  // pictures 2, 1, 3, 5, 4 (the kinds 21, 25, 22, 23, 24), the coloured total and the
  // empty one; all null in a campaign match.
  PlayerStatusPaintPiece(int32_t colorIndex, PaintPieceSprite* panelSprite, PaintPieceSprite** cardSprites,
                         PaintPieceSprite* wishStoneSprite, PaintPieceSprite* coinSprite,
                         PaintPieceSprite** rowMarkerSprites, PaintPieceSprite** detailSprites,
                         PaintPieceSprite* const symbolPictures[PanelSymbolPictures]);

  void reset() override;
  void setup(xq::druvan::Match* match, BoardView* view) override;
  void sync(xq::druvan::Match* match, BoardView* view) override;
  bool isAnimating() const override;
  void render(xq::druvan::Match* match, BoardView* view) override;
  virtual void refreshPieceScore(xq::druvan::Match* match, BoardView* view);
  virtual void refreshBonusScore(xq::druvan::Match* match, BoardView* view);
  virtual void readUnplacedPieces(xq::druvan::Match* match, BoardView* view);
  virtual void followShownPlayer(xq::druvan::Match* match, BoardView* view);
  // Shows the counters last read (with the count sound when one changed).
  virtual void commitCounters();
  virtual void renderTutorial(BoardView* view);
  virtual void unusedRefresh(xq::druvan::Match* match, BoardView* view);
  virtual void unusedSetting(int32_t value);
  virtual void tutorialShow();
  virtual void tutorialAddRowCard(int32_t colour, int32_t value);
  virtual void tutorialAddPieceScore(int32_t points);
  virtual void tutorialAddBonusScore(int32_t points);
  virtual void tutorialAddWishStone();

  // More than 8 places of the row hold a card.
  bool isRowOverflowing(int32_t colour) const;
  // The places of the row that hold a card (0-22).
  int32_t rowCardCount(int32_t colour) const;
  // Starts the spinning flight of the row's last card onto its discard pile.
  void startBonusDiscardAnimation(int32_t colour);
  // One frame of that flight (dt seconds, scaled by the game speed); the drawing shows
  // the card where the step left it, in place of the row's last card. A flight of a row
  // without cards ends at once.
  void stepBonusDiscard(float dt);

  // The top-left corner of a row's tooltip box of that size, for the panel's top-left
  // corner and the row's first card place (design points).
  struct TooltipBox {
    float left, top;
  };
  static TooltipBox tooltipBox(LayoutPoint panel, LayoutPoint rowTop, float width, float height);
  // While the in-game screen asks for it: every card of the tooltip's row in a dark box
  // outside the panel. The board view draws it after all its elements, so that no panel
  // below this one and no card covers the box.
  void renderTooltip();

  // The screen place of a panel slot 0-3 (the single panel of a campaign match).
  static LayoutPoint panelPlace(int32_t slot, bool campaignMatch);
  // Where the card at visible place j of the row of the colour stands on a panel.
  static LayoutPoint rowCardPlace(LayoutPoint panel, int32_t colour, int32_t place, bool campaignMatch);

  // What announces a completed set of Moorvale symbols: the in-game screen installs
  // its wish-stone notice here (null: nothing is shown).
  using WishStoneNotice = void (*)(xq::druvan::Match* match);
  static void setWishStoneNotice(WishStoneNotice notice);

 private:
  // The seat's player in the match, or null.
  xq::druvan::Player* seat(xq::druvan::Match* match) const;
  // The seat's record in the view's seat array, or null.
  const PlayerSlot* slotOf(const BoardView* view) const;
  void readCounters(xq::druvan::Match* match, int32_t counts[PanelCounterCount]) const;
  // The panel's 0.6 s glow (also the score's glow pass).
  void startScoreGlow();
  // Slides the panel to its slot from below the screen or beyond its right edge.
  void slideIn(bool campaignMatch);
  void drawScore();
  void drawRows(bool campaignMatch, bool plain);
  void drawOverflowMarkers(bool campaignMatch);
  void drawDetail();
  void drawPicture(PaintPieceSprite* picture, float px, float py) const;

  bool campaignPanel_ = false;  // set up for a campaign match: the rows' campaign places
};
