// The campaign display: the druid's note (DruidNote) and the wish-stone notice of a
// completed set of symbols; the board notices about what the rules did by themselves.
#include <algorithm>
#include <cstdio>

#include "app/MessageBoxTypes.h"
#include "app/screens/TextFormat.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "audio/AudioFileNames.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"
#include "platform/engine/HGE.h"
#include "presentation/DruvanMatch.h"
#include "presentation/resources/Resources.h"

namespace {

// Long enough to read a line twice; the druid's notes stay five seconds.
constexpr float BoardNoticeSeconds = 6.0f;

}  // namespace

void GameStageGame::updateDruidMessage() { druidNote_.update(match); }

void GameStageGame::loadDruidPicture() { druidNote_.loadPicture(match); }

void GameStageGame::renderDruidMessage() { druidNote_.render(match); }

void GameStageGame::freeDruidPicture() { druidNote_.freePicture(); }

void GameStageGame::showWishstoneNotice() {
  gamescreen::showSmallMessageBox(MessageBoxTag::WishStones, this, "", MessageBoxType::TimedPicture);
  vox::util::singleton<vox::samplemanager>::instance().play(SFX_WISHSTONE_SET);
}

void GameStageGame::showBoardNotice(const char* text) {
  if (text == nullptr || text[0] == '\0') return;
  boardNotice_ = text;
  boardNoticeLeft_ = BoardNoticeSeconds;
  if (theEngine != nullptr) theEngine->System_Log("Board notice: %s", text);
}

void GameStageGame::noteRowCardPutAway(int seat, int colour, int value) {
  if (seat < 0 || seat >= 4 || colour < 0 || colour >= 5) return;
  // The seat by its name and its colour: computer seats may share a name.
  char key[32];
  std::snprintf(key, sizeof key, "SeatColourName%d", std::clamp(players[seat].colorIndex, 0, 3) + 1);
  const char* seatColour = getText(key);
  std::snprintf(key, sizeof key, "CardColourName%d", colour + 1);
  const char* cardColour = getText(key);
  char line[256];
  formatChecked(line, sizeof line, getText("BoardNoticeRowCardPutAway"), "sssd", players[seat].name,
                seatColour != nullptr ? seatColour : "", cardColour != nullptr ? cardColour : "", value);
  showBoardNotice(line);
}

void GameStageGame::updateBoardNotice(float dt) {
  if (boardNoticeLeft_ > 0.0f) {
    boardNoticeLeft_ -= dt;
    if (boardNoticeLeft_ <= 0.0f) boardNotice_.clear();
  }
  // A new match starts with what it has done so far told already (one made where the last
  // one lay is told by its count starting again).
  if (match != putAwayMatch_ || (match != nullptr && match->lastPutAway.serial < putAwaySeen_)) {
    putAwayMatch_ = match;
    putAwaySeen_ = match != nullptr ? match->lastPutAway.serial : 0;
    boardNotice_.clear();
    boardNoticeLeft_ = 0.0f;
    return;
  }
  if (match == nullptr || match->lastPutAway.serial == putAwaySeen_) return;
  putAwaySeen_ = match->lastPutAway.serial;
  const xq::druvan::Match::PutAwayCards& p = match->lastPutAway;
  char line[256];
  if (p.hand > 0)
    formatChecked(line, sizeof line, getText("BoardNoticeCardsPutAway"), "dddd", p.hand, p.replaced, p.pile,
                  p.reserve);
  else
    formatChecked(line, sizeof line, getText("BoardNoticeCardsPutAwayNoHand"), "dd", p.pile, p.reserve);
  showBoardNotice(line);
}
