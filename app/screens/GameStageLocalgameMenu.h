#pragma once
// The set-up of a local game: four seat rows, each Human (with a name), Computer (with a
// strength) or None, for the classic game or the Moorvale variant. The rows are the
// profile's player set-ups of the mode, so each mode keeps its own line-up; every change
// is written into the profile at once. Play checks the line-up, seats the in-game
// screen and starts the game; Back returns to the play menu.

#include "app/screens/HoverHelp.h"
#include "presentation/gui/GameStage.h"

class hgeGUI;
class hgeGUIMenuItem;
class hgeGUIEditbox;
class hgeGUIStaticText;
struct PlayerSetup;

// Seat types and strengths as the profile stores them.
namespace SeatType {
constexpr int Human = 0;
constexpr int Computer = 1;
constexpr int None = 2;
}  // namespace SeatType

// The type a click on a row's type gives: Human, Computer, None and round again; any
// other stored value stays.
int nextSeatType(int type);
// The strength a click gives: Easy, Normal, Hard and round again; VeryHard becomes Easy;
// any other stored value stays.
int nextSeatDifficulty(int difficulty);
// The text key of the box that keeps Play from starting, or null when the game may start:
// fewer than two seats in use are tested before a missing human.
const char* localgameStartRefusal(int activeCount, int humanCount);

class GameStageLocalgameMenu : public GameStage {
 public:
  static constexpr int Rows = 4;

  hgeGUI* gui = nullptr;  // owned, with its controls
  int humanCount = 0;     // rows of the current mode of type Human
  int activeCount = 0;    // rows of the current mode in use (not None)
  hgeGUIMenuItem* difficultyItems[Rows] = {};
  hgeGUIMenuItem* typeItems[Rows] = {};
  hgeGUIEditbox* nameBoxes[Rows] = {};
  hgeGUIMenuItem* timeLimitItem = nullptr;  // the profile's time limit for the game
  bool moorvaleMode = false;
  // The heading above the rows: which game is being set up, the classic one or Moorvale,
  // since both set-ups look alike otherwise.
  hgeGUIStaticText* title = nullptr;

  GameStageLocalgameMenu();
  ~GameStageLocalgameMenu() override;

  // The help key of a control id, or null.
  const char* helpKeyOf(int id) const;

  // Shows the rows of the classic (false) or the Moorvale (true) set-up.
  void setMode(bool moorvale);
  void setSeatDifficulty(int row, int value);
  void setSeatType(int row, int value);
  void setSeatName(int row, const char* text, bool moorvale);
  int seatType(int row, bool moorvale) const;
  int seatDifficulty(int row, bool moorvale) const;

  // Play's action once the controls have faded out: fills the in-game screen's seats
  // from the rows in use, each keeping its row's colour, and starts the game.
  void startGame();

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  void leave() override;

 private:
  // The profile row of the mode, or null without a profile.
  PlayerSetup* profileRow(int row, bool moorvale) const;
  void recount();
  void renderHelpLine();

  int chosenId_ = 0;  // Back or Play, acted on once the controls have faded out
  // The help line follows the mouse: a name box that edits keeps the focus meanwhile.
  HoverHelp hoverHelp_;
};
