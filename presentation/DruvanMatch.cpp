#include "presentation/DruvanMatch.h"

DruvanMatch::DruvanMatch(int mode, GameStageGame* screen, float seed, int campaignWay, int campaignField)
    : xq::druvan::Match(mode, seed, campaignWay, campaignField),
      owner(screen),
      moorvaleMode(mode == xq::druvan::MatchModeMoorvale),
      listener(new DruvanMatchListener(screen)) {
  xq::druvan::Match::listener = listener;
}

// The listener goes first; the match then deletes its seated players, which hear nothing
// more from it.
DruvanMatch::~DruvanMatch() {
  xq::druvan::Match::listener = nullptr;
  delete listener;
  listener = nullptr;
}
