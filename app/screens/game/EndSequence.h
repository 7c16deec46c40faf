#pragma once
// The end of a match on the in-game screen: once the last move has been shown the
// frame loop starts the sequence, which plays the jingle and shows the game-over
// picture with its fades, then the result by mode (the winners box and the
// achievement checks, the solitaire level-up, the campaign field's outcome). Each step
// is one handler that names the step that follows it; the steps are in EndStep.h. It
// reaches the screen through the screen's public data and operations only.

#include <cstdint>
#include <optional>

#include "app/screens/game/EndStep.h"
#include "app/screens/game/RecordHolders.h"
#include "audio/samplemanager.h"
#include "platform/engine/HGE.h"

class GameStageGame;
class hgeSprite;

constexpr int WinnersTextSize = 1024;

class EndSequence {
 public:
  explicit EndSequence(GameStageGame& screen) : screen_(screen) {}
  ~EndSequence();
  EndSequence(const EndSequence&) = delete;
  EndSequence& operator=(const EndSequence&) = delete;

  // The last move has been shown: the sequence runs from the next frame on.
  void start() { step_ = EndStart; }
  // A new match: the sequence is not running.
  void reset();
  // One step; true asks for another step in the same frame.
  bool update(float dt);
  // The end picture at the centre of the screen while the sequence runs.
  void render() const;
  // Frees the end picture (the screen is left).
  void freePicture();
  // Tools and tests that look at one step: the sequence goes on from that step with the
  // step's timer and the jingle that plays (none when empty).
  void startAt(EndStep step, float timer = 0.0f, vox::samplemanager::reference jingle = {});

  EndStep step() const { return step_; }
  bool running() const { return step_ != EndIdle; }
  float timer() const { return timer_; }
  const hgeSprite* picture() const { return sprite_; }
  const vox::samplemanager::reference& jingle() const { return jingle_; }

  // ---- Outcome tests ----
  bool isSolitaireLevelComplete() const;
  // The solitaire seat's figures, one per path, not on their path's last step (0 outside
  // a solitaire match).
  int solitaireFiguresShort() const;
  bool isCampaignTargetReached() const;
  bool isLastFieldOfWay() const;

 private:
  // What a step did: the step that follows, and whether it runs in the same frame.
  struct Transition {
    EndStep next;
    bool again = false;
  };
  using Handler = Transition (EndSequence::*)(float dt);
  struct StepRow {
    EndStep step;
    Handler run;
  };
  static const StepRow Steps[];
  static constexpr bool eachStepOnce();

  // ---- The steps ----
  Transition stay(float dt);
  Transition begin(float dt);
  Transition playJingle(float dt);
  Transition pause(float dt);
  Transition loadGameOverPicture(float dt);
  Transition fadeIn(float dt);
  Transition hold(float dt);
  Transition fadeOut(float dt);
  Transition freeGameOverPicture(float dt);
  Transition showResult(float dt);
  Transition levelUp(float dt);
  Transition levelIntro(float dt);
  Transition loadLevelPicture(float dt);
  Transition levelFadeIn(float dt);
  Transition levelHold(float dt);
  Transition levelFadeOut(float dt);
  Transition levelDone(float dt);
  Transition checkHighestScore(float dt);
  Transition checkLowestScore(float dt);
  Transition checkMostCards(float dt);
  Transition checkNothing(float dt);
  Transition checkDifference(float dt);
  Transition checkFewestCards(float dt);
  Transition checkWishstones(float dt);
  Transition campaignStart(float dt);
  Transition campaignMessage(float dt);
  Transition campaignResult(float dt);

  // ---- The picture ----
  // Replaces the end picture by the one at path; its timer starts at 0.
  void loadPicture(const char* path);
  // The picture fades in; once opaque its hold time starts and the step is over.
  bool fadePictureIn(float dt);
  // The picture stays for its hold time or until a key is pressed; true when over.
  bool holdPicture(float dt);
  // The picture fades out; true when over.
  bool fadePictureOut(float dt);
  // While the jingle plays the game-over picture's hold waits; true while it does.
  bool waitForJingle();

  // ---- Winners and records ----
  // The seats ranked first (all, or the human ones only), in seat order; their count.
  int collectWinners(int* seats, bool humanOnly) const;
  // A seat's score as its panel shows it.
  int32_t seatScore(int seat) const;
  // A human winner's value for one record; none when the winner has none to offer.
  using SeatValue = std::optional<int32_t> (*)(const GameStageGame& screen, int seat);
  // Who of the human winners takes the record of the achievement, by their values.
  RecordHolders findHolders(int id, SeatValue value) const;
  // The holders' names as the record keeps them (in the sequence's buffer).
  const char* holderNames(const RecordHolders& holders);
  // Offers the value as a record of the achievement (a Moorvale id for the Moorvale
  // game); false when it was one and the overlay was opened.
  bool offerAchievement(int id, int32_t value, const char* name);
  void showAchievementOverlay(int id, int32_t value, const char* name);
  void showWinnersBox();
  // Whether one of the first count winners has the name of another seat too.
  bool sharesAName(const int (&winners)[4], int count) const;
  // An achievement check over the human winners, then the step next; a check that finds
  // no holder or no record lets the next one run at once.
  Transition runCheck(EndStep next, int id, SeatValue value);
  // The most wish stones among the winners of a Moorvale game, kept as its record when
  // it beats it; false every time.
  bool checkWishstoneRecord();

  // ---- Solitaire and campaign ----
  // The highscore entry, then the level-up when the level is complete, else the end.
  EndStep showSolitaireResult();
  void raiseSolitaireLevel();
  void postCampaignOutcome();
  // While the outcome message shows, the step stays; then the result is recorded and
  // the screen goes to the map.
  Transition recordCampaignResult(float dt);

  GameStageGame& screen_;
  EndStep step_ = EndIdle;
  float timer_ = 0.0f;
  HTEXTURE texture_ = 0;  // the end picture
  hgeSprite* sprite_ = nullptr;
  vox::samplemanager::reference jingle_;  // the won or lost jingle while it plays
  float jingleLeft_ = 0.0f;               // the jingle's seconds still to play by the frame clock
  char winnersText_[WinnersTextSize] = {};
  char holdersText_[WinnersTextSize] = {};  // the names a record keeps
};
