/*
 * Builds one run of the game from its options and closes its outputs at the end. The Session
 * constructor gets the content, starts the trace, lets a replay replace the seed and step,
 * installs the systems and loads the start scene. finish then closes the recording, trace and
 * audio and gathers their failures into one exception. The functions after it turn failures and
 * stop signals into exit codes, and runHeadless ties it all together.
 */
#include "app/Session.h"

#include "app/StopSignals.h"
#include "app/TerminalText.h"
#include "app/TraceState.h"
#include "app/result/AttemptResults.h"
#include "app/result/RecordFile.h"
#include "app/sound/AudioFile.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Trace.h"
#include "platform/input/InputError.h"
#include "platform/services/Platform.h"

namespace app {

std::string contentDirectory(const Options& options) {
  return options.contentDir.empty() ? std::string(BR_DEFAULT_CONTENT_DIR) : options.contentDir;
}

std::shared_ptr<engine::ContentLibrary> loadCheckedContent(const Options& options) {
  auto content = engine::ContentLibrary::load(contentDirectory(options));
  auto errors = content->validate();
  // The errors are thrown as one list, so reportStartFailure can print every problem of the
  // content at once.
  if (!errors.empty()) throw engine::ContentErrors(std::move(errors));
  return content;
}

namespace {

engine::Platform platformOf(const Options& options) {
  // A name that does not parse falls back to the platform of the build instead of failing.
  if (auto p = engine::parsePlatform(options.platform)) return *p;
  return engine::buildPlatform();
}

// Recordings made before the hash went byte by byte hold 16 bare hex digits: told apart by the
// prefix, as those cannot be compared.
constexpr std::string_view kHashPrefix = "fnv1a-";

std::string hashWord(std::uint64_t hash) {
  // Six characters of prefix, 16 hex digits and the closing zero make 23.
  char text[23];
  std::snprintf(text, sizeof text, "%s%016llx", kHashPrefix.data(), static_cast<unsigned long long>(hash));
  return text;
}

// A replay takes the seed and step its recording was made with, and says so when they or the
// content differ from this run's. Said on stderr only: the trace of the replay must stay the
// trace of the recorded run.
void followRecordedRun(const engine::TouchRecording& recording, Options& options, const std::string& content) {
  const std::string name = printable(options.input.replay);
  const auto& run = recording.run();
  if (recording.cutLine() != 0)
    std::cerr << "bumper-rush: warning: " << name << ":" << recording.cutLine() << ": the last line is cut (the recording was "
              << "stopped while it was written): replaying the " << recording.frameCount() << " whole frames before it\n";
  if (!run) {
    std::cerr << "bumper-rush: " << name << " does not say which seed and step it was recorded with (an older "
              << "recording): replaying with seed " << options.seed << " and step " << options.step << "\n";
    return;
  }
  if (run->seed != options.seed || run->step != options.step)
    std::cerr << "bumper-rush: replaying " << name << " with the seed " << run->seed << " and step " << run->step
              << " it was recorded with\n";
  // Changes the caller's options in place. The constructor passes its own copy and reads the seed
  // and step from it only afterwards, for the random numbers, the recorded run and each frame.
  options.seed = run->seed;
  options.step = run->step;
  if (!run->content.starts_with(kHashPrefix))
    std::cerr << "bumper-rush: " << name << " holds an older kind of content hash: its content is not compared\n";
  else if (run->content != content)
    std::cerr << "bumper-rush: warning: " << name << " was recorded with other content (" << run->content << ", now " << content
              << "): the replay may not follow the recorded run\n";
}

void startTrace(const Options& options) {
  auto& trace = engine::Trace::instance();
  // The trace is shared by the whole process, so one still open from an earlier session is closed
  // before this run sets its own. A sink wins over a file name; with neither, the function returns
  // before a log observer is set.
  trace.close();
  if (options.traceSink) trace.setSink(options.traceSink);
  else if (options.traceFile.empty()) return;
  else if (!trace.openFile(options.traceFile))
    throw std::runtime_error("cannot write the trace file '" + options.traceFile + "'");
  engine::setLogObserver([](engine::LogLevel level, std::string_view text) {
    engine::Trace::instance().write("log", {{"level", engine::logLevelName(level)}, {"text", text}});
  });
}
}  // namespace

Session::Session(const Options& options, std::unique_ptr<engine::TouchSource> touches,
                 std::shared_ptr<engine::ContentLibrary> loaded)
    : options_(options),
      content_(loaded ? std::move(loaded) : loadCheckedContent(options)),
      servicesInUse_(services_, platformOf(options)) {
  startTrace(options_);
  const std::string content = hashWord(content_->contentHash());
  std::optional<engine::TouchRecording> replay;
  if (!options_.input.replay.empty()) {
    replay = engine::TouchRecording::load(options_.input.replay);
    followRecordedRun(*replay, options_, content);
    replayFrames_ = replay->frameCount();
  }
  // Has to follow followRecordedRun, which may have replaced the seed, and to precede the scene
  // load, so that whatever the scene draws at random while loading already comes from this seed.
  engine::Random::seed(options_.seed);
  content_->install(world_);
  world_.setScreenSize({static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)});
  installInput(world_, options_.input, std::move(touches), engine::RecordedRun{options_.seed, options_.step, content},
               std::move(replay));
  if (engine::Trace::instance().active()) world_.addSystem(std::make_unique<TraceStateWriter>(options_.traceEvery));
  if (!options_.audioFile.empty()) audio_ = std::make_unique<AudioFile>(world_, options_.audioFile, options_.mute);
  // Comes last, so the input, trace and audio are in place before the first scene exists.
  world_.loadSceneNow(content_->project().startScene);
}

// Covers a session that ends without finish, for example when a frame throws: the observer and the
// trace are global and would otherwise outlive it.
Session::~Session() {
  engine::setLogObserver({});
  engine::Trace::instance().close();  // a run that failed already has its error
}

void Session::finish() {
  std::string failures;
  try {
    finishInput(world_);
  } catch (const std::runtime_error& e) {
    // Kept rather than thrown on, so that the trace and the audio still get closed after a
    // recording that failed.
    failures = e.what();
  }
  // The observer writes into the trace, so it is taken away before the trace closes.
  engine::setLogObserver({});
  const std::string traceFailure = engine::Trace::instance().close();
  if (!traceFailure.empty()) failures += (failures.empty() ? "" : "\n") + traceFailure;
  const std::string audioFailure = audio_ ? audio_->finish() : std::string();
  if (!audioFailure.empty()) failures += (failures.empty() ? "" : "\n") + audioFailure;
  // The failures are joined with line breaks, which reportStartFailure splits again to give each
  // its own prefixed line.
  if (!failures.empty()) throw std::runtime_error(failures);
}

std::int64_t Session::plannedFrames() const {
  if (options_.frames) return *options_.frames;
  // Rounds up so that a part of a step still gets its frame: 60.5 steps become 61 frames. The
  // small subtraction absorbs rounding noise in the division, so 60.0000000002 gives 60 and not
  // 61.
  if (options_.seconds) return static_cast<std::int64_t>(std::ceil(*options_.seconds / options_.step - 1e-9));
  return replayFrames_;
}

int reportStartFailure(const std::exception& e) {
  if (auto* content = dynamic_cast<const engine::ContentErrors*>(&e)) {
    for (const auto& err : content->errors()) std::cerr << printable(err.format()) << "\n";
  } else {
    // One message can hold several lines, as those from finish do. Splitting comes before
    // printable, which would turn the line breaks into visible codes.
    std::istringstream lines(e.what());
    for (std::string line; std::getline(lines, line);) std::cerr << "bumper-rush: " << printable(line) << "\n";
  }
  return 2;
}

int finishStoppedRun(Session& session, std::int64_t frames) {
  try {
    session.finish();
  } catch (const std::runtime_error& e) {
    // The returned code is dropped on purpose: the failure is printed, but the run still exits
    // with the status of its signal.
    reportStartFailure(e);
  }
  return reportStopped(frames);
}

void finishRun(Session& session, std::int64_t frames) {
  engine::logInfo("ran " + std::to_string(frames) + " frames of scene '" + session.world().activeSceneName() + "'");
  session.finish();
}

int runHeadless(const Options& options) {
  try {
    Session session(options);
    // A headless run keeps a record only where --best says.
    if (!options.bestFile.empty())
      session.world().addSystem(std::make_unique<AttemptResults>(std::make_unique<RecordFile>(options.bestFile), nullptr));
    // With no frames, seconds or replay to set a length, the run takes 600 frames, which is ten
    // seconds at the default step of 1/60.
    const std::int64_t frames = session.plannedFrames() > 0 ? session.plannedFrames() : 600;
    std::int64_t ran = 0;
    // The signal is looked at between frames, so a frame under way is completed. One that arrives
    // during the last frame still ends the run as stopped.
    for (; ran < frames && !stopSignal(); ++ran) session.step();
    if (stopSignal()) return finishStoppedRun(session, ran);
    finishRun(session, frames);
    return 0;
  } catch (const std::runtime_error& e) {
    return reportStartFailure(e);
  }
}

}  // namespace app
