#pragma once
// Folds every event of a match into the transcript hash and checks the card decisions of
// computer seats: each must lay or discard exactly one hand card, and a laid card must be
// one its row took just before the seat was asked.

#include <utility>
#include <vector>

#include "logic/rules/Match.h"
#include "tools/rules_soak/TranscriptListener.h"

namespace xq::druvan::selfplay {

class PlayChecker : public soak::TranscriptListener {
 public:
  enum class Outcome { Fine, Refused, Illegal };

  // Starts watching one card decision of the seat: remembers its hand cards and whether
  // each may be laid on its row now.
  void arm(Match& m, Player* seat);
  // Ends the watch: Refused when no card moved, Illegal when more than one moved or a
  // laid card was not allowed or not in the hand.
  Outcome disarm();

  void onCardPlayed(Match* m, Player* p, Card* card, bool discarded) override;

 private:
  Player* seat_ = nullptr;
  std::vector<std::pair<const Card*, bool>> hand_;  // card, may be laid
  int plays_ = 0;
  bool illegal_ = false;
};

}  // namespace xq::druvan::selfplay
