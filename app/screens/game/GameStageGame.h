#pragma once
// The in-game screen: every match is played here. It holds the match settings and the
// four seat records that the set-up screens and the network handlers fill before a game,
// creates a DruvanMatch with one player object per seat for each new game, drives it every
// frame through the board view, draws it with its menu, help line and panels, and takes
// the results of the boxes it opened.
//
// The screen's work is split over several sources by concern: set-up and seats
// (GameStageGame.cpp), the frame loop (GameStageGameLoop.cpp), menu, hotkeys and render
// (GameStageGameRender.cpp), decision requests and time budgets
// (GameStageGameRequests.cpp), the set-up record (MatchSetup.cpp), applying decisions
// (GameStageGameApply.cpp), the campaign display (GameStageGameCampaign.cpp) and the
// LAN match flow (GameStageGameLan.cpp). The board input (BoardInput), the host's request
// to a client's seat (HostRemoteRequest), the client's request from the host
// (ClientRequest), the end sequence (EndSequence), the chat panel (ChatPanel) and the
// campaign druid's note (DruidNote) are parts of their own that the screen holds and runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/InputSnapshot.h"
#include "app/screens/game/BoardHitRules.h"
#include "app/screens/game/BoardInput.h"
#include "app/screens/game/ChatPanel.h"
#include "app/screens/game/ClientRequest.h"
#include "app/screens/game/DruidNote.h"
#include "app/screens/game/EndSequence.h"
#include "app/screens/game/EndStep.h"
#include "app/screens/game/HostRemoteRequest.h"
#include "app/screens/game/MatchSetup.h"
#include "app/screens/game/RequestType.h"
#include "logic/rules/Match.h"
#include "net/game/LanScreens.h"
#include "platform/engine/HGE.h"
#include "platform/engine/LayerCache.h"
#include "presentation/board/GameMode.h"
#include "presentation/board/PlayerSlot.h"
#include "presentation/gui/GameStage.h"

class BoardView;
class MPClientDecisionEvent;
class DruvanMatch;
class hgeSprite;

namespace xq::druvan {
class Card;
class Player;
}  // namespace xq::druvan

namespace clientdecision {
struct Row;
}  // namespace clientdecision

// The help line of a choice of figure to start a path, naming the kinds that wait off the
// board (counts of single, double and symbol figures; two kinds or more wait).
const char* startFigureHelpKey(int normal, int twice, int symbol);
// The help line over a campaign joker button without jokers, on the way (0 to 3): where
// new jokers of the kind can still come from.
const char* noJokerHelpKey(int way, xq::druvan::CampaignJoker kind);

class GameStageGame : public GameStage {
 public:
  // ---- Data (in declaration order of the screen's record) ----
  bool discardBonusBoxOpen = false;  // the discard-card-bonus box was shown for the pending decision
  GameMode mode = GameMode::LocalClassic;
  float timeLimit = -1.0f;       // seconds per seat for the whole match, -1 none
  DruvanMatch* match = nullptr;  // the current match; null before the first set-up and after leave
  int32_t campaignWay = 0;       // campaign way 0-3 of the field being played
  int32_t campaignField = 0;     // field within the way
  float seed = 0.0f;             // seed of the current match
  int32_t currentPlayer = -1;    // seat whose turn the screen processes, -1 none
  int32_t playerCount = 2;       // seats in use, 1-4
  PlayerSlot players[4];
  BoardView* boardView = nullptr;   // owned; made by the constructor
  bool introRunning = false;        // the dealing intro of the board view is running
  HTEXTURE menuTexture = 0;         // "data/gfx/menu_small.dds"
  hgeSprite* menuSprite = nullptr;  // null when the picture failed
  int32_t soloLevel = 0;            // solitaire level 0-3: chosen, then reached
  // The host's and the client's requests are parts of their own: hostRequest_, clientRequest_.
  float fixedSeed = -1.0f;  // a tool's seed in [0, 1) for the matches set up here; -1: the clock's
  // Tools and tests that compare runs frame for frame: the matches set up here wait at
  // their next update for a seat thinking on its thread, so that its answer is taken in
  // the frame after the request however fast the frames run. Off, the game's own
  // threading: the frame goes on while a seat thinks.
  bool awaitThinking = false;
  LayerCache layers;  // the steady parts of the drawing, kept as one picture

  GameStageGame();
  ~GameStageGame() override;

  // ---- Screen operations ----
  void enter() override;
  void leave() override;
  bool update(float dt) override;
  // One frame with the input given instead of the engine's: the frame as a tool or a
  // test hands it over; every handler of the frame reads this input.
  bool update(float dt, const InputSnapshot& input);
  // This frame's mouse, buttons, key and character for the input handlers: the snapshot
  // update took at its start, or the engine's input now for a handler called on its own
  // (a tool or a test driving one handler).
  InputSnapshot frameInput() const { return frameInputTaken_ ? frameInput_ : InputSnapshot::read(); }
  void render() override;
  void notify(int tag, int button, const char* text) override;

  // ---- Seats and set-up ----
  // Fills one seat record before a game; a null name gives "Spieler <seat>".
  void setPlayerSlot(int seat, const char* name, bool isHuman, bool isLocal, int aiDifficulty,
                     int colorIndex);
  // The match settings as a set-up without seats: a tool or a test changes one of them
  // and hands it back through applyMatchSetup.
  MatchSetup matchSetup() const;
  // A tool's seed in [0, 1) for the matches set up here; -1: the clock's.
  void setFixedSeed(float seed) { fixedSeed = seed; }
  // Whether the matches set up here wait for a seat thinking on its thread (awaitThinking).
  void setAwaitThinking(bool wait) { awaitThinking = wait; }
  // Whether the seat's decisions are made on this machine (a LAN seat handed over).
  void setSeatLocal(int seat, bool isLocal);
  // The seat's time budget left and its thinking time so far.
  void setSeatClock(int seat, float timeLeft, float timeUsed);
  // The cards the seat played or discarded in this match.
  void setSeatCardsPlayed(int seat, int count);
  // Clears the per-match state and starts a match by mode.
  void resetMatch();
  // Creates and seats the match on this machine.
  void setupLocalMatch();
  void playRandomGameTrack();
  // A network player left the running match.
  void onPlayerDisconnected(int seat);
  // Host and client: a network player has gone, by leaving or by a lost connection: the
  // seat's panel and the chat say which.
  void notePlayerDeparture(int seat, const std::string& name, LanDeparture how);
  // Client: the host has gone, with the box's message. A client that holds the match's
  // final record plays the end to its result and records first; a record still to apply
  // is applied first, to see whether it is that end. True when the box is held back.
  bool holdHostGone(const std::string& message);
  bool isNetworkMode() const;
  // What the current mode implies (LAN, host, client, board, New offered, ...).
  ModeTraits traits() const { return modeTraits(mode); }

  // ---- Frame loop ----
  bool updateLocal(float dt);
  bool updateHost(float dt);
  bool updateClient(float dt);
  // The steps the three drivers share after the board view's update: the end sequence,
  // the dealing intro, or a playing frame (the end test, one turn step while the view is
  // idle, the refresh handshake).
  void runMatchFrame(float dt);
  // One frame of the board view's dealing intro; at its end the first turn starts. True
  // when the intro ended in this call.
  bool runIntroStep();
  // One frame of the current seat: a LAN client's, or processCurrentPlayer's.
  void playTurnStep(float dt);
  // A LAN client's frame: a received record is applied, else the host's request goes to
  // the own seat's input, else the seat played elsewhere counts its shown time down.
  void playClientTurnStep(float dt);
  void pickCurrentPlayer();

  // ---- Menu, hotkeys and render ----
  bool handleMenuAndHotkeys(float dt);
  // A released click at (mx, my) on the menu's New or Exit; true when it hit one.
  bool clickMenuItem(float mx, float my);
  // Esc or Exit: the question whether to leave, or the leaving itself after the match.
  void askToLeave();
  void renderHelpText();
  // The string-table key of the help line for this frame, or null for none.
  const char* helpLineKey() const;
  // While the mouse is over a campaign joker button, which has no label of its own, the
  // help line says what it does, how many are left and what a points joker is worth:
  // true, with that line formatted into the buffer.
  bool jokerHelpLine(char (&line)[256]) const;
  // The line of a campaign board part under the mouse that tells how points are earned
  // or kept: a path step's points, a row of the wish-stone table, the coins, the score
  // board.
  bool campaignBoardHelpLine(char (&line)[256]) const;
  // Moorvale: the mouse over a cell with a stack of colour symbols says how many are left
  // and that each figure stopping there takes one; false elsewhere.
  bool moorvaleBoardHelpLine(char (&line)[256]) const;
  // The finished board's help line: how the match ended and how to go on.
  const char* endOfMatchKey() const;
  // The help line's text of the key, formatted into the buffer when the key's text takes a
  // number (the figures a solitaire level was short of); null for no text.
  const char* helpLineText(const char* key, char (&line)[256]) const;
  // The help line while the opening deal runs: the beginning seat's first question.
  const char* openingHelpLineKey() const;
  // Whether the in-game menu offers New in this mode and state.
  bool showsNewItem() const;
  void renderMenu();
  void renderSolitaireInfo();

  // ---- Decision requests and time budgets ----
  // The most thinking time one frame counts for a seat's clock. A longer frame is a stall
  // of the machine (a slow present, a starved process): the board stood still meanwhile
  // and the player saw nothing new to decide on, so its time beyond this is nobody's.
  static constexpr float MostThinkingTimePerFrame = 0.25f;
  // The frame's time as the clocks count it.
  static float thinkingTime(float dt) {
    return dt < MostThinkingTimePerFrame ? dt : MostThinkingTimePerFrame;
  }
  void processCurrentPlayer(int seat, float dt);
  void dispatchLocalInput(int seat);
  // Hands a request to the board input that answers it (local seats and a LAN client's
  // seat alike); false when no input answers this request.
  bool routeBoardInput(int request, xq::druvan::Player* player, int seat);
  bool requestRemoteInput(int seat);
  // Charges thinking time; true when the seat's budget ran out in this call.
  bool accountTime(int seat, float dt);
  // Lowers only the shown budget of a seat.
  void countDownTime(int seat, float dt);

  // ---- Board input ----
  // The hit tests and the handlers of a human seat's requests (BoardInput.cpp); tools
  // and tests drive one handler through it.
  BoardInput& boardInput() { return boardInput_; }
  const BoardInput& boardInput() const { return boardInput_; }

  // ---- Applying decisions ----
  void applyPlayCard(int handIndex, xq::druvan::Player* player, xq::druvan::Card* card, bool discard);
  void applyDiscardBonusCard(xq::druvan::Card* card, xq::druvan::Player* player, int index);
  void applyChoosePiece(int choice, xq::druvan::Player* player);
  void applyChoosePieceOnNode(int pieceIndex, xq::druvan::Player* player);
  void applyChooseNode(int row, int column, xq::druvan::Player* player);
  void applyChooseOverflowPiece(int pieceIndex, xq::druvan::Player* player);
  void applyBonusActPiece(int pieceIndex, xq::druvan::Player* player);
  void applyColorToMove(int colour, xq::druvan::Player* player);
  void applyCardToDraw(int source, xq::druvan::Player* player);
  void applySolitairePath(xq::druvan::Player* player, int pieceIndex, bool keepWaiting);
  void reportTimeLimitOver();
  // True when laying the hand card would skip a closer card of its colour, so the
  // player is asked first.
  bool cardPlayWarning(xq::druvan::Player* player, int handIndex);

  // ---- Applying decisions: helpers ----
  // A LAN client hands its decision (a new message, taken over) to the host, from its
  // first local seat and stamped with the time since the host's request; the request it
  // answered is done.
  void sendClientDecision(MPClientDecisionEvent* decision);

  // ---- End sequence ----
  // One step; true asks for another step in the same frame.
  bool updateGameOver(float dt) { return endSequence_.update(dt); }
  void renderEndPicture() const { endSequence_.render(); }
  bool isSolitaireLevelComplete() const { return endSequence_.isSolitaireLevelComplete(); }
  // The step the end sequence is at; EndIdle while the match runs.
  EndStep endState() const { return endSequence_.step(); }
  EndSequence& endSequence() { return endSequence_; }
  const EndSequence& endSequence() const { return endSequence_; }
  // The solitaire goes on at the level reached: the finished match is taken out of use
  // and the level's match is set up.
  void playSolitaireLevel(int32_t level);

  // ---- Campaign display ----
  void updateDruidMessage();
  // Loads the druid's picture (and plays its sound) and the task icon of the message now
  // shown; last in the frame's update, so that the fade starts in the frame after.
  void loadDruidPicture();
  void renderDruidMessage();
  // Lets go of the druid's picture (the field's outcome is about to show, or has shown).
  void freeDruidPicture();
  void showWishstoneNotice();
  // The druid's note as the last update left it (read it; the screen drives it).
  const DruidNote& druidNote() const { return druidNote_; }

  // ---- Board notices ----
  // A line on the help band, for a few seconds, about what the rules did by themselves:
  // cards the campaign put away, a row card put away with the discard tile, a draw taken
  // without asking. The text is logged as it is shown.
  void showBoardNotice(const char* text);
  // A seat put its row's top card (of the colour and value) away with the discard tile.
  void noteRowCardPutAway(int seat, int colour, int value);
  // The notice shown now; empty when none.
  const std::string& boardNotice() const { return boardNotice_; }

  // ---- LAN match flow ----
  void startHostMatch();
  xq::druvan::Player* takePendingRemoteRequest(int seat, int requestType, int senderIndex);
  void finishRemoteDecision(int seat, float decisionTime);
  void broadcastMatchData();
  void setupClientMatch(float seed);
  void dispatchClientInput(float dt);
  int firstLocalPlayer() const;
  void markDisconnectedPlayers();
  // Client: the held-back box about the host's departure opens once the match has no
  // end to play (the last record, applied, was no end) or its end has played.
  void showHostGoneWhenDue();
  // Client: the match is over by the last record applied and its end has not played to
  // the finished board yet.
  bool endStillToPlay() const;
  // Client: applies the match record received from the host when one waits.
  void applyReceivedState();
  // The help line while a peer is silent: the host names the first silent client, a
  // client the host; empty while every peer answers. Set by each update.
  const std::string& outageLine() const { return outageLine_; }
  void updateOutageLine();
  // Host: every client plays the panel's bonus-discard flight of the seat's row card.
  void queueBonusDiscardAnimation(int seat, int colour);
  // Client: the answer to the discard-card bonus question goes to the host.
  void sendDiscardBonusChoice(bool use);
  // Ends any LAN game (the server or the client) when the screen is left.
  void leaveNetworkGame();
  // Host: the seat's pending request ends when its owner can no longer answer.
  void clearPendingRequestOf(int seat);
  // Host: the seat lines and state record a match-data message carries; false
  // without a match.
  bool readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) const;
  // Host: a client's answer. Only the pending request's seat and kind from the
  // connection that owns the seat, with values the seat's own input could have
  // given, is applied; anything else is dropped and the request stays out. An answer
  // of that seat and kind that cannot be taken has the seat asked again.
  void onClientDecision(const MPClientDecisionEvent& decision);
  // Client: the host's Moorvale bonus tiles; false when the board refuses them.
  bool importBonusLayout(const std::int32_t kinds[kLanBonusLayoutEntries],
                         const std::int32_t rows[kLanBonusLayoutEntries],
                         const std::int32_t columns[kLanBonusLayoutEntries]);
  // Client: a match-data message's seat lines (at once) and record (applied when idle).
  void receiveMatchData(const LanSeatData seats[kLanSeats], const std::uint8_t record[kLanStateRecordBytes]);
  // Client: the host asks a local seat; the decision clock restarts.
  void setRemoteRequest(int requestKind);
  // Client: a frame's time passes while a box or page lies over the screen. The host's
  // count goes on meanwhile: the decision clock of its request runs on, and the shown
  // clock of the seat in turn is set right to the host's count as the box is put away.
  void passTimeUnderBox(float dt);
  // Client: the host's request to this machine's seat and the last received record
  // (read them; a tool or a test drives them through the part's operations).
  const ClientRequest& clientRequest() const { return clientRequest_; }
  ClientRequest& clientRequest() { return clientRequest_; }

  // ---- Chat ----
  // The frame's chat handling: the panel takes the frame's input.
  void handleChatInput() { chat_.handleInput(frameInput()); }
  void addChatLine(const std::string& name, const int& senderIndex, const std::string& text) {
    chat_.addLine(name, senderIndex, text);
  }
  const ChatPanel& chatPanel() const { return chat_; }

 private:
  // Host: whether a pending request's answer holds values the seat could have chosen.
  bool remoteDecisionIsLegal(const clientdecision::Row& row, const MPClientDecisionEvent& decision,
                             xq::druvan::Player* player);
  // Client, once no box lies over the screen: the shown clock of the seat in turn counts
  // down the time it stood still under the box, to the host's count; this machine's own
  // seat whose time that uses up reports it as its running out.
  void catchUpShownClock();
  // Host: sends the seat's client the request and notes it as pending.
  void sendRemoteRequest(int seat, int request);
  // Host: charges an answer's decision time to the seat, from its time left when it was
  // asked; true when that empties its budget and the seat has left the match.
  bool chargeRemoteAnswer(int seat, float decisionTime);
  // Host: the seat's answer to the pending request could not be taken. The seat is
  // charged the time the host measured since the request went out (less what earlier
  // refused answers were charged), and the same request goes out again once the pause
  // since the last ask is over. A seat whose budget that empties leaves the match
  // instead, and so does, without a time limit, a seat refused too often.
  void askRemoteSeatAgain(int seat);
  // Host: sends a refused request out again once the pause since its last ask is over.
  void askRemoteSeatAgainWhenDue();
  // The seat's player in the current match, or null.
  xq::druvan::Player* seatPlayer(int seat) const;
  // Returns once no seat of the current match is thinking on its decision thread.
  void waitForDecisionThreads();
  // Host: a client's seat whose time is up, by its own report or by its silence past
  // its budget and the grace: it leaves the match, the turn passes and the clients
  // receive the new state.
  void timeOutRemoteSeat(int seat);
  // Host, with a time limit: the asked seat is timed out once its budget and the grace
  // have passed with neither an answer nor a time-out from its client.
  void removeSilentRemoteSeat(int seat);
  // Takes the current match out of use. It is kept, with its players, until the board
  // view has been set up with another match and none of its seats is still thinking, so
  // neither the view nor a decision thread ever reaches a deleted match and the frame
  // loop never waits for a thinking computer player.
  void retireMatch();
  // Deletes the retired matches that are no longer needed (all of them when force).
  void releaseRetiredMatches(bool force);
  // The player class of a computer seat for the match's mode.
  xq::druvan::Player* createComputerPlayer(int seat, int matchMode);
  void freePictures();

  std::vector<std::unique_ptr<DruvanMatch>> retiredMatches_;
  BoardInput boardInput_{*this};   // the board input part
  InputSnapshot frameInput_;       // read once at the start of update; the drawing uses it too
  bool frameInputTaken_ = false;   // update is running with frameInput_
  bool viewHoldsRetired_ = false;  // the board view still refers to a retired match
  bool covered_ = false;           // a box or page lay over the screen after its last update
  HostRemoteRequest hostRequest_;  // host: the request out to a client's seat
  ClientRequest clientRequest_;    // client: the host's request to this machine and its records
  EndSequence endSequence_{*this};
  ChatPanel chat_;
  DruidNote druidNote_;  // the campaign druid's note
  // Client: the held-back box text about the host's departure; none while nothing is
  // held (an empty text is held all the same).
  std::optional<std::string> hostGone_;
  std::string outageLine_;              // the help line about a silent peer, empty while all answer
  std::string boardNotice_;             // the notice on the help band, empty while none
  float boardNoticeLeft_ = 0.0f;        // seconds it still stands
  const void* putAwayMatch_ = nullptr;  // the match whose campaign clean-ups are followed
  uint32_t putAwaySeen_ = 0;            // the clean-up last told of
  // Counts the notice down and tells of a new campaign clean-up that put cards away.
  void updateBoardNotice(float dt);

 public:
  // Host: the request out to a client's seat (its seat, kind, age and saved time).
  const HostRemoteRequest& hostRequest() const { return hostRequest_; }
  // Host: notes a request as out to the seat without sending it, as a tool or a test
  // sets the host up to receive an answer.
  void notePendingRequest(int seat, int request) { hostRequest_.ask(seat, request); }
  // Host: the seat's time left at the pending request, from which its answer is charged.
  void saveRequestTimeLeft(float timeLeft) { hostRequest_.saveTimeLeft(timeLeft); }
  // Host: seconds since the pending request went out (0 when none is out).
  float pendingRequestAge() const { return hostRequest_.pendingRequestAge(); }
};
