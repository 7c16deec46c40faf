#pragma once
// The match of a board demo: its mode, the seats that decide by themselves, and the
// in-game screen's share of every frame (the intro, stepping the match whenever the board
// view is idle and no seat thinks, the refreshes, the campaign jokers, the final ranking).

#include <cstdint>
#include <memory>
#include <string>

#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/board/PlayerSlot.h"

namespace boarddemo {

enum class DemoMode { Classic, Moorvale, Campaign, Solitaire };

struct DemoOptions {
  DemoMode mode = DemoMode::Classic;
  int seats = 2;
  float seed = 0.5f;
  int way = 0;  // campaign field
  int field = 0;
};

// The mode of a command-line name; false for an unknown name.
bool parseMode(const std::string& name, DemoMode& mode);

class DemoMatch {
 public:
  explicit DemoMatch(const DemoOptions& options);
  ~DemoMatch();
  DemoMatch(const DemoMatch&) = delete;
  DemoMatch& operator=(const DemoMatch&) = delete;

  // One frame of the in-game screen's local driver.
  void frame(float dt);
  void render();

  bool introDone() const { return !introRunning_; }
  // The final ranking is shown: the match has ended and its last refresh has run.
  bool ended() const { return ended_; }
  GameMode gameMode() const { return gameMode_; }
  DruvanMatch& match() { return *match_; }
  BoardView& view() { return *view_; }
  // A line about the ranking for the log.
  std::string summary() const;

 private:
  void buildMatch();
  void seatPlayers();
  bool anySeatThinking() const;
  void processCurrentPlayer();
  // The campaign's seat has nothing left to lay: it uses a joker, and the buttons show it.
  bool useJoker();
  void pickCurrentPlayer();

  DemoOptions options_;
  GameMode gameMode_ = GameMode::LocalClassic;
  PlayerSlot slots_[4];
  std::unique_ptr<DruvanMatch> match_;
  std::unique_ptr<BoardView> view_;
  bool introRunning_ = true;
  bool ended_ = false;
  int32_t currentSeat_ = -1;
};

}  // namespace boarddemo
