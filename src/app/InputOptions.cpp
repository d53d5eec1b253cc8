/*
 * Declares the touch options and builds the source that feeds a run's touches. installInput takes
 * the standard factory, lets build choose a replay, a named source, a script or the fallback in
 * that order, and hands the result to the world's InputSystem. finishInput closes the input when
 * the run is over.
 */
#include "app/InputOptions.h"

#include <CLI/CLI.hpp>
#include <filesystem>

#include "app/Autopilot.h"

#include "platform/core/World.h"
#include "platform/input/InputError.h"
#include "platform/input/InputSystem.h"
#include "platform/input/RecordingTouchSource.h"
#include "platform/input/ReplayTouchSource.h"
#include "platform/input/ScriptTouchSource.h"

namespace app {

namespace {
// A folder would read as an empty script: say so instead.
CLI::Validator notAFolder(const std::string& expected) {
  // The returned text is the error, and an empty string accepts the path. A path that does not
  // exist passes here, since it is no directory.
  return CLI::Validator(
      [expected](const std::string& path) {
        std::error_code error;
        return std::filesystem::is_directory(path, error) ? "'" + path + "' is a directory; expected " + expected : std::string();
      },
      "");
}
}  // namespace

void addInputOptions(CLI::App& cli, InputOptions& options) {
  CLI::Option* input = cli.add_option("--input", options.input,
                                      "Touch script to play (lines 'T down X Y', 'T move X Y', 'T up'; X Y in pixels of the "
                                      "screen in use), or 'autopilot' (default: the window's mouse and touches; none headless)")
                           ->type_name("FILE")
                           ->check(notAFolder("a touch script or 'autopilot'"));
  cli.add_option("--record", options.record, "Record the run's touches to FILE (default: none)")->type_name("FILE");
  CLI::Option* replay = cli.add_option("--replay", options.replay, "Replay the touches recorded in FILE (default: none)")
                            ->type_name("FILE")
                            ->check(notAFolder("a touch recording"));
  input->excludes(replay);
}

std::unique_ptr<engine::TouchSource> TouchSourceFactory::build(const InputOptions& options, engine::World& world,
                                                               std::unique_ptr<engine::TouchSource> fallback,
                                                               const std::optional<engine::RecordedRun>& run,
                                                               std::optional<engine::TouchRecording> replay) const {
  // Keeps the rule that CLI11 enforces on the command line for an InputOptions filled in some
  // other way.
  if (!options.input.empty() && !options.replay.empty()) throw engine::InputError("--input and --replay cannot be used together");

  std::unique_ptr<engine::TouchSource> source;
  if (!options.replay.empty()) {
    // A recording the caller has loaded is moved in and the file is not read again.
    source =
        std::make_unique<engine::ReplayTouchSource>(replay ? std::move(*replay) : engine::TouchRecording::load(options.replay));
  } else if (auto named = named_.find(options.input); named != named_.end()) {
    // Names are looked up before files, so a script called autopilot needs a path such as
    // "./autopilot" to be played.
    source = named->second(world);
  } else if (options.input == kAutopilotSource) {
    // Reached only when this factory has no maker under that name; without this branch the word
    // would be opened as a script file.
    throw engine::InputError(std::string("--input ") + kAutopilotSource + ": no autopilot in this build");
  } else if (!options.input.empty()) {
    source = std::make_unique<engine::ScriptTouchSource>(engine::TouchScript::load(options.input));
  } else {
    // A null fallback is replaced by a source without touches, so the input system still receives
    // an object.
    source = fallback ? std::move(fallback) : std::make_unique<engine::NoTouchSource>();
  }

  // Wrapping comes last, so whichever source was chosen can be recorded. The recorder takes
  // ownership of it.
  if (!options.record.empty()) source = std::make_unique<engine::RecordingTouchSource>(std::move(source), options.record, run);
  return source;
}

TouchSourceFactory standardTouchSources() {
  TouchSourceFactory factory;
  // The autopilot is made only when build finds its name in --input, with the world given to
  // build.
  factory.addNamedSource(kAutopilotSource, [](engine::World& world) { return std::make_unique<Autopilot>(world); });
  return factory;
}

void installInput(engine::World& world, const InputOptions& options, std::unique_ptr<engine::TouchSource> fallback,
                  const std::optional<engine::RecordedRun>& run, std::optional<engine::TouchRecording> replay) {
  world.system<engine::InputSystem>().setSource(
      standardTouchSources().build(options, world, std::move(fallback), run, std::move(replay)));
}

void finishInput(engine::World& world) {
  // A world without an input system is accepted, and nothing happens then.
  if (auto* input = world.findSystem<engine::InputSystem>()) input->finish();
}

}  // namespace app
