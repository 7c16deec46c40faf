/*
 * Keeps a request clock, a lag for the shown clock and one record slot: a new request zeroes the
 * first, and each received record overwrites the last, so only the newest can wait.
 */
#include "app/screens/game/ClientRequest.h"

#include <algorithm>

void ClientRequest::setRemoteRequest(int requestKind) {
  remoteRequest_ = requestKind;
  requestClock_ = 0.0f;
}

void ClientRequest::passTimeUnderBox(float dt) {
  // With no request out this clock stands still, while the lag below grows either way.
  if (isOut()) requestClock_ += dt;
  shownClockBehind_ += dt;
}

void ClientRequest::storeReceivedState(const std::uint8_t record[xq::druvan::MatchStateRecordSize]) {
  std::copy(record, record + xq::druvan::MatchStateRecordSize, receivedState_);
}

void ClientRequest::receiveState(const std::uint8_t record[xq::druvan::MatchStateRecordSize]) {
  storeReceivedState(record);
  receivedStatePending_ = true;
  shownClockBehind_ = 0.0f;
}

void ClientRequest::reset() {
  receivedStatePending_ = false;
  remoteRequest_ = -1;
  requestClock_ = 0.0f;
  shownClockBehind_ = 0.0f;
}
