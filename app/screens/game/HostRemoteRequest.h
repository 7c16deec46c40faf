#pragma once
// The host's request to a remote seat: which seat was asked for which decision, how long
// the request has been out, and the seat's time left when it was asked (each answer is
// charged from there). One request is out at a time. An answer the host cannot take
// leaves the request out: the seat is charged the time the host measured for it and is
// asked the same again, no sooner than a pause after the last ask, while the request's
// age counts on from the first ask. The screen sends the request and applies the answer;
// this part keeps what the answer is matched and timed against.

class HostRemoteRequest {
 public:
  // With a time limit: seconds past the asked seat's budget the host still waits for an
  // answer or a time-out before it removes the seat.
  static constexpr float SilentSeatGraceSeconds = 5.0f;
  // Without a time limit: the refused answers to one request after which the seat is
  // out as if its time had run out (with a limit, its budget ends it).
  static constexpr int RefusedAnswersLimit = 3;
  // The least time between two asks of one request, so that a seat whose answers are
  // refused is asked a few times a second at most.
  static constexpr float AskAgainPauseSeconds = 0.25f;

  int pendingRequestPlayer() const { return pendingRequestPlayer_; }  // the seat asked, -1 none
  int pendingRequestType() const { return pendingRequestType_; }      // the request asked, -1 none
  // A request is out and waits for its answer.
  bool isOut() const { return pendingRequestPlayer_ >= 0 && pendingRequestType_ != -1; }
  // Seconds since the pending request first went out (0 when none is out).
  float pendingRequestAge() const { return pendingRequestPlayer_ >= 0 ? pendingRequestAge_ : 0.0f; }
  // The asked seat's time left when it was asked, less what its refused answers to the
  // request have been charged.
  float savedTimeLeft() const { return savedTimeLeft_; }
  // The answers to the pending request that were refused so far.
  int refusedAnswers() const { return refusedAnswers_; }

  // The seat has been sent a new request: it is pending from now.
  void ask(int seat, int request);
  void saveTimeLeft(float timeLeft) { savedTimeLeft_ = timeLeft; }
  // The frame's time passes for the pending request.
  void advance(float dt);
  // Takes the pending request when the answer is for it: this seat and this request,
  // sent by the seat's own connection. False leaves the request out.
  bool take(int seat, int request, int senderIndex);
  // An answer of the seat to the pending request could not be taken after all: the
  // request is out again as it was before it was taken.
  void putBack(int seat, int request);
  // An answer to the pending request is refused: counts it and returns the seconds the
  // host measured that no answer has been charged yet, which the seat is charged now.
  // The request is to go out again.
  float refuse();
  // Whether a refused request is to go out again now: the pause since the last ask is over.
  bool askAgainDue() const;
  // The refused request has gone out again; its age counts on.
  void askedAgain();
  // The seat's pending request ends (its owner can no longer answer).
  void clearOf(int seat);
  // No request is out and no time is saved (a new match).
  void reset();
  // A client's decision time, finite and between 0 and the time since the request went
  // out that no refused answer has been charged.
  float clampedDecisionTime(float decisionTime) const;
  // Whether the seat asked has been silent past its saved budget and the grace.
  bool isSilentPastGrace() const;
  // The seconds since the request went out that no refused answer has been charged.
  float unchargedAge() const { return pendingRequestAge_ - chargedAge_; }

 private:
  int pendingRequestPlayer_ = -1;
  int pendingRequestType_ = -1;
  float pendingRequestAge_ = 0.0f;
  float chargedAge_ = 0.0f;  // the request's age when its last refused answer was charged
  float lastAskAge_ = 0.0f;  // the request's age when it last went out
  int refusedAnswers_ = 0;
  bool askAgain_ = false;  // a refused request waits to go out again
  float savedTimeLeft_ = 0.0f;
};
