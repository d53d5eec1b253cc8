#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/InputOptions.h"

namespace app {

// Everything the command line can set.
struct Options {
  bool headless = false;
  bool demo = false;  // the autopilot's demo drive with a summary
  std::optional<std::int64_t> frames;
  std::optional<double> seconds;
  std::uint64_t seed = 1;
  std::string contentDir;
  float step = 1.0f / 60.0f;  // fixed frame step of headless runs
  int screenWidth = 1080;
  int screenHeight = 1920;
  int windowWidth = 540;  // desktop window; the screen is then the window's drawable size
  int windowHeight = 960;
  InputOptions input;                                 // --input, --record, --replay
  std::string platform;                               // "android", "iphone", "desktop", "web"; empty: the build's own
  std::string traceFile;                              // JSON-lines trace of the run
  std::function<void(const std::string&)> traceSink;  // takes the trace's lines instead of a file (the web page)
  int traceEvery = 1;                                 // frames between state snapshots in the trace
  std::string audioFile;                              // WAV of the run's sound, mixed frame by frame
  std::string screenshot;                             // render the last frame of a --frames run to this PNG and exit
  bool stats = false;                                 // print draw calls per frame
  std::optional<float> renderScale;  // the 3D scene's share of the screen's pixels per side; none: follows the frame time
  bool verbose = false;              // print info and debug log lines too, not only warnings and errors
  bool mute = false;                 // start without sound (M toggles it in a window)
  std::string bestFile;              // the player's record (best attempt, settings); empty: see WindowGame
  std::optional<bool> vibration;     // --vibration on|off, kept with the record
  bool reduceMotion = false;         // no camera jolt with a vibration
};

// Bounds of --step and --seconds: a step the frame loop can afford, and a run whose frame count
// fits the counter at every step.
inline constexpr double kMinStep = 0.0001;
inline constexpr double kMaxStep = 1.0;
inline constexpr double kMaxSeconds = 1e12;
// Least --render-scale: a quarter of the pixels per side still shows the road.
inline constexpr double kMinRenderScale = 0.25;

// Parses the command line. Returns an exit code when the program should stop now (help: 0; a bad
// command line: 2, after one line for each problem and a pointer to --help), or nothing to go on.
std::optional<int> parseCommandLine(int argc, char** argv, Options& options);

}  // namespace app
