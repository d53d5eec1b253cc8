#include "app/StopSignals.h"

#include <csignal>
#include <cstdio>

namespace app {
namespace {
// A signal handler may portably write this type.
volatile std::sig_atomic_t caught = 0;

extern "C" void onStopSignal(int signal) { caught = signal; }

struct Named {
  int signal;
  const char* name;
};
// A closed terminal (HUP), Ctrl-\ (QUIT) and a closed pipe (PIPE, e.g. `--trace /dev/stdout | head`)
// would otherwise kill the process with its outputs half written.
constexpr Named kStopSignals[] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}};
}  // namespace

void catchStopSignals() {
  for (const Named& s : kStopSignals) std::signal(s.signal, onStopSignal);
}

int stopSignal() { return caught; }

int reportStopped(long long framesRun) {
  const char* name = "a signal";
  for (const Named& s : kStopSignals)
    if (s.signal == caught) name = s.name;
  std::fprintf(stderr, "bumper-rush: stopped by %s after %lld frames\n", name, framesRun);
  return 128 + caught;
}

}  // namespace app
