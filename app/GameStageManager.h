#pragma once
// The owner of every screen: builds them once at start-up, keeps them for the whole
// run and decides which one is current. On top of the current screen at most one
// overlay can be open; it becomes current while the screen below stays entered.

#include <map>

#include "app/StageIds.h"

class GameStage;
class GameStageGame;
class GameStageNetworkLobby;
class GameStageTutorial;

class GameStageManager {
 public:
  // Builds and registers every screen of the program (none is entered yet).
  GameStageManager();
  // Tests build a manager without screens and register their own.
  struct Empty {};
  explicit GameStageManager(Empty);
  // Deletes every screen in ascending id, none of them left first.
  ~GameStageManager();
  GameStageManager(const GameStageManager&) = delete;
  GameStageManager& operator=(const GameStageManager&) = delete;

  // Builds every screen in the program's creation order (app/screens/ScreenRegistry.cpp).
  void createStages();
  // Enters a screen under its id; the manager owns it from now on. A second screen under
  // an id already taken is deleted and the first kept.
  void registerStage(StageId id, GameStage* stage);
  // Deletes every screen in ascending id without calling leave, and forgets them.
  void destroyStages();

  // The registered screen, or null.
  GameStage* getStage(StageId id) const;
  GameStage* getAchievementOverlay() const { return getStage(Stage::AchievementOverlay); }
  GameStage* getRulesStage() const { return getStage(Stage::Rules); }

  // Leaves the current screen and enters the one under id. An id without a screen
  // (one not built into this program yet) is logged and the current screen stays.
  void changeStage(StageId id);
  // Makes the screen under id current on top of the current one, which stays entered.
  void openOverlay(StageId id);
  // Leaves the overlay and makes the screen below current again, which at once gets an
  // update of 0 seconds unless skipUpdate. Nothing happens when no overlay is open.
  void closeOverlay(bool skipUpdate);
  // A frame passes with an overlay over the in-game screen: the screen is given the
  // frame's time, for the clocks that go on under it (a LAN client's own box stops only
  // its view of them). The frame callback calls it before the overlay's update.
  void passTimeUnderOverlay(float dt);
  // The big box (text entry, tag 1) as overlay for requester.
  void showMessageBox(GameStage* requester, const char* text);
  // The small box with the requester's tag and layout as overlay.
  void showSmallMessageBox(int tag, GameStage* requester, const char* text, int type);

  // Set by the rules overlay when it closes back into the game: the game screen skips
  // the current seat's handling for one frame.
  bool inputBlocked = false;
  GameStage* current = nullptr;  // receives update and render; null before the first change
  StageId currentId = Stage::None;
  StageId previousId = Stage::None;  // while an overlay is open: the screen below it
  bool overlayOpen = false;
  std::map<StageId, GameStage*> registry;  // ascending id
  GameStageGame* gameStage = nullptr;
  GameStageNetworkLobby* lobbyStage = nullptr;
  GameStageTutorial* tutorialStage = nullptr;

 private:
  void openBox(StageId id, int tag, GameStage* requester, const char* text, int type);
};

// The one stage manager; null before game initialisation and after shutdown.
extern GameStageManager* theStageManager;
