#include "tools/lanmatch/MatchRun.h"

#include <chrono>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "app/screens/game/ClientDecisions.h"
#include "app/screens/game/GameStageGame.h"
#include "app/screens/game/MatchSetup.h"
#include "audio/system.h"
#include "logic/rules/Match.h"
#include "logic/rules/Player.h"
#include "net/events/LobbyEvents.h"
#include "net/game/NetworkGame.h"
#include "net/game/QzLANMatchMakingSystem.h"
#include "platform/engine/HGE.h"
#include "presentation/DruvanMatch.h"
#include "presentation/board/BoardView.h"
#include "presentation/resources/Resources.h"
#include "tools/lanmatch/ComputerAnswer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float FrameSeconds = 1.0f / 60.0f;

// FNV-1a over the seat lines (field by field) and the state record.
std::uint64_t stateHash(const LanSeatData seats[kLanSeats], const std::uint8_t record[kLanStateRecordBytes]) {
  std::uint64_t h = 1469598103934665603ull;
  auto byte = [&h](std::uint8_t b) {
    h ^= b;
    h *= 1099511628211ull;
  };
  auto word = [&byte](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  for (int i = 0; i < kLanSeats; ++i) {
    std::uint32_t bits = 0;
    word(static_cast<std::uint32_t>(seats[i].cardsPlayed));
    static_assert(sizeof(float) == sizeof(std::uint32_t), "float is 32 bits");
    std::memcpy(&bits, &seats[i].timeLeft, sizeof bits);
    word(bits);
    std::memcpy(&bits, &seats[i].timeUsed, sizeof bits);
    word(bits);
    byte(seats[i].active ? 1 : 0);
  }
  for (int i = 0; i < kLanStateRecordBytes; ++i) byte(record[i]);
  return h;
}

// The headless engine, the shared resources and the audio library for one run.
class HeadlessProgram {
 public:
  HeadlessProgram() {
    engine_ = hgeCreate(HGE_VERSION);
    engine_->System_SetState(HGE_HEADLESS, true);
    engine_->System_SetState(HGE_FIXEDDELTA, FrameSeconds);
    ok_ = engine_->System_Initiate();
    if (ok_) {
      loadResources();
      vox::start();
    }
  }
  ~HeadlessProgram() {
    if (ok_) {
      vox::stop();
      freeResources();
      engine_->System_Shutdown();
    }
    engine_->Release();
  }
  bool ok() const { return ok_; }

 private:
  HGE* engine_ = nullptr;
  bool ok_ = false;
};

// The tool's screens with the game screen's calls handed to a real in-game screen.
class MatchScreens : public ToolScreens {
 public:
  MatchScreens(NetworkGame& game, std::FILE* out, GameStageGame& screen)
      : ToolScreens(game, out), screen_(screen) {}

  bool hasGameScreen() const override { return true; }
  void enterGameScreen() override {
    ToolScreens::enterGameScreen();
    screen_.resetMatch();
  }
  void onGamePlayerDisconnected(int playerIndex) override {
    ToolScreens::onGamePlayerDisconnected(playerIndex);
    if (playerIndex >= 0 && playerIndex < kLanSeats) screen_.onPlayerDisconnected(playerIndex);
  }
  void addGameChatLine(const std::string& name, int senderIndex, const std::string& text) override {
    ToolScreens::addGameChatLine(name, senderIndex, text);
    screen_.addChatLine(name, senderIndex, text);
  }
  void setPlayerSlot(int seat, const std::string& name, bool isHuman, bool isLocal, int aiDifficulty,
                     int colorIndex) override {
    screen_.setPlayerSlot(seat, name.c_str(), isHuman, isLocal, aiDifficulty, colorIndex);
  }
  void prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) override {
    ToolScreens::prepareClientMatch(variant, playerCount, timeLimitSeconds);
    MatchSetup setup = screen_.matchSetup();
    setup.mode = variant ? GameMode::LanClientMoorvale : GameMode::LanClientClassic;
    setup.playerCount = playerCount;
    setup.timeLimit = timeLimitSeconds > 0 ? static_cast<float>(timeLimitSeconds) : -1.0f;
    setup.soloLevel = 0;
    applyMatchSetup(screen_, setup);
  }
  void setupClientMatch(float seed) override {
    if (!std::isfinite(seed) || seed < 0.0f || seed >= 1.0f) return;
    line("seed");
    screen_.setupClientMatch(seed);
  }
  void importBonusLayout(const std::int32_t kinds[kLanBonusLayoutEntries],
                         const std::int32_t rows[kLanBonusLayoutEntries],
                         const std::int32_t columns[kLanBonusLayoutEntries]) override {
    if (!screen_.importBonusLayout(kinds, rows, columns)) line("bonus-layout-refused");
  }
  void storeReceivedState(const std::uint8_t record[kLanStateRecordBytes]) override {
    screen_.clientRequest().storeReceivedState(record);
  }
  void receiveMatchData(const LanSeatData seats[kLanSeats],
                        const std::uint8_t record[kLanStateRecordBytes]) override {
    printHash(seats, record);
    screen_.receiveMatchData(seats, record);
  }
  bool isLocalSeat(int seat) const override {
    return seat >= 0 && seat < kLanSeats && screen_.players[seat].isLocal;
  }
  void setRemoteRequest(int requestKind) override {
    line("request " + std::to_string(requestKind));
    const int number = requestsHeard++;
    // A silent player never takes the request up, so its own clock never runs out
    // either and no time-out is sent.
    if (silent) return;
    // A new request replaces one still held, as it replaces one the screen has.
    held_ = -1;
    if (number == holdAt) {
      // Held back before the screen has it, so that neither the tool's answer nor the
      // screen's own (a draw with one pile to draw from) comes before the hold is over.
      held_ = requestKind;
      heldSince_ = Clock::now();
      line("holding " + std::to_string(number));
      return;
    }
    screen_.setRemoteRequest(requestKind);
  }
  // Hands the held request to the screen once holdSeconds of the wall clock have passed,
  // its decision clock at the time held, as a player's who thought that long.
  void releaseHeldRequest() {
    if (held_ < 0) return;
    const std::chrono::duration<double> waited = Clock::now() - heldSince_;
    if (waited.count() < holdSeconds) return;
    screen_.setRemoteRequest(held_);
    screen_.clientRequest().advanceClock(static_cast<float>(waited.count()));
    held_ = -1;
    line("answering " + std::to_string(holdAt));
  }
  void startBonusDiscardAnimation(int, int) override {}
  bool readMatchData(LanSeatData seats[kLanSeats], std::uint8_t record[kLanStateRecordBytes]) override {
    if (!screen_.readMatchData(seats, record)) return false;
    printHash(seats, record);
    return true;
  }
  void onClientDecision(const MPClientDecisionEvent& decision) override {
    screen_.onClientDecision(decision);
  }

  int matchDataMessages = 0;
  int requestsHeard = 0;  // client: the requests of its own seat so far
  bool finished = false;
  bool silent = false;
  // Client: the request number held back for holdSeconds (-1: none).
  int holdAt = -1;
  double holdSeconds = 0.0;

 private:
  void printHash(const LanSeatData seats[kLanSeats], const std::uint8_t record[kLanStateRecordBytes]) {
    // After the summary the match is over for this run; seats leaving then change
    // only the host's copy.
    if (finished) return;
    char text[32];
    std::snprintf(text, sizeof text, "hash=%016" PRIx64, stateHash(seats, record));
    ++matchDataMessages;
    line(text);
  }

  GameStageGame& screen_;
  int held_ = -1;  // the kind of the request held back, -1 none
  Clock::time_point heldSince_;
};

void networkFrame(NetworkGame& game) {
  game.poll();
  game.flush();
  if (QzLANMatchMakingSystem* discovery = game.getLanDiscovery()) discovery->update();
}

// A frame in which this machine only waits for another one rests a tenth of a
// millisecond, so that the wait leaves the processor to the others while a short wait,
// as for a computer's answer, still ends at once; after a while (a player, a pulled
// cable) each such frame rests a millisecond. Only frames whose time counts for nothing
// wait: never while a time limit runs, or while this machine's own seat or board has
// something to do.
class WaitRest {
 public:
  void frame(bool waiting) {
    const Clock::time_point now = Clock::now();
    if (!waiting)
      since_ = now;
    else if (now - since_ > std::chrono::milliseconds(20))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    else
      std::this_thread::sleep_for(std::chrono::microseconds(100));
  }

 private:
  Clock::time_point since_ = Clock::now();
};

// The hash of this machine's own match: the record it writes now (the seat lines are
// left out: the host goes on counting its computers' time after the last message).
std::string ownStateHash(GameStageGame& screen) {
  LanSeatData seats[kLanSeats];
  std::uint8_t record[kLanStateRecordBytes] = {};
  if (!screen.readMatchData(seats, record)) return "none";
  for (LanSeatData& seat : seats) seat = LanSeatData{};
  char text[24];
  std::snprintf(text, sizeof text, "%016" PRIx64, stateHash(seats, record));
  return text;
}

// The final ranking: each seat's place and score, best first, and the final state.
std::string rankingText(GameStageGame& screen) {
  std::string text = "summary state=" + ownStateHash(screen) + " ranking=";
  if (screen.match == nullptr) return text + "none";
  screen.match->updateRanking();
  for (int i = 0; i < screen.playerCount && i < xq::druvan::MaxSeats; ++i) {
    const xq::druvan::RankingEntry& entry = screen.match->ranking[i];
    const int seat = entry.player != nullptr ? entry.player->getIndex() : -1;
    if (i > 0) text += ",";
    text += std::to_string(entry.rank) + ":" + std::to_string(seat) + "/" + std::to_string(entry.score);
  }
  return text;
}

// A line for each client's seat that left the match while its client stays connected
// (its time ran out, or its answers could not be taken), with the match seconds since
// it was asked when it was asked in this step of the frame, and its thinking time.
void reportSeatsOut(const GameStageGame& screen, const NetworkGame& game, int asked, float askedFor,
                    bool seatOut[kLanSeats], ToolScreens& screens) {
  if (screen.match == nullptr) return;
  for (int i = 1; i < kLanSeats && i < screen.playerCount; ++i) {
    const xq::druvan::Player* player = screen.match->players[i];
    if (seatOut[i] || player == nullptr || player->joined || !game.slots[i].occupied ||
        game.slots[i].type != NetworkPlayerType::Human)
      continue;
    seatOut[i] = true;
    char text[96];
    std::snprintf(text, sizeof text, "seat-out %d asked-for=%.2f used=%.2f", i,
                  asked == i ? static_cast<double>(askedFor) : 0.0,
                  static_cast<double>(screen.players[i].timeUsed));
    screens.line(text);
  }
}

bool matchEnded(const GameStageGame& screen) {
  return screen.match != nullptr && screen.endState() != EndIdle;
}

int strengthOf(const std::string& seat) {
  if (seat == "easy") return 0;
  if (seat == "normal") return 1;
  return 2;
}

// The client's own seat is asked: the discarding answer (the first hand card goes to
// its discard pile, cards come from the draw pile, no bonus is used, and a choice of
// piece or colour takes the first one), given through the screen's decision
// operations, which send it to the host as the mouse's would.
void answerByDiscarding(GameStageGame& screen) {
  const int seat = screen.firstLocalPlayer();
  xq::druvan::Match* match = screen.match;
  if (seat < 0 || match == nullptr) return;
  xq::druvan::Player* player = match->players[seat];
  if (player == nullptr) return;
  int firstPiece = 0;
  while (firstPiece < xq::druvan::MaxPieceSlots && player->pieces[firstPiece] == nullptr) ++firstPiece;
  const bool moorvale = match->mode == xq::druvan::MatchModeMoorvale;
  switch (screen.clientRequest().remoteRequest()) {
    case xq::druvan::PhasePlayCard:
      screen.applyPlayCard(0, player, nullptr, true);
      break;
    case xq::druvan::PhaseChoosePiece:
      if (moorvale) {
        screen.applyChoosePieceOnNode(firstPiece, player);
      } else {
        screen.applyChoosePiece(0, player);
      }
      break;
    case xq::druvan::PhaseColorToMove:
      screen.applyColorToMove(0, player);
      break;
    case xq::druvan::PhaseBonusActPiece:
      screen.applyBonusActPiece(firstPiece, player);
      break;
    case 7:
      screen.applyChooseOverflowPiece(firstPiece, player);
      break;
    case xq::druvan::PhaseCardToDraw:
    case xq::druvan::PhaseCardToDrawAfterDiscardBonus:
      screen.applyCardToDraw(-1, player);
      break;
    case xq::druvan::PhaseChooseNode:
      screen.applyChooseNode(-1, -1, player);
      break;
    case xq::druvan::PhaseChooseToUseDiscardBonus:
      screen.sendDiscardBonusChoice(false);
      screen.clientRequest().dropRemoteRequest();
      break;
    case xq::druvan::PhaseChooseDiscardBonusCard:
      screen.applyDiscardBonusCard(player->hand.count > 0 ? player->hand.at(0) : nullptr, player, 0);
      break;
    default:
      screen.clientRequest().dropRemoteRequest();
      break;
  }
}

// The client's card request is answered with a hand card its seat does not hold, as an
// independent client might send; the host must ask again (or put the seat out).
void answerIllegally(GameStageGame& screen) {
  const int seat = screen.firstLocalPlayer();
  const xq::druvan::Player* player = seat >= 0 ? screen.match->players[seat] : nullptr;
  if (player != nullptr)
    screen.sendClientDecision(clientdecision::PlayCard::build(player->hand.count, false));
}

// Whether the screen would offer the request to the input in this frame.
bool requestOffered(const GameStageGame& screen) {
  if (screen.clientRequest().remoteRequest() == -1 || screen.match == nullptr || screen.introRunning ||
      screen.endState() != EndIdle)
    return false;
  if (screen.clientRequest().receivedStatePending() || screen.boardView->refreshPhase != RefreshPhaseIdle)
    return false;
  const int current = screen.currentPlayer;
  return current >= 0 && current < 4 && screen.players[current].isLocal;
}

// A box over the client's screen, as the player's own "Leave this game?" while its seat
// is asked: it opens in the frame the seat's request number at is first offered to the
// input and stays for the given match seconds, whose frames pass under it (the screen
// is given their time as the program's frame gives it, but no update); then it is put
// away as the stage manager does, with an update of no time. It prints the seat's shown
// clock as it opens and after it is put away, with the match seconds that passed and the
// seat's decision time.
class ClientBox {
 public:
  ClientBox(const LanMatchOptions& options, MatchScreens& screens)
      : at_(options.boxAt),
        frames_(static_cast<int>(std::lround(options.boxSeconds / FrameSeconds))),
        screens_(screens) {}

  // True while the box lies over the screen in this frame (the frame is spent under it).
  bool frame(GameStageGame& screen) {
    if (at_ < 0 || done_) return false;
    if (framesLeft_ == 0) {
      if (screens_.requestsHeard != at_ + 1 || !requestOffered(screen)) return false;
      framesLeft_ = frames_;
      passed_ = 0;
      screens_.line("box " + std::to_string(at_) + " shown=" + seconds(shownClock(screen)));
    }
    if (framesLeft_ > 0) {
      screen.passTimeUnderBox(FrameSeconds);
      ++passed_;
      if (--framesLeft_ > 0) return true;
    }
    done_ = true;
    screen.update(0.0f);
    screens_.line("box-closed " + std::to_string(at_) + " shown=" + seconds(shownClock(screen)) +
                  " passed=" + seconds(static_cast<float>(passed_) * FrameSeconds) +
                  " decision=" + seconds(screen.clientRequest().requestClock()));
    return true;
  }

 private:
  static float shownClock(const GameStageGame& screen) {
    const int seat = screen.firstLocalPlayer();
    return seat >= 0 ? screen.players[seat].timeLeft : -1.0f;
  }
  static std::string seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
    return text;
  }

  int at_;
  int frames_;
  MatchScreens& screens_;
  int framesLeft_ = 0;
  int passed_ = 0;
  bool done_ = false;
};

// The in-game screen of a run whose hashes are compared with the other end's: thinking
// seats answer in the frame after the question.
std::unique_ptr<GameStageGame> comparedScreen() {
  auto screen = std::make_unique<GameStageGame>();
  screen->setAwaitThinking(true);
  return screen;
}

// How the client answers the requests of its own seat: by the computer player asked
// for, by discarding, or once with a card the seat does not hold.
class SeatAnswer {
 public:
  SeatAnswer(const LanMatchOptions& options, MatchScreens& screens) : options_(options), screens_(screens) {
    if (options.play != "discard" && options.play != "silent" && options.play != "illegal")
      computer = std::make_unique<ComputerAnswer>(options.play);
  }

  // Answers the request when the screen offers it to the input in this frame.
  void answerIfOffered(GameStageGame& screen) {
    if (!requestOffered(screen)) return;
    const int request = screen.clientRequest().remoteRequest();
    const bool alwaysIllegal = options_.play == "illegal";
    if ((alwaysIllegal || (options_.illegalAnswer && !illegalSent_)) &&
        request == xq::druvan::PhasePlayCard) {
      illegalSent_ = true;
      screens_.line("illegal-answer " + std::to_string(request));
      answerIllegally(screen);
    } else if (computer == nullptr) {
      answerByDiscarding(screen);
    } else if (!computer->playsMatch(screen)) {
      if (!refusedNoted_) screens_.line("play-refused " + options_.play + " plays Moorvale only");
      refusedNoted_ = true;
      answerByDiscarding(screen);
    } else if (!computer->answer(screen)) {
      // No answer could be read off the computer's match: the request is answered by
      // discarding, so the match goes on.
      screens_.line("computer-fallback " + std::to_string(request));
      answerByDiscarding(screen);
    }
  }

  std::unique_ptr<ComputerAnswer> computer;

 private:
  const LanMatchOptions& options_;
  MatchScreens& screens_;
  bool refusedNoted_ = false;
  bool illegalSent_ = false;
};

}  // namespace

int runHostMatch(NetworkGame& game, const LanMatchOptions& options, std::FILE* out) {
  HeadlessProgram program;
  if (!program.ok()) return LanMatchExit::ProtocolError;
  auto screen = comparedScreen();
  MatchScreens screens(game, out, *screen);
  game.setScreens(&screens);
  const int seats = static_cast<int>(options.seats.size());
  const std::string hostName = options.name.empty() ? "Host" : options.name;
  if (!game.hostGame(hostName)) {
    screens.line("host-failed");
    game.setScreens(nullptr);
    return LanMatchExit::ProtocolError;
  }
  // The host's own seat plays the first computer strength; the other seats follow in
  // the order given, the clients' seats open for them.
  std::vector<std::string> order = options.seats;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] != "remote") {
      std::string own = order[i];
      order.erase(order.begin() + static_cast<long>(i));
      order.insert(order.begin(), own);
      break;
    }
  }
  game.maxPlayers = seats;
  game.variant = options.moorvale;
  game.timeLimitIndex = options.timeLimitIndex;
  for (int i = 0; i < NetworkGame::kSlots; ++i) {
    game.slots[i].type = i < seats ? NetworkPlayerType::Human : NetworkPlayerType::None;
  }
  for (int i = 1; i < seats; ++i) {
    if (order[i] != "remote") game.addComputerPlayer(i, strengthOf(order[i]), "Computer");
  }
  screens.line("hosting port=" + std::to_string(options.port) +
               " discovery=" + std::to_string(options.discoveryPort));

  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(options.seconds));
  // The lobby: until every client's seat is taken and ready.
  WaitRest lobbyRest;
  for (;;) {
    const bool asked = screens.endRequested();
    if (asked || Clock::now() >= end) {
      game.stopServer();
      if (asked) screens.line("stopped");
      game.setScreens(nullptr);
      return asked ? LanMatchExit::Success : LanMatchExit::ProtocolError;
    }
    networkFrame(game);
    screens.watchHostSeats();
    bool ready = true;
    for (int i = 1; i < seats; ++i) {
      if (order[i] == "remote" && !(game.slots[i].occupied && game.slots[i].ready)) ready = false;
    }
    if (ready) break;
    lobbyRest.frame(true);
  }

  for (int i = 0; i < seats; ++i) {
    if (i == 0) {
      screen->setPlayerSlot(0, hostName.c_str(), false, true, strengthOf(order[0]), 0);
    } else if (order[i] == "remote") {
      screen->setPlayerSlot(i, game.slots[i].name.c_str(), true, false, 0, i);
    } else {
      screen->setPlayerSlot(i, "Computer", false, true, strengthOf(order[i]), i);
    }
  }
  MatchSetup setup = screen->matchSetup();
  setup.mode = options.moorvale ? GameMode::LanHostMoorvale : GameMode::LanHostClassic;
  setup.playerCount = seats;
  const int limit = timeLimitSeconds(options.timeLimitIndex);
  setup.timeLimit = limit > 0 ? static_cast<float>(limit) : -1.0f;
  applyMatchSetup(*screen, setup);
  screen->setFixedSeed(options.seed);
  game.startMatch(seats);
  screens.line("start seats=" + std::to_string(seats));
  screens.enterGameScreen();

  int code = LanMatchExit::ProtocolError;
  bool seatOut[kLanSeats] = {};
  WaitRest rest;
  bool asked = false;
  while (Clock::now() < end && !(asked = screens.endRequested())) {
    // A client's answer may put its seat out as the network is polled; the frame's
    // update may time it out.
    const int answering = screen->hostRequest().pendingRequestPlayer();
    const float answeredAfter = screen->pendingRequestAge();
    networkFrame(game);
    reportSeatsOut(*screen, game, answering, answeredAfter, seatOut, screens);
    const int asked = screen->hostRequest().pendingRequestPlayer();
    const float askedFor = screen->pendingRequestAge();
    screen->update(FrameSeconds);
    reportSeatsOut(*screen, game, asked, askedFor + FrameSeconds, seatOut, screens);
    const int waitedFor = screen->hostRequest().pendingRequestPlayer();
    rest.frame(limit <= 0 && waitedFor > 0 && waitedFor < kLanSeats &&
               game.slots[waitedFor].type == NetworkPlayerType::Human);
    if (matchEnded(*screen)) {
      // The last match data leaves with the next flush.
      networkFrame(game);
      screens.line(rankingText(*screen));
      screens.finished = true;
      code = LanMatchExit::Success;
      break;
    }
  }
  if (asked) code = LanMatchExit::Success;
  if (code != LanMatchExit::Success) screens.line("timeout");
  // The clients hear the match's end before the host closes.
  const Clock::time_point linger = Clock::now() + std::chrono::milliseconds(asked ? 0 : 300);
  while (Clock::now() < linger) {
    networkFrame(game);
    rest.frame(true);
  }
  game.stopServer();
  screens.line("stopped");
  game.setScreens(nullptr);
  screen.reset();
  return code;
}

int runJoinMatch(NetworkGame& game, const LanMatchOptions& options, std::FILE* out) {
  HeadlessProgram program;
  if (!program.ok()) return LanMatchExit::ProtocolError;
  auto screen = comparedScreen();
  MatchScreens screens(game, out, *screen);
  game.setScreens(&screens);
  game.setDispatchObserver(&screens);
  game.setPlayerName(options.name);
  game.setPassword(options.password);
  game.joinGame(options.address.c_str());
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(options.seconds));
  screens.silent = options.play == "silent";
  screens.holdAt = options.holdAt;
  screens.holdSeconds = options.holdSeconds;
  SeatAnswer answer(options, screens);
  ClientBox box(options, screens);
  bool recordRefusedNoted = false;
  bool left = false;
  int code = LanMatchExit::ProtocolError;
  WaitRest rest;
  while (Clock::now() < end) {
    if (screens.endRequested()) {
      // Asked to end from outside: the client leaves as a player who closes the program.
      left = true;
      code = LanMatchExit::Success;
      break;
    }
    networkFrame(game);
    if (options.leaveAfter >= 0 && screens.requestsHeard > options.leaveAfter) {
      // The client goes as a player who closes the program mid-match does.
      screens.line("leaving at request " + std::to_string(options.leaveAfter));
      left = true;
      code = LanMatchExit::Success;
      break;
    }
    if (screens.connectFailed()) {
      code = LanMatchExit::Refused;
      break;
    }
    if (screens.connectionLost() || (screens.connectEnded() && game.state == NetworkGameState::Idle)) {
      // Sent away before the match's end: refused (the access code, full, busy) as in a
      // lobby run, or the game closed or the connection lost, which leave the match
      // unplayed.
      const std::string& reason = screens.lastReason();
      if (isRefusal(reason)) {
        screens.line("refused");
        code = LanMatchExit::Refused;
      } else {
        screens.line(reason.find(LanReason::ServerClosed) != std::string::npos ? "closed" : "lost");
      }
      break;
    }
    screens.releaseHeldRequest();
    if (screens.justAccepted()) {
      game.sendToServer(new MPLobbyReadyEvent(true));
      if (options.chat) game.sendChat(options.chatText);
    }
    if (box.frame(*screen)) continue;
    // A record the screen applies in this frame must give its match the host's state.
    const bool applying = screen->clientRequest().receivedStatePending();
    std::uint8_t applied[kLanStateRecordBytes];
    std::copy(screen->clientRequest().receivedState(),
              screen->clientRequest().receivedState() + kLanStateRecordBytes, applied);
    answer.answerIfOffered(*screen);
    std::uint8_t kept[kLanStateRecordBytes] = {};
    if (applying && screen->match != nullptr) screen->match->writeState(kept);
    screen->update(FrameSeconds);
    if (applying && !screen->clientRequest().receivedStatePending() && screen->match != nullptr) {
      std::uint8_t now[kLanStateRecordBytes];
      screen->match->writeState(now);
      if (std::memcmp(now, applied, kLanStateRecordBytes) != 0 &&
          std::memcmp(now, kept, kLanStateRecordBytes) == 0) {
        // The rules model refused the record and the match kept its own state.
        if (!recordRefusedNoted)
          screens.line("record-refused the host's match record does not fit this match");
        recordRefusedNoted = true;
      } else if (std::memcmp(now, applied, kLanStateRecordBytes) != 0) {
        screens.line("state-mismatch");
      }
    }
    // The request is answered as soon as it is offered, before and after the screen's
    // frame: the screen answers a request with nothing to choose by itself as its frame
    // takes the request up, and were the seat's answer left until after that frame, which
    // of the two answered (the first of two like pieces, or the player's own) would hang
    // on whether the host's request came in the same frame as its match data or later.
    // A box due over the request opens before the answer, as the player's would.
    if (box.frame(*screen)) continue;
    answer.answerIfOffered(*screen);
    const ClientRequest& request = screen->clientRequest();
    rest.frame(screen->match == nullptr ||
               (request.remoteRequest() == -1 && !request.receivedStatePending() &&
                screen->boardView->refreshPhase == RefreshPhaseIdle));
    if (matchEnded(*screen)) {
      if (answer.computer != nullptr) {
        screens.line("computer decisions rebuilt=" + std::to_string(answer.computer->rebuilt) +
                     " reused=" + std::to_string(answer.computer->reused) +
                     " followed=" + std::to_string(answer.computer->followed));
      }
      screens.line(rankingText(*screen));
      screens.finished = true;
      code = LanMatchExit::Success;
      break;
    }
  }
  // The match is over here too: stay until the host closes, so that every seat is
  // still there for the host's final ranking.
  const Clock::time_point linger = Clock::now() + std::chrono::seconds(5);
  while (code == LanMatchExit::Success && !left && Clock::now() < linger && !screens.connectionLost() &&
         game.state != NetworkGameState::Idle) {
    networkFrame(game);
    rest.frame(true);
  }
  game.stopClient();
  screens.line("stopped");
  game.setDispatchObserver(nullptr);
  game.setScreens(nullptr);
  screen.reset();
  return code;
}
