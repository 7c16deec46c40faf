#pragma once
// The numbers of the program's screens. Other code compares the current screen's id
// against these (the animation speed looks for the tutorial and the game screen), so
// the numbering is fixed; 8 and 23 are not assigned.

// A screen's id; a plain int so that tables and the network handlers can carry it.
using StageId = int;

namespace Stage {
constexpr StageId None = 0;  // no screen current yet
constexpr StageId LogoVideos = 1;
constexpr StageId Title = 2;
constexpr StageId MainMenu = 3;
constexpr StageId PlayMenu = 4;
constexpr StageId Tutorial = 5;
constexpr StageId SolitaireMenu = 6;
constexpr StageId DruvanMenu = 7;
constexpr StageId SolitairePCMenu = 9;
constexpr StageId LocalgameMenu = 10;
constexpr StageId NetworkgameMenu = 11;
constexpr StageId NetworkServerMenu = 12;
constexpr StageId NetworkClientMenu = 13;
constexpr StageId NetworkLobby = 14;
constexpr StageId Options = 15;
constexpr StageId Highscores = 16;
constexpr StageId HighscoresDruvan = 17;
constexpr StageId HighscoresSolitaire = 18;
constexpr StageId HighscoresCampagne = 19;
constexpr StageId HighscoresMoorvale = 20;
constexpr StageId Credits = 21;
constexpr StageId Help = 22;
constexpr StageId Rules = 24;
constexpr StageId MessageBox = 25;
constexpr StageId MessageBoxSmall = 26;
constexpr StageId SolitaireHighscoreOverlay = 27;
constexpr StageId CampagneHighscoreName = 28;
constexpr StageId CampagneHighscore = 29;
constexpr StageId AchievementOverlay = 30;
constexpr StageId Game = 31;
}  // namespace Stage
