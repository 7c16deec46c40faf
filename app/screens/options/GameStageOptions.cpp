/*
 * Lets the player change the options on copies held by the screen. enter loads the copies from
 * theSettings, clicks change them through the setters, and only Accept writes them back and saves.
 * Sound is the exception: volume changes are heard at once, so Cancel has to restore the stored
 * volumes. Resetting the campaign is separate from both buttons and takes effect through the
 * answer to a message box.
 */
#include "app/screens/options/GameStageOptions.h"

#include <algorithm>
#include <cstdio>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/screens/Selector.h"
#include "audio/musicmanager.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "platform/engine/HGE.h"
#include "platform/engine/hgeGUI.h"
#include "presentation/gui/hgeGUIMenuItem.h"
#include "presentation/gui/hgeGUIStaticText.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

namespace {

// Control ids.
enum : int {
  // The numbers 3, 5, 7, 9, 11 and 13 are missing here because the rows in the constructor use
  // them for their labels.
  AcceptId = 1,
  CancelId = 2,
  FullscreenId = 4,
  SfxOnId = 6,
  SfxVolumeId = 8,
  MusicOnId = 10,
  MusicVolumeId = 12,
  GamespeedId = 14,
  ResetCampaignId = 15,
};

// Indexed by the stored speed, 0 to 3, so the order must match nextOptionsGameSpeed.
const char* const kGameSpeedKeys[] = {"GamespeedSlow", "GamespeedNormal", "GamespeedFast",
                                      "GamespeedVeryFast"};

const char* stateText(bool on) { return getText(on ? "StateOn" : "StateOff"); }

void setSampleVolume(float volume) { vox::util::singleton<vox::samplemanager>::instance().setvolume(volume); }

void setMusicVolumeTo(float volume) { vox::util::singleton<vox::musicmanager>::instance().setvolume(volume); }

}  // namespace

const char* GameStageOptions::helpKeyOf(int id) const {
  switch (id) {
    case AcceptId:
      return "OptionsMenuAcceptHelptext";
    case CancelId:
      return "OptionsMenuCancelHelptext";
    case FullscreenId:
      return "OptionsMenuFullscreenHelptext";
    case SfxOnId:
      return "OptionsMenuSfxOnOffHelptext";
    case SfxVolumeId:
      return "OptionsMenuSfxVolumeHelptext";
    case MusicOnId:
      return "OptionsMenuMusicOnOffHelptext";
    case MusicVolumeId:
      return "OptionsMenuMusicVolumeHelptext";
    case GamespeedId:
      return "OptionsMenuGamespeedHelptext";
    case ResetCampaignId:
      return "OptionsMenuResetCampaignHelp";
    default:
      return nullptr;
  }
}

// Steps by ten and wraps only from 100: 90 gives 100, 95 is cut to 100, and 100 gives 0. A
// negative value such as -30 is raised to 0.
int32_t nextOptionsVolume(int32_t volume) {
  if (volume >= 100) return 0;
  return std::clamp(volume + 10, 0, 100);
}

// Runs 0, 1, 2, 3 and back to 0; a value outside that range also goes to 0.
int32_t nextOptionsGameSpeed(int32_t speed) { return speed >= 0 && speed < 3 ? speed + 1 : 0; }

GameStageOptions::GameStageOptions() : GameStageMenu("data/UI/menuback.dds", {}) {
  struct Row {
    int labelId;
    const char* labelKey;
    float labelX;
    int valueId;
    ValueItem item;
    float valueX;
    float y;
    float delay;
  };
  // Each row: a label and the value item that a click changes.
  const Row rows[] = {
      {3, "OptionsMenuFullscreen", 220, FullscreenId, Fullscreen, 460, 340, 0.0f},
      {5, "OptionsMenuSfx", 220, SfxOnId, SfxOn, 460, 390, 0.1f},
      {7, "OptionsMenuVolume", 560, SfxVolumeId, SfxVolume, 710, 390, 0.1f},
      {9, "OptionsMenuMusic", 220, MusicOnId, MusicOn, 460, 440, 0.2f},
      {11, "OptionsMenuVolume", 560, MusicVolumeId, MusicVolume, 710, 440, 0.2f},
      {13, "OptionsMenuGamespeed", 220, GamespeedId, Gamespeed, 460, 490, 0.3f},
  };
  for (const Row& row : rows) {
    gui->AddCtrl(
        new hgeGUIStaticText(2, row.labelId, row.delay, getText(row.labelKey), 0, row.labelX, row.y));
    // Stored under the ValueItem index, not the control id, as the setters look items up that way.
    // The text is empty until loadValues runs.
    items[row.item] = new hgeGUIMenuItem(2, row.valueId, row.delay, "", 0, row.valueX, row.y);
    gui->AddCtrl(items[row.item]);
  }
  gui->AddCtrl(new hgeGUIMenuItem(0, CancelId, 0.4f, getText("OptionsMenuCancel"), 2, 385, 580));
  backControl = CancelId;
  gui->AddCtrl(new hgeGUIMenuItem(0, AcceptId, 0.4f, getText("OptionsMenuAccept"), 2, 645, 580));
  items[ResetCampaign] =
      new hgeGUIMenuItem(2, ResetCampaignId, 0.5f, getText("OptionsMenuResetCampaign"), 0, 460, 540);
  gui->AddCtrl(items[ResetCampaign]);
}

void GameStageOptions::enter() {
  // Loading on every entry drops changes left over from a visit that ended with Cancel. It
  // precedes the base class so that the items have their texts when the screen opens.
  loadValues();
  GameStageMenu::enter();
}

// The setters change only the copies and the item texts, so loading makes no sound change and does
// not touch the display mode.
void GameStageOptions::loadValues() {
  const GameSettings& s = *theSettings;
  setFullscreen(s.fullscreen);
  setSfxOn(s.sfxOn);
  setSfxVolume(s.sfxVolume);
  setMusicOn(s.musicOn);
  setMusicVolume(s.musicVolume);
  setGameSpeed(s.gameSpeed);
}

void GameStageOptions::setFullscreen(bool on) {
  // Just the copy changes; the display mode waits for applyValues.
  fullscreen = on;
  items[Fullscreen]->setText(stateText(on));
}

void GameStageOptions::setSfxOn(bool on) {
  sfxOn = on;
  items[SfxOn]->setText(stateText(on));
}

void GameStageOptions::setMusicOn(bool on) {
  musicOn = on;
  items[MusicOn]->setText(stateText(on));
}

void GameStageOptions::setSfxVolume(int32_t volume) {
  // A stored volume outside 0 to 100 is corrected here, and Accept then writes the corrected value
  // back.
  sfxVolume = std::clamp(volume, 0, 100);
  std::snprintf(sfxVolumeText_, sizeof sfxVolumeText_, "%d", sfxVolume);
  items[SfxVolume]->setText(sfxVolumeText_);
}

void GameStageOptions::setMusicVolume(int32_t volume) {
  musicVolume = std::clamp(volume, 0, 100);
  std::snprintf(musicVolumeText_, sizeof musicVolumeText_, "%d", musicVolume);
  items[MusicVolume]->setText(musicVolumeText_);
}

void GameStageOptions::setGameSpeed(int32_t speed) {
  gameSpeed = speed;
  showSelectorValue(items[Gamespeed], kGameSpeedKeys, speed);
}

// The mixer gets a fraction, so 35 becomes 0.35. Switched off means volume 0 while sfxVolume keeps
// its number, so switching on brings the old loudness back.
void GameStageOptions::applySfxVolume() { setSampleVolume(sfxOn ? sfxVolume / 100.0f : 0.0f); }

void GameStageOptions::applyMusicVolume() { setMusicVolumeTo(musicOn ? musicVolume / 100.0f : 0.0f); }

void GameStageOptions::toggleSfx() {
  setSfxOn(!sfxOn);
  applySfxVolume();
}

void GameStageOptions::toggleMusic() {
  setMusicOn(!musicOn);
  applyMusicVolume();
}

void GameStageOptions::stepSfxVolume() {
  setSfxVolume(nextOptionsVolume(sfxVolume));
  // While the sound is off only the number moves; applying it is left to toggleSfx when the sound
  // comes back on.
  if (sfxOn) applySfxVolume();
}

void GameStageOptions::stepMusicVolume() {
  setMusicVolume(nextOptionsVolume(musicVolume));
  if (musicOn) applyMusicVolume();
}

bool GameStageOptions::update(float seconds) {
  const int id = updateGui(seconds);
  switch (id) {
    case 0:
      break;
    // For -1 the id to act on is in chosenId, not in the return value.
    case -1:
      choose(chosenId);
      break;
    case FullscreenId:
      setFullscreen(!fullscreen);
      break;
    case SfxOnId:
      toggleSfx();
      break;
    case SfxVolumeId:
      stepSfxVolume();
      break;
    case MusicOnId:
      toggleMusic();
      break;
    case MusicVolumeId:
      stepMusicVolume();
      break;
    case GamespeedId:
      setGameSpeed(nextOptionsGameSpeed(gameSpeed));
      break;
    case ResetCampaignId:
      // Nothing is reset yet: notify receives the answer and acts on it.
      theStageManager->showSmallMessageBox(MessageBoxTag::ResetCampaign, this,
                                           getText("OptionsMenuResetCampaignAreYouSure"),
                                           MessageBoxType::CancelOk);
      break;
    case AcceptId:
    case CancelId:
      // Both buttons only start leaving here; storing or restoring the values is the work of
      // choose.
      leaveWith(id);
      break;
    default:
      break;
  }
  return false;
}

// Accept and Cancel both end in the main menu and differ only in what happens to the values first.
// Any other id leaves the screen open.
bool GameStageOptions::choose(int id) {
  if (id == AcceptId) {
    applyValues();
  } else if (id == CancelId) {
    // The volumes heard while the screen was open go back to the stored ones.
    theSettings->applyAudioVolumes();
  } else {
    return false;
  }
  theStageManager->changeStage(Stage::MainMenu);
  return false;
}

void GameStageOptions::applyValues() {
  GameSettings& s = *theSettings;
  // Has to be compared before the next line overwrites the stored value.
  const bool fullscreenChanged = s.fullscreen != fullscreen;
  s.fullscreen = fullscreen;
  s.sfxOn = sfxOn;
  s.sfxVolume = sfxVolume;
  s.musicOn = musicOn;
  s.musicVolume = musicVolume;
  s.gameSpeed = gameSpeed;
  // The engine's state is the opposite of the option, hence the negation. It is set only on a real
  // change, so accepting other options does not switch the display mode. The volumes need no call
  // here because each click has already applied them.
  if (fullscreenChanged) theEngine->System_SetState(HGE_WINDOWED, !fullscreen);
  s.saveOptions();
}

void GameStageOptions::notify(int tag, int button, const char* /*text*/) {
  if (tag != MessageBoxTag::ResetCampaign) return;
  // Only the OK button resets. The load below runs for either answer and comes second, so after a
  // reset it reads the new state.
  if (button == MessageBoxButton::OkRight) theSettings->resetSolitaireProgress();
  theSettings->loadSolitaireProgress();
}
