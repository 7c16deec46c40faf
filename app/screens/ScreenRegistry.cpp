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
// options
#include "app/screens/options/GameStageOptions.h"
// solitaire set-up
#include "app/screens/solitaire/GameStageSolitairePCMenu.h"
// highscore chooser and tables
#include "app/screens/highscores/GameStageHighscores.h"
#include "app/screens/highscores/GameStageHighscoresCampagne.h"
#include "app/screens/highscores/GameStageHighscoresSolitaire.h"
// help menu and rules pages
#include "app/screens/help/GameStageHelp.h"
#include "app/screens/rules/GameStageRules.h"
// credits
#include "app/screens/credits/GameStageCredits.h"
// in-game screen
#include "app/screens/game/GameStageGame.h"
// achievement viewers
#include "app/screens/GameStageHighscoresAchievements.h"
// solitaire highscore overlay
#include "app/screens/GameStageSolitaireHighscoreOverlay.h"
// achievement overlay
#include "app/screens/GameStageAchievementOverlay.h"
// tutorial
#include "app/screens/tutorial/GameStageTutorial.h"
// local game set-up
#include "app/screens/GameStageLocalgameMenu.h"
// LAN game menu, host set-up, games list and lobby
#include "app/screens/lan/GameStageNetworkClientMenu.h"
#include "app/screens/lan/GameStageNetworkLobby.h"
#include "app/screens/lan/GameStageNetworkServerMenu.h"
#include "app/screens/lan/GameStageNetworkgameMenu.h"
// campaign map and campaign highscores
#include "app/screens/campaign/GameStageCampagneHighscore.h"
#include "app/screens/campaign/GameStageCampagneHighscoreName.h"
#include "app/screens/campaign/GameStageSolitaireMenu.h"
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
    {Stage::SolitairePCMenu, create<GameStageSolitairePCMenu>},

    // local or LAN game
    {Stage::DruvanMenu, create<GameStageDruvanMenu>},

    // campaign map
    {Stage::SolitaireMenu, create<GameStageSolitaireMenu>},

    // local game set-up
    {Stage::LocalgameMenu, create<GameStageLocalgameMenu>},

    // host or join a LAN game
    {Stage::NetworkgameMenu, create<GameStageNetworkgameMenu>},

    // LAN host set-up
    {Stage::NetworkServerMenu, create<GameStageNetworkServerMenu>},

    // LAN games list
    {Stage::NetworkClientMenu, create<GameStageNetworkClientMenu>},

    // options
    {Stage::Options, create<GameStageOptions>},

    // highscore chooser
    {Stage::Highscores, create<GameStageHighscores>},

    // classic achievements
    {Stage::HighscoresDruvan, create<GameStageHighscoresDruvan>},

    // solitaire highscores
    {Stage::HighscoresSolitaire, create<GameStageHighscoresSolitaire>},

    // campaign highscores
    {Stage::HighscoresCampagne, create<GameStageHighscoresCampagne>},

    // Moorvale achievements
    {Stage::HighscoresMoorvale, create<GameStageHighscoresMoorvale>},

    // credits
    {Stage::Credits, create<GameStageCredits>},

    // rules pages
    {Stage::Rules, create<GameStageRules>},

    // solitaire highscore overlay
    {Stage::SolitaireHighscoreOverlay, create<GameStageSolitaireHighscoreOverlay>},

    // campaign highscore name entry
    {Stage::CampagneHighscoreName, create<GameStageCampagneHighscoreName>},

    // campaign highscore table
    {Stage::CampagneHighscore, create<GameStageCampagneHighscore>},

    // achievement overlay
    {Stage::AchievementOverlay, create<GameStageAchievementOverlay>},

    // help menu
    {Stage::Help, create<GameStageHelp>},

    // big message box
    {Stage::MessageBox, createBox<GameStageMessageBox>},

    // small message box
    {Stage::MessageBoxSmall, createBox<GameStageMessageBoxSmall>},

    // LAN lobby
    {Stage::NetworkLobby, createKept<GameStageNetworkLobby, &GameStageManager::lobbyStage>},

    // in-game screen
    {Stage::Game, createKept<GameStageGame, &GameStageManager::gameStage>},

    // tutorial
    {Stage::Tutorial, createKept<GameStageTutorial, &GameStageManager::tutorialStage>},
};

}  // namespace

void registerScreens(GameStageManager& manager) {
  for (const ScreenEntry& entry : kScreens) {
    if (entry.factory != nullptr) manager.registerStage(entry.id, entry.factory(manager));
  }
}
