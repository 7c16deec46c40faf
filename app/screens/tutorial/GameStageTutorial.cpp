/*
 * Runs the tutorial screen on a board borrowed from the in-game screen. Each update takes one
 * input snapshot, advances the board, answers Next, Exit and Esc, and only then runs the script's
 * current step. The script steers the screen through text, hintShown, step and resumeStep, which
 * the render methods read. The board is looked up anew for each use and may be null. enter and
 * leave belong together: the pictures and the texture filter that one sets up are undone by the
 * other.
 */
#include "app/screens/tutorial/GameStageTutorial.h"

#include "app/GameStageManager.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/tutorial/TutorialRules.h"
#include "audio/AudioFileNames.h"
#include "audio/vox.h"
#include "platform/engine/hgeFont.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/board/BoardView.h"
#include "presentation/gui/GuiSound.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/resources/Resources.h"

namespace {

constexpr int TutorialSeats = 2;  // the user and the druid

struct TutorialPicture {
  const char* path;
  const char* loadError;
  bool centred;  // hot spot at the centre instead of the top-left corner
};

// In field order: the panel behind the text and the buttons, then the hints' pictures.
const TutorialPicture kPictures[TutorialPictureCount] = {
    {"data/gfx/menu_big.dds", "Can't load menubig", false},
    {"data/gfx/tut_pfad.dds", "Can't load tut_pfad.dds", false},
    {"data/gfx/tut_ziel.dds", "Can't load tut_ziel.dds", false},
    {"data/gfx/tut_stapel.dds", "Can't load tut_stapel.dds", false},
    {"data/gfx/tut_hand.dds", "Can't load tut_hand.dds", false},
    {"data/gfx/tut_feld.dds", "Can't load tut_feld.dds", false},
    {"data/gfx/tut_karte.dds", "Can't load tut_karte.dds", true},
    {"data/gfx/tut_figur.dds", "Can't load tut_figur.dds", true},
    {"data/gfx/tut_skala.dds", "Can't load tut_skala.dds", false},
};

// Indexes into kPictures and pictureSprites; a change of order in the table has to be repeated
// here, or hints would draw the wrong picture.
enum PictureIndex : int {
  PanelPicture = 0,
  PathPicture,
  GoalPicture,
  PilePicture,
  HandPicture,
  FieldPicture,
  CardPicture,
  FigurePicture,
  ScalePicture
};

// Where each hint's picture is drawn, in design pixels: one or two places.
struct HintPlace {
  int picture;
  int places;
  LayoutPoint at[2];
};

LayoutPoint handSlotCentre(int32_t slot) {
  LayoutPoint p{};
  tutorialHandSlotCentre(slot, &p.x, &p.y);
  return p;
}

// Hints 5 to 9 share the card picture and 10 and 11 the figure picture, so 13 hints need only
// eight pictures. For those two centred pictures the place is the middle, for the others the
// top-left corner.
HintPlace hintPlace(int hint) {
  switch (hint) {
    case 0:
      return {PathPicture, 1, {{0, 0}}};
    case 1:
      return {GoalPicture, 1, {{0, 0}}};
    case 2:
      return {PilePicture, 1, {{0, 0}}};
    case 3:
      return {HandPicture, 1, {{-210, 430}}};
    case 4:
      return {FieldPicture, 2, {{126, 428}, {463, -114}}};
    case 5:
      return {CardPicture, 1, {handSlotCentre(7)}};
    case 6:
      return {CardPicture, 1, {handSlotCentre(6)}};
    case 7:
      return {CardPicture, 1, {theLayout.discardPilePositions[4]}};
    case 8:
      return {CardPicture, 1, {handSlotCentre(5)}};
    case 9:
      return {CardPicture, 1, {handSlotCentre(4)}};
    case 10:
      return {FigurePicture, 1, {theLayout.startFields[0][0]}};
    case 11:
      return {FigurePicture, 1, {theLayout.startFields[0][1]}};
    // Hint 12, the last one, is served here.
    default:
      return {ScalePicture, 1, {{0, 0}}};
  }
}

hgeFont* font(int which) { return theLayout.fonts[which]; }

// The button areas grow with the caption's real width, so they follow the text in the string
// table. The plain font also measures the highlighted label, which keeps an area the same size
// while the pointer is on it.
float labelWidth(const char* key) {
  const char* label = getText(key);
  hgeFont* f = font(Fonts::Galahad28);
  return label != nullptr && f != nullptr ? f->GetStringWidth(label) : 0.0f;
}

float labelFontHeight() {
  hgeFont* f = font(Fonts::Galahad28);
  return f != nullptr ? f->GetHeight() : 0.0f;
}

TutorialButtonArea nextArea() { return tutorialNextArea(labelWidth("TutorialNextStep"), labelFontHeight()); }
TutorialButtonArea exitArea() { return tutorialExitArea(labelWidth("TutorialExit"), labelFontHeight()); }

// Guards the label highlight, the help line and the cursor, which are left out while another
// screen is the current one.
bool tutorialIsCurrent() {
  return theStageManager != nullptr && theStageManager->currentId == Stage::Tutorial;
}

void playMusic(const std::string& track) {
  vox::util::singleton<vox::musicmanager>::instance().play(track, 1);
}

}  // namespace

GameStageTutorial::GameStageTutorial() { setBackground("data/UI/gameback.dds"); }

GameStageTutorial::~GameStageTutorial() { freePictures(); }

BoardView* GameStageTutorial::board() const {
  if (theStageManager == nullptr || theStageManager->gameStage == nullptr) return nullptr;
  return theStageManager->gameStage->boardView;
}

void GameStageTutorial::enter() {
  GameStage::enter();
  // Exit leads back to where the player asked for the tutorial (the rules menu).
  if (theStageManager != nullptr && theStageManager->previousId != Stage::None &&
      theStageManager->previousId != Stage::Tutorial)
    startedFrom_ = theStageManager->previousId;
  loadPictures();
  theEngine->System_SetState(HGE_TEXTUREFILTER, true);
  playMusic(MUSIC_TRACK_02);
  if (BoardView* view = board()) view->setupTutorial();
  rowTooltips_.reset();
  // Hints, text and step numbers are members and would otherwise carry over from an earlier visit
  // that ended halfway through the script.
  for (bool& shown : hintShown) shown = false;
  text = nullptr;
  step = 0;
  resumeStep = 0;
  speedFactor = 1.0f;
}

void GameStageTutorial::leave() {
  freePictures();
  theEngine->System_SetState(HGE_TEXTUREFILTER, false);
  GameStage::leave();
}

void GameStageTutorial::loadPictures() {
  // Frees what an earlier call loaded, since the loop below overwrites the pointers.
  freePictures();
  for (int i = 0; i < TutorialPictureCount; ++i) {
    const HTEXTURE texture = theEngine->Texture_Load(kPictures[i].path);
    if (texture == 0) {
      theEngine->System_ErrorBox(kPictures[i].loadError);
      // The slot keeps its null sprite, which renderButtons and renderHints skip, so the tutorial
      // runs on without this picture.
      continue;
    }
    const float w = static_cast<float>(theEngine->Texture_GetWidth(texture));
    const float h = static_cast<float>(theEngine->Texture_GetHeight(texture));
    pictureTextures[i] = texture;
    pictureSprites[i] = new hgeSprite(texture, 0, 0, w, h);
    if (kPictures[i].centred) pictureSprites[i]->SetHotSpot(w / 2, h / 2);
  }
}

void GameStageTutorial::freePictures() {
  for (int i = 0; i < TutorialPictureCount; ++i) {
    // The sprite alone marks a filled slot, because loadPictures sets texture and sprite together.
    if (pictureSprites[i] == nullptr) continue;
    theEngine->Texture_Free(pictureTextures[i]);
    pictureTextures[i] = 0;
    pictureSprites[i] = destroySprite(pictureSprites[i]);
  }
}

void GameStageTutorial::setText(const char* key) { text = getText(key); }

void GameStageTutorial::showHint(int hint, bool on) {
  if (hint >= 0 && hint < TutorialHintCount) hintShown[hint] = on;
}

// With the mouse outside the window the result has position 0, 0 and no buttons, so callers test
// over before they use the position. Otherwise the origin is taken off: with an origin of (100,
// 50), a mouse at (300, 250) gives (200, 200).
GameStageTutorial::Pointer GameStageTutorial::pointer() const {
  Pointer p;
  p.over = frameInput_.mouseOver;
  if (!p.over) return p;
  p.x = frameInput_.x - theLayout.screenOrigin.x;
  p.y = frameInput_.y - theLayout.screenOrigin.y;
  p.leftUp = frameInput_.leftUp;
  p.rightUp = frameInput_.rightUp;
  return p;
}

bool GameStageTutorial::update(float seconds) {
  // Has to come first: pointer() reads this snapshot for the buttons here and for the script's
  // click checks, so all of them see the same mouse state within a frame.
  frameInput_ = InputSnapshot::read();
  const Pointer p = pointer();
  if (BoardView* view = board()) {
    view->update(seconds);
    // A mouse away from the window rests on no row.
    rowTooltips_.update(*view, TutorialSeats, false, seconds, p.over ? p.x : -1.0f, p.over ? p.y : -1.0f);
  }
  // The buttons are tested before runStep, and a hit returns, so a click on Next or Exit cannot
  // also count as a click on a board piece.
  if (p.over && p.leftUp) {
    // Next answers only while the script waits at step 500, the same condition under which
    // renderButtons draws it. The step in resumeStep first runs in the next frame.
    if (step == TutorialStepWaitNext && nextArea().contains(p.x, p.y)) {
      playGuiSound(SFX_CLICK_POS);
      step = resumeStep;
      return false;
    }
    if (exitArea().contains(p.x, p.y)) {
      leaveTutorial();
      return false;
    }
  }
  // Esc is Exit, as it is Back on every other screen.
  if (frameInput_.key == HGEK_ESCAPE) {
    leaveTutorial();
    return false;
  }
  runStep();
  return false;
}

void GameStageTutorial::leaveTutorial() {
  playGuiSound(SFX_CLICK_POS);
  playMusic(MUSIC_TRACK_01);
  theStageManager->changeStage(startedFrom_);
}

void GameStageTutorial::render() {
  // Later calls paint over earlier ones: the panel and the text lie under the board's pieces, the
  // hints over them and the cursor on top.
  GameStage::render();
  renderHelpLine();
  renderButtons();
  renderText();
  if (BoardView* view = board()) view->render(nullptr);
  renderHints();
  if (theEngine->Input_IsMouseOver() && tutorialIsCurrent() && theLayout.gameCursor != nullptr) {
    float x = 0, y = 0;
    theEngine->Input_GetMousePos(&x, &y);
    theLayout.gameCursor->Render(x, y);
  }
}

void GameStageTutorial::renderButtons() {
  const LayoutPoint& origin = theLayout.screenOrigin;
  const LayoutPoint& panel = theLayout.inGameMenuPanelPosition;
  if (pictureSprites[PanelPicture] != nullptr)
    pictureSprites[PanelPicture]->Render(origin.x + panel.x, origin.y + panel.y);
  hgeFont* plain = font(Fonts::Galahad28);
  hgeFont* lit = font(Fonts::Galahad28Highlight);
  // The fonts are shared and renderText leaves this one white, so the colour has to be set again
  // in each frame.
  if (plain != nullptr) plain->SetColor(theLayout.textColor);
  if (lit != nullptr) lit->SetColor(0xFFFFFFFFu);
  float mx = 0, my = 0;
  if (theEngine->Input_IsMouseOver()) {
    theEngine->Input_GetMousePos(&mx, &my);
    mx -= origin.x;
    my -= origin.y;
  }
  // The item number picks the caption's place from the in-game menu's offsets, 0 for Next and 1
  // for Exit, while the area only decides the highlight; the two have to be kept in line.
  auto label = [&](const char* key, const TutorialButtonArea& area, int item) {
    const char* caption = getText(key);
    const bool hover = area.contains(mx, my) && tutorialIsCurrent();
    hgeFont* f = hover ? lit : plain;
    if (caption == nullptr || f == nullptr) return;
    const LayoutPoint& menu = theLayout.inGameMenuPosition;
    const LayoutPoint& offset = theLayout.inGameMenuItemOffsets[item];
    f->Render(origin.x + menu.x + offset.x, origin.y + menu.y + offset.y, HGETEXT_CENTER, caption);
  };
  if (step == TutorialStepWaitNext) label("TutorialNextStep", nextArea(), 0);
  label("TutorialExit", exitArea(), 1);
}

void GameStageTutorial::renderText() {
  hgeFont* f = font(Fonts::Galahad28);
  if (text == nullptr || f == nullptr) return;
  const LayoutPoint& origin = theLayout.screenOrigin;
  // The first tutorialPictures entry is used as the box's top-left corner, the second as its width
  // and height.
  const LayoutPoint& box = theLayout.tutorialPictures[0];
  const LayoutPoint& size = theLayout.tutorialPictures[1];
  f->SetColor(0xFFFFFFFFu);
  f->SetScale(0.8f);
  f->SetSpacing(0.8f);
  f->RenderBox(origin.x + box.x, origin.y + box.y, size.x, size.y, HGETEXT_LEFT, text);
  // The font is shared with the button labels, which would shrink as well if the 0.8 stayed.
  f->SetScale(1.0f);
  f->SetSpacing(1.0f);
}

void GameStageTutorial::renderHints() {
  const LayoutPoint& origin = theLayout.screenOrigin;
  for (int hint = 0; hint < TutorialHintCount; ++hint) {
    if (!hintShown[hint]) continue;
    const HintPlace place = hintPlace(hint);
    hgeSprite* sprite = pictureSprites[place.picture];
    if (sprite == nullptr) continue;
    for (int i = 0; i < place.places; ++i) sprite->Render(origin.x + place.at[i].x, origin.y + place.at[i].y);
  }
}

void GameStageTutorial::renderHelpLine() {
  hgeFont* f = font(Fonts::Arnold18);
  const char* line = getText("TutorialExitHelptext");
  if (f == nullptr || line == nullptr || !tutorialIsCurrent() || !theEngine->Input_IsMouseOver()) return;
  const LayoutPoint& origin = theLayout.screenOrigin;
  float mx = 0, my = 0;
  theEngine->Input_GetMousePos(&mx, &my);
  if (!exitArea().contains(mx - origin.x, my - origin.y)) return;
  const LayoutPoint& at = theLayout.helpTextPositions[0];
  f->SetColor(theLayout.textColor);
  f->Render(origin.x + at.x, origin.y + at.y, HGETEXT_CENTER, line);
}
