#pragma once

// The texts with which the host closes a client, and those with which it
// tells the others of a departure.
namespace LanReason {
constexpr const char* GameBusy = "ID_MULTIPLAYER_GAMEBUSY";
constexpr const char* GameFull = "ID_MULTIPLAYER_GAMEFULL";
constexpr const char* WrongPassword = "ID_WRONG_PASSWORD";
constexpr const char* ServerClosed = "ID_MULTIPLAYER_SERVERCLOSED";
constexpr const char* ConnectionBroken = "ID_MULTIPLAYER_CONNECTION_BROKEN";
constexpr const char* LeaveMatch = "ID_MULTIPLAY_LEAVE";
constexpr const char* LeaveLobby = "ID_MULTIPLAYER_LEAVELOBBY";
}  // namespace LanReason
