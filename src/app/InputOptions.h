#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/TouchRecording.h"
#include "platform/input/TouchSource.h"

namespace CLI {
class App;
}
namespace engine {
class World;
}

namespace app {

// Where the run's touches come from, from the command line.
struct InputOptions {
  std::string input;   // --input: a touch script, or the name of a registered source
  std::string record;  // --record: write the touches of the run to this recording
  std::string replay;  // --replay: take the touches from this recording
};

// Adds --input FILE, --record FILE and --replay FILE (--input and --replay exclude each other).
void addInputOptions(CLI::App& cli, InputOptions& options);

// The game-aware autopilot registers itself under this name; until then it is reported as missing.
inline constexpr const char* kAutopilotSource = "autopilot";

// Builds the touch source from the options. Named sources (the autopilot) are registered by
// whoever can make them; any other --input value is a script file.
class TouchSourceFactory {
 public:
  // Named sources may read the world they play in (the autopilot watches the road).
  using Maker = std::function<std::unique_ptr<engine::TouchSource>(engine::World&)>;
  void addNamedSource(const std::string& name, Maker make) { named_[name] = std::move(make); }

  // --replay, else --input, else `fallback` (the window on desktop, no touches headless), wrapped
  // in a recorder with --record that writes `run` into its run line. A --replay recording the
  // caller has loaded already comes as `replay`. Throws engine::InputError for a file that cannot
  // be read or written, naming it (a bad script line: "file:line: what").
  std::unique_ptr<engine::TouchSource> build(const InputOptions& options, engine::World& world,
                                             std::unique_ptr<engine::TouchSource> fallback,
                                             const std::optional<engine::RecordedRun>& run = std::nullopt,
                                             std::optional<engine::TouchRecording> replay = std::nullopt) const;

 private:
  std::map<std::string, Maker> named_;
};

// The factory of the program, with every named source there is. The autopilot is added here.
TouchSourceFactory standardTouchSources();

// Builds the source with the standard factory and gives it to the world's input system.
// `fallback` is the desktop window's source; headless runs have none.
// Throws engine::InputError like TouchSourceFactory::build.
void installInput(engine::World& world, const InputOptions& options, std::unique_ptr<engine::TouchSource> fallback = nullptr,
                  const std::optional<engine::RecordedRun>& run = std::nullopt,
                  std::optional<engine::TouchRecording> replay = std::nullopt);

// The run is over: closes a recording. Throws engine::InputError if it could not be written whole.
void finishInput(engine::World& world);

}  // namespace app
