/*
 * Puts a CarBody relay on a trigger box at the origin and checks which events it raises and which
 * collider it remembers. Contacts come either from physics frames, with cars moved in and out of
 * the box, or from direct calls to the relay's trigger methods. The fixture's listeners append to
 * a shared log that step() clears first, so its result holds one step's events; tests that call
 * the relay directly read the log as it has built up.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "game/vehicles/CarBody.h"
#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace {

using Log = std::vector<std::string>;

class CarBodyRelay : public ::testing::Test {
 protected:
  CarBodyRelay() {
    auto& o = world.createObject("Body");
    auto& trigger = o.addComponent<engine::BoxCollider>();
    // Two units wide, so the box spans x -1..1. A one-unit car at 0.5 covers 0..1 and overlaps; at
    // 10 it is well clear.
    trigger.size = engine::Vec3(2.0f);
    trigger.isTrigger = true;
    o.addComponent<engine::RigidBody>();
    relay = &o.addComponent<CarBody>();
    relay->OnCarCollisionEnter.add([this](engine::Collider& c) { log.push_back("enter " + c.sceneObject().name()); });
    relay->OnCarCollisionExit.add([this](engine::Collider& c) { log.push_back("exit " + c.sceneObject().name()); });
  }
  engine::BoxCollider& car(const std::string& name, float x) {
    auto& o = world.createObject(name);
    o.transform().setPosition({x, 0.0f, 0.0f});
    auto& c = o.addComponent<engine::BoxCollider>();
    c.size = engine::Vec3(1.0f);
    return c;
  }
  Log step() {
    log.clear();
    // A frame of exactly one fixed step, so physics reports each pair once per call.
    world.frame(world.time().fixedDeltaTime);
    return log;
  }
  static void moveTo(engine::Collider& c, float x) { c.transform().setPosition({x, 0.0f, 0.0f}); }

  engine::World world;
  CarBody* relay = nullptr;
  Log log;
};

TEST_F(CarBodyRelay, RaisesEnterOnBeginAndOnEveryStepOfTheOverlapThenExit) {
  engine::BoxCollider& a = car("A", 10.0f);
  EXPECT_EQ(step(), Log{});
  moveTo(a, 0.5f);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(step(), Log{"enter A"});
    EXPECT_EQ(relay->lastCollisionCollider.get(), &a);
  }
  moveTo(a, 10.0f);
  EXPECT_EQ(step(), Log{"exit A"});
  EXPECT_FALSE(relay->lastCollisionCollider);
  EXPECT_EQ(step(), Log{});
}

TEST_F(CarBodyRelay, AnyExitEmptiesTheLastColliderUntilTheNextContinue) {
  engine::BoxCollider& a = car("A", 0.2f);
  engine::BoxCollider& b = car("B", -0.2f);
  const Log both = step();
  EXPECT_EQ(both.size(), 2u);
  moveTo(b, -10.0f);
  // Pairs are delivered in creation order: A's continue, then B's end, which empties the field
  // although A is still inside.
  EXPECT_EQ(step(), (Log{"enter A", "exit B"}));
  EXPECT_FALSE(relay->lastCollisionCollider);
  EXPECT_EQ(step(), Log{"enter A"});
  EXPECT_EQ(relay->lastCollisionCollider.get(), &a);
}

TEST_F(CarBodyRelay, AThrowingListenerLeavesTheLockFreeAndTheStateSet) {
  engine::BoxCollider& a = car("A", 10.0f);
  relay->OnCarCollisionEnter.add([](engine::Collider&) { throw std::runtime_error("listener failed"); });
  EXPECT_THROW(relay->onTriggerBegin(a), std::runtime_error);
  EXPECT_EQ(relay->lastCollisionCollider.get(), &a);
  bool lockedElsewhere = false;
  // The check needs a second thread: the lock can be taken again by the thread that holds it, so
  // try_lock here on the test's own thread would succeed even if the lock had leaked.
  std::thread other([&] {
    lockedElsewhere = relay->collisionLock.try_lock();
    if (lockedElsewhere) relay->collisionLock.unlock();
  });
  other.join();
  EXPECT_TRUE(lockedElsewhere);
}

TEST_F(CarBodyRelay, AListenerMayCallBackIntoTheRelay) {
  engine::BoxCollider& a = car("A", 10.0f);
  bool ended = false;
  // Runs after the fixture's listener, which has already logged "enter A", so the nested end adds
  // "exit A" behind it. The flag limits this to one nested call.
  relay->OnCarCollisionEnter.add([&](engine::Collider& c) {
    if (!ended) {
      ended = true;
      relay->onTriggerEnd(c);  // same thread, lock already held
    }
  });
  relay->onTriggerBegin(a);
  EXPECT_EQ(log, (Log{"enter A", "exit A"}));
  EXPECT_FALSE(relay->lastCollisionCollider);
}

TEST(CarBody, ListenersCanBeAddedRightAfterTheRelayIsAdded) {
  engine::World world;
  auto& o = world.createObject("Body");
  int calls = 0;
  // No frame runs between adding the component and using its event, so the event must work without
  // any start-up step.
  o.addComponent<CarBody>().OnCarCollisionEnter.add([&](engine::Collider&) { ++calls; });
  auto& c = world.createObject("Other").addComponent<engine::BoxCollider>();
  o.getComponent<CarBody>()->onTriggerContinue(c);
  EXPECT_EQ(calls, 1);
}

}  // namespace
