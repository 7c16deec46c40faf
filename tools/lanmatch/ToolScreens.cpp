/*
 * Turns the calls a network game makes on its screens, and the lobby messages a client handles,
 * into text lines on the stream given at construction. A host's seats are compared after each poll
 * in watchHostSeats(), while a client's messages arrive through onHandle() once the object is set
 * as dispatch observer. Along the way the object keeps flags, the last closing reason and a match
 * count, which the loops in main.cpp read to decide when to stop and which exit code to return.
 */
#include "tools/lanmatch/ToolScreens.h"

#include <csignal>
#include <cstdio>

#include "net/events/LobbyEvents.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/StopRequest.h"

// Searches for the keys as substrings, so a reason still counts when other text surrounds the key.
// refusalOrError() in main.cpp turns a match into the Refused exit code.
bool isRefusal(const std::string& reason) {
  return reason.find(LanReason::WrongPassword) != std::string::npos ||
         reason.find(LanReason::GameFull) != std::string::npos ||
         reason.find(LanReason::GameBusy) != std::string::npos;
}

std::string printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // The bytes are read as unsigned: where char is signed, bytes from 0x80 up would be negative,
  // pass the test below 0x20 and break up UTF-8 names.
  for (unsigned char c : text) {
    // The backslash is escaped as well, so an escape cannot be confused with typed text: a newline
    // becomes \x0A, a typed backslash \x5C.
    if (c < 0x20 || c == 0x7F || c == '\\') {
      char escaped[8];
      std::snprintf(escaped, sizeof(escaped), "\\x%02X", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void ToolScreens::line(const std::string& text) {
  std::fprintf(m_out, "%s\n", text.c_str());
  // Flushed per line so that a program reading through a pipe sees each event at once, not when
  // the buffer fills.
  std::fflush(m_out);
}

bool ToolScreens::endRequested() {
  const int signal = stopSignal();
  if (signal == 0) return false;
  // The run loops ask again on each pass, and runJoin() once more after its loop, so the flag
  // keeps the signal line from repeating.
  if (!m_endNoted)
    line("signal " + std::to_string(signal) +
         (signal == SIGTERM  ? " (SIGTERM)"
          : signal == SIGINT ? " (SIGINT)"
                             : ""));
  m_endNoted = true;
  return true;
}

LanScreen ToolScreens::currentScreen() const {
  if (m_inGame) {
    return LanScreen::Game;
  }
  // A client still connecting counts as being in the menu; onConnectResult() moves it on to the
  // lobby.
  if (m_game.state == NetworkGameState::Idle || m_game.state == NetworkGameState::ClientConnecting) {
    return LanScreen::ClientMenu;
  }
  return LanScreen::Lobby;
}

// Each seat starts with a space, so the result can follow "roster" directly. watchHostSeats() also
// uses the whole text as its change key.
std::string ToolScreens::seatsText() const {
  std::string text;
  for (int i = 0; i < kLanSeats; ++i) {
    const NetworkPlayerSlot& slot = m_game.slots[i];
    char head[64];
    std::snprintf(head, sizeof(head), " %d:occupied=%d,ready=%d,type=%d,name=", i, slot.occupied ? 1 : 0,
                  slot.ready ? 1 : 0, static_cast<int>(slot.type));
    // The name is appended apart from the fixed buffer, which holds only the short numeric part,
    // so a long name is not cut.
    text += head;
    text += printable(slot.name);
  }
  return text;
}

void ToolScreens::watchHostSeats() {
  // Starts at 1 because seat 0 is the host's own.
  for (int i = 1; i < kLanSeats; ++i) {
    const NetworkPlayerSlot& slot = m_game.slots[i];
    // The flag counts only for a named human, so a ready seat that loses its name or turns into
    // another type prints "ready N 0".
    bool ready = slot.type == NetworkPlayerType::Human && !slot.name.empty() && slot.ready;
    if (ready != m_seenReady[i]) {
      m_seenReady[i] = ready;
      line("ready " + std::to_string(i) + " " + (ready ? "1" : "0"));
    }
  }
  std::string seats = seatsText();
  // The remembered text starts empty, so the first call prints the roster. A changed ready flag
  // gives the "ready" line first, then the roster.
  if (seats != m_lastSeats) {
    m_lastSeats = seats;
    line("roster" + seats);
  }
}

void ToolScreens::showConnectionLost(const std::string& message) {
  m_lost = true;
  line("kicked " + message);
}

void ToolScreens::addMatch(const LanMatchListing& listing) {
  ++m_matches;
  char numbers[160];
  std::snprintf(numbers, sizeof(numbers), " numpl=%d maxpl=%d pwd=%d timelimit=%d moorvale=%d",
                listing.playerCount, listing.maxPlayers, listing.passwordProtected ? 1 : 0,
                listing.timeLimitIndex, listing.variant ? 1 : 0);
  line("match " + printable(listing.address) + " name=" + printable(listing.serverName) + numbers);
}

void ToolScreens::onConnectResult(bool ok) {
  m_connectEnded = true;
  if (ok) {
    // From here currentScreen() answers Lobby, and runJoin() takes a later return to Idle as the
    // end of the connection.
    m_game.state = NetworkGameState::ClientInLobby;
    line("connected");
  } else {
    m_connectFailed = true;
    line("connect-failed");
  }
}

void ToolScreens::onLobbyPlayerConnected(int playerIndex, const std::string& name) {
  line("joined " + std::to_string(playerIndex) + " " + printable(name));
}

void ToolScreens::onLobbyPlayerDisconnected(int playerIndex, const std::string& name, LanDeparture how) {
  line("left " + std::to_string(playerIndex) + " " + printable(name) +
       (how == LanDeparture::Left ? "" : " lost"));
}

void ToolScreens::addLobbyChatLine(const std::string& name, const std::string& text, int senderIndex) {
  line("chat " + std::to_string(senderIndex) + " " + printable(name) + ": " + printable(text));
}

void ToolScreens::onGamePlayerDisconnected(int playerIndex) { line("left " + std::to_string(playerIndex)); }

void ToolScreens::addGameChatLine(const std::string& name, int senderIndex, const std::string& text) {
  addLobbyChatLine(name, text, senderIndex);
}

void ToolScreens::prepareClientMatch(bool variant, int playerCount, int timeLimitSeconds) {
  line("start players=" + std::to_string(playerCount) + " moorvale=" + (variant ? "1" : "0") +
       " timelimit=" + std::to_string(timeLimitSeconds));
}

void ToolScreens::onHandle(const MPEvent& event) {
  switch (event.typeId) {
    case MPEventId::DisconnectionReason: {
      const auto& reason = static_cast<const MPDisconnectionReasonEvent&>(event);
      // Kept unescaped for isRefusal(); only the printed copy is escaped. A later reason replaces
      // an earlier one.
      m_lastReason = reason.reason;
      line("reason " + printable(reason.reason));
      break;
    }
    case MPEventId::OnPlayerDisconnected: {
      const auto& left = static_cast<const MPOnPlayerDisconnectedEvent&>(event);
      line("left " + std::to_string(left.playerIndex) + " " + printable(left.messageKey));
      break;
    }
    case MPEventId::PlayerInfo: {
      const auto& roster = static_cast<const MPPlayerInfoEvent&>(event);
      std::string text = "roster server=" + printable(roster.serverName);
      for (int i = 0; i < kLanSeats; ++i) {
        const MPPlayerInfoEvent::Seat& seat = roster.seats[i];
        char head[64];
        std::snprintf(head, sizeof(head), " %d:occupied=%d,ready=%d,type=%d,name=", i, seat.occupied ? 1 : 0,
                      seat.ready ? 1 : 0, static_cast<int>(seat.type));
        text += head;
        text += printable(seat.name);
      }
      line(text);
      const int self = m_game.localPlayerIndex;
      // The index is checked before it is used on the seats, and 0 is left out as the host's seat.
      // m_accepted makes this happen once per run; m_justAccepted is cleared when runJoin() reads
      // it, so the ready flag and chat go out a single time.
      if (!m_accepted && self > 0 && self < kLanSeats && !roster.seats[self].name.empty()) {
        m_accepted = true;
        m_justAccepted = true;
        line("joined " + std::to_string(self) + " " + printable(roster.seats[self].name));
      }
      break;
    }
    default:
      break;
  }
}
