#include "app/screens/GameStageMessageBox.h"

#include <cstdio>

#include "app/GameStageManager.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeGUI.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/gui/hgeGUIEditbox.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

namespace {

const char kTimedPicture[] = "data/gfx/solit_3_ws_einer_farbe.dds";
const char kTimedPictureError[] = "Can't load 'solit_3_ws_einer_farbe.dds'";
const char kEditboxPicture[] = "data/UI/editboxmedium.dds";
const float kEditWidth = 340.0f;
const float kEditHeight = 40.0f;
const float kEditX = 342.0f;
const float kLabelX = 512.0f;
const float kLeftX = 385.0f;
const float kCentreX = 512.0f;
const float kRightX = 645.0f;

// The buttons in the order they are added, with their text keys and help keys. Only the
// game's own question, the discard bonus, says more of its buttons than their labels do:
// its lines stand where the game's help line stands, under the box.
struct ButtonSpec {
  int id;
  const char* key;
  const char* helpKey = nullptr;
};
const ButtonSpec kButtons[] = {
    {MessageBoxButton::OkCentred, "MessageBoxButtonOk"},
    {MessageBoxButton::ContinueCentred, "MessageBoxButtonContinue"},
    {MessageBoxButton::CancelCentred, "MessageBoxButtonCancel"},
    {MessageBoxButton::Back, "MessageBoxButtonBack"},
    {MessageBoxButton::ContinueRight, "MessageBoxButtonContinue"},
    {MessageBoxButton::CancelLeft, "MessageBoxButtonCancel"},
    {MessageBoxButton::OkRight, "MessageBoxButtonOk"},
    {MessageBoxButton::No, "MessageBoxButtonNo"},
    {MessageBoxButton::Yes, "MessageBoxButtonYes"},
    {MessageBoxButton::DiscardCard, "MessageBoxButtonDiscardCard", "PlayerInputHelptextDiscardBonusUse"},
    {MessageBoxButton::EndTurn, "MessageBoxButtonEndTurn", "PlayerInputHelptextDiscardBonusEndTurn"},
};

// The controls each layout shows; every other button is hidden and disabled. Esc presses
// the layout's way out (its Cancel, Back or No), and Enter presses the button that
// confirms: Ok in a box that only tells, Continue in one that asks for a line; 0 where a
// layout has none, and the key does nothing.
struct LayoutSpec {
  int controls[3];
  int count;
  int escapeButton;
  int enterButton;
};
const LayoutSpec kLayouts[] = {
    {{MessageBoxButton::OkCentred}, 1, 0, MessageBoxButton::OkCentred},
    {{MessageBoxButton::ContinueCentred}, 1, 0, 0},
    {{MessageBoxButton::CancelLeft, MessageBoxButton::OkRight}, 2, MessageBoxButton::CancelLeft, 0},
    {{MessageBoxButton::No, MessageBoxButton::Yes}, 2, MessageBoxButton::No, 0},
    {{MessageBoxButton::CancelCentred}, 1, MessageBoxButton::CancelCentred, 0},
    {{MessageBoxButton::Back, MessageBoxButton::ContinueRight}, 2, MessageBoxButton::Back, 0},
    {{MessageBoxButton::TextEntry, MessageBoxButton::Back, MessageBoxButton::ContinueRight},
     3,
     MessageBoxButton::Back,
     MessageBoxButton::ContinueRight},
    {{MessageBoxButton::DiscardCard, MessageBoxButton::EndTurn}, 2, 0, 0},
};

const LayoutSpec* layoutOf(int type) {
  if (type < 0 || type >= static_cast<int>(sizeof kLayouts / sizeof kLayouts[0])) return nullptr;
  return &kLayouts[type];
}

float buttonX(int id, float discardX, float endTurnX) {
  switch (id) {
    case MessageBoxButton::CancelLeft:
    case MessageBoxButton::Back:
    case MessageBoxButton::No:
      return kLeftX;
    case MessageBoxButton::OkRight:
    case MessageBoxButton::ContinueRight:
    case MessageBoxButton::Yes:
      return kRightX;
    case MessageBoxButton::DiscardCard:
      return discardX;
    case MessageBoxButton::EndTurn:
      return endTurnX;
    default:
      return kCentreX;
  }
}

// Loads a picture; on failure shows the fixed "Error" text and returns 0.
HTEXTURE loadOrReport(const char* path, const char* error) {
  if (theEngine == nullptr) return 0;
  HTEXTURE texture = theEngine->Texture_Load(path, 0, false);
  if (texture == 0) theEngine->System_ErrorBox(error);
  return texture;
}

hgeSprite* wholeSprite(HTEXTURE texture) {
  if (texture == 0) return nullptr;
  return new hgeSprite(texture, 0, 0, static_cast<float>(theEngine->Texture_GetWidth(texture)),
                       static_cast<float>(theEngine->Texture_GetHeight(texture)));
}

void freeSprite(hgeSprite*& sprite, HTEXTURE& texture) {
  if (texture != 0 && theEngine != nullptr) theEngine->Texture_Free(texture);
  texture = 0;
  delete sprite;
  sprite = nullptr;
}

}  // namespace

int GameStageMessageBox::pressedButton = 0;

GameStageMessageBox::GameStageMessageBox() {
  gui = new hgeGUI();
  gui->SetNavMode(HGEGUI_UPDOWN | HGEGUI_CYCLED);
  gui->SetCursor(theLayout.menuCursor);
}

GameStageMessageBox::~GameStageMessageBox() {
  freeSprite(boxSprite, boxTexture);
  freeSprite(pictureSprite, pictureTexture);
  delete gui;
}

void GameStageMessageBox::init() {
  build(
      {"data/UI/textoverlay.dds", "Can't load 'textoverlay.dds'", 300.0f, 0, 500.0f, 385.0f, 645.0f, 380.0f});
}

void GameStageMessageBoxSmall::init() {
  build({"data/UI/textoverlay2.dds", "Can't load 'textoverlay2.dds'", 320.0f, 2, 440.0f, 365.0f, 665.0f,
         350.0f});
}

void GameStageMessageBox::build(const Look& look) {
  boxTexture = loadOrReport(look.boxPicture, look.boxPictureError);
  // A missing box picture only loses the picture: without the buttons a player would
  // be held in a modal box with nothing to press.
  if (boxTexture != 0) pictureTexture = loadOrReport(kTimedPicture, kTimedPictureError);
  boxSprite = wholeSprite(boxTexture);
  pictureSprite = wholeSprite(pictureTexture);

  label = new hgeGUIStaticText(look.labelStyle, MessageBoxButton::Label, 0.0f, text, 2, kLabelX, look.labelY);
  gui->AddCtrl(label);
  for (const ButtonSpec& spec : kButtons) {
    gui->AddCtrl(new hgeGUIMenuItem(0, spec.id, theLayout.fadeTime, getText(spec.key), 2,
                                    buttonX(spec.id, look.discardX, look.endTurnX), look.buttonY));
  }
  editBox = new hgeGUIEditbox(MessageBoxButton::TextEntry, kEditboxPicture, theLayout.fadeTime, kEditX,
                              look.editY, "", theLayout.fonts[Fonts::Galahad28]);
  editBox->rect.Set(kEditX, look.editY, kEditX + kEditWidth, look.editY + kEditHeight);
  // The text entry only ever asks for a LAN game's password: it is not shown in the clear.
  editBox->masked = true;
  gui->AddCtrl(editBox);
}

void GameStageMessageBox::setup(int tag_, GameStage* requester_, const char* text_, int type_) {
  tag = tag_;
  requester = requester_;
  std::snprintf(text, sizeof text, "%s", text_ != nullptr ? text_ : "");
  type = type_;
  if (label != nullptr) label->setText(text);
  for (int id = MessageBoxButton::CancelLeft; id <= MessageBoxButton::EndTurn; ++id) {
    hgeGUIObject* control = gui->GetCtrl(id);
    if (control == nullptr) continue;
    control->visible = false;
    control->enabled = false;
  }
  timeUp = false;
  if (type == MessageBoxType::TimedPicture) {
    setupTick = theEngine != nullptr ? theEngine->Timer_GetTickCount() : 0;
    return;
  }
  const LayoutSpec* layout = layoutOf(type);
  if (layout == nullptr) return;
  for (int i = 0; i < layout->count; ++i) {
    hgeGUIObject* control = gui->GetCtrl(layout->controls[i]);
    if (control == nullptr) continue;
    control->visible = true;
    control->enabled = true;
  }
}

void GameStageMessageBox::enter() {
  GameStage::enter();
  leaving_ = false;
  gui->SetCursor(theLayout.menuCursor);
  gui->Enter();
  gui->SetFocus(0);
  gui->Update(0.0f);
  // A box that asks for a line takes the keyboard at once.
  if (type == MessageBoxType::TextEntry && editBox != nullptr) {
    gui->SetFocus(MessageBoxButton::TextEntry);
    editBox->startEditing();
  }
}

bool GameStageMessageBox::update(float seconds) {
  // A timed picture shows its last, faded-out frame, then closes in the next frame's
  // update; the close's update of 0 is the screen below's one update of this frame.
  if (type == MessageBoxType::TimedPicture && timeUp) {
    timeUp = false;
    leaving_ = true;
    gui->Leave();
    closeAndReport(false);
    return false;
  }
  int id = gui->Update(seconds);
  if (id == -1) {
    closeAndReport(true);
  } else if (!leaving_) {
    // The text entry reports itself only for Enter, which confirms the line.
    const LayoutSpec* layout = layoutOf(type);
    if (id == MessageBoxButton::TextEntry) id = layout != nullptr ? layout->enterButton : 0;
    const int key = theEngine != nullptr ? theEngine->Input_GetKey() : 0;
    if (id == 0 && key == HGEK_ESCAPE && layout != nullptr) id = layout->escapeButton;
    if (id == 0 && key == HGEK_ENTER && layout != nullptr) id = layout->enterButton;
    if (id != 0) press(id);
  }
  if (type == MessageBoxType::TimedPicture && theEngine != nullptr &&
      theEngine->Timer_GetTickCount() - setupTick >= static_cast<uint32_t>(theLayout.messageBoxTime))
    timeUp = true;
  return false;
}

void GameStageMessageBox::press(int button) {
  pressedButton = button;
  leaving_ = true;
  gui->Leave();
}

void GameStageMessageBox::closeAndReport(bool report) {
  // The requester runs its notify as the current screen again, after its update of 0,
  // so that it may change the screen or open another box itself.
  GameStage* to = requester;
  int reportedTag = tag;
  const char* entered = type == MessageBoxType::TextEntry && editBox != nullptr ? editBox->text : nullptr;
  if (theStageManager != nullptr) theStageManager->closeOverlay(false);
  if (report && to != nullptr) to->notify(reportedTag, pressedButton, entered);
}

uint32_t GameStageMessageBox::timedPictureAlpha(uint32_t t) {
  const uint32_t total = static_cast<uint32_t>(theLayout.messageBoxTime);
  const uint32_t fade = static_cast<uint32_t>(theLayout.messageBoxFadeTime);
  if (t < fade) return 255u * t / fade;
  if (t < total - fade) return 255u;
  if (t < total) return 255u * (total - t) / fade;
  return 0u;
}

const char* GameStageMessageBox::helpKeyOf(int id) {
  for (const ButtonSpec& spec : kButtons)
    if (spec.id == id) return spec.helpKey;
  return nullptr;
}

void GameStageMessageBox::renderHelpLine() {
  const int focus = gui->GetFocus();
  hgeGUIObject* control = gui->GetCtrl(focus);
  const char* help = helpKeyOf(focus) != nullptr ? getText(helpKeyOf(focus)) : nullptr;
  hgeFont* font = theLayout.fonts[Fonts::Arnold18];
  if (help == nullptr || font == nullptr || control == nullptr || !control->visible || !control->IsDone() ||
      leaving_)
    return;
  const LayoutPoint at = theLayout.helpTextPositions[0];
  font->SetColor(theLayout.textColor);
  font->Render(theLayout.screenOrigin.x + at.x, theLayout.screenOrigin.y + at.y, HGETEXT_CENTER, help);
}

void GameStageMessageBox::render() {
  if (requester != nullptr && requester != this) requester->render();
  if (type != MessageBoxType::TimedPicture) {
    if (boxSprite != nullptr) boxSprite->Render(theLayout.screenOrigin.x, theLayout.screenOrigin.y);
    renderHelpLine();
    gui->Render();
    return;
  }
  uint32_t elapsed = theEngine != nullptr ? theEngine->Timer_GetTickCount() - setupTick : 0;
  uint32_t alpha = timedPictureAlpha(elapsed);
  if (pictureSprite != nullptr) {
    pictureSprite->SetColor((alpha << 24) | 0x00FFFFFFu);
    float x = theLayout.screenOrigin.x + (theLayout.screenSize.x - pictureSprite->GetWidth()) / 2;
    float y = theLayout.screenOrigin.y + (theLayout.screenSize.y - pictureSprite->GetHeight()) / 2;
    pictureSprite->Render(x, y);
  }
  gui->Render();
}
