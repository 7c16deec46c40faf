/*
 * Defines the path strings of the sound effects and music tracks. A const at namespace scope is
 * private to its source file unless already declared extern, so the header must be included here
 * for other files to link to these.
 */
#include "audio/AudioFileNames.h"

// These strings are built during static initialisation, so another file's static initialiser must
// not count on them being ready.
const std::string SFX_CLICK_POS = "data/sfx/click_pos.wav";
const std::string SFX_MOUSEOVER = "data/sfx/mouseover.wav";
const std::string SFX_GAME_WON = "data/sfx/game_won.wav";
const std::string SFX_GAME_LOST = "data/sfx/game_lost.wav";
const std::string SFX_BONUS_LARGE = "data/sfx/bonus_large.wav";
const std::string SFX_BONUS_MED = "data/sfx/bonus_med.wav";
const std::string SFX_BONUS_SMALL = "data/sfx/bonus_small.wav";
const std::string SFX_BONUS_SMALL_02 = "data/sfx/bonus_small_02.wav";
const std::string SFX_BONUS_SMALL_03 = "data/sfx/bonus_small_03.wav";
// Letter case matters on a case-sensitive file system: this name and the wishstone's start with a
// capital.
const std::string SFX_DROP_PLATE = "data/sfx/Drop_plate.wav";
const std::string SFX_WISHSTONE_SET = "data/sfx/Wishstone_set.wav";
const std::string SFX_COIN = "data/sfx/coin.wav";
const std::string SFX_SKULL = "data/sfx/skull.wav";
const std::string SFX_CARD_DRAW = "data/sfx/card_draw.wav";
const std::string SFX_CARD_FAST = "data/sfx/card_fast.wav";
const std::string SFX_CARD_SINGLE = "data/sfx/card_single.wav";
const std::string SFX_COUNT_POINTS = "data/sfx/count_points.wav";
const std::string SFX_FIGURE_MOVE = "data/sfx/figure_move.wav";
const std::string SFX_FIGURE_SET = "data/sfx/figure_set.wav";

const std::string MUSIC_TRACK_01 = "data/music/track01.ogg";
const std::string MUSIC_TRACK_02 = "data/music/track02.ogg";
const std::string MUSIC_TRACK_03 = "data/music/track03.ogg";
const std::string MUSIC_TRACK_04 = "data/music/track04.ogg";
const std::string MUSIC_TRACK_05 = "data/music/track05.ogg";
