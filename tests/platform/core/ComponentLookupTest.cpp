// A remembered getComponent: the same answer as asking again, through additions, destruction and
// a change of the object asked.
#include "platform/core/ComponentLookup.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace engine {
namespace {

class Box : public Component {
  ENGINE_COMPONENT(Box, 0)
};
class BigBox : public Box {
  ENGINE_COMPONENT(BigBox, 0)
};
class Lid : public Component {
  ENGINE_COMPONENT(Lid, 0)
};

TEST(ComponentLookup, GivesWhatGetComponentGivesAsComponentsComeAndGo) {
  World world;
  SceneObject& a = world.createObject("A");
  SceneObject& b = world.createObject("B");
  ComponentLookup<Box> lookup;
  auto expectSame = [&](const SceneObject* o, const char* what) {
    EXPECT_EQ(lookup.find(o), o ? o->getComponent<Box>() : nullptr) << what;
    EXPECT_EQ(lookup.find(o), o ? o->getComponent<Box>() : nullptr) << what << ", asked again";
  };
  expectSame(&a, "nothing there");
  a.addComponent<Lid>();
  expectSame(&a, "another type");
  BigBox& big = a.addComponent<BigBox>();
  EXPECT_EQ(lookup.find(&a), &big) << "a derived type counts";
  Box& plain = a.addComponent<Box>();
  expectSame(&a, "the first of two");
  world.destroy(big);
  EXPECT_EQ(lookup.find(&a), &big) << "still there until the end of the frame";
  world.frame(0.02f);
  EXPECT_EQ(lookup.find(&a), &plain) << "the next one once the first is gone";
  expectSame(&b, "another object");
  expectSame(nullptr, "no object");
  expectSame(&a, "back to the first");
  world.destroyImmediate(a);
  SceneObject& c = world.createObject("C");  // may reuse the memory of A
  expectSame(&c, "a new object");
  c.addComponent<Box>();
  expectSame(&c, "a new object with a box");
}

}  // namespace
}  // namespace engine
