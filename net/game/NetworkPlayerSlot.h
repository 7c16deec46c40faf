#pragma once

#include <cstdint>
#include <string>

// What a seat of the LAN game holds.
enum class NetworkPlayerType : std::int32_t { Human = 0, Computer = 1, None = 2 };

// One seat of the LAN game; index 0 is the host's.
struct NetworkPlayerSlot {
  NetworkPlayerSlot() { reset(true); }

  // Frees the seat. A full reset also forgets its configuration (type None,
  // level 1); otherwise the seat keeps its type and level, as when a client
  // leaves.
  void reset(bool full);
  // Takes the seat for a player: the host's own, a computer, or a client whose hello the
  // host has accepted (on its connection; -1 for none), last heard at `now`; the seat
  // keeps its type and level. The host takes a seat only so, and frees it only with
  // reset: a seat is accepted exactly when it is taken and named.
  void take(int seat, const std::string& playerName, int connection, double now);
  bool accepted() const { return occupied && !name.empty(); }
  std::string copyName() const { return name; }

  // Taken by the host, a connected client or a computer player.
  bool occupied = false;
  // Last ping of the seat in milliseconds.
  float pingMs = 0.0f;
  // Host only: when the seat's connection last delivered a non-empty frame
  // (whole seconds of the network clock).
  double lastContact = 0.0;
  // Host only: the seat's connection in the game server (0 to 2), or -1.
  std::int32_t connectionIndex = -1;
  // The seat's own index while it is taken, else -1.
  std::int32_t playerIndex = -1;
  bool ready = false;
  // The player's name; on the host a seat is taken (take) only with a name.
  std::string name;
  // Host only: this host closes the seat's connection with the closing reason, so the
  // close is a leave; a close without it is a lost connection (a crash, a killed
  // program). A goodbye frees the seat at once, before any close.
  bool leaving = false;
  NetworkPlayerType type = NetworkPlayerType::None;
  // Strength of a computer seat.
  std::int32_t aiLevel = 1;
};
