// lanmatch: the network game without screens. Hosts a LAN game, joins one or
// searches for one, and prints one line per event until the time is up or
// the connection ends.
//
//   lanmatch host --port P --discovery-port Q --broadcast B [--password W]
//                 [--max-players N] [--computer-slot S] [--name HOST] [--seconds S]
//   lanmatch join --address A --port P [--discovery-port Q] --name N
//                 [--password W] [--ready] [--chat TEXT] [--seconds S]
//   lanmatch query --discovery-port Q --broadcast B [--seconds S]
//
// Each also takes --bind A, the local address of its sockets (every address
// by default).
//
// Exit codes: 0 success, 1 usage, 2 refused by the host, 3 protocol error
// (the connection broke without a reason, a port could not be opened, the
// client was never accepted, or a search heard no reply). A match run
// (join --play) ends with 0 once its match has ended, and with 3 when the
// host closes the game before that.

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "net/events/LobbyEvents.h"
#include "net/game/NetLog.h"
#include "net/game/NetworkGame.h"
#include "net/game/QzLANMatchMakingSystem.h"
#include "platform/engine/StopRequest.h"
#include "tools/lanmatch/MatchRun.h"
#include "tools/lanmatch/Options.h"
#include "tools/lanmatch/ToolScreens.h"

namespace {

using Clock = std::chrono::steady_clock;

void usage() {
  std::fprintf(
      stderr,
      "usage: lanmatch host --port P --discovery-port Q --broadcast B [--password W]\n"
      "                     [--max-players N] [--computer-slot S] [--name HOST] [--seconds S]\n"
      "                     [--seats remote,easy[,normal,...]] [--moorvale] [--seed X] [--time-limit I]\n"
      "       lanmatch join --address A --port P [--discovery-port Q] --name N [--password W]\n"
      "                     [--ready] [--chat TEXT] [--seconds S]\n"
      "                     [--play discard|easy|normal|hard|mv3|illegal|silent] [--leave-after K] "
      "[--illegal-answer]\n"
      "                     [--hold-at K [--hold-seconds S]] [--box-at K [--box-seconds S]]\n"
      "       lanmatch query --discovery-port Q --broadcast B [--seconds S]\n"
      "each also takes --bind A (the sockets' local address, default 0.0.0.0)\n");
}

// One frame of the program's loop: the network game first, then the
// search's extra update.
void frame(NetworkGame& game) {
  game.poll();
  game.flush();
  if (QzLANMatchMakingSystem* discovery = game.getLanDiscovery()) {
    discovery->update();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

// The network layers' log lines (why a port could not be opened, why no search
// could be sent) go to the standard error, apart from the event lines.
void printLogLine(const std::string& line) { std::fprintf(stderr, "log: %s\n", line.c_str()); }

bool timeLeft(Clock::time_point end) { return Clock::now() < end; }

int runHost(NetworkGame& game, ToolScreens& screens, const LanMatchOptions& options) {
  game.setPassword(options.password);
  const std::string hostName = options.name.empty() ? "Host" : options.name;
  if (!game.hostGame(hostName)) {
    screens.line("host-failed");
    return LanMatchExit::ProtocolError;
  }
  // The seats as the server set-up screen opens them: the host, then open
  // seats up to the match size, one of them optionally a computer.
  game.maxPlayers = options.maxPlayers;
  for (int i = 0; i < NetworkGame::kSlots; ++i) {
    game.slots[i].type = i < options.maxPlayers ? NetworkPlayerType::Human : NetworkPlayerType::None;
  }
  if (options.computerSlot > 0) {
    game.addComputerPlayer(options.computerSlot, 1, "Computer");
  }
  screens.line("hosting port=" + std::to_string(options.port) +
               " discovery=" + std::to_string(options.discoveryPort));
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(options.seconds));
  while (timeLeft(end) && !screens.endRequested()) {
    frame(game);
    screens.watchHostSeats();
  }
  game.stopServer();
  screens.line("stopped");
  return LanMatchExit::Success;
}

int refusalOrError(const std::string& reason) {
  if (isRefusal(reason)) {
    return LanMatchExit::Refused;
  }
  if (reason.find(LanReason::ServerClosed) != std::string::npos) {
    return LanMatchExit::Success;
  }
  return LanMatchExit::ProtocolError;
}

int runJoin(NetworkGame& game, ToolScreens& screens, const LanMatchOptions& options) {
  game.setPlayerName(options.name);
  game.setPassword(options.password);
  game.joinGame(options.address.c_str());
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(options.seconds));
  while (timeLeft(end) && !screens.endRequested()) {
    frame(game);
    if (screens.connectFailed()) {
      return LanMatchExit::Refused;
    }
    if (screens.connectionLost() || (screens.connectEnded() && game.state == NetworkGameState::Idle)) {
      return refusalOrError(screens.lastReason());
    }
    if (screens.justAccepted()) {
      if (options.ready) {
        game.sendToServer(new MPLobbyReadyEvent(true));
      }
      if (options.chat) {
        game.sendChat(options.chatText);
      }
    }
  }
  game.stopClient();
  screens.line("stopped");
  if (screens.endRequested()) return LanMatchExit::Success;
  return screens.accepted() ? LanMatchExit::Success : LanMatchExit::ProtocolError;
}

int runQuery(NetworkGame& game, ToolScreens& screens, const LanMatchOptions& options) {
  game.refreshLanGames(kLanQuery);
  const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(options.seconds));
  while (timeLeft(end) && !screens.endRequested()) {
    frame(game);
  }
  screens.line("matches " + std::to_string(screens.matchesListed()));
  return screens.matchesListed() > 0 ? LanMatchExit::Success : LanMatchExit::ProtocolError;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  LanMatchOptions options;
  std::string error;
  if (!parseLanMatchOptions(args, options, error)) {
    std::fprintf(stderr, "lanmatch: %s\n", error.c_str());
    usage();
    return LanMatchExit::Usage;
  }

  // SIGTERM and SIGINT end a run as they end the program: a game is left with a goodbye
  // (a host closes it), and a second signal ends the tool at once.
  installStopSignals();
  setNetLogFunction(printLogLine);
  NetworkSettings settings;
  settings.tcpPort = options.port;
  settings.discoveryPort = options.discoveryPort;
  settings.broadcastAddress = options.broadcast;
  settings.bindAddress = options.bind;
  NetworkGame game(settings);
  ToolScreens screens(game, stdout);
  game.setScreens(&screens);
  theNetworkGame = &game;

  int code = LanMatchExit::Usage;
  switch (options.mode) {
    case LanMatchOptions::Mode::Host:
      code = options.seats.empty() ? runHost(game, screens, options) : runHostMatch(game, options, stdout);
      break;
    case LanMatchOptions::Mode::Join:
      if (!options.play.empty()) {
        code = runJoinMatch(game, options, stdout);
        break;
      }
      game.setDispatchObserver(&screens);
      code = runJoin(game, screens, options);
      break;
    case LanMatchOptions::Mode::Query:
      code = runQuery(game, screens, options);
      break;
    case LanMatchOptions::Mode::None:
      break;
  }
  game.setScreens(nullptr);
  theNetworkGame = nullptr;
  return code;
}
