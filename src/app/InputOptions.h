#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/input/TouchSource.h"

namespace CLI {
class App;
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
  using Maker = std::function<std::unique_ptr<engine::TouchSource>()>;
  void addNamedSource(const std::string& name, Maker make) { named_[name] = std::move(make); }

  // --replay, else --input, else `fallback` (the window on desktop, no touches headless), wrapped
  // in a recorder with --record. Throws engine::InputError for a file that cannot be read or
  // written, naming it (a bad script line: "file:line: what").
  std::unique_ptr<engine::TouchSource> build(const InputOptions& options,
                                             std::unique_ptr<engine::TouchSource> fallback) const;

 private:
  std::map<std::string, Maker> named_;
};

}  // namespace app
