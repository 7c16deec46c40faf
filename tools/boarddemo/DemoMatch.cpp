/*
 * Plays one match on a board view, one frame at a time. The constructor builds the match with its
 * seats, then sets up the view on both and loads the background for the game mode. frame() first
 * runs the intro to its end; after that the match takes a step whenever the view is idle and no
 * computer seat is thinking, and a change requests a refresh that has to run out before the next
 * step. When the game is over, a last refresh leads to the final ranking. The background texture
 * and sprite are shared by the whole file, so one DemoMatch may exist at a time.
 */
#include "tools/boarddemo/DemoMatch.h"

#include <cstdio>
#include <cstring>

#include "logic/ai/DruvanMoorvaleAI.h"
#include "logic/ai/DruvanPlayerImpl_AI_ShortTerm4.h"
#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"
#include "platform/engine/HGE.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/board/SolBonusPointsButtonPaintPiece.h"
#include "presentation/board/SolBonusRepeatButtonPaintPiece.h"
#include "tools/rules_soak/CampaignSoakSeat.h"

namespace boarddemo {

namespace {

using xq::druvan::Match;
using xq::druvan::Player;

// The Moorvale computer player's level of the Easy strength.
constexpr int MoorvaleEasyLevel = 4;
constexpr float RepeatJokerBlink = 0.6f;

struct ModeName {
  const char* name;
  DemoMode mode;
};
const ModeName ModeNames[] = {{"classic", DemoMode::Classic},
                              {"moorvale", DemoMode::Moorvale},
                              {"campaign", DemoMode::Campaign},
                              {"solitaire", DemoMode::Solitaire}};

// The board picture under the elements, by game mode.
const char* backgroundOf(GameMode gameMode) {
  switch (gameMode) {
    case GameMode::Solitaire:
      return "data/UI/gameback2.dds";
    case GameMode::CampaignField:
      return "data/UI/gameback4.dds";
    case GameMode::LocalMoorvale:
      return "data/UI/gameback3.dds";
    default:
      return "data/UI/gameback.dds";
  }
}

HTEXTURE backgroundTexture = 0;
hgeSprite* backgroundSprite = nullptr;

}  // namespace

// Names must match exactly, upper and lower case included. On an unknown name mode keeps its old
// value.
bool parseMode(const std::string& name, DemoMode& mode) {
  for (const ModeName& entry : ModeNames) {
    if (name == entry.name) {
      mode = entry.mode;
      return true;
    }
  }
  return false;
}

DemoMatch::DemoMatch(const DemoOptions& options) : options_(options) {
  switch (options_.mode) {
    case DemoMode::Classic:
      gameMode_ = GameMode::LocalClassic;
      break;
    case DemoMode::Moorvale:
      gameMode_ = GameMode::LocalMoorvale;
      break;
    case DemoMode::Campaign:
      gameMode_ = GameMode::CampaignField;
      break;
    case DemoMode::Solitaire:
      gameMode_ = GameMode::Solitaire;
      break;
  }
  // This also fills slots_, which setup() receives below, so the match has to be built before the
  // view.
  buildMatch();
  view_ = std::make_unique<BoardView>();
  view_->setup(slots_, gameMode_, false, match_.get());
  backgroundTexture = theEngine->Texture_Load(backgroundOf(gameMode_));
  // Without a texture the sprite stays null, and render() leaves the background black.
  if (backgroundTexture != 0) backgroundSprite = new hgeSprite(backgroundTexture, 0, 0, 1024, 768);
}

DemoMatch::~DemoMatch() {
  // The view was set up with a plain pointer to the match, so it goes first; likewise the sprite
  // goes before the texture it draws from.
  view_.reset();
  match_.reset();
  delete backgroundSprite;
  backgroundSprite = nullptr;
  if (backgroundTexture != 0) theEngine->Texture_Free(backgroundTexture);
  backgroundTexture = 0;
}

// The seats join between the start and begin() in every mode, and their constructors need the
// match pointer, so match_ must exist before seatPlayers(). Outside the campaign, way and field
// are passed as -1.
void DemoMatch::buildMatch() {
  const float seed = options_.seed;
  switch (options_.mode) {
    case DemoMode::Classic:
      match_ = std::make_unique<DruvanMatch>(xq::druvan::MatchModeClassic, nullptr, seed, -1, -1);
      match_->start(xq::druvan::MatchModeClassic, 0, 0);
      seatPlayers();
      match_->begin();
      break;
    case DemoMode::Moorvale:
      // The host's order: the board is built before the match starts.
      match_ = std::make_unique<DruvanMatch>(xq::druvan::MatchModeMoorvale, nullptr, seed, -1, -1);
      match_->moorvaleBoard->buildLayout();
      match_->start(xq::druvan::MatchModeMoorvale, 0, 0);
      seatPlayers();
      match_->begin();
      break;
    case DemoMode::Solitaire:
      match_ = std::make_unique<DruvanMatch>(xq::druvan::MatchModeSolitaire, nullptr, seed, -1, -1);
      match_->start(xq::druvan::MatchModeSolitaire, 0, 0);
      seatPlayers();
      match_->begin();
      break;
    case DemoMode::Campaign: {
      match_ = std::make_unique<DruvanMatch>(xq::druvan::MatchModeCampaign, nullptr, seed, options_.way,
                                             options_.field);
      match_->startCampaign();
      seatPlayers();
      match_->begin();
      // A player who comes to this field with one joker of each kind.
      xq::druvan::CampaignStartRecord record;
      record.solBonusRepeat = 1;
      record.solBonusPoints = 1;
      // The record stores way and field as single bytes and must name the same field that the
      // match was created with above.
      record.way = static_cast<uint8_t>(options_.way);
      record.field = static_cast<uint8_t>(options_.field);
      match_->applyCampaignStart(record);
      break;
    }
  }
  // The demo's frames are compared from run to run: a thinking seat's answer comes in
  // the frame after its question, however fast the machine.
  match_->awaitThinking = true;
}

void DemoMatch::seatPlayers() {
  const bool single = options_.mode == DemoMode::Campaign || options_.mode == DemoMode::Solitaire;
  // The campaign and solitaire have one seat whatever options_.seats says. In the other modes the
  // number must not exceed 4, the size of slots_.
  const int seats = single ? 1 : options_.seats;
  for (int s = 0; s < 4; ++s) {
    // All four slots are reset, including those that get no player, and each seat's colour index
    // is its own number.
    slots_[s] = PlayerSlot{};
    slots_[s].colorIndex = s;
  }
  for (int s = 0; s < seats; ++s) {
    PlayerSlot& slot = slots_[s];
    slot.active = true;
    slot.isLocal = true;
    Player* player = nullptr;
    switch (options_.mode) {
      case DemoMode::Classic:
        player = new xq::druvan::AI_v0::DruvanPlayerImpl_AI_ShortTerm4(match_.get(), s);
        std::snprintf(slot.name, sizeof slot.name, "Easy %d", s + 1);
        break;
      case DemoMode::Moorvale:
        player = new xq::druvan::AI_MV::DruvanMoorvaleAI(match_.get(), s, MoorvaleEasyLevel);
        std::snprintf(slot.name, sizeof slot.name, "Moorvale %d", s + 1);
        break;
      case DemoMode::Campaign:
        // Squeezes the seed from [0, 1) into [0.25, 0.75): 0 becomes 0.25 and 0.8 becomes 0.65.
        player = new xq::druvan::soak::CampaignSoakSeat(match_.get(), s, options_.seed * 0.5f + 0.25f);
        slot.isHuman = true;
        std::snprintf(slot.name, sizeof slot.name, "Player");
        break;
      case DemoMode::Solitaire:
        player = new Player(match_.get(), s, false);
        slot.isHuman = true;
        std::snprintf(slot.name, sizeof slot.name, "Player");
        break;
    }
    // Only a player that the match refuses is deleted here; an accepted one is left to the match.
    if (!match_->addPlayer(s, player)) delete player;
  }
}

// A computer seat thinks on its own thread; a human seat's pending decision is the
// question the screen answers, so it does not count.
bool DemoMatch::anySeatThinking() const {
  for (int s = 0; s < xq::druvan::MaxSeats; ++s) {
    const Player* seat = match_->players[s];
    if (seat != nullptr && !slots_[s].isHuman && seat->isDecisionPending()) return true;
  }
  return false;
}

bool DemoMatch::useJoker() {
  // useCampaignJoker() tells whether a joker was used but not which kind, so the counts are noted
  // first and compared afterwards. A points count falling from 1 to 0 animates the points button;
  // otherwise a lower repeat count makes the repeat button glow.
  const int32_t points = match_->pointsJokers;
  const int32_t repeats = match_->repeatJokers;
  if (!xq::druvan::soak::useCampaignJoker(*match_)) return false;
  if (match_->pointsJokers < points) {
    if (SolBonusPointsButtonPaintPiece* button = view_->findBonusPointsButton())
      button->startCustomAnimation(true);
  } else if (match_->repeatJokers < repeats) {
    if (SolBonusRepeatButtonPaintPiece* button = view_->findBonusRepeatButton()) {
      button->animKind = AnimationHold;
      button->duration = RepeatJokerBlink;
      button->elapsed = 0;
      button->animFlags = AnimationFlagGlow;
      button->highlight = true;
      button->highlightColor = 0x00FFFFFFu;
      button->animStarted = true;
    }
  }
  view_->requestRefresh();
  return true;
}

// The screen's step for the seat whose turn it is: a human seat gets its answer first,
// then the match runs one step, and the board refreshes when something changed.
void DemoMatch::processCurrentPlayer() {
  Player* seat = match_->currentPlayer;
  if (seat == nullptr) {
    // With no seat on turn there is no phase to compare, so a refresh is requested after every
    // such step.
    match_->update(false);
    view_->requestRefresh();
    return;
  }
  if (options_.mode == DemoMode::Campaign) {
    // A used joker takes up the whole step: the seat is not asked and the match is not updated in
    // this frame.
    if (useJoker()) return;
    auto* human = dynamic_cast<xq::druvan::soak::CampaignSoakSeat*>(seat);
    // The answer has to be given before update(), so that the step below can already work with it.
    if (human != nullptr && human->waiting()) human->answer(*match_);
  }
  const int32_t noted = seat->phase;
  match_->update(false);
  // A step counts as a change when the seat's phase moved, the turn passed on, or the listener
  // noted something. frame() resets the listener just before, so its flag speaks for this step
  // alone.
  const bool unchanged = seat->phase == noted && match_->currentPlayer == seat && !match_->listener->changed;
  if (!unchanged) view_->requestRefresh();
}

void DemoMatch::pickCurrentPlayer() {
  currentSeat_ = -1;
  for (int s = 0; s < xq::druvan::MaxSeats; ++s) {
    // With a player on turn this finds that player's seat; otherwise it takes the first occupied
    // one. If no seat matches, the view keeps the player it was showing.
    if (match_->currentPlayer != nullptr ? match_->players[s] == match_->currentPlayer
                                         : match_->players[s] != nullptr) {
      currentSeat_ = s;
      break;
    }
  }
  if (currentSeat_ >= 0) view_->shownPlayer = currentSeat_;
}

void DemoMatch::frame(float dt) {
  // The view and the druid messages go on after the end, so the final ranking still gets its
  // updates.
  view_->update(dt);
  match_->updateDruidMessages(dt);
  if (ended_) return;
  if (introRunning_) {
    view_->runIntroSequence(match_.get());
    if (view_->introPhase == IntroPhaseDone) {
      introRunning_ = false;
      // Runs once, when the intro is done; ordinary steps begin with the next frame.
      match_->update(true);
    }
    return;
  }
  // A game that is over still goes on stepping while a campaign turn is pending.
  const bool over = match_->isGameOver() && !match_->isCampaignTurnPending();
  if (over) {
    // The ranking waits for one more refresh of the finished board. ended_ then makes frame()
    // return early, so the ranking is set up once.
    if (view_->refreshPhase == RefreshPhaseIdle) view_->requestRefresh();
    if (view_->refreshPhase == RefreshPhaseFinished) {
      ended_ = true;
      match_->updateRanking();
      view_->showFinalRanking(match_.get());
    }
  } else if (view_->refreshPhase == RefreshPhaseIdle && !anySeatThinking()) {
    // Must come before the step, or a change from an earlier step would count as a new one.
    match_->listener->reset();
    processCurrentPlayer();
  }
  view_->runRefreshSequence(match_.get());
  // The shown player changes only when a refresh has finished, so the view does not switch in the
  // middle of one.
  if (view_->refreshPhase == RefreshPhaseFinished && !match_->isGameOver()) pickCurrentPlayer();
}

void DemoMatch::render() {
  theEngine->Gfx_Clear(0xFF000000u);
  if (backgroundSprite != nullptr) backgroundSprite->Render(0, 0);
  view_->render(match_.get());
}

std::string DemoMatch::summary() const {
  std::string text;
  for (int s = 0; s < xq::druvan::MaxSeats; ++s) {
    const Player* seat = match_->players[s];
    if (seat == nullptr) continue;
    const bool campaign = match_->mode == xq::druvan::MatchModeCampaign;
    char line[96];
    // Every seat after the first puts ", " before its part, as in "seat 0: 12 points, seat 1: 9
    // points". snprintf cuts a part that would exceed the buffer.
    std::snprintf(line, sizeof line, "%sseat %d: %d points", text.empty() ? "" : ", ", s,
                  seat->bonusScore(campaign) + seat->pieceScore());
    text += line;
  }
  return text;
}

}  // namespace boarddemo
