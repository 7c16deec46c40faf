#pragma once
// Texts of the LAN screens: string-table formats checked against the arguments before
// use, bounded copies into the screens' fixed buffers, and the shown form of a password.

#include <cstddef>
#include <string>

// The string-table format filled with one text, or the text alone when the format is
// missing or takes other arguments; at most 255 characters.
std::string formatWithText(const char* key, const char* value);
// The format filled with two numbers, or "a / b" when it takes other arguments.
std::string formatWithNumbers(const char* key, int a, int b);

// Copies text into a buffer of size bytes, cut between two characters to at most size - 1
// bytes.
void copyText(char* to, std::size_t size, const std::string& text);

// A password as the screens show it: one '*' per character.
std::string maskedPassword(const std::string& password);

// The string-table text of key, or "" without it.
std::string tableText(const char* key);

class NetworkGame;

// Whole seconds a peer may be silent before the player is told: the host pings every
// second and a client answers each ping, so a few seconds without a frame is no late one.
constexpr double kLanSilenceNoticeSeconds = 4.0;

// A peer silent past the notice time: on the host the client seat silent longest, on a
// client the host; seconds 0 when every peer answers.
struct LanSilence {
  bool host = false;  // the silent peer is the host (this machine is a client)
  std::string name;   // the silent client's name (host only)
  int seconds = 0;
};
LanSilence lanSilence(const NetworkGame& net);

// The line that says so: "No answer from Bert for 12 s" on the host, "No contact with
// the host for 12 s" on a client; empty while every peer answers (or a format of the
// string table does not take the arguments).
std::string lanSilenceLine(const LanSilence& silence);
