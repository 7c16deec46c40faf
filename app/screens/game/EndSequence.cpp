// The end of a match: the sequence that starts once the last move has been shown
// (EndStart), its picture, and the outcome tests it uses. Its steps are in EndStep.h;
// the table below gives each step its handler, and each handler names its successor.
#include "app/screens/game/EndSequence.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/GameStageManager.h"
#include "app/MessageBoxTypes.h"
#include "app/StageIds.h"
#include "app/screens/ContinueOverlay.h"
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
#include "platform/engine/Utf8.h"
#include "platform/engine/hgeSprite.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerStatusPaintPiece.h"
#include "presentation/layout/LayoutData.h"
#include "presentation/layout/LayoutPositions.h"
#include "presentation/profile/GameSettings.h"
#include "presentation/profile/IniAccess.h"
#include "presentation/resources/FitName.h"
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
// The winners box's text: its lines keep inside the small box's panel (560 pixels wide)
// in its font, and five of them stand above its button.
constexpr float WinnersLineWidth = 480.0f;
constexpr int WinnersLines = 5;

// The picture's alpha byte after t seconds of a fade: 255 per 0.2 s, truncated.
uint32_t fadeAlpha(float t) { return static_cast<uint32_t>(std::trunc(1275.0f * t)) & 0xFFu; }

vox::samplemanager& sounds() { return vox::util::singleton<vox::samplemanager>::instance(); }

// A seat's score as its panel shows it.
int32_t panelScore(const PlayerStatusPaintPiece* panel) {
  return panel != nullptr ? panel->pieceScore + panel->bonusScore : 0;
}

// Fills `out` with the text of keys[count - 1] naming the first count names (one to four);
// empty when the text is missing or has other conversions.
template <size_t Size>
void formatNameList(char (&out)[Size], const char* const (&keys)[4], const std::string (&names)[4],
                    int count) {
  static const char* const Kinds[4] = {"s", "ss", "sss", "ssss"};
  out[0] = '\0';
  if (count < 1 || count > 4 || keys[count - 1] == nullptr) return;
  formatChecked(out, Size, getText(keys[count - 1]), Kinds[count - 1], names[0].c_str(), names[1].c_str(),
                names[2].c_str(), names[3].c_str());
}

// The longest beginning of `text` of at most `bytes` bytes that ends between two UTF-8
// characters.
std::string utf8Beginning(const std::string& text, size_t bytes) {
  return text.substr(0, utf8::fitBytes(text.data(), text.size(), bytes));
}

// Cuts the first count names so that together they take at most `room` bytes: each keeps
// an equal share, and a share a short name leaves goes to the longer ones; every cut falls
// between two characters, so each name stays readable.
void shareRoom(std::string (&names)[4], int count, size_t room) {
  bool cut[4] = {};
  for (int left = count; left > 0; --left) {
    int shortest = -1;
    for (int i = 0; i < count; ++i)
      if (!cut[i] && (shortest < 0 || names[i].size() < names[shortest].size())) shortest = i;
    cut[shortest] = true;
    names[shortest] = utf8Beginning(names[shortest], room / static_cast<size_t>(left));
    room -= names[shortest].size();
  }
}

void tintEndPicture(hgeSprite* sprite, uint32_t argb) {
  if (sprite != nullptr) sprite->SetColor(argb);
}

// ---- A human winner's values for the records ----

// The seat's score as its panel shows it.
std::optional<int32_t> scoreValue(const GameStageGame& g, int seat) {
  return panelScore(g.boardView->findPlayerStatus(seat));
}

// The most cards the seat laid in one colour row, when it laid any.
std::optional<int32_t> mostCardsInOneColour(const GameStageGame& g, int seat) {
  const PlayerStatusPaintPiece* panel = g.boardView->findPlayerStatus(seat);
  if (panel == nullptr) return std::nullopt;
  int32_t most = 0;
  for (int colour = 0; colour < PanelRowColours; ++colour) most = std::max(most, panel->rowCardCount(colour));
  if (most <= 0) return std::nullopt;
  return most;
}

// The seat's widest lead over another seat with a panel, when it leads one.
std::optional<int32_t> widestLead(const GameStageGame& g, int seat) {
  const int32_t own = panelScore(g.boardView->findPlayerStatus(seat));
  int32_t widest = 0;
  for (int other = 0; other < g.playerCount && other < 4; ++other) {
    const PlayerStatusPaintPiece* panel = g.boardView->findPlayerStatus(other);
    if (other == seat || panel == nullptr) continue;
    widest = std::max(widest, own - panelScore(panel));
  }
  if (widest <= 0) return std::nullopt;
  return widest;
}

// The cards the seat played, below the limit of the record.
std::optional<int32_t> cardsNeeded(const GameStageGame& g, int seat) {
  const int32_t cards = g.players[seat].cardsPlayed;
  if (cards >= FewestCardsLimit) return std::nullopt;
  return cards;
}

// The wish stones (the five symbol bonuses) the seat collected, when it has any.
std::optional<int32_t> wishstones(const GameStageGame& g, int seat) {
  const Player* player = g.match != nullptr ? g.match->players[seat] : nullptr;
  if (player == nullptr) return std::nullopt;
  int32_t symbols = 0;
  for (int kind = xq::druvan::BonusSymbol21; kind <= xq::druvan::BonusSymbol25; ++kind)
    symbols += player->counters[kind];
  if (symbols <= 0) return std::nullopt;
  return symbols;
}

}  // namespace

// ---- The steps and their successors ----

// Each step once; a step finds its row by its name, never by its number.
constexpr EndSequence::StepRow EndSequence::Steps[] = {
    {EndIdle, &EndSequence::stay},
    {EndStart, &EndSequence::begin},
    {EndLoadPicture, &EndSequence::loadGameOverPicture},
    {EndFadeIn, &EndSequence::fadeIn},
    {EndHold, &EndSequence::hold},
    {EndFadeOut, &EndSequence::fadeOut},
    {EndFreePicture, &EndSequence::freeGameOverPicture},
    {EndResult, &EndSequence::showResult},
    {EndLevelUp, &EndSequence::levelUp},
    {EndLevelIntro, &EndSequence::levelIntro},
    {EndLoadLevelPicture, &EndSequence::loadLevelPicture},
    {EndLevelFadeIn, &EndSequence::levelFadeIn},
    {EndLevelHold, &EndSequence::levelHold},
    {EndLevelFadeOut, &EndSequence::levelFadeOut},
    {EndLevelDone, &EndSequence::levelDone},
    {EndCheckHighestScore, &EndSequence::checkHighestScore},
    {EndCheckLowestScore, &EndSequence::checkLowestScore},
    {EndCheckMostCards, &EndSequence::checkMostCards},
    {EndCheckNothing, &EndSequence::checkNothing},
    {EndCheckDifference, &EndSequence::checkDifference},
    {EndCheckFewestCards, &EndSequence::checkFewestCards},
    {EndCheckWishstones, &EndSequence::checkWishstones},
    // The finished board stays until New or Exit.
    {EndFinished, &EndSequence::stay},
    {EndJingle, &EndSequence::playJingle},
    {EndPause, &EndSequence::pause},
    {EndCampaignStart, &EndSequence::campaignStart},
    {EndCampaignMessage, &EndSequence::campaignMessage},
    {EndCampaignResult, &EndSequence::campaignResult},
};

// Every step has one row: a step left out would stop the sequence, a step twice would
// hide its second handler.
constexpr bool EndSequence::eachStepOnce() {
  int rows = 0;
  for (const StepRow& row : Steps) {
    ++rows;
    int same = 0;
    for (const StepRow& other : Steps) same += other.step == row.step;
    if (same != 1) return false;
  }
  return rows == EndStepCount;
}

bool EndSequence::update(float dt) {
  static_assert(eachStepOnce(), "each end step needs exactly one row");
  // The jingle's time by the frame clock. While it plays no step asks for another in the
  // same frame, so each frame's time counts once.
  if (!jingle_.empty()) jingleLeft_ -= dt;
  for (const StepRow& row : Steps) {
    if (row.step != step_) continue;
    const Transition t = (this->*row.run)(dt);
    // The one place a running sequence moves on: the handlers only name the step.
    step_ = t.next;
    return t.again;
  }
  return false;
}

EndSequence::Transition EndSequence::stay(float) { return {step_}; }

EndSequence::Transition EndSequence::begin(float dt) {
  // A campaign field ends without the ranking and the jingle.
  if (screen_.match != nullptr && screen_.match->mode == xq::druvan::MatchModeCampaign)
    return {EndCampaignStart};
  return playJingle(dt);
}

// The final ranking is shown and the won or lost jingle starts; a pause follows.
EndSequence::Transition EndSequence::playJingle(float) {
  screen_.boardView->clearHighlights();
  vox::util::singleton<vox::musicmanager>::instance().stop();
  const bool humanWon = screen_.boardView->showFinalRanking(screen_.match);
  jingle_ = sounds().get(humanWon ? SFX_GAME_WON : SFX_GAME_LOST);
  if (!jingle_.empty()) jingle_->play(0);
  // Its length, for the frame clock: counted whether or not the device had a source free
  // for it (that depends on the effects it still plays by its own clock).
  jingleLeft_ = jingle_.empty() ? 0.0f : jingle_->seconds();
  timer_ = PauseTime;
  return {EndPause};
}

EndSequence::Transition EndSequence::pause(float dt) {
  timer_ -= dt;
  return {timer_ <= 0.0f ? EndLoadPicture : EndPause};
}

EndSequence::Transition EndSequence::loadGameOverPicture(float) {
  loadPicture("data/gfx/gameover.dds");
  return {EndFadeIn};
}

EndSequence::Transition EndSequence::fadeIn(float dt) { return {fadePictureIn(dt) ? EndHold : EndFadeIn}; }

EndSequence::Transition EndSequence::hold(float dt) {
  // The hold's time starts only once the jingle has ended.
  if (waitForJingle()) return {EndHold};
  return {holdPicture(dt) ? EndFadeOut : EndHold};
}

EndSequence::Transition EndSequence::fadeOut(float dt) {
  return {fadePictureOut(dt) ? EndFreePicture : EndFadeOut};
}

EndSequence::Transition EndSequence::freeGameOverPicture(float) {
  freePicture();
  return {EndResult};
}

EndSequence::Transition EndSequence::showResult(float) {
  if (screen_.traits().solitaire) return {showSolitaireResult()};
  showWinnersBox();
  return {EndCheckHighestScore};
}

EndSequence::Transition EndSequence::levelUp(float) {
  raiseSolitaireLevel();
  return {EndLevelIntro};
}

EndSequence::Transition EndSequence::levelIntro(float) {
  if (screen_.match != nullptr && screen_.runIntroStep()) return {EndLoadLevelPicture};
  return {EndLevelIntro};
}

// The picture of the solitaire level reached.
EndSequence::Transition EndSequence::loadLevelPicture(float) {
  const int level = screen_.soloLevel;
  loadPicture(level == 1   ? "data/gfx/level2.dds"
              : level == 2 ? "data/gfx/level3.dds"
                           : "data/gfx/level4.dds");
  return {EndLevelFadeIn};
}

EndSequence::Transition EndSequence::levelFadeIn(float dt) {
  return {fadePictureIn(dt) ? EndLevelHold : EndLevelFadeIn};
}

EndSequence::Transition EndSequence::levelHold(float dt) {
  return {holdPicture(dt) ? EndLevelFadeOut : EndLevelHold};
}

EndSequence::Transition EndSequence::levelFadeOut(float dt) {
  return {fadePictureOut(dt) ? EndLevelDone : EndLevelFadeOut};
}

// The next level's match is running: the sequence is over.
EndSequence::Transition EndSequence::levelDone(float) {
  freePicture();
  return {EndIdle};
}

EndSequence::Transition EndSequence::checkHighestScore(float) {
  return runCheck(EndCheckLowestScore, AchievementHighestScore, scoreValue);
}

EndSequence::Transition EndSequence::checkLowestScore(float) {
  return runCheck(EndCheckMostCards, AchievementLowestScore, scoreValue);
}

EndSequence::Transition EndSequence::checkMostCards(float) {
  return runCheck(EndCheckNothing, AchievementMostCardsInOneColor, mostCardsInOneColour);
}

// This check has nothing to look at.
EndSequence::Transition EndSequence::checkNothing(float) { return {EndCheckDifference, true}; }

EndSequence::Transition EndSequence::checkDifference(float) {
  return runCheck(EndCheckFewestCards, AchievementHighestScoreDifference, widestLead);
}

EndSequence::Transition EndSequence::checkFewestCards(float) {
  return runCheck(EndCheckWishstones, AchievementFewestCardsNeeded, cardsNeeded);
}

// The last check runs even without a human winner; it never chains on.
EndSequence::Transition EndSequence::checkWishstones(float) { return {EndFinished, checkWishstoneRecord()}; }

EndSequence::Transition EndSequence::runCheck(EndStep next, int id, SeatValue value) {
  const RecordHolders holders = findHolders(id, value);
  if (holders.count == 0) return {next, true};
  return {next, offerAchievement(id, holders.value, holderNames(holders))};
}

// The campaign's end: the music stops and the druid's picture goes.
EndSequence::Transition EndSequence::campaignStart(float) {
  screen_.boardView->clearHighlights();
  vox::util::singleton<vox::musicmanager>::instance().stop();
  timer_ = PauseTime;
  screen_.freeDruidPicture();
  return {EndCampaignMessage};
}

// The outcome message is posted and shown at once.
EndSequence::Transition EndSequence::campaignMessage(float dt) {
  postCampaignOutcome();
  return recordCampaignResult(dt);
}

EndSequence::Transition EndSequence::campaignResult(float dt) { return recordCampaignResult(dt); }

// ---- The sequence's life and its picture ----

EndSequence::~EndSequence() {
  freePicture();
  jingle_.reset();
}

void EndSequence::reset() {
  step_ = EndIdle;
  timer_ = 0.0f;
}

void EndSequence::startAt(EndStep step, float timer, vox::samplemanager::reference jingle) {
  step_ = step;
  timer_ = timer;
  jingle_ = jingle;
  jingleLeft_ = jingle_.empty() ? 0.0f : jingle_->seconds();
}

void EndSequence::render() const {
  if (step_ == EndIdle || sprite_ == nullptr) return;
  sprite_->Render(theLayout.screenOrigin.x + 512.0f, theLayout.screenOrigin.y + 384.0f);
}

void EndSequence::freePicture() { continueoverlay::freePicture(sprite_, texture_); }

// The picture is transparent at first, its hot spot at its centre.
void EndSequence::loadPicture(const char* path) {
  freePicture();
  sprite_ = continueoverlay::loadPicture(path, texture_, "Can't load gameover");
  if (sprite_ != nullptr) {
    sprite_->SetHotSpot(sprite_->GetWidth() * 0.5f, sprite_->GetHeight() * 0.5f);
    sprite_->SetColor(White);
  }
  timer_ = 0.0f;
}

bool EndSequence::fadePictureIn(float dt) {
  timer_ += dt;
  if (timer_ < FadeTime) {
    tintEndPicture(sprite_, fadeAlpha(timer_) << 24 | White);
    return false;
  }
  tintEndPicture(sprite_, 0xFFFFFFFFu);
  timer_ = HoldTime;
  return true;
}

// Once the jingle has ended the game music comes back. On the engine's fixed frame time
// (a test run, whose frames pass faster or slower than the device plays) it ends when its
// length has passed by the frame clock, so that the hold begins in the same frame in
// every run, whatever the device did with it; letting it go then silences it.
bool EndSequence::waitForJingle() {
  if (jingle_.empty()) return false;
  const bool onFrameClock = theEngine != nullptr && theEngine->System_GetState(HGE_FIXEDDELTA) > 0.0f;
  if (onFrameClock ? jingleLeft_ <= 0.0f : jingle_->state() != 1) {
    jingle_ = vox::samplemanager::reference();
    screen_.playRandomGameTrack();
  }
  return true;
}

bool EndSequence::holdPicture(float dt) {
  timer_ -= dt;
  if (timer_ <= 0.0f) {
    timer_ = 0.0f;
    return true;
  }
  // The fade-out counts on from the hold time that remained.
  return screen_.frameInput().key != 0;
}

bool EndSequence::fadePictureOut(float dt) {
  timer_ += dt;
  if (timer_ < FadeTime) {
    tintEndPicture(sprite_, 0xFFFFFFFFu - (fadeAlpha(timer_) << 24));
    return false;
  }
  tintEndPicture(sprite_, White);
  return true;
}

// ---- Outcome tests ----

bool EndSequence::isSolitaireLevelComplete() const {
  const DruvanMatch* match = screen_.match;
  if (match == nullptr || match->mode != xq::druvan::MatchModeSolitaire || match->players[0] == nullptr)
    return false;
  return solitaireFiguresShort() == 0;
}

int EndSequence::solitaireFiguresShort() const {
  const DruvanMatch* match = screen_.match;
  if (match == nullptr || match->mode != xq::druvan::MatchModeSolitaire) return 0;
  const xq::druvan::Player* seat = match->players[0];
  if (seat == nullptr) return 0;
  // The level asks for one piece per path, each on the path's last step.
  int shortOfEnd = 0;
  for (int i = 0; i < xq::druvan::ClassicColors; ++i) {
    const xq::druvan::Piece* piece = seat->pieces[i];
    if (piece == nullptr || piece->step == nullptr || piece->step->position != xq::druvan::PathLastStep)
      ++shortOfEnd;
  }
  return shortOfEnd;
}

bool EndSequence::isCampaignTargetReached() const {
  const DruvanMatch* match = screen_.match;
  if (match == nullptr || match->mode != xq::druvan::MatchModeCampaign) return true;
  const xq::druvan::Player* seat = match->players[0];
  const xq::druvan::CampaignLevel* level = match->level();
  if (seat == nullptr || level == nullptr) return false;
  return seat->bonusScore(true) + seat->pieceScore() >= level->targetPoints;
}

bool EndSequence::isLastFieldOfWay() const {
  const int32_t campaignField = screen_.campaignField;
  switch (screen_.campaignWay) {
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

int EndSequence::collectWinners(int* seats, bool humanOnly) const {
  int count = 0;
  for (int s = 0; s < screen_.playerCount && s < 4; ++s) {
    const PlayerStatusPaintPiece* panel = screen_.boardView->findPlayerStatus(s);
    if (panel == nullptr || !panel->rankShown || panel->rank != 1) continue;
    if (humanOnly && !screen_.players[s].isHuman) continue;
    seats[count++] = s;
  }
  return count;
}

int32_t EndSequence::seatScore(int seat) const {
  return panelScore(screen_.boardView->findPlayerStatus(seat));
}

RecordHolders EndSequence::findHolders(int id, SeatValue value) const {
  int humans[4] = {};
  const int count = collectWinners(humans, true);
  RecordCandidate candidates[4];
  for (int i = 0; i < count; ++i) {
    const PlayerSlot& slot = screen_.players[humans[i]];
    candidates[i] = {humans[i], slot.isLocal, slot.cardsPlayed, value(screen_, humans[i])};
  }
  return recordHolders(candidates, count,
                       lowerIsRecord(id) ? RecordDirection::Lower : RecordDirection::Higher);
}

const char* EndSequence::holderNames(const RecordHolders& holders) {
  static const char* const Keys[4] = {nullptr, "RecordHolders2", "RecordHolders3", "RecordHolders4"};
  std::string names[4];
  const int count = std::min(holders.count, 4);
  for (int i = 0; i < count; ++i) names[i] = screen_.players[holders.seats[i]].name;
  // The record keeps one name field: the names share what the joining text leaves of it.
  static_assert(sizeof holdersText_ <= ProfileNameSize, "the holders' names fit the record's field");
  const std::string none[4];
  formatNameList(holdersText_, Keys, none, count);
  const size_t joining = std::strlen(holdersText_);
  shareRoom(names, count, sizeof holdersText_ - 1 - std::min(joining, sizeof holdersText_ - 1));
  formatNameList(holdersText_, Keys, names, count);
  // One holder, or no text that joins them: the first holder stands for all.
  if (holdersText_[0] == '\0')
    std::snprintf(holdersText_, sizeof holdersText_, "%s",
                  utf8Beginning(screen_.players[holders.seats[0]].name, sizeof holdersText_ - 1).c_str());
  return holdersText_;
}

bool EndSequence::offerAchievement(int id, int32_t value, const char* name) {
  if (theSettings == nullptr) return true;
  if (screen_.match != nullptr && screen_.match->mode == xq::druvan::MatchModeMoorvale &&
      id <= AchievementFewestCardsNeeded)
    id += AchievementMoorvaleHighestScore;
  if (!theSettings->updateAchievement(id, value, name)) return true;
  showAchievementOverlay(id, value, name);
  return false;
}

void EndSequence::showAchievementOverlay(int id, int32_t value, const char* name) {
  if (theStageManager == nullptr) return;
  auto* overlay = dynamic_cast<GameStageAchievementOverlay*>(theStageManager->getAchievementOverlay());
  if (overlay == nullptr) return;
  overlay->show(&screen_, name, value, id);
  theStageManager->openOverlay(Stage::AchievementOverlay);
}

void EndSequence::showWinnersBox() {
  int winners[4] = {};
  const int count = collectWinners(winners, false);
  static const char* const Keys[4] = {"ShowWinner1", "ShowWinner2", "ShowWinner3", "ShowWinner4"};
  // When a winner's name is also another seat's (three seats called "Computer"), a
  // second line says which seats won by their colours.
  std::string seatsLine;
  if (sharesAName(winners, count)) {
    static const char* const SeatKeys[4] = {"ShowWinnerSeats1", "ShowWinnerSeats2", "ShowWinnerSeats3",
                                            "ShowWinnerSeats4"};
    std::string colours[4];
    for (int i = 0; i < count; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "SeatColourName%d",
                    std::clamp(screen_.players[winners[i]].colorIndex, 0, 3) + 1);
      const char* colour = getText(key);
      colours[i] = colour != nullptr ? colour : "";
    }
    char line[sizeof winnersText_] = {};
    formatNameList(line, SeatKeys, colours, count);
    seatsLine = line;
  }
  // Every name gets the whole width of the box's lines while the sentence, broken into
  // such lines, stays above the box's buttons; only names too long for that are cut, to
  // the largest share of a line with which the whole text keeps inside.
  const hgeFont* font = theLayout.fonts[Fonts::Galahad28];
  std::string said;
  std::string shown;
  for (float room = WinnersLineWidth;; room *= 0.8f) {
    const bool last = room * 0.8f < NameInTextWidth / static_cast<float>(std::max(count, 1));
    std::string names[4];
    for (int i = 0; i < count; ++i) {
      const PlayerSlot& slot = screen_.players[winners[i]];
      names[i] = last ? nameInText(slot.name, count) : fitName(slot.name, sizeof slot.name, font, room);
    }
    char sentence[sizeof winnersText_] = {};
    formatNameList(sentence, Keys, names, count);
    said = sentence;
    if (said.empty()) break;
    if (!seatsLine.empty()) said += "\n" + seatsLine;
    shown.clear();
    int lines = 0;
    size_t from = 0;
    while (from <= said.size()) {
      size_t end = said.find('\n', from);
      if (end == std::string::npos) end = said.size();
      for (const std::string& line : wrapText(said.substr(from, end - from), font, WinnersLineWidth)) {
        if (!shown.empty()) shown += '\n';
        shown += line;
        ++lines;
      }
      from = end + 1;
    }
    if (lines <= WinnersLines || last) break;
  }
  utf8::copyCut(winnersText_, sizeof winnersText_, shown.c_str());
  if (theEngine != nullptr) {
    std::string logged = said;
    std::replace(logged.begin(), logged.end(), '\n', ' ');
    theEngine->System_Log("Winners: %s", logged.c_str());
  }
  gamescreen::showSmallMessageBox(MessageBoxTag::ShowWinner, &screen_, winnersText_,
                                  MessageBoxType::Continue);
}

bool EndSequence::sharesAName(const int (&winners)[4], int count) const {
  bool shared = false;
  const int seats = std::clamp<int>(screen_.playerCount, 0, 4);
  for (int i = 0; i < count && !shared; ++i)
    for (int s = 0; s < seats && !shared; ++s)
      shared = s != winners[i] && std::strncmp(screen_.players[s].name, screen_.players[winners[i]].name,
                                               PlayerSlotNameSize) == 0;
  return shared;
}

bool EndSequence::checkWishstoneRecord() {
  if (screen_.match == nullptr || screen_.match->mode != xq::druvan::MatchModeMoorvale ||
      theSettings == nullptr)
    return false;
  const RecordHolders holders = findHolders(AchievementMostWishstones, wishstones);
  HighscoreEntry& record = theSettings->achievements[AchievementMostWishstones];
  if (holders.count == 0 || holders.value <= record.value) return false;
  const char* name = holderNames(holders);
  std::snprintf(record.name, sizeof record.name, "%s", name);
  record.value = holders.value;
  theSettings->saveScores();
  theSettings->loadScores();
  showAchievementOverlay(AchievementMostWishstones, holders.value, name);
  return false;
}

// ---- Solitaire ----

EndStep EndSequence::showSolitaireResult() {
  if (theSettings != nullptr) {
    const int32_t difficulty = theSettings->solitaireDifficulty;
    const int32_t rank =
        theSettings->insertHighscore(SolitaireStartLevel{screen_.soloLevel}, SolitaireDifficulty{difficulty},
                                     screen_.players[0].name, seatScore(0));
    if (rank >= 0 && theStageManager != nullptr) {
      auto* overlay = dynamic_cast<GameStageSolitaireHighscoreOverlay*>(
          theStageManager->getStage(Stage::SolitaireHighscoreOverlay));
      if (overlay != nullptr) {
        overlay->setup(&screen_, difficulty, screen_.soloLevel, rank);
        theStageManager->openOverlay(Stage::SolitaireHighscoreOverlay);
      }
    }
  }
  if (isSolitaireLevelComplete()) {
    screen_.boardView->setup(nullptr, GameMode::LocalClassic, false, screen_.match);
    return EndLevelUp;
  }
  return EndFinished;
}

void EndSequence::raiseSolitaireLevel() {
  const int32_t level = std::min(screen_.soloLevel + 1, SolitaireTopLevel);
  if (theSettings != nullptr) {
    const int32_t difficulty = theSettings->solitaireDifficulty;
    if (difficulty >= 0 && difficulty < SolitaireDifficulties) {
      // A level already unlocked stays unlocked: replaying a lower level must not take
      // away the progress earned before.
      int32_t& unlocked = theSettings->unlockedStartLevel[difficulty];
      unlocked = std::max(unlocked, level);
    }
    theSettings->saveScores();
  }
  screen_.playSolitaireLevel(level);
}

// ---- Campaign ----

void EndSequence::postCampaignOutcome() {
  DruvanMatch* match = screen_.match;
  const int32_t way = screen_.campaignWay;
  int id = 8;
  if (match != nullptr && match->isCampaignGoalReached()) {
    const int p = way == 4 ? 20 : campaignPosition(way, screen_.campaignField);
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
}

namespace {

// The won field's result: its points, the druid points so far, and what goes on to the
// next field (cards left over, jokers, pieces not placed, coins).
void storeFieldResult(GamefieldEntry& e, Player& seat, DruvanMatch& match,
                      const xq::druvan::CampaignLevel& level, int32_t (&cardParts)[FieldEndCardParts]) {
  const int32_t points = seat.bonusScore(true) + seat.pieceScore();
  e.enabled = true;
  e.points = points;
  e.druidpoints = seat.campaignScore() + points;
  // The cards left over go on to the next field as a byte: a count above 255 is kept
  // at 255 rather than wrapped round to a small number.
  const int64_t leftOver =
      static_cast<int64_t>(seat.hand.count) + match.drawPile.count + seat.missingCards + match.reserve.count;
  e.addcards = static_cast<uint8_t>(std::clamp<int64_t>(leftOver, 0, 255));
  // The field-end panel names each part, so that the player can check the count.
  cardParts[0] = seat.hand.count;
  cardParts[1] = match.drawPile.count;
  cardParts[2] = match.reserve.count;
  cardParts[3] = seat.missingCards;
  if (theEngine != nullptr)
    theEngine->System_Log("Field end cards: hand %d, pile %d, reserve %d, owed %d = %d", cardParts[0],
                          cardParts[1], cardParts[2], cardParts[3], static_cast<int>(e.addcards));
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
  const int doubles = m1 * e.doublePieces;
  const int symbols = m1 * e.symbolPieces;
  const int repeats = m2 * e.solBonusRepeat;
  const int pointJokers = m2 * e.solBonusPoints;
  const int coins = level.wayEndCoinPoints(e.coins);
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

EndSequence::Transition EndSequence::recordCampaignResult(float) {
  DruvanMatch* match = screen_.match;
  const int32_t way = screen_.campaignWay;
  if (match != nullptr && match->druidMessageId != 0) {
    screen_.updateDruidMessage();
    return {EndCampaignResult};
  }
  screen_.playRandomGameTrack();
  // The won field, the next way opened, the position and the options reach the file as one.
  const IniBatch change;
  Player* seat = match != nullptr ? match->players[0] : nullptr;
  const xq::druvan::CampaignLevel* level = match != nullptr ? match->level() : nullptr;
  GamefieldEntry* e = theSettings != nullptr
                          ? theSettings->getGamefieldEntry(static_cast<int8_t>(way),
                                                           static_cast<int8_t>(screen_.campaignField))
                          : nullptr;
  if (isCampaignTargetReached() && seat != nullptr && level != nullptr && e != nullptr) {
    storeFieldResult(*e, *seat, *match, *level, theSettings->fieldEndCards);

    xq::druvan::CampaignStartRecord& start = theSettings->campaignStart;
    if (isLastFieldOfWay()) {
      closeWay(*e, *level, *theSettings);
      start.field = 0;
      if (way >= 0 && way <= 3) start.way = static_cast<uint8_t>(way + 1);
      if (way >= 0 && way <= 2) {
        GamefieldEntry* next = theSettings->getGamefieldEntry(static_cast<int8_t>(way + 1), 0);
        if (next != nullptr) {
          next->enabled = true;
          // The save below writes only the field just left behind; without this the next
          // way would be closed again after a restart.
          theSettings->persistGamefieldEntry(static_cast<int8_t>(way + 1), 0);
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
  screen_.freeDruidPicture();
  // Recorded once: should the map not be part of the program, the finished board stays.
  gamescreen::changeStage(Stage::SolitaireMenu);
  return {EndFinished};
}
