#pragma once

namespace app {

// SIGINT, SIGTERM, SIGHUP, SIGQUIT and SIGPIPE ask the running loop to stop instead of killing
// the process, so a stopped run still finishes its frame and closes its recording and trace. Installed before the window opens:
// SDL only takes over signals whose handler is still the default.
void catchStopSignals();

// The signal that asked the run to stop, or 0.
int stopSignal();

// Status of a run ended by that signal (the shell's 128 + signal); says so on stderr. Outputs
// that did not reach their files whole are said first, by whoever closed them.
int reportStopped(long long framesRun);

}  // namespace app
