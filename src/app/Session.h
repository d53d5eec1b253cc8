#pragma once
#include <memory>
#include <string>

#include "app/Options.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/input/TouchSource.h"
#include "platform/services/LogBackend.h"
#include "platform/services/Services.h"

namespace app {

class AudioFile;

// A running game: the content, the world, and the start scene loaded. Shared by the headless
// loop, the desktop loop, tests and benchmarks.
class Session {
 public:
  // Throws engine::ContentErrors when the content is broken, std::runtime_error when the trace
  // or audio file cannot be written.
  // `touches` is the window's touch source on the desktop; headless runs pass none.
  // `content` comes from loadCheckedContent when it was loaded beforehand (the page loads it in a
  // task of its own); none: it is loaded here.
  explicit Session(const Options& options, std::unique_ptr<engine::TouchSource> touches = nullptr,
                   std::shared_ptr<engine::ContentLibrary> content = nullptr);
  ~Session();

  engine::World& world() { return world_; }
  const engine::ContentLibrary& content() const { return *content_; }
  const Options& options() const { return options_; }
  // The services backend of the run; the desktop loop watches its vibrations.
  engine::LocalServices& services() { return services_; }

  // Runs one frame at the fixed step.
  void step() { world_.frame(options_.step); }
  // The run is over: closes the recording, the trace and the audio. Throws std::runtime_error when
  // one did not reach its file whole, a line for each.
  void finish();
  // Frames to run for the options' --frames or --seconds, else a replay's frames (0 means run
  // until stopped).
  std::int64_t plannedFrames() const;

 private:
  Options options_;
  std::shared_ptr<engine::ContentLibrary> content_;
  engine::LogBackend services_;
  engine::ScopedServices servicesInUse_;
  engine::World world_;
  std::unique_ptr<AudioFile> audio_;  // --audio
  std::int64_t replayFrames_ = 0;
};

// The content directory: the option, else the source tree's content folder.
std::string contentDirectory(const Options& options);
// The options' content, loaded and checked. Throws engine::ContentErrors when it is broken.
std::shared_ptr<engine::ContentLibrary> loadCheckedContent(const Options& options);

// The end of a run of a set number of frames: logs how many frames ran, then closes the
// recording and the trace (throws like Session::finish). The headless loop and the web page end
// their runs alike.
void finishRun(Session& session, std::int64_t frames);

// The end of a run a stop signal cut short: closes the recording and the trace, saying what did
// not reach its file, says which signal stopped it and returns 128 + signal.
int finishStoppedRun(Session& session, std::int64_t frames);

// Loads and checks the content, runs the headless loop and returns the exit code (128 + signal
// when a stop signal stopped it).
int runHeadless(const Options& options);
// Opens the window and plays; without a display it says so and runs headless.
int runDesktop(const Options& options);
// Prints a content or start-up failure and returns the exit code for it.
int reportStartFailure(const std::exception& e);

}  // namespace app
