#include "platform/engine/StopRequest.h"

#include <atomic>
#include <csignal>

namespace {

// Written by the signal handler: a lock-free atomic is safe there.
std::atomic<int> receivedSignal{0};
std::atomic<bool> destroyedWindow{false};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler writes it");

extern "C" void onStopSignal(int signal) {
  int none = 0;
  receivedSignal.compare_exchange_strong(none, signal);
}

}  // namespace

void installStopSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  // Calls in progress go on; the second signal finds the default action again.
  action.sa_flags = SA_RESTART | SA_RESETHAND;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

int stopSignal() { return receivedSignal.load(); }

void noteWindowDestroyed() { destroyedWindow.store(true); }

bool windowDestroyed() { return destroyedWindow.load(); }

bool stopRequested() { return stopSignal() != 0 || windowDestroyed(); }

void clearStopRequests() {
  receivedSignal.store(0);
  destroyedWindow.store(false);
}
