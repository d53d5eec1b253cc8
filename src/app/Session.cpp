#include "app/Session.h"

#include "app/TraceState.h"

#include <cmath>
#include <iostream>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/input/InputError.h"
#include "platform/core/Trace.h"
#include "platform/services/Platform.h"

namespace app {

std::string contentDirectory(const Options& options) {
  return options.contentDir.empty() ? std::string(BR_DEFAULT_CONTENT_DIR) : options.contentDir;
}

namespace {
std::shared_ptr<engine::ContentLibrary> loadChecked(const Options& options) {
  auto content = engine::ContentLibrary::load(contentDirectory(options));
  auto errors = content->validate();
  if (!errors.empty()) throw engine::ContentErrors(std::move(errors));
  return content;
}

engine::Platform platformOf(const Options& options) {
  if (auto p = engine::parsePlatform(options.platform)) return *p;
  return engine::buildPlatform();
}

void startTrace(const Options& options) {
  auto& trace = engine::Trace::instance();
  trace.close();
  if (options.traceSink) trace.setSink(options.traceSink);
  else if (options.traceFile.empty()) return;
  else if (!trace.openFile(options.traceFile)) throw std::runtime_error("cannot write the trace file '" + options.traceFile + "'");
  engine::setLogObserver([](engine::LogLevel level, std::string_view text) {
    engine::Trace::instance().write("log", {{"level", engine::logLevelName(level)}, {"text", text}});
  });
}
}  // namespace

Session::Session(const Options& options, std::unique_ptr<engine::TouchSource> touches)
    : options_(options), content_(loadChecked(options)), servicesInUse_(services_, platformOf(options)) {
  startTrace(options_);
  engine::Random::seed(options_.seed);
  content_->install(world_);
  world_.setScreenSize({static_cast<float>(options_.screenWidth), static_cast<float>(options_.screenHeight)});
  installInput(world_, options_.input, std::move(touches));
  if (engine::Trace::instance().active()) world_.addSystem(std::make_unique<TraceStateWriter>(options_.traceEvery));
  world_.loadSceneNow(content_->project().startScene);
}

Session::~Session() {
  engine::setLogObserver({});
  engine::Trace::instance().close();
}

std::int64_t Session::plannedFrames() const {
  if (options_.frames) return *options_.frames;
  if (options_.seconds) return static_cast<std::int64_t>(std::ceil(*options_.seconds / options_.step - 1e-9));
  return 0;
}

int reportStartFailure(const std::exception& e) {
  if (auto* content = dynamic_cast<const engine::ContentErrors*>(&e)) {
    for (const auto& err : content->errors()) std::cerr << err.format() << "\n";
  } else {
    std::cerr << "bumper-rush: " << e.what() << "\n";
  }
  return 2;
}

void finishRun(engine::World& world, std::int64_t frames) {
  finishInput(world);
  engine::logInfo("ran " + std::to_string(frames) + " frames of scene '" + world.activeSceneName() + "'");
}

int runHeadless(const Options& options) {
  try {
    Session session(options);
    const std::int64_t frames = session.plannedFrames() > 0 ? session.plannedFrames() : 600;
    for (std::int64_t i = 0; i < frames; ++i) session.step();
    finishRun(session.world(), frames);
    return 0;
  } catch (const std::runtime_error& e) {
    return reportStartFailure(e);
  }
}

}  // namespace app
