#include "app/Autopilot.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "app/RoadAhead.h"
#include "app/TrafficCars.h"
#include "game/play/Manager.h"
#include "platform/core/World.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"

namespace app {
namespace {

constexpr int kFinger = 0;

// The number the generator gave the car ("OtherCar_017" is 17).
int carNumber(const engine::SceneObject& root) {
  const std::string_view name = root.name();
  const auto underscore = name.rfind('_');
  int n = 0;
  if (underscore != std::string_view::npos) std::from_chars(name.data() + underscore + 1, name.data() + name.size(), n);
  return n;
}

// The loop the player's road makes, asked once a frame rather than once a car.
float loopLengthOf(const engine::PathFollower& follower) {
  const engine::Path* path = follower.path.get();
  return follower.loops() && path ? path->length() : 0.0f;
}

}  // namespace

float Autopilot::fingerXFor(float lateral, float moveMaxX, float screenWidth) {
  const float item3 = moveMaxX > 0.0f ? lateral / (2.0f * moveMaxX) : 0.0f;
  return std::clamp((0.5f + 0.5f * item3) * screenWidth, 0.0f, screenWidth - 1.0f);
}

int Autopilot::hitEvery() const {
  const double driven = now_ - attemptStart_;
  if (driven < kFreshSeconds) return 0;
  const int tired = static_cast<int>((driven - kFreshSeconds) / kTiringSeconds);
  return std::max(kHitEveryTired, kHitEveryFresh - tired);
}

float Autopilot::steeringTarget(const Manager& m) {
  const float current = m.carObjectParent ? m.carObjectParent->transform().localPosition().x : 0.0f;
  const engine::PathFollower* player = m.mainCarFollower.get();
  if (!player) return current;

  // The nearest car ahead that is still on the road.
  const OtherCar3* target = nullptr;
  float nearest = kLookAhead;
  const float loopLength = loopLengthOf(*player);
  forEachTrafficCar(m, [&](const OtherCar3& car) {
    if (car.isCrashed || !car.follower) return;
    const float ahead = aheadOf(car.follower->distance(), player->distance(), loopLength);
    if (ahead > 0.0f && ahead < nearest) {
      nearest = ahead;
      target = &car;
    }
  });
  if (!target) return current;

  // A car met nose-on stays on the road; once it has cost its hit, it is rammed like the rest.
  const int number = carNumber(target->sceneObject());
  if (m.damageCount > damageSeen_) hitCar_ = aimedNoseOn_;
  damageSeen_ = m.damageCount;
  const float reach = Manager::CarParameter::moveMaxX;
  const float carX = target->positionX;
  const int every = hitEvery();
  aimedNoseOn_ = every > 0 && number % every == 0 && number != hitCar_ ? number : -1;
  if (aimedNoseOn_ >= 0) return std::clamp(carX, -reach, reach);
  // Graze it on the side we are on, unless the road's edge leaves no room there.
  float aim = current >= carX ? carX + kRamOffset : carX - kRamOffset;
  if (std::fabs(aim) > reach) aim = current >= carX ? carX - kRamOffset : carX + kRamOffset;
  // The steering closes a fixed share of the way each frame: lead it on a long way across.
  return std::clamp(aim + (aim - current), -reach, reach);
}

void Autopilot::drive(const Manager& m, engine::Vec2 screen) {
  const engine::Vec2 finger{fingerXFor(steeringTarget(m), Manager::CarParameter::moveMaxX, screen.x), 0.25f * screen.y};
  if (fingers_.isDown(kFinger)) fingers_.move(kFinger, finger);
  else fingers_.down(kFinger, finger);
}

void Autopilot::tapRetry(const Manager& m, double time, engine::Vec2) {
  if (panelSince_ < 0.0) panelSince_ = time;
  if (tapped_ || time - panelSince_ < kRetryPause || !m.gameOverRetryButton) return;
  const engine::UiRect* rect = m.gameOverRetryButton->getComponent<engine::UiRect>();
  if (!rect) return;
  const engine::Rect r = rect->screenRect();
  fingers_.down(kFinger, {r.x + 0.5f * r.width, r.y + 0.5f * r.height});
  fingers_.up(kFinger);  // down and up between two frames: a tap
  tapped_ = true;
}

void Autopilot::lift() {
  if (fingers_.isDown(kFinger)) fingers_.up(kFinger);
}

void Autopilot::sample(double time, engine::TouchList& out) {
  const engine::Vec2 screen{static_cast<float>(out.screenWidth), static_cast<float>(out.screenHeight)};
  Manager* m = Manager::instance.get();
  now_ = time;
  if (m != attempt_.get()) {
    attempt_ = m;
    attemptStart_ = time;
  }
  if (m && m->gameOverPanel && m->gameOverPanel->activeWithParents()) {
    lift();
    tapRetry(*m, time, screen);
  } else {
    panelSince_ = -1.0;
    tapped_ = false;
    if (m && !m->gameEnded()) drive(*m, screen);
    else lift();
  }
  fingers_.sample(out);
}

}  // namespace app
