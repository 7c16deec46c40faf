/*
 * Builds the texts of the LAN screens and finds out which peer has gone quiet. Formats from the
 * string table are checked against their arguments before use and have a plain fallback.
 * lanSilence gathers the facts from the game's state, and lanSilenceLine turns them into a line to
 * show.
 */
#include "app/screens/lan/LanScreenText.h"

#include <cstdio>
#include <cstring>

#include "app/screens/TextFormat.h"
#include "net/game/NetworkGame.h"
#include "platform/engine/Utf8.h"
#include "presentation/resources/FitName.h"
#include "presentation/resources/Resources.h"

namespace {

constexpr std::size_t kTextLimit = 256;

}  // namespace

std::string formatWithText(const char* key, const char* value) {
  const char* format = getText(key);
  const char* text = value != nullptr ? value : "";
  char out[kTextLimit];
  // The check comes before snprintf because a format that expects other arguments would make it
  // read ones that were never passed.
  if (format != nullptr && formatMatches(format, "s"))
    std::snprintf(out, sizeof out, format, text);
  else
    std::snprintf(out, sizeof out, "%s", text);
  return out;
}

std::string formatWithNumbers(const char* key, int a, int b) {
  const char* format = getText(key);
  char out[kTextLimit];
  if (format != nullptr && formatMatches(format, "dd"))
    std::snprintf(out, sizeof out, format, a, b);
  else
    std::snprintf(out, sizeof out, "%d / %d", a, b);
  return out;
}

void copyText(char* to, std::size_t size, const std::string& text) { utf8::copyCut(to, size, text.c_str()); }

std::string maskedPassword(const std::string& password) {
  // Counts characters, not bytes: "añb" has four bytes in UTF-8 but gives three stars.
  return std::string(utf8::length(password.data(), password.size()), '*');
}

std::string tableText(const char* key) {
  const char* text = getText(key);
  return text != nullptr ? text : "";
}

LanSilence lanSilence(const NetworkGame& net) {
  LanSilence silence;
  if (isServerState(net.state)) {
    // Starts at 1 because slot 0 is the host itself.
    for (int i = 1; i < NetworkGame::kSlots; ++i) {
      const NetworkPlayerSlot& slot = net.slots[i];
      // Only an accepted client is waited for; a computer seat is never silent.
      if (!slot.occupied || slot.type != NetworkPlayerType::Human || slot.name.empty()) continue;
      const double silent = net.secondsSinceHeard(i);
      if (silent > kLanSilenceNoticeSeconds && silent > silence.seconds) {
        silence.name = slot.name;
        // The notice time has passed, so the whole seconds are at least 4 and cannot be mistaken
        // for the 0 that means no silence: 4.7 becomes 4.
        silence.seconds = static_cast<int>(silent);
      }
    }
  } else if (isClientState(net.state) && net.state != NetworkGameState::ClientConnecting) {
    // A client that is still connecting is left out above, since it has no contact yet that could
    // be lost.
    const double silent = net.secondsSinceHostHeard();
    if (silent > kLanSilenceNoticeSeconds) {
      silence.host = true;
      silence.seconds = static_cast<int>(silent);
    }
  }
  return silence;
}

std::string lanSilenceLine(const LanSilence& silence) {
  if (silence.seconds <= 0) return "";
  char out[kTextLimit];
  if (silence.host)
    formatChecked(out, sizeof out, getText("LanNoContactWithHost"), "d", silence.seconds);
  else
    formatChecked(out, sizeof out, getText("LanNoAnswerFrom"), "sd", nameInText(silence.name).c_str(),
                  silence.seconds);
  return out;
}
