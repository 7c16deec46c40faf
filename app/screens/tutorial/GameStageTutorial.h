#pragma once
// The tutorial: a fixed game between the user (player 0) and one opponent (player 1)
// shown on the in-game screen's board view, with a text box, hint pictures over the
// board and the Next and Exit buttons. The script is a table of steps
// (TutorialScript.cpp); each waits for nothing, for the board to come to rest or for
// a click on the piece it highlights, then acts on the board.

#include <cstdint>

#include "app/StageIds.h"
#include "app/screens/InputSnapshot.h"
#include "app/screens/game/RowTooltipHover.h"
#include "presentation/gui/GameStage.h"

class BoardView;
class BasePaintPiece;
class CardHandPaintPiece;

// The hint pictures laid over the board, by number.
constexpr int TutorialHintCount = 13;
constexpr int TutorialPictureCount = 9;  // the panel, then the eight hint pictures

// The script's two special steps.
constexpr int32_t TutorialStepWaitNext = 500;
constexpr int32_t TutorialStepEnd = 501;

class GameStageTutorial : public GameStage {
 public:
  GameStageTutorial();
  ~GameStageTutorial() override;

  // Restarts the script at step 0 on a freshly built board.
  void enter() override;
  void leave() override;
  bool update(float seconds) override;
  void render() override;

  void loadPictures();
  void freePictures();
  void renderButtons();
  void renderText();
  void renderHints();
  // The Exit label's help line while the pointer is on it.
  void renderHelpLine();
  // The text of the string-table key (none without a table).
  void setText(const char* key);
  // Runs the current step once when its wait is met (TutorialScript.cpp).
  void runStep();

  // The board the tutorial borrows from the in-game screen; null without one.
  BoardView* board() const;

  // Board operations of the script.
  void opponentPlayCard(int32_t colour, int32_t value);
  void opponentDiscardCard(int32_t colour, int32_t value);
  void opponentDrawFromDeck();
  void opponentTakeDiscardPile();
  void playOwnCard(int32_t colour, int32_t value);
  // Frees the hand slot where (colour, value) belongs and returns it; -1 for a full hand.
  int32_t makeRoomInOwnHand(int32_t colour, int32_t value);
  void ownDrawFromDeck(int32_t colour, int32_t value);
  void ownTakeDiscardPile();
  void addOwnRowCard(int32_t colour, int32_t value);
  void addOpponentRowCard(int32_t colour, int32_t value);
  void addOwnPoints(int32_t delta);
  void addOpponentPoints(int32_t delta);
  void addOwnWishStone();
  void moveOwnFigure(int32_t figure, int32_t path, int32_t step, bool sound, bool secondSound);
  void moveOpponentFigure(int32_t figure, int32_t path, int32_t step, bool sound);
  void showOpponentWaitingFigure(int32_t figure, int32_t count);
  void showOwnLastFigure();
  void collectBonusTile(int32_t tile);
  void setDiscardPileTop(int32_t colour, int32_t value);
  void markOwnTurn();
  void markOpponentTurn();
  void setOwnScoreGlow(bool on);
  void setOwnFigurePulse(int32_t figure, bool on);
  void showHint(int hint, bool on);

  // Click checks: each highlights its target and is true in the frame of the
  // successful click, after its own changes to the board.
  bool clickHandCard(int32_t slot, bool play);
  bool clickWaitingFigure(bool doubleFigure, int32_t figure, int32_t path);
  bool clickOwnFigure();
  bool clickDiscardPile();
  bool clickDrawPile();
  bool clickPath();

  // The pictures in field order: panel, then the hints' pictures.
  HTEXTURE pictureTextures[TutorialPictureCount] = {};
  hgeSprite* pictureSprites[TutorialPictureCount] = {};
  bool hintShown[TutorialHintCount] = {};
  const char* text = nullptr;  // into the string table; not owned
  int32_t step = 0;
  int32_t resumeStep = 0;
  float speedFactor = 1.0f;

 private:
  // The mouse over the window, its position and the release of the button this frame.
  struct Pointer {
    bool over = false;
    float x = 0, y = 0;
    bool leftUp = false, rightUp = false;
  };
  // This frame's pointer from the snapshot update takes, in the screen's own pixels.
  Pointer pointer() const;
  InputSnapshot frameInput_;     // read once at the start of update
  RowTooltipHover rowTooltips_;  // the panels' long rows, shown whole as in a game
  // The end of every click check, once its target pulses and the pointer is over the
  // window: false outside the area, the hover picture and false inside it without the
  // success button, and for the successful click the target plain again and true.
  bool clickCheck(BasePaintPiece* target, bool inside, bool successButton);
  CardHandPaintPiece* ownHandCard(int32_t slot) const;
  // Exit and Esc: the click, the menu music and the screen the tutorial was started from.
  void leaveTutorial();
  StageId startedFrom_ = Stage::Help;  // the rules menu, where the tutorial is offered
  // Flies a new card into the slot that the sorting freed.
  void takeIntoHand(int32_t slot, int32_t colour, int32_t value, bool fromDeck);
};

// Sets an interaction state as the board's input does: with the state goes the pulse
// colour (0x00FFFFFF while pulsing, 0xFFFFFFFF otherwise); an equal state is kept.
void setTutorialPieceState(BasePaintPiece* piece, uint32_t state);
