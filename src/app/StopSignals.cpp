/*
 * Notes a stop signal in a flag for the running loop to poll.
 */
#include "app/StopSignals.h"

#include <csignal>
#include <cstdio>

namespace app {
namespace {
// A signal handler may portably write this type.
volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int signal) { caught = signal; }
}  // namespace

void catchStopSignals() {
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
}

int stopSignal() { return caught; }

int reportStopped(long long framesRun) {
  std::fprintf(stderr, "bumper-rush: stopped by %s after %lld frames\n", caught == SIGINT ? "SIGINT" : "SIGTERM", framesRun);
  // SIGINT is 2, giving 130; SIGTERM is 15, giving 143.
  return 128 + caught;
}

}  // namespace app
