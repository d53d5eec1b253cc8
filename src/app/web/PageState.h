#pragma once
#include <string>

namespace app {

// Tells the page how the game is doing: "running" once the first frame is drawn, "done" after
// a run of a set number of frames, "error" with the message when it cannot start. The page
// shows it (and keeps it in document.body.dataset.state for tests).
void setPageState(const std::string& state, const std::string& message = {});

// Marks the end of a part of the start-up on the page's timeline (performance.mark), named
// "bumper-rush: " and the part, for the browser's profiler and the start-up benchmark.
void markStartUp(const char* part);

// Every trace line as one console message, in order.
void traceToConsole(const std::string& line);

}  // namespace app
