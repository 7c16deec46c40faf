#pragma once
// The campaign map: twenty fields on four ways between the start and the goal, the druid
// on the field the campaign goes on with, the briefing and the resources carried into
// the chosen field. After a won field it first shows the field-end panel (the druid then
// walks on) or, after a way's last field, the way-end panel that counts the resources
// left into the druid points and shows the rewards for the next way.

#include <cstdint>
#include <string>

#include "app/screens/HoverHelp.h"
#include "app/screens/campaign/CampaignMapRules.h"
#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"

class hgeGUI;
class hgeGUIButton;
class hgeGUIMenuItem;
class hgeGUIStaticBitmap;
class hgeGUIText;

// A picture with a count beside it.
struct BonusDisplay {
  hgeGUIStaticBitmap* picture = nullptr;  // owned by the container
  char countText[16] = {};
  bool shown = false;
};

// What the map shows: the plain map or one of the panels' states.
enum MapPanelState : int32_t {
  PanelMap = 1,
  PanelCounting = 2,
  PanelCountDone = 3,
  PanelFieldEnd = 4,
  PanelDruidWalk = 5,
};

class GameStageSolitaireMenu : public GameStage {
 public:
  static constexpr int Positions = 21;
  static constexpr int Fields = 20;
  static constexpr int TextSize = 1024;

  GameStageSolitaireMenu();
  ~GameStageSolitaireMenu() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  // The answer to the question before a way's progress is dropped.
  void notify(int tag, int button, const char* text) override;

  // Ends a panel and shows the map for the selected field.
  void closeResultPanel();
  // The help key of a control id, or null.
  const char* helpKeyOf(int id) const;
  // The help line of a map position: which way and which field it is, or the goal.
  std::string fieldHelpLine(int position) const;
  // The map position under the mouse (its field's square), or -1.
  int hoveredPosition() const { return hoveredPosition_; }
  // The way-end panel's rows, for their help lines: the seven result lines, the points,
  // the rewards for the next way and the points carried from the way's fields.
  enum WayEndRow : int {
    RowDoublePieces = 0,
    RowSymbolPieces,
    RowRepeatJokers,
    RowPointsJokers,
    RowCoins,
    RowCards,
    RowWayEnd,
    RowPoints,
    RowRewards,
    RowCarried,  // the druid points the way's fields brought, which the rows add to
    WayEndRows
  };
  // The way-end panel's row under a design point, or -1.
  static int wayEndRowAt(float x, float y);
  // The help line of a way-end panel row: what was left, what each is worth and what
  // the row adds; for the rewards, which total earned them.
  std::string wayEndHelpLine(int row) const;

  void refreshMap();
  void updateFieldPictures(int way, int field);
  void placeDruid(int way, int field);
  void prepareFieldStart(int position);
  void setPointsText(int32_t value);
  void showBriefing(int way, int field);
  bool wouldLoseWayProgress();
  void playSelectedField(bool confirmed);

  void showFieldEndPanel();
  void showWayEndPanel();
  void startDruidWalk();
  void updateCounting(float seconds);
  void startCountLine(int line);
  void countTick();
  // Continue: the druid's walk from the field-end panel; from a counted way-end panel the
  // map, or after the last way the campaign highscores.
  void continuePressed();

  // Plays an effect; tests put a recorder here.
  static void (*playSound)(const std::string& path);

  hgeGUI* gui = nullptr;
  int32_t storedPosition = 0;
  int32_t selectedPosition = 0;
  int32_t highestPosition = 0;
  hgeGUIStaticBitmap* druid = nullptr;
  hgeGUIStaticBitmap* fieldPictures[Fields] = {};
  hgeGUIButton* fieldButtons[Fields] = {};
  hgeGUIText* pointsText = nullptr;
  hgeGUIText* pointsLabel = nullptr;
  hgeGUIText* briefingText = nullptr;
  int32_t shownPoints = 0;
  int32_t totalPoints = 0;
  char extraTitle[TextSize] = {};
  BonusDisplay coinDisplay;
  BonusDisplay extraCardsDisplay;
  char bonusTitle[TextSize] = {};
  bool bonusRowShown = false;
  BonusDisplay startDisplays[4];  // double pieces, symbol pieces, repeat jokers, points jokers
  BonusDisplay endDisplays[4];
  char extraTitleShort[TextSize] = {};
  char bonusTitleShort[TextSize] = {};
  HTEXTURE wayTextures[4] = {};  // big and small activated, big and small deactivated
  char endBonusTitle[TextSize] = {};
  char carriedTitle[TextSize] = {};
  char carriedLine[TextSize] = {};
  char lineTexts[7][TextSize] = {};
  int32_t panelState = PanelMap;
  int32_t countStep = -1;
  bool starting = false;
  bool awaitingAnswer = false;
  float walkFrom[2] = {};
  float walkTo[2] = {};
  float walkTimer = 0;
  float walkDuration = 1.0f;
  float countTimer = 0;
  int32_t countRemaining = 0;

  static int lastActivatedId;

 private:
  // The constructor's groups of controls, in the order they are added.
  void addMapControls();
  void addTextControls();
  void addBonusDisplays();
  hgeGUIMenuItem* item(int id) const;
  void showControl(int id, bool shown);
  void moveControl(int id, float x, float y);
  void updateWalk(float seconds);
  void finishCampaign();
  // Follows the mouse for the help line: the field under it, or else the menu item.
  void followMouse();
  void renderHelpLine();
  HoverHelp hoverHelp_;
  int hoveredPosition_ = -1;
  int hoveredRow_ = -1;
  // The way the way-end panel closes and what was left at its end.
  int endWay_ = 0;
  int endField_ = 0;
  int leftOver_[campaignmap::ResultLines] = {};
};
