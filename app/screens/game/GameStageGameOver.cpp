// The end of a match: the sequence that starts once the last move has been shown
// (EndStart), its picture, and the outcome tests it uses. Its states are in EndStep.h.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/GameStageAchievementOverlay.h"
#include "app/screens/GameStageSolitaireHighscoreOverlay.h"
#include "app/screens/TextFormat.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "audio/AudioFileNames.h"
#include "audio/musicmanager.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "logic/rules/CampaignLevel.h"
#include "logic/rules/Player.h"
#include "logic/rules/Records.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/layout/LayoutPositions.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/profile/IniAccess.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Player;

namespace {

constexpr float FadeTime = 0.2f;
constexpr float HoldTime = 5.0f;
constexpr float PauseTime = 1.0f;
constexpr uint32_t White = 0x00FFFFFFu;
// Fewer cards than this make a fewest-cards record.
constexpr int32_t FewestCardsLimit = 10000;
constexpr int SolitaireTopLevel = 3;

// The picture's alpha byte after t seconds of a fade: 255 per 0.2 s, truncated.
uint32_t fadeAlpha(float t) { return static_cast<uint32_t>(std::trunc(1275.0f * t)) & 0xFFu; }

vox::samplemanager& sounds() { return vox::util::singleton<vox::samplemanager>::instance(); }

// A seat's score as its panel shows it.
int32_t panelScore(const PlayerStatusPaintPiece* panel) {
  return panel != nullptr ? panel->pieceScore + panel->bonusScore : 0;
}

}  // namespace

// ---- The picture of the sequence ----

namespace {

void freeEndPicture(HTEXTURE& texture, hgeSprite*& sprite) {
  if (texture != 0) theEngine->Texture_Free(texture);
  texture = 0;
  if (sprite != nullptr) sprite = destroySprite(sprite);
}

// Replaces the end picture by the one at path, transparent, its hot spot at its centre.
void loadEndPicture(const char* path, HTEXTURE& texture, hgeSprite*& sprite) {
  freeEndPicture(texture, sprite);
  texture = theEngine->Texture_Load(path);
  if (texture == 0) {
    theEngine->System_ErrorBox("Can't load gameover");
    return;
  }
  const float w = static_cast<float>(theEngine->Texture_GetWidth(texture));
  const float h = static_cast<float>(theEngine->Texture_GetHeight(texture));
  sprite = new hgeSprite(texture, 0, 0, w, h);
  sprite->SetHotSpot(w * 0.5f, h * 0.5f);
  sprite->SetColor(White);
}

void tintEndPicture(hgeSprite* sprite, uint32_t argb) {
  if (sprite != nullptr) sprite->SetColor(argb);
}

// The final ranking is shown and the won or lost jingle starts; a pause follows.
void startEndJingle(GameStageGame& g) {
  g.boardView->clearHighlights();
  vox::util::singleton<vox::musicmanager>::instance().stop();
  const bool humanWon = g.boardView->showFinalRanking(g.match);
  g.jingle = sounds().get(humanWon ? SFX_GAME_WON : SFX_GAME_LOST);
  if (!g.jingle.empty()) g.jingle->play(0);
  g.endTimer = PauseTime;
  g.endState = EndPause;
}

// The game-over picture, or the picture of the solitaire level reached.
void loadEndStepPicture(GameStageGame& g) {
  const char* path = "data/gfx/gameover.dds";
  if (g.endState == EndLoadLevelPicture)
    path = g.soloLevel == 1   ? "data/gfx/level2.dds"
           : g.soloLevel == 2 ? "data/gfx/level3.dds"
                              : "data/gfx/level4.dds";
  loadEndPicture(path, g.endTexture, g.endSprite);
  g.endTimer = 0.0f;
  ++g.endState;
}

// The picture fades in; once opaque its hold time starts.
void fadeInEndPicture(GameStageGame& g, float dt) {
  g.endTimer += dt;
  if (g.endTimer < FadeTime) {
    tintEndPicture(g.endSprite, fadeAlpha(g.endTimer) << 24 | White);
  } else {
    tintEndPicture(g.endSprite, 0xFFFFFFFFu);
    g.endTimer = HoldTime;
    ++g.endState;
  }
}

// While the jingle plays the game-over picture's hold waits; true while it does. Once
// it has ended the game music comes back.
bool waitForJingle(GameStageGame& g) {
  if (g.jingle.empty()) return false;
  if (g.jingle->state() != 1) {
    g.jingle = vox::samplemanager::reference();
    g.playRandomGameTrack();
  }
  return true;
}

// The picture stays for its hold time or until a key is pressed.
void holdEndPicture(GameStageGame& g, float dt) {
  g.endTimer -= dt;
  if (g.endTimer <= 0.0f) {
    g.endTimer = 0.0f;
    ++g.endState;
  } else if (g.frameInput().key != 0) {
    // The fade-out counts on from the hold time that remained.
    ++g.endState;
  }
}

// The picture fades out.
void fadeOutEndPicture(GameStageGame& g, float dt) {
  g.endTimer += dt;
  if (g.endTimer < FadeTime) {
    tintEndPicture(g.endSprite, 0xFFFFFFFFu - (fadeAlpha(g.endTimer) << 24));
  } else {
    tintEndPicture(g.endSprite, White);
    ++g.endState;
  }
}

}  // namespace

void GameStageGame::renderEndPicture() {
  if (endState == EndIdle || endSprite == nullptr) return;
  endSprite->Render(theLayout.screenOrigin.x + 512.0f, theLayout.screenOrigin.y + 384.0f);
}

// ---- Outcome tests ----

bool GameStageGame::isSolitaireLevelComplete() const {
  if (match == nullptr || match->mode != xq::druvan::MatchModeSolitaire) return false;
  const xq::druvan::Player* seat = match->players[0];
  if (seat == nullptr) return false;
  // One piece per path, each on the path's last step.
  for (int i = 0; i < xq::druvan::ClassicColors; ++i) {
    const xq::druvan::Piece* piece = seat->pieces[i];
    if (piece == nullptr || piece->step == nullptr || piece->step->position != xq::druvan::PathLastStep)
      return false;
  }
  return true;
}

bool GameStageGame::isCampaignTargetReached() const {
  if (match == nullptr || match->mode != xq::druvan::MatchModeCampaign) return true;
  const xq::druvan::Player* seat = match->players[0];
  const xq::druvan::CampaignLevel* level = match->level();
  if (seat == nullptr || level == nullptr) return false;
  return seat->bonusScore(true) + seat->pieceScore() >= level->targetPoints;
}

bool GameStageGame::isLastFieldOfWay() const {
  switch (campaignWay) {
    case 0:
      return campaignField == 3;
    case 1:
    case 2:
      return campaignField == 4;
    case 3:
      return campaignField == 5;
    default:
      return false;
  }
}

// ---- Winners and records ----

int GameStageGame::collectWinners(int* seats, bool humanOnly) const {
  int count = 0;
  for (int s = 0; s < playerCount && s < 4; ++s) {
    const PlayerStatusPaintPiece* panel = boardView->findPlayerStatus(s);
    if (panel == nullptr || !panel->rankShown || panel->rank != 1) continue;
    if (humanOnly && !players[s].isHuman) continue;
    seats[count++] = s;
  }
  return count;
}

int32_t GameStageGame::seatScore(int seat) const { return panelScore(boardView->findPlayerStatus(seat)); }

bool GameStageGame::offerAchievement(int id, int32_t value, int seat) {
  if (theSettings == nullptr || seat < 0 || seat >= 4) return true;
  if (match != nullptr && match->mode == xq::druvan::MatchModeMoorvale && id <= AchievementFewestCardsNeeded)
    id += AchievementMoorvaleHighestScore;
  if (!theSettings->updateAchievement(id, value, players[seat].name)) return true;
  showAchievementOverlay(id, value, seat);
  return false;
}

void GameStageGame::showAchievementOverlay(int id, int32_t value, int seat) {
  if (theStageManager == nullptr) return;
  auto* overlay = dynamic_cast<GameStageAchievementOverlay*>(theStageManager->getAchievementOverlay());
  if (overlay == nullptr) return;
  overlay->show(this, players[seat].name, value, id);
  theStageManager->openOverlay(Stage::AchievementOverlay);
}

void GameStageGame::showWinnersBox() {
  int winners[4] = {};
  const int count = collectWinners(winners, false);
  static const char* const Keys[4] = {"ShowWinner1", "ShowWinner2", "ShowWinner3", "ShowWinner4"};
  static const char* const Kinds[4] = {"s", "ss", "sss", "ssss"};
  winnersText[0] = '\0';
  if (count > 0) {
    const char* names[4] = {"", "", "", ""};
    for (int i = 0; i < count; ++i) names[i] = players[winners[i]].name;
    formatChecked(winnersText, sizeof winnersText, getText(Keys[count - 1]), Kinds[count - 1], names[0],
                  names[1], names[2], names[3]);
  }
  gamescreen::showSmallMessageBox(MessageBoxTag::ShowWinner, this, winnersText, MessageBoxType::Continue);
}

namespace {

// The human winner with the best value of an achievement check; seat -1 when none has one.
struct BestValue {
  int seat = -1;
  int32_t value = 0;
};

// The most cards in one colour row among the winners' panels.
BestValue mostCardsInOneColour(const GameStageGame& g, const int* humans, int count) {
  BestValue best;
  for (int i = 0; i < count; ++i) {
    const PlayerStatusPaintPiece* panel = g.boardView->findPlayerStatus(humans[i]);
    if (panel == nullptr) continue;
    for (int colour = 0; colour < PanelRowColours; ++colour) {
      const int32_t cards = panel->rowCardCount(colour);
      if (cards > best.value) best = {humans[i], cards};
    }
  }
  return best;
}

// The widest lead of a winner over another seat with a panel.
BestValue highestScoreDifference(const GameStageGame& g, const int* humans, int count) {
  BestValue best;
  for (int i = 0; i < count; ++i) {
    const int32_t own = panelScore(g.boardView->findPlayerStatus(humans[i]));
    for (int other = 0; other < g.playerCount && other < 4; ++other) {
      const PlayerStatusPaintPiece* panel = g.boardView->findPlayerStatus(other);
      if (other == humans[i] || panel == nullptr) continue;
      const int32_t difference = own - panelScore(panel);
      if (difference > best.value) best = {humans[i], difference};
    }
  }
  return best;
}

// The fewest cards a winner played.
BestValue fewestCardsNeeded(const GameStageGame& g, const int* humans, int count) {
  BestValue best{-1, FewestCardsLimit};
  for (int i = 0; i < count; ++i) {
    const int32_t cards = g.players[humans[i]].cardsPlayed;
    if (cards < best.value) best = {humans[i], cards};
  }
  return best;
}

// The most wish stones (the five symbol bonuses) a winner collected.
BestValue mostWishstones(const GameStageGame& g, const int* humans, int count) {
  BestValue best;
  for (int i = 0; i < count; ++i) {
    const Player* seat = g.match->players[humans[i]];
    if (seat == nullptr) continue;
    int32_t symbols = 0;
    for (int kind = xq::druvan::BonusSymbol21; kind <= xq::druvan::BonusSymbol25; ++kind)
      symbols += seat->counters[kind];
    if (symbols > best.value) best = {humans[i], symbols};
  }
  return best;
}

}  // namespace

bool GameStageGame::runAchievementCheck() {
  int humans[4] = {};
  const int count = collectWinners(humans, true);
  const int step = endState;
  endState = step == EndCheckWishstones ? EndFinished : step + 1;
  if (count == 0 && step != EndCheckWishstones) return true;

  switch (step) {
    case EndCheckHighestScore:
      return offerAchievement(AchievementHighestScore, seatScore(humans[0]), humans[0]);
    case EndCheckLowestScore:
      return offerAchievement(AchievementLowestScore, seatScore(humans[0]), humans[0]);
    case EndCheckMostCards: {
      const BestValue best = mostCardsInOneColour(*this, humans, count);
      return best.seat < 0 || offerAchievement(AchievementMostCardsInOneColor, best.value, best.seat);
    }
    case EndCheckDifference: {
      const BestValue best = highestScoreDifference(*this, humans, count);
      return best.seat < 0 || offerAchievement(AchievementHighestScoreDifference, best.value, best.seat);
    }
    case EndCheckFewestCards: {
      const BestValue best = fewestCardsNeeded(*this, humans, count);
      return best.seat < 0 || offerAchievement(AchievementFewestCardsNeeded, best.value, best.seat);
    }
    case EndCheckWishstones:
      return checkWishstoneRecord(humans, count);
    default:
      // State 18 has nothing to look at.
      return true;
  }
}

bool GameStageGame::checkWishstoneRecord(const int* humans, int count) {
  if (match == nullptr || match->mode != xq::druvan::MatchModeMoorvale || theSettings == nullptr)
    return false;
  const BestValue best = mostWishstones(*this, humans, count);
  HighscoreEntry& record = theSettings->achievements[AchievementMostWishstones];
  if (best.seat < 0 || best.value <= record.value) return false;
  std::snprintf(record.name, sizeof record.name, "%s", players[best.seat].name);
  record.value = best.value;
  theSettings->saveScores();
  theSettings->loadScores();
  showAchievementOverlay(AchievementMostWishstones, best.value, best.seat);
  return false;
}

// ---- Solitaire ----

void GameStageGame::showSolitaireResult() {
  if (theSettings != nullptr) {
    const int32_t difficulty = theSettings->solitaireDifficulty;
    const int32_t rank = theSettings->insertHighscore(
        SolitaireStartLevel{soloLevel}, SolitaireDifficulty{difficulty}, players[0].name, seatScore(0));
    if (rank >= 0 && theStageManager != nullptr) {
      auto* overlay = dynamic_cast<GameStageSolitaireHighscoreOverlay*>(
          theStageManager->getStage(Stage::SolitaireHighscoreOverlay));
      if (overlay != nullptr) {
        overlay->setup(this, difficulty, soloLevel, rank);
        theStageManager->openOverlay(Stage::SolitaireHighscoreOverlay);
      }
    }
  }
  if (isSolitaireLevelComplete()) {
    boardView->setup(nullptr, GameMode::LocalClassic, false, match);
    endState = EndLevelUp;
  } else {
    endState = EndFinished;
  }
}

void GameStageGame::levelUp() {
  soloLevel = std::min(soloLevel + 1, SolitaireTopLevel);
  if (theSettings != nullptr) {
    const int32_t difficulty = theSettings->solitaireDifficulty;
    if (difficulty >= 0 && difficulty < SolitaireDifficulties) {
      // A level already unlocked stays unlocked: replaying a lower level must not take
      // away the progress earned before.
      int32_t& unlocked = theSettings->unlockedStartLevel[difficulty];
      unlocked = std::max(unlocked, soloLevel);
    }
    theSettings->saveScores();
  }
  retireMatch();
  resetMatch();
}

// ---- Campaign ----

void GameStageGame::startCampaignEnd() {
  boardView->clearHighlights();
  vox::util::singleton<vox::musicmanager>::instance().stop();
  endTimer = PauseTime;
  freeDruidPicture();
  endState = EndCampaignMessage;
}

void GameStageGame::postCampaignOutcome() {
  int id = 8;
  if (match != nullptr && match->isCampaignGoalReached()) {
    const int p = campaignWay == 4 ? 20 : campaignPosition(campaignWay, campaignField);
    const int n = p + 1;
    if (n >= 20) {
      id = 9;
    } else if (n == 0 || isCampaignWayStart(n)) {
      id = 7;
    } else {
      id = 6;
    }
  }
  if (match != nullptr) {
    match->postDruidMessage(0, 0, id);
    match->druidMayAdvance = true;
    if (match->druidMessageId == 0) match->druidShownAt = match->clock;
  }
  endState = EndCampaignResult;
  campaignEndTimer = 0.0f;
}

namespace {

// The won field's result: its points, the druid points so far, and what goes on to the
// next field (cards left over, jokers, pieces not placed, coins).
void storeFieldResult(GamefieldEntry& e, Player& seat, DruvanMatch& match,
                      const xq::druvan::CampaignLevel& level) {
  const int32_t points = seat.bonusScore(true) + seat.pieceScore();
  e.enabled = true;
  e.points = points;
  e.druidpoints = seat.campaignScore() + points;
  // The cards left over go on to the next field as a byte: a count above 255 is kept
  // at 255 rather than wrapped round to a small number.
  const int64_t leftOver =
      static_cast<int64_t>(seat.hand.count) + match.drawPile.count + seat.missingCards + match.reserve.count;
  e.addcards = static_cast<uint8_t>(std::clamp<int64_t>(leftOver, 0, 255));
  e.solBonusRepeat = static_cast<uint8_t>(match.repeatJokers);
  e.solBonusPoints = static_cast<uint8_t>(match.pointsJokers);
  e.symbolPieces = static_cast<uint8_t>(match.countUnplacedSymbolPieces() + match.symbolPiecesPending);
  e.doublePieces = static_cast<uint8_t>(match.countUnplacedDoublePieces() + match.doublePiecesPending);
  e.coins = static_cast<uint8_t>(seat.counters[xq::druvan::BonusCoin]);
  e.nextgoal = level.nextGoal(e.druidpoints);
  e.prevdruidpoints = e.druidpoints;
  e.prevaddcards = e.addcards;
  e.prevcoins = e.coins;
  e.prevsolBonusRepeat = e.solBonusRepeat;
  e.prevsolBonusPoints = e.solBonusPoints;
  e.prevsymbolPieces = e.symbolPieces;
  e.prevdoublePieces = e.doublePieces;
}

// The last field of a way: its bonuses by the level's multipliers make the way's total,
// which is shown as the last game's result and earns the rewards taken to the next way.
void closeWay(GamefieldEntry& e, const xq::druvan::CampaignLevel& level, GameSettings& settings) {
  const int m0 = level.chapterBonus();
  const int m1 = level.extraPieceMultiplier();
  const int m2 = level.solBonusMultiplier();
  const int m3 = level.addcardsMultiplier();
  const int k = std::max(0, std::min<int>(e.coins, level.coinTableSize - 1));
  const int doubles = m1 * e.doublePieces;
  const int symbols = m1 * e.symbolPieces;
  const int repeats = m2 * e.solBonusRepeat;
  const int pointJokers = m2 * e.solBonusPoints;
  const int coins = level.coinPoints(k);
  const int cards = m3 * e.addcards;
  const int total = e.druidpoints + doubles + symbols + repeats + pointJokers + coins + cards + m0;
  settings.setLastGameResult(total, doubles, symbols, repeats, pointJokers, coins, cards, m0);
  e.druidpoints = total;
  e.addcards = 0;
  e.coins = 0;
  e.solBonusRepeat = static_cast<uint8_t>(level.rewardSolBonusRepeat(total));
  e.solBonusPoints = static_cast<uint8_t>(level.rewardSolBonusPoints(total));
  e.symbolPieces = static_cast<uint8_t>(level.rewardSymbolPieces(total));
  e.doublePieces = static_cast<uint8_t>(level.rewardDoublePieces(total));
}

}  // namespace

bool GameStageGame::recordCampaignResult(float dt) {
  if (match != nullptr && match->druidMessageId != 0) {
    campaignEndTimer += dt;
    updateDruidMessage();
    return false;
  }
  playRandomGameTrack();
  // The won field, the next way opened, the position and the options reach the file as one.
  const IniBatch change;
  Player* seat = match != nullptr ? match->players[0] : nullptr;
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  GamefieldEntry* e = theSettings != nullptr
                          ? theSettings->getGamefieldEntry(static_cast<int8_t>(campaignWay),
                                                           static_cast<int8_t>(campaignField))
                          : nullptr;
  if (isCampaignTargetReached() && seat != nullptr && level != nullptr && e != nullptr) {
    storeFieldResult(*e, *seat, *match, *level);

    xq::druvan::CampaignStartRecord& start = theSettings->campaignStart;
    if (isLastFieldOfWay()) {
      closeWay(*e, *level, *theSettings);
      start.field = 0;
      if (campaignWay >= 0 && campaignWay <= 3) start.way = static_cast<uint8_t>(campaignWay + 1);
      if (campaignWay >= 0 && campaignWay <= 2) {
        GamefieldEntry* next = theSettings->getGamefieldEntry(static_cast<int8_t>(campaignWay + 1), 0);
        if (next != nullptr) {
          next->enabled = true;
          // The save below writes only the field just left behind; without this the next
          // way would be closed again after a restart.
          theSettings->persistGamefieldEntry(static_cast<int8_t>(campaignWay + 1), 0);
        }
      }
    } else {
      theSettings->fieldResultPending = true;
      theSettings->chapterResultPending = false;
      start.field = static_cast<uint8_t>(start.field + 1);
    }
  }
  if (theSettings != nullptr) {
    theSettings->saveSolitaireProgress();
    theSettings->saveOptions();
  }
  freeDruidPicture();
  // Recorded once: should the map not be part of the program, the finished board stays.
  endState = EndFinished;
  gamescreen::changeStage(Stage::SolitaireMenu);
  return false;
}

// ---- The sequence ----

bool GameStageGame::updateGameOver(float dt) {
  switch (endState) {
    case EndStart:
      if (match != nullptr && match->mode == xq::druvan::MatchModeCampaign) {
        endState = EndCampaignStart;
        return false;
      }
      [[fallthrough]];
    case EndJingle:
      startEndJingle(*this);
      return false;
    case EndPause:
      endTimer -= dt;
      if (endTimer <= 0.0f) endState = EndLoadPicture;
      return false;
    case EndLoadPicture:
    case EndLoadLevelPicture:
      loadEndStepPicture(*this);
      return false;
    case EndFadeIn:
    case EndLevelFadeIn:
      fadeInEndPicture(*this, dt);
      return false;
    case EndHold:
      // The hold's time starts only once the jingle has ended.
      if (waitForJingle(*this)) return false;
      [[fallthrough]];
    case EndLevelHold:
      holdEndPicture(*this, dt);
      return false;
    case EndFadeOut:
    case EndLevelFadeOut:
      fadeOutEndPicture(*this, dt);
      return false;
    case EndFreePicture:
      freeEndPicture(endTexture, endSprite);
      endState = EndResult;
      return false;
    case EndResult:
      if (traits().solitaire) {
        showSolitaireResult();
      } else {
        endState = EndCheckHighestScore;
        showWinnersBox();
      }
      return false;
    case EndLevelUp:
      levelUp();
      endState = EndLevelIntro;
      return false;
    case EndLevelIntro:
      if (match != nullptr && runIntroStep()) endState = EndLoadLevelPicture;
      return false;
    case EndLevelDone:
      freeEndPicture(endTexture, endSprite);
      endState = EndIdle;
      return false;
    case EndCheckHighestScore:
    case EndCheckLowestScore:
    case EndCheckMostCards:
    case EndCheckNothing:
    case EndCheckDifference:
    case EndCheckFewestCards:
    case EndCheckWishstones:
      return runAchievementCheck();
    case EndCampaignStart:
      startCampaignEnd();
      return false;
    case EndCampaignMessage:
      postCampaignOutcome();
      [[fallthrough]];
    case EndCampaignResult:
      return recordCampaignResult(dt);
    default:
      // 0: not running; 22: the finished board stays until New or Exit.
      return false;
  }
}
