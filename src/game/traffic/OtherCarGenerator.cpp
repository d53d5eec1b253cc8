/*
 * Fills the road with traffic at level start and, in normal play, keeps adding batches as the
 * player closes in on the last car. Set-up, refill and tutorial all build cars through
 * generateOtherCar2, which clones a follower root and hangs a random body under it. The refill
 * relies on two pieces of state: lastDistance, the cursor where the next car goes, and the tail's
 * path fraction, which is remembered after that car is gone. The body templates are static and
 * shared by all instances. Manager::instance and targetSpline must be set before onStart runs.
 */
#include "game/traffic/OtherCarGenerator.h"

#include "game/play/Manager.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCar3.h"
#include "game/traffic/TrafficRules.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Instantiate.h"
#include "platform/core/Camera.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

using namespace TrafficRules;

std::vector<engine::Ref<engine::SceneObject>> OtherCarGenerator::carTemplateList;
// Kept apart from the list so that an empty result is remembered as well: a container without
// active children is not scanned again for each car.
bool OtherCarGenerator::carTemplateListBuilt = false;

namespace {

// One listener object for every set-up of the process: the level starts on its own.
const Manager::Action& levelStartAction() {
  static const Manager::Action action = [] {
    // The call comes seconds after the set-up, when the manager may already be gone, hence the
    // test.
    if (Manager::instance) Manager::instance->isGameStarted = true;
  };
  return action;
}

}  // namespace

void OtherCarGenerator::onStart() {
  if (Manager::instance->isTutorialMode) setUpTutorial();
  else setUpNormal();
}

void OtherCarGenerator::setUpNormal() {
  Manager& m = *Manager::instance;
  Manager::CarParameter::SetForDefaultParameter();
  m.tutorialTitle->setActive(false);
  m.countdownSeconds = 30.0f;
  m.generateOtherCarNum = 30;
  m.clearCrashOtherCarNum = 30;
  // Each gap is added before its car is placed. With gaps of 14 to 20 the first car stands at 154
  // to 160, and the thirtieth at 560 to 740.
  float d = kFirstCarDistance;
  std::int32_t placed = 0;
  do {
    d += static_cast<float>(engine::Random::range(kGapMin, refillGapMaxExclusive(0)));
    engine::PathFollower* follower = generateOtherCar2(1, d, kCarSpeed, std::nullopt).second;
    if (!follower) break;  // no car body templates: reported already
    setTail(follower);
    ++placed;
  } while (placed < m.generateOtherCarNum);
  m.startSequence(m.delayCallCore(kLevelStartDelay, levelStartAction(), true));
  // The refill goes on from the last distance used here, so the cursor must be set before that
  // sequence starts placing cars.
  lastDistance = d;
  // Releases the cars: OtherCar3 holds its speed at 0 until this is true.
  m.isAllOtherCarGenerated = true;
  startSequence(generateOtherCar3());
}

void OtherCarGenerator::setUpTutorial() {
  Manager& m = *Manager::instance;
  m.chaseCarObject->setActive(false);
  m.countdownSeconds = 10.0f;
  m.generateOtherCarNum = 3;
  m.clearCrashOtherCarNum = 30;
  m.countdownTextObject->setActive(false);
  m.headerUiObject->setActive(false);
  m.tutorialTitle->setActive(true);
  // A slalom of six cars, then four in the middle of the road.
  std::int32_t sign = 1;
  // Cars 1 to 6 stand at 15 to 90 with offsets +9, -9 and so on. After that only even steps place
  // one, at 120, 150, 180 and 210. Only the slalom cars update the tail, which is enough because
  // the tutorial starts no refill.
  for (std::int32_t i = 1; i <= 15; ++i) {
    const float distance = 15.0f * static_cast<float>(i);
    if (i <= 6) setTail(generateOtherCar2(1, distance, kCarSpeed, 9 * sign).second);
    else if (i % 2 == 0) generateOtherCar2(1, distance, kCarSpeed, 0);
    sign = -sign;
  }
  Manager::CarParameter::SetForTutorialParameter3();
  m.isAllOtherCarGenerated = true;
}

void OtherCarGenerator::setTail(engine::PathFollower* follower) {
  lastOtherCarFollower = follower;
  // Stores the fraction right away, so there is a value even if the car is removed before the next
  // onLateFrame. A null follower empties the tail but keeps the last fraction.
  if (follower) lastTailFraction = follower->fraction();
}

float OtherCarGenerator::tailFraction() const {
  return lastOtherCarFollower ? lastOtherCarFollower->fraction() : lastTailFraction;
}

void OtherCarGenerator::onLateFrame() {
  // A Ref to a removed car reads empty, so its last fraction is kept here while it lives, after
  // the frame has moved it.
  if (lastOtherCarFollower) lastTailFraction = lastOtherCarFollower->fraction();
}

// Only appends, so the list and its flag have to be reset together, as forgetCarTemplateList does;
// clearing the flag alone would enter the templates twice.
void OtherCarGenerator::buildCarTemplateList() {
  carTemplateListBuilt = true;
  for (const engine::Transform* child : carTemplates->transform().children())
    if (child->sceneObject().activeItself()) carTemplateList.emplace_back(&child->sceneObject());
}

void OtherCarGenerator::forgetCarTemplateList() {
  carTemplateList.clear();
  carTemplateListBuilt = false;
}

std::pair<OtherCar3*, engine::PathFollower*> OtherCarGenerator::generateOtherCar2(std::int32_t argLevel, float splineDistance,
                                                                                  float setSpeed,
                                                                                  std::optional<std::int32_t> posX) {
  if (!carTemplateListBuilt) buildCarTemplateList();
  if (carTemplateList.empty()) {
    engine::logError("OtherCarGenerator: carTemplates has no active car body template; no traffic is made");
    return {nullptr, nullptr};
  }
  const int index = engine::Random::range(0, static_cast<int>(carTemplateList.size()));
  const engine::Ref<engine::SceneObject>& bodyTemplate = carTemplateList[static_cast<std::size_t>(index)];
  // The list outlives scene loads while its Refs do not keep the objects alive, so an entry can
  // read empty.
  if (!bodyTemplate) {
    engine::logError("OtherCarGenerator: a car body template of this run is gone; no traffic is made");
    return {nullptr, nullptr};
  }
  // Counted only once a template is found, so failed calls leave no holes in the car names.
  ++generateCount;

  engine::PathFollower& follower = engine::instantiate(*otherCarFollowerTemplate);
  engine::SceneObject& root = follower.sceneObject();
  root.transform().setParent(&generateCenterPoint->transform(), true);
  root.transform().setLocalPosition(engine::Vec3(0.0f));
  root.setName(otherCarName(generateCount));
  OtherCar3& car = *root.getComponent<OtherCar3>();
  follower.automaticStartPosition = false;
  follower.setPath(targetSpline.get());
  car.speed = setSpeed;

  engine::SceneObject& body = engine::instantiate(*bodyTemplate, &root.transform());
  // OtherCar3::onStart uses this reference unchecked, so it must be set before that runs.
  car.targetCarObj = &body;
  // The sensor goes under the body, not the root, so it stays on the car when a crash spins and
  // slides the body away from the path.
  engine::Transform& sensor = car.sensorParent->transform();
  sensor.setParent(&body.transform(), true);
  sensor.setLocalPosition(engine::Vec3(0.0f));
  sensor.setLocalRotation(engine::identityRotation());
  sensor.setLocalScale(engine::Vec3(1.0f));
  body.setLayer(kOtherCarLayer);
  body.addComponent<engine::BoxCollider>().isTrigger = true;
  auto& rigidBody = body.addComponent<engine::RigidBody>();
  rigidBody.fallsUnderGravity = false;
  // The body is moved by its transform, through the follower and the crash sequence, and not by
  // physics forces.
  rigidBody.movesOnlyWhenPlaced = true;
  rigidBody.contactTesting = engine::ContactTesting::continuousSpeculative;

  // Drawn on every call, so a fixed offset still moves the random sequence on.
  std::int32_t x = engine::Random::range(kOffsetMin, kOffsetMaxExclusive);
  if (posX) x = *posX;
  car.positionX = static_cast<float>(x);
  car.level = argLevel;
  body.transform().setForward(root.transform().forward());
  body.transform().setLocalPosition({static_cast<float>(x), 0.0f, 0.0f});
  body.transform().setLocalScale(body.transform().localScale() * 2.0f);

  ObjectText& label = engine::instantiate(*objectTextTemplate, &body.transform());
  // ObjectText::onFrame reads the camera unchecked, so a label must have one before it is ever
  // activated.
  label.targetCamera = engine::Camera::main();
  label.transform().setLocalScale(engine::Vec3(0.3f));
  label.transform().setLocalPosition({0.0f, 0.0f, -1.0f});
  car.objectText = &label;
  label.sceneObject().setActive(false);

  // Every rebuild of the road puts the car back at its distance. Only the follower raises its
  // own event, so it is alive whenever this runs; the two captures fit in the listener itself.
  follower.pathRebuilt.add([&follower, splineDistance] { follower.placeAtDistance(splineDistance); });
  return {&car, &follower};
}

engine::Sequence OtherCarGenerator::generateOtherCar3() {
  // Measured once, when the sequence starts; the wrap below keeps using this value.
  const float pathLength = targetSpline->length(0.0f, 1.0f);
  co_await engine::nextFrame();
  while (true) {
    co_await engine::seconds(1.0f);
    Manager& m = *Manager::instance;
    // Fractions as they are: a tail behind the player (smaller fraction) refills too.
    if (tailFraction() - m.mainCarFollower->fraction() > kRefillTailFraction) {
      co_await engine::nextFrame();
      continue;
    }
    // The existing traffic has driven on since the cursor was last used. A return of 12 moves it
    // 1200 units, as far as a car at kCarSpeed travels in 12 seconds.
    lastDistance += m.SetPastSeconds(0.0f) * kCursorAdvancePerSecond;
    // Past the end the cursor starts over: on a path of 5000 units, 5200 becomes 200.
    if (lastDistance > pathLength) lastDistance -= pathLength;
    // Raised before use, because the tier, gap and mirror rules count batches from 1.
    ++addLoopCount;
    const int tier = refillTier(addLoopCount);
    for (int i = 0; i < kCarsPerRefill; ++i) {
      // Batches 1 and 2 draw gaps of 14 to 20. Later ones draw 14 or 15, so their ten cars take up
      // only 140 to 150 units.
      lastDistance += static_cast<float>(engine::Random::range(kGapMin, refillGapMaxExclusive(addLoopCount)));
      const auto [car, follower] = generateOtherCar2(tier, lastDistance, kCarSpeed, std::nullopt);
      if (!car) break;
      setTail(follower);
      // The partner gets the same distance and the opposite offset, 9 giving -9. It does not count
      // towards the ten, so a batch can reach twenty cars, and the tail stays with the first of
      // the pair.
      if (refillMirrors(addLoopCount, car->positionX))
        generateOtherCar2(tier, lastDistance, kCarSpeed, static_cast<std::int32_t>(-car->positionX));
    }
    co_await engine::nextFrame();
  }
}

namespace {

// The first traffic car is made from the active children of carTemplates: none is a broken scene.
engine::FieldInfo& needsActiveChildren(engine::FieldInfo& info) {
  // The capture takes the original reader before the assignment replaces it, so the new one can
  // call it first and then check what it loaded.
  info.read = [read = info.read](void* owner, const engine::Json& j, engine::ReadContext& ctx) {
    read(owner, j, ctx);
    const auto& templates = static_cast<OtherCarGenerator*>(owner)->carTemplates;
    if (!templates) {
      if (j.is_null()) ctx.error("required: the container of the car body templates");
      return;
    }
    // Uses the same active test as buildCarTemplateList, so a scene that passes here has at least
    // one body to clone when the list is built from it.
    for (const engine::Transform* child : templates->transform().children())
      if (child->sceneObject().activeItself()) return;
    ctx.error("'" + templates->name() + "' has no active child to make traffic cars from");
  };
  return info;
}

}  // namespace

ENGINE_REGISTER_COMPONENT(OtherCarGenerator, [](engine::Fields<OtherCarGenerator>& f) {
  needsActiveChildren(f.field("carTemplates", &OtherCarGenerator::carTemplates));
  f.field("generateCenterPoint", &OtherCarGenerator::generateCenterPoint);
  f.field("targetSpline", &OtherCarGenerator::targetSpline);
  f.field("otherCarFollowerTemplate", &OtherCarGenerator::otherCarFollowerTemplate);
  f.field("objectTextTemplate", &OtherCarGenerator::objectTextTemplate);
})
