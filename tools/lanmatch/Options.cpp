/*
 * Turns the words of the command line into a LanMatchOptions in two stages. A loop first checks
 * each option's value on its own and stores it in out; a switch on the mode then checks what can
 * only be judged once all the words are read, such as required options and seat counts. The first
 * problem ends the parse with false and a message in error, and out may be partly filled by then.
 * Fields with no option given keep what the caller passed in, and the later checks read them, so
 * out should come in freshly constructed.
 */
#include "tools/lanmatch/Options.h"

#include <arpa/inet.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Accepts a whole decimal number from low to high, both included, and writes out only on success.
// Leading blanks and a plus sign pass, as strtol skips them.
bool parseNumber(const std::string& text, long low, long high, long& out) {
  // strtol reads an empty text as 0 with end on the terminator, so without this test it would pass
  // wherever low is 0.
  if (text.empty()) {
    return false;
  }
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success, so an old error would reject a
  // good number.
  errno = 0;
  long value = std::strtol(text.c_str(), &end, 10);
  // end stops at the first character that is not part of the number: "80x" leaves it on the x, and
  // "abc" leaves it on the a.
  if (errno != 0 || *end != '\0' || value < low || value > high) {
    return false;
  }
  out = value;
  return true;
}

// Takes only numeric IPv4 text; a host name fails. The parsed address is dropped, since the
// options keep the text.
bool isDotted(const std::string& text) {
  in_addr address{};
  return inet_pton(AF_INET, text.c_str(), &address) == 1;
}

}  // namespace

bool parseLanMatchOptions(const std::vector<std::string>& args, LanMatchOptions& out, std::string& error) {
  if (args.empty()) {
    error = "missing mode (host, join or query)";
    return false;
  }
  const std::string& mode = args[0];
  if (mode == "host") {
    out.mode = LanMatchOptions::Mode::Host;
  } else if (mode == "join") {
    out.mode = LanMatchOptions::Mode::Join;
  } else if (mode == "query") {
    out.mode = LanMatchOptions::Mode::Query;
  } else {
    error = "unknown mode: " + mode;
    return false;
  }

  // These fields have usable defaults, so their values cannot show whether the option was given;
  // the flags can.
  bool havePort = false;
  bool haveDiscovery = false;
  bool haveBroadcast = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& key = args[i];
    // Options without a value must be matched before the value is fetched below, or they would
    // swallow the next word.
    if (key == "--ready") {
      out.ready = true;
      continue;
    }
    if (key == "--moorvale") {
      out.moorvale = true;
      continue;
    }
    if (key == "--illegal-answer") {
      out.illegalAnswer = true;
      continue;
    }
    if (i + 1 >= args.size()) {
      error = "missing value after " + key;
      return false;
    }
    // Steps over the value, so the next round starts at the following option. The value is taken
    // even when it looks like an option: "--name --ready" sets the name to "--ready".
    const std::string& value = args[++i];
    long number = 0;
    if (key == "--port") {
      if (!parseNumber(value, 1, 65535, number)) {
        error = "bad port: " + value;
        return false;
      }
      out.port = static_cast<std::uint16_t>(number);
      havePort = true;
    } else if (key == "--discovery-port") {
      if (!parseNumber(value, 1, 65535, number)) {
        error = "bad discovery port: " + value;
        return false;
      }
      out.discoveryPort = static_cast<std::uint16_t>(number);
      haveDiscovery = true;
    } else if (key == "--broadcast") {
      if (!isDotted(value)) {
        error = "bad broadcast address: " + value;
        return false;
      }
      out.broadcast = value;
      haveBroadcast = true;
    } else if (key == "--bind") {
      if (!isDotted(value)) {
        error = "bad bind address: " + value;
        return false;
      }
      out.bind = value;
    } else if (key == "--address") {
      if (!isDotted(value)) {
        error = "bad address: " + value;
        return false;
      }
      out.address = value;
    } else if (key == "--name") {
      out.name = value;
    } else if (key == "--password") {
      out.password = value;
    } else if (key == "--max-players") {
      if (!parseNumber(value, 2, 4, number)) {
        error = "max players must be 2 to 4: " + value;
        return false;
      }
      out.maxPlayers = static_cast<int>(number);
    } else if (key == "--computer-slot") {
      // Only the outer range is checked here; the match's real size may come from a later word, so
      // it is compared after the loop.
      if (!parseNumber(value, 1, 3, number)) {
        error = "computer slot must be 1 to 3: " + value;
        return false;
      }
      out.computerSlot = static_cast<int>(number);
    } else if (key == "--chat") {
      out.chat = true;
      out.chatText = value;
    } else if (key == "--seats") {
      // A repeated --seats replaces the earlier list. For "remote,easy" the first comma is at 6,
      // giving "remote" and start 7; the next search finds none, so the rest, "easy", is the last
      // seat. An empty piece, as after a trailing comma, fails the name check.
      out.seats.clear();
      std::size_t start = 0;
      for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string seat =
            value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (seat != "remote" && seat != "easy" && seat != "normal" && seat != "hard") {
          error = "a seat is remote, easy, normal or hard: " + seat;
          return false;
        }
        out.seats.push_back(seat);
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (key == "--seed") {
      char* end = nullptr;
      const float seed = std::strtof(value.c_str(), &end);
      // The range is written as a negated "inside" test because strtof also reads "nan", for which
      // both comparisons are false; testing for "outside" would let it through.
      if (value.empty() || *end != '\0' || !(seed >= 0.0f && seed < 1.0f)) {
        error = "the seed must be a number in [0, 1): " + value;
        return false;
      }
      out.seed = seed;
    } else if (key == "--time-limit") {
      if (!parseNumber(value, 0, 5, number)) {
        error = "time limit must be 0 to 5: " + value;
        return false;
      }
      out.timeLimitIndex = static_cast<int>(number);
    } else if (key == "--play") {
      if (value != "discard" && value != "easy" && value != "normal" && value != "hard" && value != "mv3" &&
          value != "illegal" && value != "silent") {
        error = "--play takes easy, normal, hard, mv3, discard, illegal or silent: " + value;
        return false;
      }
      out.play = value;
    } else if (key == "--leave-after") {
      // The lower bound of 0 keeps -1 free to mean "not given", which the join check below relies
      // on.
      if (!parseNumber(value, 0, 100000, number)) {
        error = "--leave-after takes a request number from 0: " + value;
        return false;
      }
      out.leaveAfter = static_cast<int>(number);
    } else if (key == "--hold-at") {
      if (!parseNumber(value, 0, 100000, number)) {
        error = "--hold-at takes a request number from 0: " + value;
        return false;
      }
      out.holdAt = static_cast<int>(number);
    } else if (key == "--hold-seconds") {
      if (!parseNumber(value, 0, 3600, number)) {
        error = "--hold-seconds must be 0 to 3600: " + value;
        return false;
      }
      out.holdSeconds = static_cast<double>(number);
    } else if (key == "--box-at") {
      if (!parseNumber(value, 0, 100000, number)) {
        error = "--box-at takes a request number from 0: " + value;
        return false;
      }
      out.boxAt = static_cast<int>(number);
    } else if (key == "--box-seconds") {
      if (!parseNumber(value, 0, 3600, number)) {
        error = "--box-seconds must be 0 to 3600: " + value;
        return false;
      }
      out.boxSeconds = static_cast<double>(number);
    } else if (key == "--seconds") {
      if (!parseNumber(value, 0, 3600, number)) {
        error = "seconds must be 0 to 3600: " + value;
        return false;
      }
      out.seconds = static_cast<double>(number);
    } else {
      error = "unknown option: " + key;
      return false;
    }
  }

  // Runs after all words are read, so the order of options does not matter. Options that belong to
  // another mode are not rejected.
  switch (out.mode) {
    case LanMatchOptions::Mode::Host:
      if (!havePort || !haveDiscovery || !haveBroadcast) {
        error = "host needs --port, --discovery-port and --broadcast";
        return false;
      }
      if (!out.seats.empty()) {
        int remote = 0;
        for (const std::string& seat : out.seats) remote += seat == "remote" ? 1 : 0;
        // For "remote,easy,hard" remote is 1 of 3 and passes; "remote,remote" gives 2 of 2, so no
        // computer seat, and is refused.
        if (out.seats.size() < 2 || out.seats.size() > 4 || remote == 0 ||
            remote == static_cast<int>(out.seats.size())) {
          error = "a match has 2 to 4 seats, at least one remote and one computer";
          return false;
        }
        // The seat list overrides --max-players, and must do so before the slot check below: with
        // three seats, slot 3 is refused although the loop accepted it. The default slot of -1
        // passes.
        out.maxPlayers = static_cast<int>(out.seats.size());
      }
      if (out.computerSlot >= out.maxPlayers) {
        error = "the computer slot must be one of the match's seats";
        return false;
      }
      break;
    case LanMatchOptions::Mode::Join:
      if (out.address.empty() || !havePort || out.name.empty()) {
        error = "join needs --address, --port and --name";
        return false;
      }
      if ((out.leaveAfter >= 0 || out.illegalAnswer || out.holdAt >= 0 || out.boxAt >= 0) &&
          (out.play.empty() || out.play == "silent")) {
        error = "--leave-after, --hold-at, --box-at and --illegal-answer need a --play that answers";
        return false;
      }
      break;
    case LanMatchOptions::Mode::Query:
      if (!haveDiscovery || !haveBroadcast) {
        error = "query needs --discovery-port and --broadcast";
        return false;
      }
      break;
    case LanMatchOptions::Mode::None:
      break;
  }
  return true;
}
