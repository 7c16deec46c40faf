#pragma once
// The achievement viewers reached from the highscore chooser: one record at a time with
// its name, holder and value; the selector steps to the next record with wrap-around
// and Back returns to the chooser. GameStageHighscoresDruvan shows the classic records
// 0 to 4, GameStageHighscoresMoorvale the Moorvale records 5 to 10.

#include <cstdint>

#include "presentation/gui/GameStage.h"
#include "presentation/profile/GameSettings.h"

class hgeGUI;
class hgeGUIMenuItem;
class hgeGUIStaticText;

class GameStageAchievementViewer : public GameStage {
 public:
  static constexpr int TextSize = 256;

  ~GameStageAchievementViewer() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;
  // Shows record index (first..last of this viewer; another index is ignored).
  void showAchievement(int index);
  // The help key of a control id, or null.
  const char* helpKeyOf(int id) const;

  hgeGUI* gui = nullptr;
  int32_t current = 0;  // the record shown
  char selectorText[TextSize] = {};
  char valueText[TextSize] = {};
  char holderText[ProfileNameSize] = {};      // the holder's name as far as it fits
  hgeGUIMenuItem* selectorControl = nullptr;  // owned by gui
  hgeGUIStaticText* nameControl = nullptr;
  hgeGUIStaticText* holderControl = nullptr;
  hgeGUIStaticText* valueControl = nullptr;
  int chosenId = 0;

 protected:
  // The viewer of records first to last.
  GameStageAchievementViewer(int first, int last);

 private:
  void renderHelpLine();

  int first_;
  int last_;
};

class GameStageHighscoresDruvan : public GameStageAchievementViewer {
 public:
  GameStageHighscoresDruvan();
};

class GameStageHighscoresMoorvale : public GameStageAchievementViewer {
 public:
  GameStageHighscoresMoorvale();
};
