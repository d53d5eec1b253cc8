#include "app/DemoDrive.h"

#include <cmath>
#include <iomanip>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/Session.h"
#include "game/play/Manager.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace app {

void DriveSummary::count(std::string_view line) {
  // Most lines are state snapshots and logs; only labels and analytics count.
  const bool label = line.find(R"("type":"label")") != std::string_view::npos;
  const bool analytics = line.find(R"("type":"analytics")") != std::string_view::npos;
  if (!label && !analytics) return;
  const auto event = nlohmann::json::parse(line, nullptr, false);
  if (!event.is_object()) return;
  if (label) {
    const std::string text = event.value("text", "");
    if (text == "+1sec" || text == "Good!") ++rams;
    else if (text == "-3sec" || text == "Bad!") ++hits;
    else if (text == "-5sec") ++catches;
  } else if (event.value("call", "") == "progression" && event.value("status", "") == "complete") {
    ++levelsCompleted;
  }
}

void printSummary(std::ostream& out, const DriveSummary& s) {
  out << "Demo drive " << (s.attemptLost ? "over: the countdown ran out" : "stopped before the attempt ended") << "\n"
      << "  levels completed: " << s.levelsCompleted << "\n"
      << "  rams:             " << s.rams << "\n"
      << "  hits:             " << s.hits << "\n"
      << "  catches:          " << s.catches << "\n"
      << "  seconds played:   " << std::fixed << std::setprecision(1) << s.secondsPlayed << "\n";
}

namespace {

// A normal attempt has been lost once its game-over panel is up.
bool attemptLost() {
  const Manager* m = Manager::instance.get();
  return m && !m->isTutorialMode && m->gameEnded() && m->gameOverPanel && m->gameOverPanel->activeInHierarchy();
}

}  // namespace

int runDemoDrive(const Options& given) {
  Options options = given;
  if (options.input.input.empty() && options.input.replay.empty()) options.input.input = kAutopilotSource;
  // The summary is the output; the service calls and game log lines still reach the trace.
  engine::setLogThreshold(engine::LogLevel::Warning);
  try {
    Session session(options);
    DriveSummary summary;
    // The trace file, if any, keeps getting every line; the summary reads them too.
    engine::Trace::instance().setSink([&summary](const std::string& line) { summary.count(line); });

    std::int64_t frames = session.plannedFrames();
    if (frames <= 0) frames = static_cast<std::int64_t>(std::ceil(kDemoDriveMaxSeconds / options.step));
    for (std::int64_t i = 0; i < frames && !summary.attemptLost; ++i) {
      session.step();
      summary.attemptLost = attemptLost();
    }
    finishInput(session.world());
    summary.secondsPlayed = session.world().time().unscaledTime;
    printSummary(std::cout, summary);
    return 0;
  } catch (const std::runtime_error& e) {
    return reportStartFailure(e);
  }
}

}  // namespace app
