#include "app/testmode/TestModes.h"

#include <cstdlib>
#include <cstring>

#include "app/GameStageManager.h"
#include "app/screens/game/GameStageGame.h"
#include "app/testmode/CampaignTestSeat.h"
#include "net/game/NetworkGame.h"
#include "net/game/NetworkSettings.h"
#include "platform/engine/HGE.h"

namespace {

// The engine runs in its test mode: on a fixed time step.
bool engineInTestMode() { return theEngine != nullptr && theEngine->System_GetState(HGE_FIXEDDELTA) > 0.0f; }

}  // namespace

bool testSettingOn(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || std::strcmp(value, "1") != 0) return false;
  return engineInTestMode();
}

double lanTimeoutSeconds() {
  const double fallback = NetworkSettings::kDefaultTimeoutSeconds;
  const char* value = std::getenv("DRUVAN_LAN_TIMEOUT_SECONDS");
  if (value == nullptr || !engineInTestMode()) return fallback;
  char* end = nullptr;
  const double seconds = std::strtod(value, &end);
  return end != value && *end == '\0' && seconds > 0 && seconds <= fallback ? seconds : fallback;
}

void installTestModes() {
  installCampaignTestSeat();
  // A run on a fixed time step counts its waits in frames, so its LAN messages must
  // cross in frames too, however busy the machine is.
  if (theNetworkGame != nullptr && engineInTestMode()) theNetworkGame->setSettleBeforePoll(true);
  if (testSettingOn("DRUVAN_AWAIT_THINKING") && theStageManager != nullptr &&
      theStageManager->gameStage != nullptr)
    theStageManager->gameStage->setAwaitThinking(true);
}
