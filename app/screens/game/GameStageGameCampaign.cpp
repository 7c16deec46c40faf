// The campaign display: the druid's note (DruidNote) and the wish-stone notice of a
// completed set of symbols.
#include "app/MessageBoxTypes.h"
#include "app/screens/game/GameScreenShell.h"
#include "app/screens/game/GameStageGame.h"
#include "audio/AudioFileNames.h"
#include "audio/samplemanager.h"
#include "audio/singleton.h"

void GameStageGame::updateDruidMessage() { druidNote_.update(match); }

void GameStageGame::loadDruidPicture() { druidNote_.loadPicture(match); }

void GameStageGame::renderDruidMessage() { druidNote_.render(match); }

void GameStageGame::freeDruidPicture() { druidNote_.freePicture(); }

void GameStageGame::showWishstoneNotice() {
  gamescreen::showSmallMessageBox(MessageBoxTag::WishStones, this, "", MessageBoxType::TimedPicture);
  vox::util::singleton<vox::samplemanager>::instance().play(SFX_WISHSTONE_SET);
}
