#pragma once
// The host's request to a remote seat: which seat was asked for which decision, how long
// the request has been out, and the seat's time left when it was asked (each answer is
// charged from there). One request is out at a time. The screen sends the request and
// applies the answer; this part keeps what the answer is matched and timed against.

class HostRemoteRequest {
 public:
  // With a time limit: seconds past the asked seat's budget the host still waits for an
  // answer or a time-out before it removes the seat.
  static constexpr float SilentSeatGraceSeconds = 5.0f;

  int pendingRequestPlayer() const { return pendingRequestPlayer_; }  // the seat asked, -1 none
  int pendingRequestType() const { return pendingRequestType_; }      // the request asked, -1 none
  // A request is out and waits for its answer.
  bool isOut() const { return pendingRequestPlayer_ >= 0 && pendingRequestType_ != -1; }
  // Seconds since the pending request went out (0 when none is out).
  float pendingRequestAge() const { return pendingRequestPlayer_ >= 0 ? pendingRequestAge_ : 0.0f; }
  // The asked seat's time left when it was asked.
  float savedTimeLeft() const { return savedTimeLeft_; }

  // The seat has been sent the request: it is pending from now.
  void ask(int seat, int request);
  void saveTimeLeft(float timeLeft) { savedTimeLeft_ = timeLeft; }
  // The frame's time passes for the pending request.
  void advance(float dt);
  // Takes the pending request when the answer is for it: this seat and this request,
  // sent by the seat's own connection. False leaves the request out.
  bool take(int seat, int request, int senderIndex);
  // The seat's pending request ends (its owner can no longer answer).
  void clearOf(int seat);
  // No request is out and no time is saved (a new match).
  void reset();
  // A client's decision time, finite and between 0 and the request's age.
  float clampedDecisionTime(float decisionTime) const;
  // Whether the seat asked has been silent past its saved budget and the grace.
  bool isSilentPastGrace() const;

 private:
  int pendingRequestPlayer_ = -1;
  int pendingRequestType_ = -1;
  float pendingRequestAge_ = 0.0f;
  float savedTimeLeft_ = 0.0f;
};
