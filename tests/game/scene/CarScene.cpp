/*
 * Describes the cars, traffic templates and labels of the play scene as JSON text and gives tests
 * handles to the resulting objects. In the text, @ refers to an id and $ to a template. withCars()
 * fills the options before GameScene is constructed; CarScene then reaches the objects by path or
 * through the player car's own references. Road goes further and leaves an empty road with both
 * followers stopped, on which carAt() places single traffic cars.
 */
#include "game/scene/CarScene.h"

#include "game/TestScene.h"
#include "game/play/Manager.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCar3.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/vehicles/ChaseCar.h"
#include "game/vehicles/MainCar.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/path/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"

namespace gametest {
namespace {

constexpr float kStep = 1.0f / 60.0f;

// The player's follower starts at the road point nearest to it (100 along), the chase car's at
// 60. MainCar sits on the sideways carrier, so its local x is the lateral offset and its
// triggers are its direct children.
constexpr const char* kCars = R"(
  {"id": "camera", "name": "Camera", "position": [0, 10, 80], "components": [
    {"type": "Camera"}, {"type": "CameraController", "target": "@carParent"}]},
  {"id": "player", "name": "Player", "position": [0, 0, 100], "components": [{"type": "PathFollower"}], "children": [
    {"id": "carParent", "name": "CarParent", "components": [
      {"type": "MainCar", "cameraParent": "@rig", "targetCarFront": "@front", "targetCarBody": "@body",
       "damageEffect1": "$Burst", "damageEffect2": "$Burst"},
      {"type": "RigidBody", "movesOnlyWhenPlaced": true, "fallsUnderGravity": false}], "children": [
      {"id": "car", "name": "Car", "components": [{"type": "PrimitiveMesh", "size": [2, 1, 4]}]},
      {"id": "body", "name": "Body", "layer": 19, "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 4]}, {"type": "CarBody"}]},
      {"id": "front", "name": "Front", "layer": 19, "position": [0, 0.5, 2.6], "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [1.6, 0.8, 0.6]}, {"type": "CarBody"}, {"type": "CarFront"}]}]},
    {"id": "rig", "name": "CameraRig", "position": [0, 10, 80]}]},
  {"id": "chase", "name": "Chase", "position": [0, 0, 60], "components": [{"type": "PathFollower"}], "children": [
    {"id": "chaseCar", "name": "ChaseCar", "components": [
      {"type": "ChaseCar", "targetMainCar": "@carParent", "myselfFollower": "@chase", "targetCarBody": "@chaseBody"},
      {"type": "RigidBody", "movesOnlyWhenPlaced": true, "fallsUnderGravity": false}], "children": [
      {"id": "chaseBody", "name": "ChaseBody", "layer": 21, "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 4]}, {"type": "CarBody"}]}]}]},
  {"id": "generator", "name": "Generator", "components": [
    {"type": "OtherCarGenerator", "carTemplates": "$CarBodies", "generateCenterPoint": "@traffic",
     "otherCarFollowerTemplate": "$TrafficCar", "objectTextTemplate": "$Label"}]},
  {"id": "traffic", "name": "Traffic"}
)";

constexpr const char* kCarBodies = R"({"name": "CarBodies", "children": [
  {"name": "Sedan", "components": [{"type": "PrimitiveMesh", "size": [2, 1, 4]}, {"type": "MeshCollider"}]},
  {"name": "Retired", "active": false, "components": [{"type": "PrimitiveMesh"}, {"type": "MeshCollider"}]},
  {"name": "Truck", "scale": [1, 1.5, 1], "components": [{"type": "PrimitiveMesh", "size": [2, 2, 4]}, {"type": "MeshCollider"}]}]})";

// The sensor box is 8 long and centred 6 ahead of the car's origin, so it covers 2 to 10 ahead;
// its holder lifts it by 3.
constexpr const char* kTrafficCar = R"({"name": "TrafficCar", "components": [
    {"type": "PathFollower"}, {"type": "OtherCar3", "sensorParent": "@sensor", "effect": "$Spark"}], "children": [
  {"id": "sensor", "name": "SensorHolder", "position": [0, 3, 0], "children": [
    {"name": "Sensor", "components": [
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 6], "size": [3, 2, 8]}, {"type": "CarSensor"}]}]}]})";

constexpr const char* kLabel = R"({"name": "Label", "components": [
    {"type": "ObjectText", "targetText1": "@text1", "targetText2": "@text2"}], "children": [
  {"id": "text1", "name": "Text1", "components": [{"type": "WorldText", "fontSize": 2}]},
  {"id": "text2", "name": "Text2", "active": false, "components": [{"type": "WorldText", "text": "Combo!"}]}]})";

constexpr const char* kBurst =
    R"({"name": "Burst", "scale": [1.5, 1.5, 1.5], "components": [{"type": "ParticleEffect", "count": 4}]})";
constexpr const char* kSpark =
    R"({"name": "Spark", "scale": [0.5, 0.5, 0.5], "components": [{"type": "ParticleEffect", "count": 3}]})";

}  // namespace

SceneOptions withCars(SceneOptions options) {
  // These three settings replace whatever the caller passed. The insert() below leaves existing
  // keys alone, so a caller changes a car or effect by supplying a template under the same name,
  // such as Spark.
  options.cars = kCars;
  options.mainCar = "carParent";
  options.labelTemplate = "$Label";
  // Templates the caller gave already win.
  options.templates.insert(
      {{"CarBodies", kCarBodies}, {"TrafficCar", kTrafficCar}, {"Label", kLabel}, {"Burst", kBurst}, {"Spark", kSpark}});
  return options;
}

// No frame is run here, so a test can still look at the scene before its first one.
CarScene::CarScene(SceneOptions options) : GameScene(withCars(std::move(options))) {}

// The accessors search each time and keep nothing, so they still work after reload(); references a
// test took earlier do not.
Manager& CarScene::manager() const { return *Manager::instance; }
MainCar& CarScene::mainCar() const { return component<MainCar>("Player/CarParent"); }
ChaseCar& CarScene::chaseCar() const { return component<ChaseCar>("Chase/ChaseCar"); }
OtherCarGenerator& CarScene::generator() const { return component<OtherCarGenerator>("Generator"); }
engine::PathFollower& CarScene::playerFollower() const { return component<engine::PathFollower>("Player"); }
engine::Collider& CarScene::bodyTrigger() const { return component<engine::Collider>("Player/CarParent/Body"); }
engine::Collider& CarScene::frontTrigger() const { return component<engine::Collider>("Player/CarParent/Front"); }

void CarScene::reload() {
  world.loadScene(world.activeSceneName());
  frame(kStep);
}

// Objects whose destruction has been requested can still be among the children, so they are left
// out.
std::vector<OtherCar3*> CarScene::trafficCars() const {
  std::vector<OtherCar3*> cars;
  for (const engine::Transform* t : object("Traffic").transform().children())
    if (!t->sceneObject().destroyRequested())
      if (auto* car = t->sceneObject().getComponent<OtherCar3>()) cars.push_back(car);
  return cars;
}

void CarScene::clearTraffic() {
  // trafficCars() returns a separate list, so destroying the cars does not disturb the loop over
  // it.
  for (OtherCar3* car : trafficCars()) world.destroyImmediate(car->sceneObject());
}

void CarScene::holdPlayer() { playerFollower().following = false; }
void CarScene::holdChase() { component<engine::PathFollower>("Chase").following = false; }

// dz is measured along the path from the player's current distance, so a positive one is ahead. x
// loses its fraction on the way to int: 2.7 becomes 2 and -2.7 becomes -2.
OtherCar3& CarScene::carAt(float dz, float x, int level) {
  const auto made = generator().generateOtherCar2(level, playerFollower().distance() + dz, 100.0f, static_cast<int>(x));
  step();  // the follower places itself on its first frame
  // Stopped only after that frame, since a follower stopped earlier would not have been placed on
  // the road.
  made.second->following = false;
  return *made.first;
}

// Using the fixed time step as the frame time gives each frame one physics step's worth of time.
void CarScene::step() { frame(world.time().fixedDeltaTime); }

void CarScene::steps(int count) {
  for (int i = 0; i < count; ++i) step();
}

// A bare box on the chosen layer, parked 500 to the side and 500 down, far from where the cars
// start. Each call adds another one.
engine::Collider& CarScene::probe(int layer) {
  engine::SceneObject& o = world.createObject("Probe");
  o.setLayer(layer);
  o.transform().setPosition({500.0f, -500.0f, 0.0f});
  return o.addComponent<engine::BoxCollider>();
}

CarBody& CarScene::bodyRelay() const { return *mainCar().targetCarBody; }
CarBody& CarScene::frontRelay() const { return *mainCar().targetCarFront; }

// The car must already have its body object, and that object a BoxCollider; neither is checked
// here.
engine::Collider& CarScene::bodyOf(OtherCar3& car) const { return *car.targetCarObj->getComponent<engine::BoxCollider>(); }

// Looks only at direct children of the player's body relay and skips those already marked for
// destruction.
std::vector<ObjectText*> CarScene::labels() const {
  std::vector<ObjectText*> out;
  for (const engine::Transform* t : bodyRelay().transform().children())
    if (auto* l = t->sceneObject().getComponent<ObjectText>(); l && !t->sceneObject().destroyRequested()) out.push_back(l);
  return out;
}

// Works like labels(), so effects attached elsewhere, such as to a traffic car, are not counted.
std::vector<engine::SceneObject*> CarScene::bursts() const {
  std::vector<engine::SceneObject*> out;
  for (const engine::Transform* t : bodyRelay().transform().children())
    if (t->sceneObject().getComponent<engine::ParticleEffect>() && !t->sceneObject().destroyRequested())
      out.push_back(&t->sceneObject());
  return out;
}

float CarScene::roll() const { return signedAngle(bodyRelay().transform().localAngles().z); }

// The order matters: the first frame runs the initial attempt, reload() replaces it with a normal
// one, and only then is traffic removed and are the followers stopped, because a reload builds the
// scene's objects anew and would undo both. The player may have moved off its starting 100 by
// then, which is why carAt() reads the follower's distance.
Road::Road(bool normal, SceneOptions options) : CarScene(std::move(options)) {
  frame(kStep);
  if (normal) reload();
  clearTraffic();
  holdPlayer();
  holdChase();
}

}  // namespace gametest
