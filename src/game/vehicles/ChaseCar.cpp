/*
 * Drives a pursuer on its own path follower and charges the player for being caught. At start it
 * takes on the player's follow speed and subscribes to a contact relay. Each frame of a started
 * game turns the gap to the player into a target speed, eases the follower towards it and drifts
 * sideways after the player. A catch sets a guard timer, which the frame step counts down.
 */
#include "game/vehicles/ChaseCar.h"

#include <algorithm>

#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "game/vehicles/ChaseSpeed.h"
#include "game/vehicles/LabelTexts.h"
#include "game/vehicles/MainCar.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"

void ChaseCar::onStart() {
  myselfFollower->followSpeed = Manager::instance->mainCarFollower->followSpeed;
  const engine::Ref<ChaseCar> self(this);
  // Whatever the relay reports is a catch; the scene decides what can touch that trigger.
  targetCarBody->OnCarCollisionEnter.add([self](engine::Collider&) {
    if (self) self->caught();
  });
}

void ChaseCar::onFrame() {
  const Manager& m = *Manager::instance;
  if (!m.isGameStarted) return;
  const float dt = engine::time().deltaTime;
  const float playerSpeed = m.mainCarFollower->followSpeed;

  // Both positions in the frame the player's car moves in.
  const engine::Transform& player = targetMainCar->transform();
  const engine::Vec3 own = transform().position();
  const engine::Vec3 ownInPlayerFrame = player.parent() ? player.parent()->inverseTransformPoint(own) : own;
  // Positive while the player is ahead: player at z 30 and pursuer at 5 give 25, the 1.05 tier.
  const float gap = player.localPosition().z - ownInPlayerFrame.z;
  float target = chaseTargetSpeed(gap, playerSpeed, m.totalMoveLength, m.isTap);

  mainCarCollidedGuardSeconds -= dt;
  if (mainCarCollidedGuardSeconds > 0.0f) {
    // Replaces the gap's answer and skips the floor, so a player at 90 gives 72 here, not 80.
    target = kGuardedSpeedFactor * playerSpeed;
  } else {
    mainCarCollidedGuardSeconds = 0.0f;
    target = std::max(target, kSpeedFloor);
  }
  // The clamp stops a long frame from overshooting; at 0.02 s a tenth of the difference is closed.
  const float k = std::clamp(kSpeedResponse * dt, 0.0f, 1.0f);
  myselfFollower->followSpeed += (target - myselfFollower->followSpeed) * k;

  const float band = kLateralBand * Manager::CarParameter::moveMaxX;
  const float aim = std::clamp(player.localPosition().x, -band, band);
  engine::Vec3 p = transform().localPosition();
  p.x += (aim - p.x) * std::clamp(dt, 0.0f, 1.0f);
  transform().setLocalPosition(p);
}

void ChaseCar::caught() {
  // The relay raises again on every physics step of a contact, so without this one touch would
  // cost five seconds many times over.
  if (mainCarCollidedGuardSeconds > 0.0f) return;
  mainCarCollidedGuardSeconds = kGuardSeconds;
  Manager& m = *Manager::instance;
  m.crashContinueCount = 0.0f;
  m.crashContinueTimer = 0.0f;
  m.countdownSeconds -= kCatchPenaltySeconds;
  targetMainCar->ShowText(LabelTexts::caught, engine::kMagenta, 1.0f, false);
  for (const float delay : {0.0f, 0.2f, 0.4f, 0.6f}) m.vibManager->add(delay, VibrationUtility::MiddleVibration, false);
  startSequence(targetMainCar->Buffeting(5, 6.0f, 0.05f));
}

ENGINE_REGISTER_COMPONENT(ChaseCar, [](engine::Fields<ChaseCar>& f) {
  f.field("targetMainCar", &ChaseCar::targetMainCar);
  f.field("myselfFollower", &ChaseCar::myselfFollower);
  f.field("targetCarBody", &ChaseCar::targetCarBody);
})
