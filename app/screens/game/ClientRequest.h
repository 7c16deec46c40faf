#pragma once
// A LAN client's side of the host's requests: the request the host asked of this
// machine's seat and the time since it came (the decision time sent with the answer),
// the last match record received from the host with whether it still waits to be
// applied (the screen applies it when its board is idle), and how far a box over the
// screen has left the shown clock of the seat in turn behind the host's count.

#include <cstdint>

#include "logic/rules/Match.h"

class ClientRequest {
 public:
  int remoteRequest() const { return remoteRequest_; }  // the request asked, -1 none
  bool isOut() const { return remoteRequest_ != -1; }
  float requestClock() const { return requestClock_; }  // seconds since the request came
  const std::uint8_t* receivedState() const { return receivedState_; }
  bool receivedStatePending() const { return receivedStatePending_; }

  // The host asks this machine's seat; the decision clock restarts.
  void setRemoteRequest(int requestKind);
  // The request is done: answered, or no input answers it.
  void dropRemoteRequest() { remoteRequest_ = -1; }
  void advanceClock(float dt) { requestClock_ += dt; }
  // A frame passes under a box over the screen. The box stops only this machine's view
  // of the clocks: the host counts on, so the decision clock of a request out runs on,
  // and the shown clock of the seat in turn falls behind by the frame.
  void passTimeUnderBox(float dt);
  // The seconds the shown clock of the seat in turn is behind the host's count since the
  // host's last figures; the screen counts them down as its box is put away.
  float shownClockBehind() const { return shownClockBehind_; }
  void shownClockCaughtUp() { shownClockBehind_ = 0.0f; }
  // A record the match is set up from; it does not wait to be applied.
  void storeReceivedState(const std::uint8_t record[xq::druvan::MatchStateRecordSize]);
  // A record of a match-data message: it waits to be applied. The message's seat lines
  // are the host's count as it sent them, so no shown clock is behind it any more.
  void receiveState(const std::uint8_t record[xq::druvan::MatchStateRecordSize]);
  // The waiting record has been applied (or refused).
  void receivedStateApplied() { receivedStatePending_ = false; }
  // No request is out and no record waits (a new match); the last record is kept.
  void reset();

 private:
  int remoteRequest_ = -1;
  float requestClock_ = 0.0f;
  float shownClockBehind_ = 0.0f;
  std::uint8_t receivedState_[xq::druvan::MatchStateRecordSize] = {};
  bool receivedStatePending_ = false;
};
