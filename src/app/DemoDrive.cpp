/*
 * Steps a Session frame by frame and keeps the last HUD texts of the tutorial and of the normal
 * attempt for a printed summary. After each step observe reads the shared Manager::instance and
 * updates attemptLost, which ends the loop in runDemoDrive. The loop also ends at the frame limit
 * or on a stop signal.
 */
#include "app/DemoDrive.h"

#include <cmath>
#include <iomanip>
#include <iostream>

#include "app/Session.h"
#include "app/StopSignals.h"
#include "app/result/AttemptResults.h"
#include "game/play/Manager.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace app {

namespace {

std::string shown(const engine::Ref<engine::UiText>& text) { return text ? text->text : std::string("-"); }

// A normal attempt has been lost once its game-over panel is up.
bool attemptLost() {
  const Manager* m = Manager::instance.get();
  return m && !m->isTutorialMode && m->gameEnded() && m->gameOverPanel && m->gameOverPanel->activeWithParents();
}

void printAttempt(std::ostream& out, const char* title, const AttemptSummary& a, bool withLevel) {
  out << title << "\n";
  if (!a.played) {
    out << "  not played\n";
    return;
  }
  out << "  rams:           " << a.rams << "\n"
      << "  hits:           " << a.hits << "\n";
  if (withLevel) out << "  level reached:  " << a.level << "\n";
  out << "  time left:      " << a.timeLeft << "\n"
      << "  seconds played: " << std::fixed << std::setprecision(1) << a.seconds << "\n";
}

}  // namespace

void DriveSummary::observe(const engine::World& world) {
  const Manager* m = Manager::instance.get();
  if (!m) return;
  AttemptSummary& a = m->isTutorialMode ? tutorial : attempt;
  const double now = world.time().unscaledTime;
  // The first frame seen has already been played, so the start lies one step back: at time 5.0
  // with a step of 0.1 it is 4.9, and seconds begins at 0.1.
  if (!a.played) attemptStart_ = now - world.time().unscaledStep;
  a.played = true;
  a.rams = shown(m->crashText);
  a.hits = shown(m->damageText);
  a.level = shownLevel();
  a.timeLeft = shown(m->countdownText);
  a.seconds = now - attemptStart_;
  // The qualified name is needed because the member attemptLost hides the function inside this
  // class.
  attemptLost = ::app::attemptLost();
}

void printSummary(std::ostream& out, const DriveSummary& s) {
  out << "Demo drive " << (s.attemptLost ? "over: the countdown ran out" : "stopped before the attempt ended") << "\n";
  printAttempt(out, "Tutorial", s.tutorial, false);
  printAttempt(out, "Attempt", s.attempt, true);
}

int runDemoDrive(const Options& given) {
  Options options = given;
  if (options.input.input.empty() && options.input.replay.empty()) options.input.input = kAutopilotSource;
  try {
    Session session(options);
    DriveSummary summary;
    std::int64_t frames = session.plannedFrames();
    // With no planned length the time limit becomes a frame count, rounded up: 600 seconds at a
    // step of 1/60 give 36000 frames.
    if (frames <= 0) frames = static_cast<std::int64_t>(std::ceil(kDemoDriveMaxSeconds / options.step));
    std::int64_t ran = 0;
    for (; ran < frames && !summary.attemptLost && !stopSignal(); ++ran) {
      session.step();
      summary.observe(session.world());
    }
    // Read once, so a signal that arrives during finish or the printing cannot mix the two ways of
    // ending.
    const bool stopped = stopSignal() != 0;
    if (!stopped) session.finish();
    printSummary(std::cout, summary);
    return stopped ? finishStoppedRun(session, ran) : 0;
  } catch (const std::runtime_error& e) {
    return reportStartFailure(e);
  }
}

}  // namespace app
