/*
 * Declares the shared names of the audio files, so that callers refer to a constant and the path
 * itself is written in one place. Each declaration needs exactly one matching definition, in the
 * source file of the same name; a constant declared but not defined there fails at link time as
 * soon as something uses it.
 */
#pragma once

#include <string>

// The sound-effect files, played through vox::samplemanager::play.
extern const std::string SFX_CLICK_POS;
extern const std::string SFX_MOUSEOVER;
extern const std::string SFX_GAME_WON;
extern const std::string SFX_GAME_LOST;
extern const std::string SFX_BONUS_LARGE;
extern const std::string SFX_BONUS_MED;
extern const std::string SFX_BONUS_SMALL;
extern const std::string SFX_BONUS_SMALL_02;
extern const std::string SFX_BONUS_SMALL_03;
extern const std::string SFX_DROP_PLATE;
extern const std::string SFX_WISHSTONE_SET;
extern const std::string SFX_COIN;
extern const std::string SFX_SKULL;
extern const std::string SFX_CARD_DRAW;
extern const std::string SFX_CARD_FAST;
extern const std::string SFX_CARD_SINGLE;
extern const std::string SFX_COUNT_POINTS;
extern const std::string SFX_FIGURE_MOVE;
extern const std::string SFX_FIGURE_SET;

// The music tracks, played through vox::musicmanager::play: 01 in the menus, 02 in
// the tutorial, 02 to 05 in games.
extern const std::string MUSIC_TRACK_01;
extern const std::string MUSIC_TRACK_02;
extern const std::string MUSIC_TRACK_03;
extern const std::string MUSIC_TRACK_04;
extern const std::string MUSIC_TRACK_05;
