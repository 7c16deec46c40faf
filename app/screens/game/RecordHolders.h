#pragma once
// Who takes an achievement record at the end of a match. A record counts what a winner did
// in the match, so only a human winner who laid at least one card may set one (a timed match
// in which nobody moved ends with every seat ranked first and nothing done). Among the
// winners the best value counts; winners who share it share the record, and the one played
// at this machine takes it here when exactly one of them is.

#include <cstdint>
#include <optional>

// One human winner as a record check sees it.
struct RecordCandidate {
  int seat = -1;
  bool local = false;            // decided at this machine
  int32_t cardsLaid = 0;         // cards played or discarded in the match
  std::optional<int32_t> value;  // the winner's value for the record; none when it has none
};

// Whether a greater or a smaller value is the better one.
enum class RecordDirection { Higher, Lower };

// The value a record would take and the seats it would name, in seat order; no seat when
// no candidate may take it.
struct RecordHolders {
  int32_t value = 0;
  int seats[4] = {-1, -1, -1, -1};
  int count = 0;
};

// The holders among count candidates (at most four, in seat order).
RecordHolders recordHolders(const RecordCandidate* candidates, int count, RecordDirection direction);
