#pragma once
// The game as the play benchmarks run it: the shipped content, headless, the autopilot at the
// wheel, past the tutorial and into a normal attempt. One per process, made on first use.
#include "app/Session.h"
#include "game/play/Manager.h"
#include "platform/core/Log.h"

namespace bench {

inline bool inNormalPlay() {
  const Manager* m = Manager::instance.get();
  return m && !m->isTutorialMode && m->isGameStarted && !m->gameEnded();
}

inline app::Session& normalPlaySession() {
  static app::Session* session = [] {
    engine::setLogThreshold(engine::LogLevel::Warning);
    app::Options options;
    options.headless = true;
    options.input.input = app::kAutopilotSource;
    auto* s = new app::Session(options);  // lives until the process ends
    while (!inNormalPlay()) s->step();
    return s;
  }();
  return *session;
}

}  // namespace bench
