#pragma once
// The two modal message boxes, opened as overlays by the stage manager: the big box
// (the password question with its text entry) and the small box (every other question).
// A pressed button fades the controls out, closes the box and only then reports the
// requester's tag and the button to the requester's notify. The timed layout shows a
// picture for five seconds and closes without a report.

#include <cstdint>

#include "app/MessageBoxTypes.h"
#include "platform/engine/HGE.h"
#include "presentation/gui/GameStage.h"

class hgeGUI;
class hgeGUIEditbox;
class hgeGUIStaticText;
class hgeSprite;

class GameStageMessageBox : public GameStage {
 public:
  static constexpr int TextSize = 1024;

  GameStageMessageBox();
  ~GameStageMessageBox() override;

  void enter() override;
  bool update(float seconds) override;
  void render() override;

  // Builds the pictures and controls; called once by the stage manager.
  virtual void init();
  // Prepares the box for a question: tag and requester to report to, the text (null:
  // empty; cut to 1023 characters) and the button layout.
  virtual void setup(int tag, GameStage* requester, const char* text, int type);

  // The alpha byte of the timed picture t milliseconds after its setup.
  static uint32_t timedPictureAlpha(uint32_t elapsedMs);
  // The help key of a button, or null: only the discard bonus's buttons have one.
  static const char* helpKeyOf(int id);

  // The button pressed last, shared by both boxes.
  static int pressedButton;

  hgeGUIStaticText* label = nullptr;  // owned by gui
  hgeGUIEditbox* editBox = nullptr;   // owned by gui
  int tag = -1;
  GameStage* requester = nullptr;
  char text[TextSize] = {};
  int type = MessageBoxType::Ok;
  HTEXTURE boxTexture = 0;
  HTEXTURE pictureTexture = 0;
  hgeSprite* boxSprite = nullptr;
  hgeSprite* pictureSprite = nullptr;
  uint32_t setupTick = 0;
  bool timeUp = false;  // a timed picture's time ran out in the last frame: it closes next
  hgeGUI* gui = nullptr;

 protected:
  // What differs between the big and the small box.
  struct Look {
    const char* boxPicture;
    const char* boxPictureError;
    float labelY;
    int labelStyle;  // hgeGUIStaticText style: 0 big font, 2 small font
    float buttonY;
    float discardX;  // the DiscardCard and EndTurn buttons stand apart in the small box
    float endTurnX;
    float editY;
  };
  void build(const Look& look);

 private:
  // The focused button's help line, once the button has faded in.
  void renderHelpLine();
  // The button is pressed: the controls fade out, and the box then closes and reports it.
  void press(int button);
  void closeAndReport(bool report);
  // A button was pressed: the controls fade out, and no further key or click counts.
  bool leaving_ = false;
};

class GameStageMessageBoxSmall : public GameStageMessageBox {
 public:
  void init() override;
};
