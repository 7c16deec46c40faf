/*
 * Builds the tables of pictures, fonts, sounds, music and text keys that the accessors at the end
 * hand out. The builders in the unnamed namespace turn short name lists and number ranges into
 * full paths and keys, mostly through fmt. Pictures, fonts and keys are built once, on the first
 * call of their accessor, and are shared by reference from then on, while the sound and music
 * lists are made anew for each call. diskPath and formatConversions keep no state: one maps a
 * listed path to its spelling on disk, the other reduces a text to letters that can be compared
 * with TextKey::conversions.
 */
#include "tools/assetgen/AssetList.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "audio/AudioFileNames.h"

// The points pictures further down take entries 0 to 4 by number, so the order counts there. The
// card loop runs over all six names with the values 0 to 10, which gives 6 x 11 = 66 card
// pictures, card_red0.dds to card_cyan10.dds. A changed name changes file names.
const char* const kCardColorNames[6] = {"red", "yellow", "pink", "green", "purple", "cyan"};
// Each name gives four pictures below: the large and the small hand panel, the normal player panel
// and the detail panel, 16 in all.
const char* const kPlayerColorNames[4] = {"red", "orange", "blue", "cyan"};
// The names go into the file names as they stand, as in stone_leer_01.dds. The glow pictures of
// the stones have a list of their own, because leer and cyan have no entry there and neutral is
// added.
const char* const kStoneColorNames[7] = {"leer", "braun", "gelb", "rosa", "gruen", "lila", "cyan"};

namespace {

// The pattern must hold exactly one int conversion, as it is handed to snprintf unchecked.
// "data/UI/rules%02d.dds" with 3 gives "data/UI/rules03.dds". A result longer than 127 characters
// is cut off, not overrun, so a long new path would come out shortened without an error.
std::string fmt(const char* pattern, int n) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// The same for one string; the type of the second argument picks the overload. Because a call
// takes a single value, names with two variable parts are glued from two calls: "data/gfx/card_%s"
// with "red" and "%d.dds" with 7 give "data/gfx/card_red7.dds".
std::string fmt(const char* pattern, const char* s) {
  char buf[128];
  std::snprintf(buf, sizeof buf, pattern, s);
  return buf;
}

// Lists the pictures with their width and height in pixels. Paths keep the program's own spelling,
// so "data/Gfx/" and "data/gfx/" both occur although diskPath joins them into one directory. A
// picture must therefore be listed under one of the two spellings, or the same file would be in
// the list twice.
std::vector<PictureAsset> buildPictures() {
  std::vector<PictureAsset> p;
  // Captures the vector by reference, so it may be used only while p is alive, which holds within
  // this function. The size is width first, then height.
  auto add = [&p](const std::string& path, int w, int h) { p.push_back({path, w, h}); };

  // Full-screen backgrounds and overlays.
  for (const char* name :
       {"lgq", "lgz", "title", "menuback", "gameback", "gameback2", "gameback3", "gameback4",
        "solit_menuback", "textoverlay", "textoverlay2", "textoverlay_winner"})
    add(std::string("data/UI/") + name + ".dds", 1024, 768);
  // The two-digit numbers must agree with the page names in the rules table of Boards.cpp: 8 + 5 +
  // 4 + 4 = 21 pages in four sets. A page added here without an entry there has no painter, and
  // paintScreenPicture returns false for it.
  for (int i = 1; i <= 8; ++i) add(fmt("data/UI/rules%02d.dds", i), 1024, 768);
  for (int i = 1; i <= 5; ++i) add(fmt("data/UI/rules_soli_%02d.dds", i), 1024, 768);
  for (int i = 1; i <= 4; ++i) add(fmt("data/UI/rules_kamp_%02d.dds", i), 1024, 768);
  for (int i = 1; i <= 4; ++i) add(fmt("data/UI/rules_mv_%02d.dds", i), 1024, 768);
  // The four marks are as large as the screen because they are drawn at board coordinates and laid
  // over the board picture without an offset of their own.
  for (const char* name : {"tut_pfad", "tut_ziel", "tut_stapel", "tut_skala"})
    add(std::string("data/gfx/") + name + ".dds", 1024, 768);

  // Menu controls.
  add("data/UI/menucursor.dds", 32, 32);
  add("data/UI/menucursor2.dds", 32, 32);
  add("data/UI/editboxbig.dds", 450, 40);
  add("data/UI/editboxmedium.dds", 340, 40);
  add("data/UI/editboxsmall.dds", 210, 40);
  add("data/UI/serverlist.dds", 810, 105);
  add("data/Gfx/chat_multi.dds", 285, 140);
  add("data/UI/box.dds", 625, 170);
  // Four way stones, sf1 to sf4, each with a glow of the same size, so that one can replace or
  // cover the other at the same position.
  for (int s = 1; s <= 4; ++s) {
    add(fmt("data/UI/sf%d_wegstein.dds", s), 90, 80);
    add(fmt("data/UI/sf%d_wegstein_glow.dds", s), 90, 80);
  }
  // Three buttons in three looks give nine names, such as chat_up_norm.dds and
  // chat_enter_pressed.dds. The looks share one size, so a button keeps its outline when its state
  // changes.
  for (const char* button : {"chat_up", "chat_down", "chat_enter"})
    for (const char* look : {"norm", "over", "pressed"})
      add(std::string("data/Gfx/") + button + "_" + look + ".dds", 17, 35);
  // The arrow buttons are wider than high, so they need a loop of their own: two buttons in three
  // looks, six pictures.
  for (const char* button : {"tut_left", "tut_right"})
    for (const char* look : {"norm", "over", "pressed"})
      add(std::string("data/Gfx/") + button + "_" + look + ".dds", 35, 22);

  // Campaign map.
  for (const char* kind : {"big", "small"})
    for (const char* look : {"aktivated", "deaktivated", "selected"})
      add(std::string("data/UI/solit_weg_") + kind + "_" + look + ".dds", 64, 64);
  add("data/UI/solit_start_normal.dds", 128, 64);
  add("data/UI/solit_sandsteinweg_normal.dds", 128, 256);
  add("data/UI/solit_granitweg_normal.dds", 256, 128);
  add("data/UI/solit_mondsteinweg_normal.dds", 256, 128);
  add("data/UI/solit_diamnatweg_normal.dds", 256, 128);
  add("data/UI/solit_ziel_normal.dds", 128, 64);
  add("data/UI/solit_druide.dds", 128, 128);
  add("data/Gfx/coin_solit.dds", 64, 64);
  add("data/Gfx/wk_extrakarten5.dds", 64, 64);
  add("data/Gfx/sf1_x2.dds", 128, 128);
  add("data/Gfx/sf1_symbol.dds", 128, 128);
  add("data/Gfx/wk_kleeblatt.dds", 64, 64);
  // These three values stand under "data/Gfx/"; the other wk_ numbers follow further down under
  // "data/gfx/". On disk they lie side by side, so a value must not appear in both lists.
  for (int v : {30, 40, 50}) add(fmt("data/Gfx/wk_%d.dds", v), 64, 64);

  // In-game and tutorial pictures.
  add("data/gfx/menu_small.dds", 305, 155);
  add("data/gfx/menu_big.dds", 305, 544);
  add("data/gfx/chat.dds", 290, 108);
  add("data/gfx/gameover.dds", 520, 160);
  // Starts at 2, so the names are level2.dds, level3.dds and level4.dds; there is no entry for
  // level 1.
  for (int l = 2; l <= 4; ++l) add(fmt("data/gfx/level%d.dds", l), 520, 160);
  add("data/gfx/solit_3_ws_einer_farbe.dds", 500, 300);
  add("data/gfx/solit_points_bg.dds", 150, 100);
  for (const char* name : {"solit_zielstein", "solit_alle_ws", "solit_kartenfolge",
                           "solit_3_karten_einer_farbe", "solit_totenkopf_entf"})
    add(std::string("data/gfx/") + name + ".dds", 500, 280);
  // The two card notes once for each card colour: the screen shows one the field has.
  for (const char* name : {"solit_kartenfolge", "solit_3_karten_einer_farbe"})
    for (int k = 0; k < 5; ++k)
      add(std::string("data/gfx/") + name + "_c" + std::to_string(k) + ".dds", 500, 280);
  // The four result pictures are 80 pixels higher than the 500 x 280 notes above, which is why
  // they are not part of that list.
  for (const char* name :
       {"solit_ziel_erreicht", "solit_weg_abgeschl", "solit_reise_vollendet", "solit_ziel_nicht_erreicht"})
    add(std::string("data/gfx/") + name + ".dds", 500, 360);
  // The number is not padded: the names run from solit_3er.dds to solit_10er.dds, eight pictures.
  // A "%02d" here would ask for files with other names.
  for (int n = 3; n <= 10; ++n) add(fmt("data/gfx/solit_%der.dds", n), 64, 64);
  add("data/gfx/tut_hand.dds", 600, 340);
  add("data/gfx/tut_feld.dds", 600, 340);
  add("data/gfx/tut_karte.dds", 56, 64);
  add("data/gfx/tut_figur.dds", 56, 56);

  // Board pictures.
  for (int s = 1; s <= 4; ++s) {
    add(fmt("data/gfx/sf%d_x1.dds", s), 40, 48);
    add(fmt("data/gfx/sf%d_x1_glow.dds", s), 40, 48);
  }
  add("data/gfx/sf_x1_over.dds", 40, 48);
  for (int s = 1; s <= 4; ++s) {
    // sf1_x2.dds is already listed with the campaign map as "data/Gfx/sf1_x2.dds". Leaving out s =
    // 1 keeps the same disk file from being listed twice; its glow has no earlier entry and is
    // added for all four.
    if (s != 1) add(fmt("data/gfx/sf%d_x2.dds", s), 128, 128);
    add(fmt("data/gfx/sf%d_x2_glow.dds", s), 128, 128);
  }
  add("data/gfx/sf_x2_over.dds", 128, 128);
  add("data/gfx/sf1_symbol_glow.dds", 128, 128);
  // Four small number pictures, sf_2.dds to sf_5.dds.
  for (int n = 2; n <= 5; ++n) add(fmt("data/gfx/sf_%d.dds", n), 20, 20);
  // The small panel keeps the width of 335 and is cut in height from 150 to 80. The two glows
  // after the loop have the same two sizes, one for each form.
  for (const char* c : kPlayerColorNames) {
    add(fmt("data/gfx/hud_hand_%s.dds", c), 335, 150);
    add(fmt("data/gfx/hud_hand_%s_small.dds", c), 335, 80);
  }
  add("data/gfx/hud_hand_glow.dds", 335, 150);
  add("data/gfx/hud_hand_glow_small.dds", 335, 80);
  add("data/gfx/hud_hand_solit.dds", 340, 150);
  // 30, 40 and 50 are missing on purpose: the campaign map part has listed them under the other
  // spelling of the directory.
  for (int v : {1, 2, 3, 10, 20, 60, 70, 80, 250}) add(fmt("data/gfx/wk_%d.dds", v), 64, 64);
  // Pictures of 64 x 64 whose names follow no number range. wk_extrakarten5 is not among them, as
  // it stands with the campaign map pictures.
  for (const char* name :
       {"skull_solit_on", "wk_karte", "wk_extrakarten2", "wk_extrakarten3", "wk_extrakarten4",
        "wk_wunschstein", "wk_wunschstein_1", "wk_wunschstein_2", "wk_wunschstein_3", "wk_wunschstein_4",
        "wk_wunschstein_5", "wk_wunschstein_colored", "wk_wunschstein_none", "wk_glow", "wk2_glow",
        "card2_over", "coin", "coin_glow"})
    add(std::string("data/gfx/") + name + ".dds", 64, 64);
  add("data/gfx/coin_solit_bg.dds", 110, 150);
  add("data/gfx/coin_solit_collected.dds", 24, 8);
  for (const char* c : kCardColorNames)
    for (int v = 0; v <= 10; ++v) add(fmt("data/gfx/card_%s", c) + fmt("%d.dds", v), 32, 44);
  // Glow and marking are 8 pixels wider and higher than the 32 x 44 card, which leaves 4 pixels on
  // each side when they are centred on it.
  add("data/gfx/card_glow.dds", 40, 52);
  add("data/gfx/card_over.dds", 40, 52);
  // Five pile pictures, each in a plain, a glowing and a marked form of one size: 15 files. The
  // number stands at the end of the name, after the form, as in carddeck_glow_3.dds.
  for (int d = 1; d <= 5; ++d) {
    add(fmt("data/gfx/carddeck_%d.dds", d), 44, 60);
    add(fmt("data/gfx/carddeck_glow_%d.dds", d), 44, 60);
    add(fmt("data/gfx/carddeck_over_%d.dds", d), 44, 60);
  }
  for (const char* c : kPlayerColorNames) {
    add(fmt("data/gfx/hud_norm_%s.dds", c), 300, 200);
    add(fmt("data/gfx/hud_detail_%s.dds", c), 120, 200);
  }
  add("data/gfx/hud_norm_glow.dds", 300, 200);
  add("data/gfx/hud_norm_solit.dds", 240, 200);
  add("data/gfx/hud_norm_solit_glow.dds", 240, 200);
  // Runs to 4 and not over the whole name table: the sixth name, cyan, has cards but no points
  // picture.
  for (int c = 0; c < 5; ++c) add(fmt("data/gfx/hud_detail_points_%s.dds", kCardColorNames[c]), 30, 20);
  add("data/gfx/time_over.dds", 160, 166);
  add("data/gfx/connection_lost.dds", 160, 166);
  add("data/gfx/player_left.dds", 160, 166);
  // Signs 1 to 6 have a glow and a marking here. The loop after it adds the "_mv" variants for 1,
  // 2, 4 and 5 only, so its list must stay explicit and cannot become a range.
  for (int s = 1; s <= 6; ++s) {
    add(fmt("data/gfx/sign%d_glow.dds", s), 48, 48);
    add(fmt("data/gfx/sign%d_over.dds", s), 48, 48);
  }
  for (int s : {1, 2, 4, 5}) {
    add(fmt("data/gfx/sign%d_mv_glow.dds", s), 48, 48);
    add(fmt("data/gfx/sign%d_mv_over.dds", s), 48, 48);
  }
  // Six names of its own, not kStoneColorNames: a loop over that table would ask for glows of leer
  // and cyan and miss neutral.
  for (const char* c : {"braun", "gelb", "rosa", "gruen", "lila", "neutral"})
    add(fmt("data/gfx/stone_glow_%s.dds", c), 40, 40);
  add("data/gfx/hud_solit_points.dds", 530, 130);
  add("data/gfx/ws_kamp_norm.dds", 140, 30);
  add("data/gfx/ws_kamp_glow.dds", 140, 30);
  for (const char* c : kStoneColorNames)
    for (int n = 1; n <= 11; ++n) add(fmt("data/gfx/stone_%s", c) + fmt("_%02d.dds", n), 40, 40);
  // The entries keep the order of the calls above. The last loop alone adds 7 x 11 = 77 stones,
  // numbered with two digits from 01 to 11.
  return p;
}

// Each entry holds the path, the limit of the line height and the font whose metrics it must
// share. A glow is drawn together with its outline font, so letters would drift apart if the two
// differed in height or advance. Both partner fonts stand before the entry that names them; keep
// it so for a user that goes through the list from front to back.
std::vector<FontAsset> buildFonts() {
  return {
      {"data/Fonts/Galahad42.fnt", 51, ""},
      {"data/Fonts/Galahad42Highlight.fnt", 0, ""},
      {"data/Fonts/Galahad28.fnt", 34, ""},
      {"data/Fonts/Galahad28Highlight.fnt", 0, ""},
      {"data/Fonts/Arnold18.fnt", 0, ""},
      {"data/Fonts/Galahad42Outline.fnt", 0, ""},
      {"data/Fonts/Galahad42glow.fnt", 0, "data/Fonts/Galahad42Outline.fnt"},
      {"data/Fonts/Galahad28Outline.fnt", 0, ""},
      {"data/Fonts/Arial12.fnt", 14, ""},
      {"data/Fonts/Galahad28Space.fnt", 0, ""},
      {"data/Fonts/Galahad28SpaceGlow.fnt", 0, "data/Fonts/Galahad28Space.fnt"},
  };
}

// Collects the keys in three steps: texts with printf conversions, plain texts, and numbered
// series. The conversions string has one letter for each argument the program passes, in order, in
// the same alphabet that formatConversions returns, so the two can be compared directly. The
// letters matter because printf has undefined behaviour when a text asks for other argument types
// than it gets. Nothing here drops a repeated key, so a key belongs into one of the tables only.
std::vector<TextKey> buildKeys() {
  std::vector<TextKey> k;
  // Texts used as printf formats, with the conversions the code passes.
  const TextKey formats[] = {
      {"Ranking", "d"},
      {"SolitaireLevel", "d"},
      {"SolitaireHandcards", "d"},
      {"ShowWinner1", "s"},
      {"ShowWinner2", "ss"},
      {"ShowWinner3", "sss"},
      {"ShowWinner4", "ssss"},
      {"RecordHolders2", "ss"},
      {"RecordHolders3", "sss"},
      {"RecordHolders4", "ssss"},
      {"SolitaireDruidMessagePoints", "d"},
      {"MultiplayerDefaultGameName", "s"},
      {"NetworkClientMenuMatchPlayerDisplay", "dd"},
      {"PlayerInputHelptextPointsJoker", "dd"},
      {"PlayerInputHelptextRepeatJoker", "d"},
      {"PlayerInputHelptextStepPoints", "d"},
      {"PlayerInputHelptextWishStoneRow", "ddd"},
      {"PlayerInputHelptextCoinPile", "dd"},
      {"PlayerInputHelptextSymbolStack", "d"},
      {"BoardNoticeRowCardPutAway", "sssd"},
      {"BoardNoticeCardsPutAway", "dddd"},
      {"BoardNoticeCardsPutAwayNoHand", "dd"},
      {"SolitaireFieldEnd", "ddddd"},
      // The campaign map's and way-end panel's help lines.
      {"SolitaireMenuFieldHelptext", "sd"},
      {"SolitaireMenuWayStartHelptext", "sd"},
      {"SolitaireMenuWayEndDoubleHelptext", "ddd"},
      {"SolitaireMenuWayEndSymbolHelptext", "ddd"},
      {"SolitaireMenuWayEndCloverHelptext", "ddd"},
      {"SolitaireMenuWayEndPointsJokerHelptext", "ddd"},
      {"SolitaireMenuWayEndCardsHelptext", "ddd"},
      {"SolitaireMenuWayEndCoinsHelptext", "dds"},
      {"SolitaireMenuWayEndBonusHelptext", "ds"},
      {"SolitaireMenuWayEndPointsHelptext", "ddd"},
      {"SolitaireMenuWayEndCarriedHelptext", "ds"},
      {"SolitaireMenuWayEndRewardsHelptext", "dd"},
      {"SolitaireMenuWayEndRewardsTopHelptext", "d"},
      // The winners box's line of seat colours.
      {"ShowWinnerSeats1", "s"},
      {"ShowWinnerSeats2", "ss"},
      {"ShowWinnerSeats3", "sss"},
      {"ShowWinnerSeats4", "ssss"},
      {"HighscoreMenuChangeAchievement", "dd"},
      {"AchievementOverlayTitle", "s"},
      {"LanNoAnswerFrom", "sd"},
      {"LanNoContactWithHost", "d"},
      {"ChatPlayerLeftGame", "s"},
      {"ChatPlayerConnectionLost", "s"},
      {"AchievementOverlayPoints", "d"},
      {"AchievementOverlayCards", "d"},
      {"AchievementOverlayWishstones", "d"},
      {"NetworkLobbyNoStartSeatOpen", "d"},
      {"NetworkLobbyNoStartNotReady", "s"},
      {"NetworkLobbyNoStartSilent", "sd"},
      {"InGameMenuNewHelptextSolitaireDrawPileEmpty", "d"},
      {"InGameMenuNewHelptextSolitaireDrawPileEmptyFigures", "d"},
      {"NetworkLobbyPlayerJoined", "ds"},
      {"NetworkLobbyPlayerLeft", "ds"},
      {"NetworkLobbyPlayerLost", "ds"},
  };
  // Formats come first in the list; their conversions are copied along with the key.
  for (const TextKey& f : formats) k.push_back(f);

  const char* const plain[] = {
      "SolitaireWayName1",
      "SolitaireWayName2",
      "SolitaireWayName3",
      "SolitaireWayName4",
      // Profile and shared
      "PlayerNameHuman",
      "PlayerNameComputer",
      "AIDifficultyEasy",
      "AIDifficultyNormal",
      "AIDifficultyHard",
      "AIDifficultyVeryHard",
      "SolitaireDifficultyNormal",
      "SolitaireDifficultyHard",
      "SolitaireDifficultyVeryHard",
      "LocalgameMenuTimeLimitNone",
      "LocalgameMenuTimeLimit30Secondes",
      "LocalgameMenuTimeLimit45Secondes",
      "LocalgameMenuTimeLimit1Minute",
      "LocalgameMenuTimeLimit2Minutes",
      "LocalgameMenuTimeLimit3Minutes",
      "LocalgameMenuTimeLimit5Minutes",
      "NoText",
      "AchievementHighestScore",
      "AchievementLowestScore",
      "AchievementMostCardsInOneColor",
      "AchievementHighestScoreDifference",
      "AchievementFewestCardsNeeded",
      "AchievementMostWishstones",
      // Board elements
      "TutorialPlayer1Name",
      "TutorialPlayer2Name",
      "NetworkClientMenuMatchGameModeClassic",
      "NetworkClientMenuMatchGameModeMoorvale",
      // Message boxes
      "MessageBoxButtonCancel",
      "MessageBoxButtonOk",
      "MessageBoxButtonContinue",
      "MessageBoxButtonBack",
      "MessageBoxButtonNo",
      "MessageBoxButtonYes",
      "MessageBoxButtonDiscardCard",
      "MessageBoxButtonEndTurn",
      "MessageBoxTitleNewGame",
      "MessageBoxTitleExitGame",
      "MessageBoxTitleCardPlayError",
      "MessageBoxTitleDiscardCardBonus",
      "MessageBoxTitlePassword",
      "ConnectingMessage",
      "GameBusyMessage",
      "ConnectFailedMessage",
      "NoGameChosenMessage",
      "WrongPasswortMessage",
      "LostConnectionToServerMessage",
      "HostClosedGameMessage",
      "LocalgameMenuPlayNotEnoughPlayersMessage",
      "LocalgameMenuPlayInactiveMessage",
      "OptionsMenuResetCampaignAreYouSure",
      "SolitaireLooseData",
      // In-game
      "InGameMenuNew",
      "InGameMenuExit",
      "InGameMenuNewHelptext",
      "InGameMenuNewHelptextDrawPileEmpty",
      "InGameMenuNewHelptextLevelNotPassed",
      "InGameMenuNewHelptextLanClient",
      "InGameMenuNewHelptextLanClientDrawPileEmpty",
      "PlayerInputHelptextPlayCard",
      "PlayerInputHelptextDiscardCard",
      "PlayerInputHelptextChoosePiece",
      "PlayerInputHelptextChooseDoubleOrSingle",
      "PlayerInputHelptextChooseDoubleSymbolOrSingle",
      "PlayerInputHelptextChooseSymbolOrSingle",
      "PlayerInputHelptextChooseDoubleOrSymbol",
      "PlayerInputHelptextChooseColor",
      "PlayerInputHelptextChooseCell",
      "PlayerInputHelptextCardRefusedRow",
      "PlayerInputHelptextCardRefusedFigure",
      "PlayerInputHelptextDrawCard",
      "PlayerInputHelptextScoreBoard",
      "PlayerInputHelptextDiscardBonusCard",
      "PlayerInputHelptextPointsJokerNone",
      "PlayerInputHelptextPointsJokerNoneLaterWay",
      "PlayerInputHelptextPointsJokerNoneLastWay",
      "PlayerInputHelptextRepeatJokerNone",
      "PlayerInputHelptextRepeatJokerNoneLaterWay",
      "PlayerInputHelptextRepeatJokerNoneLastWay",
      "PlayerPanelClockHelptext",
      // Main, game-kind and play menus
      "MainMenuPlay",
      "MainMenuHighscores",
      "MainMenuHelp",
      "MainMenuOptions",
      "MainMenuCredits",
      "MainMenuExit",
      "MainMenuPlayHelptext",
      "MainMenuHighscoresHelptext",
      "MainMenuHelpHelpText",
      "MainMenuOptionsHelptext",
      "MainMenuCreditsHelptext",
      "MainMenuExitHelptext",
      "DruvanMenuLocalgame",
      "DruvanMenuNetworkgame",
      "DruvanMenuBack",
      "DruvanMenuLocalgameHelptext",
      "DruvanMenuNetworkgameHelptext",
      "DruvanMenuBackHelptext",
      "PlayMenuDruvan",
      "PlayMenuSolitaire",
      "PlayMenuCampagne",
      "PlayMenuMoorvale",
      "PlayMenuBack",
      "PlayMenuDruvanHelptext",
      "PlayMenuSolitaireHelptext",
      "PlayMenuCampagneHelptext",
      "PlayMenuMoorvaleHelptext",
      "PlayMenuBackHelptext",
      // Local set-up
      "PlayerTypeHuman",
      "PlayerTypeComputer",
      "PlayerTypeNone",
      "LocalgameMenuTitleClassic",
      "LocalgameMenuTitleMoorvale",
      "LocalgameMenuBack",
      "LocalgameMenuPlay",
      "LocalgameMenuPlayerTypeHelptext",
      "LocalgameMenuDifficultyHelptext",
      "LocalgameMenuPlayernameHelptext",
      "LocalgameMenuBackHelptext",
      "LocalgameMenuPlayHelptext",
      "LocalgameMenuPlayNotEnoughPlayersHelptext",
      "LocalgameMenuPlayInactiveHelptext",
      // Solitaire set-up
      "SolitaireMenuPlayername",
      "SolitaireMenuStartlevel",
      "SolitaireMenuDifficulty",
      "SolitaireMenuBack",
      "SolitaireMenuPlay",
      "SolitaireStartLevel1",
      "SolitaireStartLevel2",
      "SolitaireStartLevel3",
      "SolitaireStartLevel4",
      "SolitaireMenuDifficultyHelptext",
      "SolitaireMenuStartlevelHelptext",
      "SolitaireMenuStartlevelHelptext2",
      "SolitaireMenuPlayernameHelptext",
      "SolitaireMenuPlayHelptext",
      "SolitaireMenuBackHelptext",
      // Campaign map and panels
      "SolitaireMenuContinue",
      "SolitairePoints",
      "SolitaireExtraText",
      "SolitaireBonusText",
      "SolitaireExtraTextShort",
      "SolitaireBonusTextShort",
      "SolitaireEndbonusText",
      "SolitaireWayEndCarriedText",
      "SolitaireSollutionTextShort",
      "SolitaireFieldEndNoCards",
      "SolitaireWon",
      "SolitaireMenuGoalHelptext",
      "SolitaireMenuPlayFieldHelptext",
      "SeatColourName1",
      "SeatColourName2",
      "SeatColourName3",
      "SeatColourName4",
      "CardColourName1",
      "CardColourName2",
      "CardColourName3",
      "CardColourName4",
      "CardColourName5",
      "BoardNoticeDrawnForYou",
      // Highscores and achievements
      "HighscoreMenuDruvan",
      "HighscoreMenuSolitaire",
      "HighscoreMenuCampagne",
      "HighscoreMenuMoorvale",
      "HighscoreMenuBack",
      "HighscoreMenuDruvanHelptext",
      "HighscoreMenuSolitaireHelptext",
      "HighscoreMenuCampagneHelptext",
      "HighscoreMenuMoorvaleHelptext",
      "HighscoreMenuBackHelptext",
      "HighscoreMenuSolitaireDifficultyHelptext",
      "HighscoreMenuSolitaireLevelHelptext",
      "HighscoreMenuChangeAchievementHelptext",
      "HighscoreMenuCampageTitle",
      "CampagneHighscoresRank",
      "SolitaireHighscoresRank",
      "SolitaireHighscoresPlayer",
      "SolitaireHighscoresPoints",
      "SolitaireHighscoresWon",
      "SolitaireHighscoresContinue",
      "HighscoreCampagneText",
      "HighscoreCampagneName",
      "AchievementOverlayBestNew",
      "AchievementOverlayContinue",
      // Options
      "OptionsMenuFullscreen",
      "OptionsMenuSfx",
      "OptionsMenuVolume",
      "OptionsMenuMusic",
      "OptionsMenuGamespeed",
      "OptionsMenuCancel",
      "OptionsMenuAccept",
      "OptionsMenuResetCampaign",
      "StateOn",
      "StateOff",
      "GamespeedSlow",
      "GamespeedNormal",
      "GamespeedFast",
      "GamespeedVeryFast",
      "OptionsMenuAcceptHelptext",
      "OptionsMenuCancelHelptext",
      "OptionsMenuFullscreenHelptext",
      "OptionsMenuSfxOnOffHelptext",
      "OptionsMenuSfxVolumeHelptext",
      "OptionsMenuMusicOnOffHelptext",
      "OptionsMenuMusicVolumeHelptext",
      "OptionsMenuGamespeedHelptext",
      "OptionsMenuResetCampaignHelp",
      // Help and rules
      "RulesMenuDruvan",
      "RulesMenuSolitaire",
      "RulesMenuCampaign",
      "RulesMenuMoorvale",
      "RulesMenuTutorial",
      "RulesMenuBack",
      "RulesMenuDruvanHelptext",
      "RulesMenuSolitaireHelptext",
      "RulesMenuCampaignHelpText",
      "RulesMenuMoorvaleHelpText",
      "RulesMenuTutorialHelpText",
      "RulesMenuBackHelptext",
      "RulesBack",
      "RulesPrevHelptext",
      "RulesNextHelptext",
      "RulesBackHelptext",
      "RulesBackToGameHelptext",
      // Tutorial
      "TutorialNextStep",
      "TutorialExit",
      "TutorialExitHelptext",
      // LAN menu and host
      "NetworkgameMenuServer",
      "NetworkgameMenuClient",
      "NetworkgameMenuBack",
      "NetworkgameMenuServerHelptext",
      "NetworkgameMenuClientHelptext",
      "NetworkgameMenuBackHelptext",
      "NetworkServerMenuModeLabel",
      "NetworkServerMenuModeClassic",
      "NetworkServerMenuModeMoorvale",
      "NetworkServerMenuServername",
      "NetworkServerMenuPassword",
      "NetworkServerMenuBack",
      "NetworkServerMenuStart",
      "NetworkServerMenuPlayerTypeHelptext",
      "NetworkServerMenuHostSeatHelptext",
      "NetworkServerMenuClientSeatHelptext",
      "NetworkServerMenuDifficultyHelptext",
      "NetworkServerMenuPlayernameHelptext",
      "NetworkServerMenuServernameHelptext",
      "NetworkServerMenuPasswordHelptext",
      "NetworkServerMenuStartHelptext",
      "NetworkServerMenuBackHelptext",
      "NetworkServerMenuModeHelp",
      "PlayerTypeLANHuman",
      "PlayerTypeLANHumanNetwork",
      "PlayerTypeLANComputer",
      "PlayerTypeLANNone",
      "LocalgameMenuTimeLimitHelptext",
      "LocalgameMenuTimeLimitLabel",
      // LAN client menu
      "NetworkClientMenuMatchList",
      "NetworkClientMenuMatchGameMode",
      "NetworkClientMenuMatchName",
      "NetworkClientMenuMatchIP",
      "NetworkClientMenuMatchPlayer",
      "NetworkClientMenuMatchPassword",
      "NetworkClientMenuPlayerName",
      "NetworkClientMenuIP",
      "NetworkClientMenuBack",
      "NetworkClientMenuStart",
      "NetworkClientMenuPasswordYes",
      "NetworkClientMenuPasswordNo",
      "NetworkClientMenuPlayerNameHelptext",
      "NetworkClientMenuIPHelptext",
      "NetworkClientMenuMatchListHelptext",
      "NetworkClientMenuBackHelptext",
      "NetworkClientMenuStartHelptext",
      "NetworkClientMenuSearchFailedHelptext",
      // LAN lobby
      "NetworkLobbyMatchName",
      "NetworkLobbyMatchPassword",
      "NetworkLobbyMatchIP",
      "NetworkLobbyBackServer",
      "NetworkLobbyBackClient",
      "NetworkLobbyStart",
      "NetworkLobbyReady",
      "NetworkLobbyNotReady",
      "NetworkLobbyBackServerHelptext",
      "NetworkLobbyBackClientHelptext",
      "NetworkLobbyStartHelptext",
      "NetworkLobbyNoStartHelptext",
      "NetworkLobbyReadyHelptext",
      "NetworkLobbyNotReadyHelptext",
      "ChatServerConnectionMessageSender",
      "NetworkLobbySeatPlayer",
      "NetworkLobbyWaitingForSeat",
  };
  // The empty string marks a text without arguments. When the program starts to pass a value to
  // one of these texts, its key has to move up into the formats table.
  for (const char* key : plain) k.push_back({key, ""});

  // Ninety lines, Credits00 to Credits89. The padding to two digits is part of the key.
  for (int i = 0; i < 90; ++i) k.push_back({fmt("Credits%02d", i), ""});
  // The tutorial steps are numbered in blocks with gaps between them, padded to five digits. This
  // block has 26 keys, TutorialTextStep00100 to TutorialTextStep02600, in steps of 100.
  for (int s = 100; s <= 2600; s += 100) k.push_back({fmt("TutorialTextStep%05d", s), ""});
  // Six keys, 04000 to 04500; the numbers between 2600 and 4000 have no text.
  for (int s = 4000; s <= 4500; s += 100) k.push_back({fmt("TutorialTextStep%05d", s), ""});
  for (int s = 5000; s <= 5600; s += 100) k.push_back({fmt("TutorialTextStep%05d", s), ""});
  // From here on the steps count by one: 13 keys from 06001 and, in the next line, 10 from 07001.
  // With the blocks above that makes 26 + 6 + 7 + 13 + 10 = 62 tutorial texts.
  for (int s = 6001; s <= 6013; ++s) k.push_back({fmt("TutorialTextStep%05d", s), ""});
  for (int s = 7001; s <= 7010; ++s) k.push_back({fmt("TutorialTextStep%05d", s), ""});
  // The number of fields on each of the four ways. They give 4 + 5 + 5 + 6 = 20 briefing keys; a
  // way that gains a field needs its count raised here.
  const int fields[4] = {4, 5, 5, 6};
  for (int way = 0; way < 4; ++way)
    for (int f = 0; f < fields[way]; ++f) {
      // fmt takes one value, so the key with two numbers is built by hand. Both numbers start at 1
      // in the key and at 0 in the loops: way 3, field 5 gives "SolitaireBriefingWay04Field06".
      // The zeros are fixed characters, so this form holds for one-digit numbers. The result has
      // 29 characters and fits well into the buffer.
      char key[64];
      std::snprintf(key, sizeof key, "SolitaireBriefingWay0%dField0%d", way + 1, f + 1);
      k.push_back({key, ""});
    }
  return k;
}

}  // namespace

// The static local is filled on the first call, and the language makes that safe when several
// threads call at once. The reference stays valid until the program ends, so callers need no copy.
const std::vector<PictureAsset>& pictureAssets() {
  static const std::vector<PictureAsset> list = buildPictures();
  return list;
}

const std::vector<FontAsset>& fontAssets() {
  static const std::vector<FontAsset> list = buildFonts();
  return list;
}

// Returns a new vector of 19 names on each call. The constants are listed by hand: a new effect
// constant stays unknown to the users of this list until it is added here.
std::vector<std::string> soundAssets() {
  return {SFX_CLICK_POS,     SFX_MOUSEOVER,    SFX_GAME_WON,       SFX_GAME_LOST,      SFX_BONUS_LARGE,
          SFX_BONUS_MED,     SFX_BONUS_SMALL,  SFX_BONUS_SMALL_02, SFX_BONUS_SMALL_03, SFX_DROP_PLATE,
          SFX_WISHSTONE_SET, SFX_COIN,         SFX_SKULL,          SFX_CARD_DRAW,      SFX_CARD_FAST,
          SFX_CARD_SINGLE,   SFX_COUNT_POINTS, SFX_FIGURE_MOVE,    SFX_FIGURE_SET};
}

// Five tracks, in step with the track numbers 1 to 5 that writeMusicTrack accepts.
std::vector<std::string> musicAssets() {
  return {MUSIC_TRACK_01, MUSIC_TRACK_02, MUSIC_TRACK_03, MUSIC_TRACK_04, MUSIC_TRACK_05};
}

const std::vector<TextKey>& textKeys() {
  static const std::vector<TextKey> list = buildKeys();
  return list;
}

// Only a path that begins with "data/Gfx/", in exactly this case, is changed:
// "data/Gfx/sf1_x2.dds" becomes "data/gfx/sf1_x2.dds". "data/UI/" and "data/Fonts/" keep their
// capitals. A path shorter than the prefix simply compares as different.
std::string diskPath(const std::string& path) {
  const std::string upper = "data/Gfx/";
  if (path.compare(0, upper.size(), upper) == 0) return "data/gfx/" + path.substr(upper.size());
  return path;
}

// Scans for '%' and reads flags, then a width, then the conversion letter. "%d of %-3d" gives "dd"
// and "100%%" gives an empty string. Precision and length modifiers are not accepted, so "%.2f"
// and "%ld" give "?". The first bad conversion ends the scan, and what was collected before it is
// dropped. A blank counts as a flag, as in printf, so "5% done" yields "d".
std::string formatConversions(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') continue;
    size_t j = i + 1;
    // A doubled '%' prints one percent sign and takes no argument. Moving i onto the second sign
    // keeps the loop from taking it for the start of a new conversion.
    if (j < text.size() && text[j] == '%') {
      i = j;
      continue;
    }
    while (j < text.size() && std::strchr("-+ 0#", text[j]) != nullptr) ++j;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // The text ended within a conversion, as in "100%" or "%5". This test must come before text[j]
    // is used as the letter.
    if (j >= text.size()) return "?";
    char c = text[j];
    // 'i' is folded into 'd' because both take an int, so the key table needs to know only the one
    // letter.
    if (c == 'd' || c == 'i')
      out += 'd';
    else if (c == 's')
      out += 's';
    else
      return "?";
    // Continues after the conversion letter; flags and width have been read already.
    i = j;
  }
  return out;
}
