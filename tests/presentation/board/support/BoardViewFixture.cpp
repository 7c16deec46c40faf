/*
 * Builds matches that are already begun, and gives each test a new view, four active slots and an
 * empty call list. setupRecorded() hands the view the recording factory before its setup, so that
 * the elements built there are recorders, and then drops the calls made by that setup.
 */
#include "support/BoardViewFixture.h"

#include "logic/rules/MoorvaleBoard.h"
#include "logic/rules/Player.h"

using xq::druvan::Match;
using xq::druvan::Player;

namespace boardtest {

std::unique_ptr<Match> startedMatch(int mode, int seats, float seed) {
  auto m = std::make_unique<Match>(mode, seed, -1, -1);
  // The screens build the Moorvale board before they start the match.
  if (mode == xq::druvan::MatchModeMoorvale) m->moorvaleBoard->buildLayout();
  m->start(mode, 0, 0);
  for (int s = 0; s < seats; ++s) m->addPlayer(s, new Player(m.get(), s, false));
  m->begin();
  return m;
}

std::unique_ptr<Match> campaignField(int way, int field, float seed) {
  auto m = std::make_unique<Match>(xq::druvan::MatchModeCampaign, seed, way, field);
  m->startCampaign();
  m->addPlayer(0, new Player(m.get(), 0, false));
  m->begin();
  return m;
}

int countOfType(const BoardView& view, int32_t type) {
  int n = 0;
  for (const BasePaintPiece* e : view.elements)
    if (e->type == type) ++n;
  return n;
}

// Elements of types A, A, B, A give the runs (A,2), (B,1), (A,1): a type that comes back starts a
// new run.
std::vector<std::pair<int32_t, int>> typeRuns(const BoardView& view) {
  std::vector<std::pair<int32_t, int>> runs;
  for (const BasePaintPiece* e : view.elements) {
    if (runs.empty() || runs.back().first != e->type)
      runs.emplace_back(e->type, 1);
    else
      ++runs.back().second;
  }
  return runs;
}

void BoardViewTest::SetUp() {
  // The working directory belongs to the whole process, so TearDown() puts this one back.
  previousDir_ = std::filesystem::current_path();
  std::filesystem::current_path(DRUVAN_DATA_ROOT);
  for (int i = 0; i < 4; ++i) {
    slots_[i] = PlayerSlot{};
    slots_[i].colorIndex = i;
    slots_[i].active = true;
  }
  slots_[0].isHuman = true;
  slots_[0].isLocal = true;
  elementCalls().clear();
  setCallHook(nullptr);
  view_ = std::make_unique<BoardView>();
}

void BoardViewTest::TearDown() {
  view_.reset();
  // A hook left in place could still refer to locals of a finished test.
  setCallHook(nullptr);
  std::filesystem::current_path(previousDir_);
}

void BoardViewTest::setupRecorded(Match* match, GameMode gameMode) {
  view_->setElementFactory(&recorders_);
  view_->setup(slots_, gameMode, false, match);
  elementCalls().clear();
}

}  // namespace boardtest
