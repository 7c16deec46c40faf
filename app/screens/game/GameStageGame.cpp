// The in-game screen's state, seats and match set-up: construction, entering and
// leaving, the seat records, and creating and seating a match on this machine.
#include "app/screens/game/GameStageGame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/screens/ContinueOverlay.h"
#include "app/screens/game/GameScreenShell.h"
#include "audio/AudioFileNames.h"
#include "audio/musicmanager.h"
#include "audio/singleton.h"
#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/ai/DruvanPlayerImpl_AI_v7.h"
#include "logic/ai/DruvanPlayerImpl_AI_v9.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/HumanPlayer.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/resources/Resources.h"

using xq::druvan::Match;
using xq::druvan::Player;

namespace {

// Moorvale computer player levels by strength: Easy plays level 4, Normal 2, Hard 3.
constexpr int MoorvaleLevels[3] = {4, 2, 3};
constexpr int StrengthHard = 2;

// The solitaire difficulty of the profile, 0 when out of range or without a profile.
int profileSolitaireDifficulty() {
  if (theSettings == nullptr) return 0;
  const int difficulty = theSettings->solitaireDifficulty;
  return difficulty >= 0 && difficulty <= 2 ? difficulty : 0;
}

// The string-table text of the key, or an empty text.
const char* textOr(const char* key) {
  const char* text = getText(key);
  return text != nullptr ? text : "";
}

// The strength name a computer seat's log line carries. A stored value outside 0 to 3
// plays as Hard and is named so.
const char* strengthText(int aiDifficulty) {
  static const char* const Keys[4] = {"AIDifficultyEasy", "AIDifficultyNormal", "AIDifficultyHard",
                                      "AIDifficultyVeryHard"};
  if (aiDifficulty < 0 || aiDifficulty > 3) aiDifficulty = StrengthHard;
  return textOr(Keys[aiDifficulty]);
}

// The seed of a new match: the fraction of the engine clock, cut to four decimals.
float seedFromClock() {
  const float t = theEngine->Timer_GetTime();
  const float fraction = static_cast<float>(t - std::trunc(t));
  return static_cast<float>(std::trunc(fraction * 10000.0f) / 10000.0f);
}

// The panel's wish-stone notice goes to the screen that owns the panel's match.
void wishStoneNoticeHook(Match* m) {
  auto* owned = dynamic_cast<DruvanMatch*>(m);
  if (owned != nullptr && owned->owner != nullptr) owned->owner->showWishstoneNotice();
}

// The match a listener's screen currently plays.
Match* currentMatchOf(const GameStageGame* screen) { return screen->match; }

}  // namespace

GameStageGame::GameStageGame() {
  boardView = new BoardView();
  setBackground("data/UI/gameback.dds");
  menuSprite = continueoverlay::loadPicture("data/gfx/menu_small.dds", menuTexture, "Can't load menusmall");
  chat_.loadTextures();
  druidNote_.loadPointsBox();
  PlayerStatusPaintPiece::setWishStoneNotice(&wishStoneNoticeHook);
  DruvanMatchListener::setCurrentMatchLookup(&currentMatchOf);
}

GameStageGame::~GameStageGame() {
  PlayerStatusPaintPiece::setWishStoneNotice(nullptr);
  DruvanMatchListener::setCurrentMatchLookup(nullptr);
  delete boardView;
  boardView = nullptr;
  // The view that referred to them is gone; the matches go now, waiting for any
  // decision thread still running.
  retireMatch();
  releaseRetiredMatches(true);
  freePictures();
  chat_.clearLog();
}

void GameStageGame::freePictures() {
  continueoverlay::freePicture(menuSprite, menuTexture);
  endSequence_.freePicture();
  druidNote_.freePictures();
  chat_.freeTextures();
}

bool GameStageGame::isNetworkMode() const { return isLanMode(mode); }

Player* GameStageGame::seatPlayer(int seat) const {
  if (match == nullptr || seat < 0 || seat >= xq::druvan::MaxSeats) return nullptr;
  return match->players[seat];
}

void GameStageGame::setPlayerSlot(int seat, const char* name, bool isHuman, bool isLocal, int aiDifficulty,
                                  int colorIndex) {
  if (seat < 0 || seat >= 4) return;
  PlayerSlot& slot = players[seat];
  if (name != nullptr) {
    std::snprintf(slot.name, sizeof slot.name, "%s", name);
  } else {
    std::snprintf(slot.name, sizeof slot.name, "Spieler %d", seat);
  }
  slot.isHuman = isHuman;
  slot.isLocal = isLocal;
  slot.aiDifficulty = aiDifficulty;
  slot.colorIndex = colorIndex;
  slot.timeLeft = -1.0f;
  slot.timeUsed = 0.0f;
  slot.cardsPlayed = 0;
  slot.active = false;
}

void GameStageGame::enter() {
  // The board picture of the mode is named first, so that entering loads it once.
  switch (mode) {
    case GameMode::Solitaire:
      setBackground("data/UI/gameback2.dds");
      break;
    case GameMode::CampaignField:
      setBackground("data/UI/gameback4.dds");
      break;
    case GameMode::LocalMoorvale:
    case GameMode::LanHostMoorvale:
    case GameMode::LanClientMoorvale:
      setBackground("data/UI/gameback3.dds");
      break;
    default:
      setBackground("data/UI/gameback.dds");
      break;
  }
  GameStage::enter();
  theEngine->System_SetState(HGE_TEXTUREFILTER, true);
  if (theSettings != nullptr) theSettings->saveOptions();
  chat_.resetInput();
  covered_ = false;
  playRandomGameTrack();
  resetMatch();

  // A campaign field starts from a fresh clock seed and the progress carried over.
  if (!traits().client && match != nullptr && match->mode == xq::druvan::MatchModeCampaign) {
    seed = seedFromClock();
    match->setSeed(seed);
    // The deal has already taken cards off the draw pile: the shuffle must not wait for
    // a full pile.
    match->drawPile.shuffle(10 * match->drawPile.capacity, match->random, true);
    match->reserve.shuffle(10 * match->reserve.capacity, match->random, true);
    if (theSettings != nullptr) {
      xq::druvan::CampaignStartRecord record = theSettings->campaignStart;
      match->campaignStart.way = record.way;
      match->campaignStart.field = record.field;
      match->applyCampaignStart(record);
    }
  }
}

void GameStageGame::leave() {
  retireMatch();
  theEngine->System_SetState(HGE_TEXTUREFILTER, false);
  endSequence_.freePicture();
  leaveNetworkGame();
  // After the network game has ended: the host's close tells the screen of each client
  // that went, which is no line for the next match's chat.
  chat_.clearLog();
  hostGone_.reset();
  outageLine_.clear();
  layers.release();
  GameStage::leave();
}

void GameStageGame::playSolitaireLevel(int32_t level) {
  soloLevel = level;
  retireMatch();
  resetMatch();
}

void GameStageGame::playRandomGameTrack() {
  const std::string* const Tracks[4] = {&MUSIC_TRACK_02, &MUSIC_TRACK_03, &MUSIC_TRACK_04, &MUSIC_TRACK_05};
  const std::string& track = *Tracks[std::rand() % 4];
  vox::util::singleton<vox::musicmanager>::instance().play(track, 1);
}

void GameStageGame::resetMatch() {
  clientRequest_.reset();
  currentPlayer = 0;
  endSequence_.reset();
  discardBonusBoxOpen = false;
  hostRequest_.reset();
  boardInput_.reset();
  for (PlayerSlot& slot : players) {
    slot.timeUsed = 0.0f;
    slot.cardsPlayed = 0;
  }
  const ModeTraits t = traits();
  if (t.host) {
    startHostMatch();
  } else if (t.client) {
    // The client waits for the host's seed.
  } else {
    setupLocalMatch();
  }
}

Player* GameStageGame::createComputerPlayer(int seat, int matchMode) {
  int strength = players[seat].aiDifficulty;
  // An edited or old settings file may hold any number: such a seat plays Hard (the
  // stored value stays as it is).
  if (strength < 0 || strength > 2) strength = StrengthHard;
  if (matchMode == xq::druvan::MatchModeMoorvale) {
    return new xq::druvan::AI_MV::DruvanMoorvaleAI(match, seat, MoorvaleLevels[strength]);
  }
  switch (strength) {
    case 0:
      return new xq::druvan::AI_v0::DruvanPlayerImpl_AI_ShortTerm4(match, seat);
    case 1:
      return new xq::druvan::AI_v7::DruvanPlayerImpl_AI_v7(match, seat);
    default:
      return new xq::druvan::AI_v9::DruvanPlayerImpl_AI_v9(match, seat);
  }
}

void GameStageGame::setupLocalMatch() {
  seed = fixedSeed >= 0.0f && fixedSeed < 1.0f ? fixedSeed : seedFromClock();
  retireMatch();
  const int difficulty = profileSolitaireDifficulty();
  if (mode == GameMode::LocalMoorvale || mode == GameMode::LanHostMoorvale) {
    match = new DruvanMatch(xq::druvan::MatchModeMoorvale, this, 0.0f, -1, -1);
    match->setSeed(seed);
    match->moorvaleBoard->buildLayout();
    match->start(xq::druvan::MatchModeMoorvale, difficulty, soloLevel);
  } else if (mode == GameMode::CampaignField) {
    match = new DruvanMatch(xq::druvan::MatchModeCampaign, this, seed, campaignWay, campaignField);
    match->startCampaign();
  } else {
    match = new DruvanMatch(xq::druvan::MatchModeClassic, this, seed, -1, -1);
    match->setSeed(seed);
    match->start(mode == GameMode::Solitaire ? xq::druvan::MatchModeSolitaire : xq::druvan::MatchModeClassic,
                 difficulty, soloLevel);
  }
  match->awaitThinking = awaitThinking;

  theEngine->System_Log("\n\n\n --------------------------------");
  theEngine->System_Log("GameMode: %d", gameModeNumber(mode));
  theEngine->System_Log("Seed: %f", static_cast<double>(match->random.seed));
  theEngine->System_Log("NumPlayers: %d", playerCount);
  char strength[64];
  for (int i = 0; i < playerCount && i < 4; ++i) {
    const bool human = players[i].isHuman;
    strength[0] = '\0';
    if (!human) std::snprintf(strength, sizeof strength, "(%s)", strengthText(players[i].aiDifficulty));
    theEngine->System_Log("Player %d: %s %s", i + 1, human ? "human" : "computer", strength);
  }

  for (int i = 0; i < playerCount && i < 4; ++i) {
    PlayerSlot& slot = players[i];
    slot.startMatch(timeLimit);
    Player* player =
        slot.isHuman ? new xq::druvan::HumanPlayer(match, i) : createComputerPlayer(i, match->mode);
    if (!match->addPlayer(i, player)) delete player;
  }
  match->begin();
  boardView->setup(players, mode, timeLimit > 0.0f, match);
  // The view now refers to the new match only.
  viewHoldsRetired_ = false;
  introRunning = true;
}

void GameStageGame::onPlayerDisconnected(int seat) {
  Player* player = seatPlayer(seat);
  if (player == nullptr) return;
  // A computer seat may be thinking on its own thread, which reads the live match (who
  // still takes part, among the rest): the seat leaves only once no such thread runs.
  waitForDecisionThreads();
  player->joined = false;
  players[seat].active = false;
  // An answer can no longer come: the host may ask the other seats again.
  clearPendingRequestOf(seat);
  if (seat == currentPlayer) {
    match->nextPlayer();
    boardView->requestRefresh();
  }
  if (traits().host) broadcastMatchData();
}

void GameStageGame::waitForDecisionThreads() {
  if (match == nullptr) return;
  for (Player* p : match->players) {
    if (p != nullptr) p->waitForDecision();
  }
}

void GameStageGame::retireMatch() {
  if (match == nullptr) return;
  retiredMatches_.emplace_back(match);
  match = nullptr;
  viewHoldsRetired_ = true;
}

void GameStageGame::releaseRetiredMatches(bool force) {
  if (!force && viewHoldsRetired_) return;
  for (auto it = retiredMatches_.begin(); it != retiredMatches_.end();) {
    bool thinking = false;
    for (Player* p : (*it)->players) {
      if (p != nullptr && p->decisionBusy.load()) thinking = true;
    }
    if (force || !thinking) {
      it = retiredMatches_.erase(it);
    } else {
      ++it;
    }
  }
}
