/*
 * Turns a contact with the player's car into a scored crash and then throws the traffic car off
 * the road. A relay component on the car body reports contacts, which are filtered by layer and
 * latched before CrashType2 does the scoring through the shared Manager. CrashType2 then starts
 * the sequence that spawns effects, shows the label and slides the body away, and it schedules the
 * car's removal. The root keeps following the path meanwhile, because spin and slide are applied
 * to the body in its parent's space. Manager::instance must exist before the first frame, and
 * targetCarObj must be assigned before onStart.
 */
#include "game/traffic/OtherCar3.h"

#include "game/flow/GameManager.h"
#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "game/traffic/ObjectText.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/LabelTexts.h"
#include "game/vehicles/MainCar.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/physics/MeshCollider.h"

namespace {
constexpr float kBonusSeconds = 1.0f;
constexpr float kChainSeconds = 0.5f;
constexpr float kGameClearDelay = 1.5f;
constexpr float kCrashedSpeedFactor = 0.9999f;
constexpr float kRammedSpeedFactor = 0.95f;
constexpr float kLabelSeconds = 0.5f;
}  // namespace

void OtherCar3::onStart() {
  // Listeners can go on at once: the relay's events exist from its construction.
  CarBody& body = targetCarObj->addComponent<CarBody>();
  // The listeners hold a Ref, not a bare this, so a contact reported after this component is gone
  // finds it empty and does nothing.
  const engine::Ref<OtherCar3> self(this);
  body.OnCarCollisionEnter.add([self](engine::Collider& other) {
    if (self) self->contactBegin(other);
  });
  body.OnCarCollisionExit.add([self](engine::Collider& other) {
    if (self) self->contactEnd(other);
  });
  follower = getComponent<engine::PathFollower>();
  // The trigger box the generator fitted defines the contact volume, not the template's mesh.
  if (auto* mesh = targetCarObj->getComponent<engine::MeshCollider>()) mesh->setEnabled(false);
}

// Only the player's layer counts. The latch is set before CrashType2 is called, so a contact that
// arrives during the cooldown is used up too and has to end before it can count again.
void OtherCar3::contactBegin(engine::Collider& other) {
  const int layer = other.sceneObject().layer();
  if (layer == groundLayer || layer == carSensorLayer) return;
  if (layer != mainCarLayer) return;
  // The relay repeats the contact every physics step; only the first one counts.
  if (isThisCarCollided) return;
  isThisCarCollided = true;
  CrashType2(other);
}

void OtherCar3::contactEnd(engine::Collider& other) {
  const int layer = other.sceneObject().layer();
  if (layer == groundLayer || layer == carSensorLayer) return;
  if (layer == mainCarLayer) isThisCarCollided = false;
}

void OtherCar3::onFrame() {
  const Manager& m = *Manager::instance;
  // Cars stand still until the generator has placed the whole set, so none drives off while others
  // are still being made.
  follower->followSpeed = m.isAllOtherCarGenerated ? speed : 0.0f;
  // followSpeed was just rebuilt from speed, so the factor does not compound over frames: a speed
  // of 100 gives 99.99 on each of them.
  if (isCrashed) follower->followSpeed *= kCrashedSpeedFactor;
  crashTimer -= engine::time().deltaTime;
  // Parks the timer at -1 once it has run out, so it does not count down without end.
  if (crashTimer <= 0.0f) crashTimer = -1.0f;
}

// Ignores hits during the cooldown. Otherwise it updates the score first and starts the sequence
// last, since the sequence's opening part runs at once and already reads Manager.
void OtherCar3::CrashType2(engine::Collider& other) {
  if (crashTimer > 0.0f) return;
  crashTimer = kCrashCoolDown;
  isCrashed = true;
  Manager& m = *Manager::instance;
  if (!m.isTutorialMode) m.countdownSeconds += kBonusSeconds;
  // The cap comes after the bonus: with half a second of room left, a crash adds only that half
  // second.
  if (m.countdownSeconds > Manager::countdownMaxSecond) m.countdownSeconds = Manager::countdownMaxSecond;
  m.crashTotalCount += 1;
  m.crashContinueCount += 1.0f;
  m.crashContinueTimer = kChainSeconds;
  if (m.crashTotalCount >= m.clearCrashOtherCarNum) m.OnGameClear.raise(kGameClearDelay);
  targetCarObj->setLayer(crashCarLayer);
  follower->followSpeed = m.mainCarFollower->followSpeed * kRammedSpeedFactor;
  isThisCarCollided = true;
  startSequence(crashRotationAndSideout(other));
  world().destroy(sceneObject(), kRemoveAfter);
}

engine::Sequence OtherCar3::crashRotationAndSideout(engine::Collider& other) {
  // Everything up to the first wait runs inside CrashType2; `other` is not touched after it.
  float spin = 1.0f;
  // The upper end is exclusive, so the draw is 0 or 1 and picks the direction of the spin.
  if (engine::Random::range(0, 2) == 1) spin = -1.0f;

  // Away from the side the player came from; dead level pushes towards the side the car is on.
  engine::Transform& body = targetCarObj->transform();
  // Both x values must be in the space of the body's parent, or a bend in the road would swap left
  // and right. With the car at 5 and the hitter at 3, side is 1 and the car slides to larger x.
  // Level at x = 0 gives -1.
  const float bx = body.localPosition().x;
  const engine::Vec3 hitter = other.transform().position();
  const float ox = body.parent() ? body.parent()->inverseTransformPoint(hitter).x : hitter.x;
  float side;
  if (ox < bx) side = 1.0f;
  else if (ox > bx) side = -1.0f;
  else side = bx > 0.0f ? 1.0f : -1.0f;

  // Both effects hang on the hitter, not on this car, so they move with the player and can play
  // for their 3 seconds although this car is removed after 2.
  engine::Transform& hitterTransform = other.transform();
  const engine::Vec3 effectPosition{side, 1.0f, -1.0f};
  engine::SceneObject& first = engine::instantiate(effect->sceneObject(), other.closestPoint(body.position()),
                                                   engine::identityRotation(), &hitterTransform);
  first.transform().setLocalPosition(effectPosition);
  first.transform().setLocalAngles({-30.0f, side * 80.0f, 0.0f});  // tilt about x, then turn about y
  first.transform().setLocalScale(first.transform().localScale() * 3.0f);
  world().destroy(first, kEffectLifetime);
  engine::SceneObject& second = engine::instantiate(effect->sceneObject(), &hitterTransform);
  second.transform().setLocalPosition(effectPosition);
  second.transform().setLocalRotation(engine::identityRotation());
  second.transform().setLocalScale(second.transform().localScale() * 3.0f);
  world().destroy(second, kEffectLifetime);

  Manager& m = *Manager::instance;
  // Only the label needs the player's car; without one there is nothing to show it on.
  MainCar* player = hitterTransform.parent() ? hitterTransform.parent()->sceneObject().getComponent<MainCar>() : nullptr;
  if (m.isTutorialMode) {
    if (player) player->ShowText(LabelTexts::tutorialRam, engine::kYellow, kLabelSeconds, false);
  } else {
    if (player) player->ShowText(LabelTexts::ram, engine::kCyan, kLabelSeconds, true);
    // Ramming a car whose tier is above the current level index ends the running game as won and
    // moves on: tier 2 does so at index 1, tier 1 does not.
    if (level > GameManager::GameManagerUtility::GetCurrentLevelIndex()) {
      GameManager::GameManagerUtility::EndGame(true);
      GameManager::GameManagerUtility::StartNextGame();
    }
  }
  m.vibManager->add(0.0f, VibrationUtility::ShortVibration, false);
  co_await engine::nextFrame();

  // The loop has no exit of its own; the car is destroyed 2 seconds after the crash. By then the
  // body has made about two turns and slid about 80 units.
  while (true) {
    const float dt = engine::time().deltaTime;
    body.setLocalRotation(engine::angleAxis(dt * spin * kSpinDegreesPerSecond, engine::kUp) * body.localRotation());
    engine::Vec3 p = body.localPosition();
    p.x += dt * side * kSlideSpeed;
    body.setLocalPosition(p);
    co_await engine::nextFrame();
  }
}

// The generator overwrites targetCarObj, objectText, speed, positionX and level on each clone.
// sensorParent and effect have to come from the template, as they are used without a check.
ENGINE_REGISTER_COMPONENT(OtherCar3, [](engine::Fields<OtherCar3>& f) {
  f.field("sensorParent", &OtherCar3::sensorParent);
  f.field("targetCarObj", &OtherCar3::targetCarObj);
  f.field("objectText", &OtherCar3::objectText);
  f.field("speed", &OtherCar3::speed);
  f.field("positionX", &OtherCar3::positionX);
  f.field("level", &OtherCar3::level);
  f.field("effect", &OtherCar3::effect);
})
