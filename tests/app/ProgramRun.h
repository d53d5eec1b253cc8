#pragma once
#include <string>

namespace apptest {

// How one run of the bumper-rush program ended and what it printed.
struct ProgramRun {
  int status = -1;     // exit status; -1 when it did not exit normally
  std::string output;  // stdout and stderr together
};

// Runs bumper-rush with `arguments` (shell words); `environment` ("NAME=value ...") is set for
// that run alone.
ProgramRun runProgram(const std::string& arguments, const std::string& environment = {});

// Starts bumper-rush like runProgram, waits until `readyFile` has something in it (the run is in
// its frame loop), sends it `signal` and waits for the end. Gives up (status -1) when the file
// stays empty for 30 s.
ProgramRun runProgramAndSignal(const std::string& arguments, int signal, const std::string& readyFile,
                               const std::string& environment = {});

// A path in the test's temporary folder named after the running test and this process, so tests
// running side by side, or runs of other builds, never share a file. With `text` it is written.
// Whatever is at the path when the test process ends is removed.
std::string tempFile(const std::string& name, const std::string& text = {});
// Whatever is at `path` when this test process ends is removed; gives the path back.
std::string removedAtExit(const std::string& path);

}  // namespace apptest
