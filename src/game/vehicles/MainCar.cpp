/*
 * Turns contacts of the player's car into penalties and feedback. The two relays raise into
 * bodyContact and frontContact, which share collisioningTime: a touch on the body blocks front
 * hits for a moment, and a front hit blocks the next one. A front hit that gets through slows the
 * car and goes on to damage, which takes the time, may end the game, and starts the label,
 * vibration, burst and wobble. The label and wobble are also open to other components.
 */
#include "game/vehicles/MainCar.h"

#include "game/flow/GameManager.h"
#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCar3.h"
#include "game/vehicles/LabelTexts.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Camera.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"

// The ground layer is not set here because its default in the class is already 0. No layer is
// registered as a field, so these values do not come from scene data.
MainCar::MainCar()
    : crashCarLayer(CarLayers::crashCar),
      mainCarLayer(CarLayers::mainCar),
      otherCarLayer(CarLayers::otherCar),
      chaseCarLayer(CarLayers::chaseCar),
      carSensorLayer(CarLayers::carSensor) {}

void MainCar::onStart() {
  cameraParent->transform().setParent(&transform(), true);
  // Local angles are relative to the parent, so they are set after the reparenting.
  cameraParent->transform().setLocalAngles({0.0f, 0.0f, 90.0f});
  // The relays live in this car's tree; the listeners still check that the car is there.
  engine::Ref<MainCar> self(this);
  targetCarBody->OnCarCollisionEnter.add([self](engine::Collider& other) {
    if (self) self->bodyContact(other);
  });
  targetCarFront->OnCarCollisionEnter.add([self](engine::Collider& other) {
    if (self) self->frontContact(other);
  });
}

void MainCar::onFrame() {
  // An expired timer rests at -1, never at a small negative remainder.
  const float dt = engine::time().deltaTime;
  // With 0.02 s left, a 0.016 s frame leaves 0.004 and the next gives -1. An idle -1 goes below
  // zero again and is put back to -1, so it does not drift.
  collisioningTime = collisioningTime - dt < 0.0f ? -1.0f : collisioningTime - dt;
  speeddownTime = speeddownTime - dt < 0.0f ? -1.0f : speeddownTime - dt;
}

void MainCar::bodyContact(engine::Collider& other) {
  const int layer = other.sceneObject().layer();
  if (layer == groundLayer) return;
  if (layer == carSensorLayer) return;
  // Each physics step of a lasting touch sets the time afresh, so front hits stay blocked until
  // 0.1 s after the last one.
  if (layer == otherCarLayer || layer == crashCarLayer || layer == chaseCarLayer) collisioningTime = kBodyContactSeconds;
}

void MainCar::frontContact(engine::Collider& other) {
  const int layer = other.sceneObject().layer();
  if (layer == groundLayer) return;
  if (layer == carSensorLayer) return;
  // A car touching the body (this step or lately) or a hit just taken: not a new hit.
  if (collisioningTime > 0.0f) return;
  if (layer != otherCarLayer) return;  // a crashed car or the chase car
  // Set before damage runs, so the following contacts of the same hit are turned away. It cannot
  // shorten a body contact's longer window, because that window has already returned above.
  collisioningTime = kFrontHitSeconds;
  speeddownTime = kSlowDownSeconds;
  Manager::instance->currentSpeed = Manager::CarParameter::minSpeed3;
  damage(other);
}

void MainCar::damage(engine::Collider& other) {
  Manager& m = *Manager::instance;
  m.crashContinueCount = 0.0f;
  m.crashContinueTimer = 0.0f;
  m.damageCount += 1;
  if (m.isTutorialMode) {
    ShowText(LabelTexts::tutorialHit, engine::kMagenta, 1.0f, false);
  } else {
    m.countdownSeconds -= kHitPenaltySeconds;
    ShowText(LabelTexts::hit, engine::kMagenta, 1.0f, false);
    // Without a traffic car above the collider there is no tier to test; play goes on.
    if (const OtherCar3* car = other.sceneObject().getComponentInParent<OtherCar3>();
        car && car->level > GameManager::GameManagerUtility::GetCurrentLevelIndex()) {
      // Only a traffic car of a higher level than the current index ends the game: level 3 at
      // index 2 does, level 2 does not. There is no return, so the effects below still run.
      GameManager::GameManagerUtility::EndGame(true);
      GameManager::GameManagerUtility::StartNextGame();
    }
  }
  m.vibManager->add(0.0f, VibrationUtility::MiddleVibration, false);
  m.vibManager->add(0.2f, VibrationUtility::MiddleVibration, false);

  engine::Transform& body = targetCarBody->transform();
  engine::SceneObject& burst = engine::instantiate(damageEffect1->sceneObject(), &body);
  burst.transform().setLocalPosition({0.0f, 1.5f, -2.5f});
  burst.transform().setLocalRotation(engine::identityRotation());
  burst.transform().setLocalScale(burst.transform().localScale() * 2.0f);
  world().destroy(burst, 2.0f);

  startSequence(Buffeting(3, 5.0f, 0.05f));
}

void MainCar::ShowText(const std::string& text, const engine::Color& color, float dulation, bool useText2) {
  Manager& m = *Manager::instance;
  ObjectText& label = engine::instantiate(*m.objectTextTemplate, &targetCarBody->transform());
  label.targetCamera = engine::Camera::main();
  engine::Transform& t = label.transform();
  // Scale, position and rotation are local to the car body, so the label travels with it.
  t.setLocalScale(engine::Vec3(0.3f));
  label.targetText1->setText(text);
  label.targetText1->setColor(color);
  if (useText2 && m.crashContinueCount > 2.0f) label.targetText2->sceneObject().setActive(true);
  t.setLocalPosition({0.0f, 1.0f, -1.0f});
  t.setLocalRotation(engine::identityRotation());
  world().destroy(label.sceneObject(), dulation);
  if (engine::Trace::instance().active())
    engine::Trace::instance().write("label",
                                    {{"text", text}, {"color", {color.r, color.g, color.b, color.a}}, {"duration", dulation}});
}

// The body reference is copied when the sequence first runs, so this car must still exist then;
// later steps use only the sequence's own copies.
engine::Sequence MainCar::Buffeting(std::int32_t buffetingNum, float angle, float intervalSeconds) {
  // Held by reference: the sequence may run on another component and outlive this one.
  const engine::Ref<CarBody> body = targetCarBody;
  // Reads the angles anew each time and changes only z, so x and y keep what others have set. Once
  // the body is gone the remaining waits run out without effect.
  const auto roll = [&body](float z) {
    if (!body) return;
    engine::Transform& t = body->transform();
    const engine::Vec3 e = t.localAngles();
    t.setLocalAngles({e.x, e.y, z});
  };
  for (std::int32_t i = 0; i < buffetingNum; ++i) {
    co_await engine::seconds(intervalSeconds);
    roll(angle);
    co_await engine::seconds(intervalSeconds);
    roll(-angle);
  }
  // No wait comes before this, so the last -angle gives way to 0 in the same step. Three rounds at
  // 0.05 s therefore end after about 0.3 s.
  roll(0.0f);
}

ENGINE_REGISTER_COMPONENT(MainCar, [](engine::Fields<MainCar>& f) {
  f.field("cameraParent", &MainCar::cameraParent);
  f.field("targetCarFront", &MainCar::targetCarFront);
  f.field("targetCarBody", &MainCar::targetCarBody);
  f.field("damageEffect1", &MainCar::damageEffect1);
  f.field("damageEffect2", &MainCar::damageEffect2);
  f.field("collisioningTime", &MainCar::collisioningTime);
  f.field("speeddownTime", &MainCar::speeddownTime);
  f.field("showTextTime", &MainCar::showTextTime);
})
