#pragma once

namespace app {

// SIGINT and SIGTERM ask the running loop to stop instead of killing the process, so a stopped
// run still closes its recording and trace. Installed before the window opens: SDL only takes
// over signals whose handler is still the default.
void catchStopSignals();

// The signal that asked the run to stop, or 0.
int stopSignal();

// Status of a run ended by that signal (the shell's 128 + signal); says so on stderr.
int reportStopped(long long framesRun);

}  // namespace app
