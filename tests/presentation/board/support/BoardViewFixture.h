#pragma once
// A board view over a headless engine, with builders for the kinds of match it shows.
// The view loads its pictures from the build tree's data/ folder when it is there;
// nothing here depends on what the pictures look like, or on their being there.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "logic/rules/Match.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerSlot.h"
#include "support/BoardTestSupport.h"
#include "support/RecordingElements.h"

namespace boardtest {

// A classic or Moorvale match started and begun with base seats.
std::unique_ptr<xq::druvan::Match> startedMatch(int mode, int seats, float seed = 0.5f);
// A campaign field started and begun with its one base seat.
std::unique_ptr<xq::druvan::Match> campaignField(int way, int field, float seed = 0.5f);

// The number of elements of the type, and the types in building order as runs.
int countOfType(const BoardView& view, int32_t type);
std::vector<std::pair<int32_t, int>> typeRuns(const BoardView& view);

class BoardViewTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets the view up for the match with recording elements; slots of seats 0-3 with
  // colours 0-3, the first one a local human.
  void setupRecorded(xq::druvan::Match* match, GameMode gameMode);

  BoardEngine engine_;
  RecordingFactory recorders_;
  PlayerSlot slots_[4];
  std::unique_ptr<BoardView> view_;

 private:
  std::filesystem::path previousDir_;
};

}  // namespace boardtest
