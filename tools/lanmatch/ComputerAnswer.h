#pragma once

#include <memory>
#include <string>

class GameStageGame;

namespace xq::druvan {
class Match;
}

// A computer player that answers the client's own seat. The player decides on a match
// of its own rebuilt from the client's state record, so the client's match, which only
// the host's records may change, stays untouched; the answer read off that match goes
// to the host through the screen's decision operations, as a person's click would. The
// rebuilt match is kept while it is in the client's state, so a plan the player made
// for its card carries over to the turn's later questions; the Moorvale player keeps
// its match (and itself) for the whole match, brought to each new state of the client.
class ComputerAnswer {
 public:
  // strength: "easy", "normal", "hard" or "mv3" (the Moorvale player at level 3).
  explicit ComputerAnswer(std::string strength);
  ~ComputerAnswer();
  ComputerAnswer(const ComputerAnswer&) = delete;
  ComputerAnswer& operator=(const ComputerAnswer&) = delete;

  // Whether this player can take a seat in the screen's match (mv3 plays Moorvale only).
  bool playsMatch(const GameStageGame& screen) const;
  // Answers the screen's pending request of its first local seat; false when the player
  // gave no answer that could be sent (the request is left pending).
  bool answer(GameStageGame& screen);

  int rebuilt = 0;   // decisions taken on a newly rebuilt match
  int reused = 0;    // decisions taken on the match kept from the last one
  int followed = 0;  // decisions taken on the kept match brought to the client's state

 private:
  bool prepare(const GameStageGame& screen, int seat);

  std::string strength_;
  std::unique_ptr<xq::druvan::Match> scratch_;
  int seat_ = -1;
};
