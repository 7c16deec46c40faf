#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the command line asks of one lanmatch run.
struct LanMatchOptions {
  enum class Mode { None, Host, Join, Query };

  Mode mode = Mode::None;
  std::uint16_t port = 29000;
  std::uint16_t discoveryPort = 29001;
  std::string broadcast = "255.255.255.255";
  // The local address of the TCP and UDP sockets (every address by default;
  // a host bound to one address hears only searches sent to that address).
  std::string bind = "0.0.0.0";
  std::string address;
  std::string name;
  std::string password;
  int maxPlayers = 4;
  int computerSlot = -1;
  bool ready = false;
  bool chat = false;
  std::string chatText;
  double seconds = 10.0;

  // The match (host): every seat in order, "remote" for a client's seat or a computer
  // strength (easy, normal, hard); the first computer seat is the host's own. Empty
  // runs the lobby only.
  std::vector<std::string> seats;
  bool moorvale = false;
  float seed = -1.0f;       // -1: from the clock
  int timeLimitIndex = -1;  // -1 none, 0 to 5
  // The match (client): how a request of the own seat is answered, by a computer
  // strength (easy, normal, hard; mv3 the Moorvale player at level 3), by discarding,
  // never legally (illegal: every card request with a hand card the seat does not hold,
  // as a faulty client might), or not at all (silent: no answer and no time-out, while
  // the connection is kept alive); empty runs the lobby only.
  std::string play;
  // The client leaves the match (and the host) as its own seat's request number
  // leaveAfter comes, counted from 0, without answering it; -1 stays to the end.
  int leaveAfter = -1;
  // The client's screen gets its own seat's request number holdAt (from 0) only after
  // holdSeconds of the wall clock, so that it is answered then, also when the screen
  // answers it by itself (a draw from the one pile with cards); the seat's decision time
  // counts the hold, as a player's who thinks. -1 answers every one at once.
  int holdAt = -1;
  double holdSeconds = 2.0;
  // The client's screen lies under a box (as the player's "Leave this game?") from the
  // frame its own seat's request number boxAt (from 0) is offered to it, for boxSeconds
  // of match time; then the box is put away and the request answered. -1: no box.
  int boxAt = -1;
  double boxSeconds = 20.0;
  // The client answers its first card request with a hand card it does not hold, and
  // the request that comes again as --play says.
  bool illegalAnswer = false;
};

// Reads the arguments after the program name; false with a message in error
// when they do not form a run.
bool parseLanMatchOptions(const std::vector<std::string>& args, LanMatchOptions& out, std::string& error);

// The exit codes of a run.
namespace LanMatchExit {
constexpr int Success = 0;
constexpr int Usage = 1;
// The host refused us (wrong access code, full, busy) or refused the connection.
constexpr int Refused = 2;
// The connection broke without a reason, the host fell silent, a listening
// or discovery port could not be opened, or we were never accepted; for a
// match run (--play) also a game the host closed before the match's end.
constexpr int ProtocolError = 3;
}  // namespace LanMatchExit
