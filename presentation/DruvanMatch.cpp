#include "presentation/DruvanMatch.h"

#include "platform/engine/HGE.h"

DruvanMatch::DruvanMatch(int mode, GameStageGame* screen, float seed, int campaignWay, int campaignField)
    : xq::druvan::Match(mode, seed, campaignWay, campaignField),
      owner(screen),
      moorvaleMode(mode == xq::druvan::MatchModeMoorvale),
      listener(new DruvanMatchListener(screen)) {
  xq::druvan::Match::listener = listener;
  // On the test runs' fixed time step the frames count, not the machine's speed.
  awaitThinking = theEngine != nullptr && theEngine->System_GetState(HGE_FIXEDDELTA) > 0.0f;
}

// The listener goes first; the match then deletes its seated players, which hear nothing
// more from it.
DruvanMatch::~DruvanMatch() {
  xq::druvan::Match::listener = nullptr;
  delete listener;
  listener = nullptr;
}
