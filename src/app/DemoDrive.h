#pragma once
#include <iosfwd>
#include <string>

#include "app/Options.h"

namespace engine {
class World;
}

namespace app {

// One attempt (the tutorial, or a normal attempt) as its heads-up display last showed it.
struct AttemptSummary {
  bool played = false;
  std::string rams;      // the HUD's rammed-cars counter
  std::string hits;      // the HUD's hits counter
  std::string level;     // as the screen numbers it, "Level 4"
  std::string timeLeft;  // the HUD's countdown, "12:40"
  double seconds = 0.0;  // seconds played in the attempt
};

// What a drive came to: the tutorial and the normal attempt after it, each as the game showed it.
struct DriveSummary {
  AttemptSummary tutorial;
  AttemptSummary attempt;
  bool attemptLost = false;  // a normal attempt ran out of time and its game-over panel showed

  // Reads the HUD of the attempt the world is playing, after a frame.
  void observe(const engine::World& world);

 private:
  double attemptStart_ = 0.0;
};

void printSummary(std::ostream& out, const DriveSummary& summary);

// The demo drive: the autopilot (unless --input or --replay says otherwise) plays the tutorial
// and then a normal attempt until its game-over panel shows, or until --frames / --seconds, or
// ten minutes of play at most. Prints the summary and returns the exit code.
int runDemoDrive(const Options& options);

// The longest a demo drive runs when no limit is given.
inline constexpr double kDemoDriveMaxSeconds = 600.0;

}  // namespace app
