/*
 * Latches SIGTERM and SIGINT into one flag that stays set until reset(), so repeated signals count
 * as one request.
 */
#include "platform/termination.h"

#include <csignal>

namespace platform::termination {
namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void onTerminationSignal(int) { signalled = 1; }

}  // namespace

void installHandler() {
  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  // Lets many interrupted system calls resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool requested() { return signalled != 0; }

void reset() { signalled = 0; }

}  // namespace platform::termination
