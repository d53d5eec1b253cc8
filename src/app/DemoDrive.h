#pragma once
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "app/Options.h"

namespace app {

// What a drive came to, counted from the floating labels and the analytics events it produced.
struct DriveSummary {
  int levelsCompleted = 0;  // progression events with status complete (the tutorial's included)
  int rams = 0;             // "+1sec" and "Good!"
  int hits = 0;             // "-3sec" and "Bad!"
  int catches = 0;          // "-5sec"
  double secondsPlayed = 0.0;
  bool attemptLost = false;  // a normal attempt ran out of time and its game-over panel showed

  // Counts one line of the run's trace.
  void count(std::string_view traceLine);
};

void printSummary(std::ostream& out, const DriveSummary& summary);

// The demo drive: the autopilot (unless --input or --replay says otherwise) plays the tutorial
// and then a normal attempt until its game-over panel shows, or until --frames / --seconds, or
// ten minutes of play at most. Prints the summary and returns the exit code.
int runDemoDrive(const Options& options);

// The longest a demo drive runs when no limit is given.
inline constexpr double kDemoDriveMaxSeconds = 600.0;

}  // namespace app
