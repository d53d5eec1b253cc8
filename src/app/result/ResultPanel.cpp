#include "app/result/ResultPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/overlay/OverlayText.h"
#include "app/result/AttemptResults.h"
#include "game/play/Manager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace app {

namespace {
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr engine::Color kShade{0.04f, 0.05f, 0.1f, 0.9f};
constexpr double kPopSeconds = 0.45;

std::string seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

std::string rams(int n) { return std::to_string(n) + (n == 1 ? " RAM" : " RAMS"); }

// Grows past its size and settles, then breathes a little so the eye stays on it.
float pop(double t) {
  if (t < 0.0) return 0.0f;
  if (t < kPopSeconds) {
    const double u = t / kPopSeconds - 1.0;  // an overshoot of a quarter at two thirds of the way
    return static_cast<float>(1.0 + 4.0 * u * u * u + 3.0 * u * u);
  }
  return 1.0f + 0.04f * static_cast<float>(std::sin((t - kPopSeconds) * 4.0));
}

void resultBlock(const AttemptResults& results, const engine::World& world, OverlayText& o) {
  const Manager& m = *Manager::instance;
  // Under the retry button, wherever the panel puts it.
  float top = o.fromMiddle(-220.0f).y;
  if (m.gameOverRetryButton)
    if (const auto* rect = m.gameOverRetryButton->getComponent<engine::UiRect>())
      top = rect->screenRect().yMin() - 30.0f * o.scale();
  const float k = o.scale();
  const float x = o.fromMiddle(0.0f).x;
  const AttemptResult& r = results.result();
  const PlayerRecord& best = results.record();
  const float height = 330.0f * k;
  o.box({x - 450.0f * k, top - height, 900.0f * k, height}, kShade);
  o.text(rams(r.rams), {x, top - 70.0f * k}, 84.0f, kWhite);
  o.text("Level " + std::to_string(r.level) + "    " + seconds(r.seconds), {x, top - 150.0f * k}, 52.0f, kWhite);
  if (results.newBest()) {
    const float grow = pop(results.secondsShown(world));
    if (grow > 0.0f) o.text("NEW BEST!", {x, top - 235.0f * k}, 72.0f, kGold, grow);
    o.text("was " + rams(results.bestBefore().bestRams), {x, top - 300.0f * k}, 40.0f, kGold);
  } else {
    o.text("BEST  " + rams(best.bestRams), {x, top - 235.0f * k}, 56.0f, kGold);
    o.text("Level " + std::to_string(best.bestLevel) + "    " + seconds(best.bestSeconds), {x, top - 300.0f * k}, 40.0f, kGold);
  }
}
}  // namespace

void drawResults(const AttemptResults& results, const engine::World& world, OverlayText& overlay) {
  const Manager* m = Manager::instance.get();
  if (!m || !m->sceneObject().activeWithParents()) return;
  if (results.resultShown()) {
    resultBlock(results, world, overlay);
  } else if (!results.touched() && results.record().hasBest()) {
    const float k = overlay.scale();
    const engine::Vec2 foot(overlay.fromMiddle(0.0f).x, 60.0f * k);
    overlay.box({foot.x - 280.0f * k, foot.y - 40.0f * k, 560.0f * k, 80.0f * k}, kShade);
    overlay.text("BEST  " + rams(results.record().bestRams), foot, 48.0f, kGold);
  }
}

}  // namespace app
