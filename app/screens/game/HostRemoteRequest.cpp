/*
 * Keeps the request the host has out to a remote seat and its age. ask() starts it, advance() ages
 * it and take() closes it on a matching answer; refuse() charges the wait so far and marks the
 * request to be asked again.
 */
#include "app/screens/game/HostRemoteRequest.h"

#include <cmath>

void HostRemoteRequest::ask(int seat, int request) {
  pendingRequestPlayer_ = seat;
  pendingRequestType_ = request;
  pendingRequestAge_ = 0.0f;
  chargedAge_ = 0.0f;
  lastAskAge_ = 0.0f;
  refusedAnswers_ = 0;
  askAgain_ = false;
}

void HostRemoteRequest::advance(float dt) {
  if (pendingRequestPlayer_ >= 0) pendingRequestAge_ += dt;
}

bool HostRemoteRequest::take(int seat, int request, int senderIndex) {
  if (seat != pendingRequestPlayer_ || request != pendingRequestType_ || senderIndex != seat) return false;
  pendingRequestPlayer_ = -1;
  pendingRequestType_ = -1;
  return true;
}

// Ages and refusal count stay, so the wait continues instead of restarting as in ask().
void HostRemoteRequest::putBack(int seat, int request) {
  pendingRequestPlayer_ = seat;
  pendingRequestType_ = request;
}

float HostRemoteRequest::refuse() {
  // Read before chargedAge_ moves, so the wait being charged isn't lost.
  const float uncharged = unchargedAge();
  chargedAge_ = pendingRequestAge_;
  ++refusedAnswers_;
  askAgain_ = true;
  return uncharged > 0.0f ? uncharged : 0.0f;
}

bool HostRemoteRequest::askAgainDue() const {
  return isOut() && askAgain_ && pendingRequestAge_ - lastAskAge_ >= AskAgainPauseSeconds;
}

void HostRemoteRequest::askedAgain() {
  askAgain_ = false;
  lastAskAge_ = pendingRequestAge_;
}

void HostRemoteRequest::clearOf(int seat) {
  if (pendingRequestPlayer_ == seat) {
    pendingRequestPlayer_ = -1;
    pendingRequestType_ = -1;
  }
}

void HostRemoteRequest::reset() {
  pendingRequestPlayer_ = -1;
  pendingRequestType_ = -1;
  savedTimeLeft_ = 0.0f;
}

// NaN, infinite and negative times count as zero; others are capped at the uncharged wait, 9 s
// against 4 giving 4.
float HostRemoteRequest::clampedDecisionTime(float decisionTime) const {
  if (!std::isfinite(decisionTime) || decisionTime < 0.0f) return 0.0f;
  const float uncharged = unchargedAge();
  return decisionTime > uncharged ? uncharged : decisionTime;
}

bool HostRemoteRequest::isSilentPastGrace() const {
  // A spent budget leaves just the grace.
  const float budget = savedTimeLeft_ > 0.0f ? savedTimeLeft_ : 0.0f;
  return unchargedAge() >= budget + SilentSeatGraceSeconds;
}
