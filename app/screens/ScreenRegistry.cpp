#include "app/screens/ScreenRegistry.h"

#include "app/GameStageManager.h"

// One include per screen, each on its own line between comments, so that screens
// built side by side join without touching each other's lines.
// logos, title
#include "app/screens/GameStageLogoVideos.h"
// menus
#include "app/screens/GameStageMenus.h"
// message boxes
#include "app/screens/GameStageMessageBox.h"
// in-game screen
#include "app/screens/game/GameStageGame.h"
// local game set-up
#include "app/screens/GameStageLocalgameMenu.h"
// (further screens)

namespace {

// Builds a screen of class T.
template <class T>
GameStage* create(GameStageManager&) {
  return new T();
}

// Builds a message box and its pictures and controls.
template <class T>
GameStage* createBox(GameStageManager&) {
  T* box = new T();
  box->init();
  return box;
}

// Builds a screen that the manager also keeps a direct pointer to.
template <class T, T* GameStageManager::*Kept>
GameStage* createKept(GameStageManager& manager) {
  T* stage = new T();
  manager.*Kept = stage;
  return stage;
}

using Factory = GameStage* (*)(GameStageManager&);

struct ScreenEntry {
  StageId id;
  Factory factory;  // null: the screen is not part of this program yet
};

// The creation order is fixed. A screen joins by replacing its null with its factory,
// e.g. create<GameStageOptions>, or createKept<GameStageGame, &GameStageManager::gameStage>.
const ScreenEntry kScreens[] = {
    // start-up logos
    {Stage::LogoVideos, create<GameStageLogoVideos>},

    // title screen
    {Stage::Title, create<GameStageTitle>},

    // main menu
    {Stage::MainMenu, create<GameStageMainMenu>},

    // kind of local game
    {Stage::PlayMenu, create<GameStagePlayMenu>},

    // single solitaire set-up
    {Stage::SolitairePCMenu, nullptr},

    // local or LAN game
    {Stage::DruvanMenu, create<GameStageDruvanMenu>},

    // campaign map
    {Stage::SolitaireMenu, nullptr},

    // local game set-up
    {Stage::LocalgameMenu, create<GameStageLocalgameMenu>},

    // host or join a LAN game
    {Stage::NetworkgameMenu, nullptr},

    // LAN host set-up
    {Stage::NetworkServerMenu, nullptr},

    // LAN games list
    {Stage::NetworkClientMenu, nullptr},

    // options
    {Stage::Options, nullptr},

    // highscore chooser
    {Stage::Highscores, nullptr},

    // classic achievements
    {Stage::HighscoresDruvan, nullptr},

    // solitaire highscores
    {Stage::HighscoresSolitaire, nullptr},

    // campaign highscores
    {Stage::HighscoresCampagne, nullptr},

    // Moorvale achievements
    {Stage::HighscoresMoorvale, nullptr},

    // credits
    {Stage::Credits, nullptr},

    // rules pages
    {Stage::Rules, nullptr},

    // solitaire highscore overlay
    {Stage::SolitaireHighscoreOverlay, nullptr},

    // campaign highscore name entry
    {Stage::CampagneHighscoreName, nullptr},

    // campaign highscore table
    {Stage::CampagneHighscore, nullptr},

    // achievement overlay
    {Stage::AchievementOverlay, nullptr},

    // help menu
    {Stage::Help, nullptr},

    // big message box
    {Stage::MessageBox, createBox<GameStageMessageBox>},

    // small message box
    {Stage::MessageBoxSmall, createBox<GameStageMessageBoxSmall>},

    // LAN lobby
    {Stage::NetworkLobby, nullptr},

    // in-game screen
    {Stage::Game, createKept<GameStageGame, &GameStageManager::gameStage>},

    // tutorial
    {Stage::Tutorial, nullptr},
};

}  // namespace

void registerScreens(GameStageManager& manager) {
  for (const ScreenEntry& entry : kScreens) {
    if (entry.factory != nullptr) manager.registerStage(entry.id, entry.factory(manager));
  }
}
