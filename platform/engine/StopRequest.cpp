#include "platform/engine/StopRequest.h"

#include <atomic>
#include <csignal>

namespace {

// Written by the signal handler: a lock-free atomic is safe there.
std::atomic<int> receivedSignal{0};
std::atomic<bool> destroyedWindow{false};
std::atomic<bool> ending{false};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads it");

extern "C" void onStopSignal(int signal) {
  int none = 0;
  const bool first = receivedSignal.compare_exchange_strong(none, signal);
  if (first && !destroyedWindow.load() && !ending.load()) return;
  // Asked again, or while the program already ends: the default action ends it now. The
  // signal stays blocked until this handler returns and is taken then.
  struct sigaction action = {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);
}

}  // namespace

void installStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls in progress go on. Both signals stay installed after the first, so that the
  // other one also ends the program at once.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return receivedSignal.load(); }

void noteWindowDestroyed() { destroyedWindow.store(true); }

bool windowDestroyed() { return destroyedWindow.load(); }

bool stopRequested() { return stopSignal() != 0 || windowDestroyed(); }

void noteEnding() { ending.store(true); }

void clearStopRequests() {
  receivedSignal.store(0);
  destroyedWindow.store(false);
  ending.store(false);
}
