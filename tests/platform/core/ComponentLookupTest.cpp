// A remembered getComponent: the same answer as asking again, through additions, destruction and
// a change of the object asked.
#include "platform/core/ComponentLookup.h"

#include <gtest/gtest.h>

#include <vector>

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
// Shares BigBox's identity (no declaration of its own), as a test double might.
class WatchedBigBox : public BigBox {};
// An interface beside Component.
struct Openable {
  virtual ~Openable() = default;
};
class Crate : public Component, public Openable {
  ENGINE_COMPONENT(Crate, 0)
};

// Every type asked for on every object, against what a plain dynamic_cast of each component says:
// asked twice, so the remembered answers are checked as well as the first ones.
template <class T>
std::vector<T*> castAll(const SceneObject& o) {
  std::vector<T*> out;
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}
template <class T>
void expectAsCast(const SceneObject& o, const char* what) {
  const std::vector<T*> all = castAll<T>(o);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(o.getComponent<T>(), all.empty() ? nullptr : all.front()) << what << ", round " << round;
    EXPECT_EQ(o.getComponents<T>(), all) << what << ", round " << round;
  }
}
void expectAllAsCast(const SceneObject& o, const char* what) {
  expectAsCast<Box>(o, what);
  expectAsCast<BigBox>(o, what);
  expectAsCast<WatchedBigBox>(o, what);
  expectAsCast<Lid>(o, what);
  expectAsCast<Crate>(o, what);
  expectAsCast<Openable>(o, what);
  expectAsCast<Component>(o, what);
}

TEST(ComponentLookup, FindsExactDerivedAndInterfaceTypesAsADynamicCastWould) {
  World world;
  SceneObject& plain = world.createObject("Plain");
  SceneObject& big = world.createObject("Big");
  SceneObject& watched = world.createObject("Watched");
  SceneObject& crate = world.createObject("Crate");
  expectAllAsCast(plain, "empty");
  plain.addComponent<Lid>();
  Box& box = plain.addComponent<Box>();
  big.addComponent<BigBox>();
  WatchedBigBox& w = watched.addComponent<WatchedBigBox>();
  crate.addComponent<Crate>();
  for (const SceneObject* o : {&plain, &big, &watched, &crate}) expectAllAsCast(*o, o->name().c_str());
  EXPECT_EQ(plain.getComponent<Box>(), &box) << "the exact type";
  EXPECT_EQ(plain.getComponent<BigBox>(), nullptr) << "a base is not a derived type";
  EXPECT_EQ(big.getComponent<WatchedBigBox>(), nullptr) << "told apart from its base though it shares its identity";
  EXPECT_EQ(watched.getComponent<WatchedBigBox>(), &w);
  EXPECT_EQ(watched.getComponent<Box>(), &w) << "a derived type counts";
  EXPECT_NE(crate.getComponent<Openable>(), nullptr) << "an interface";
  // Removed and added again: the answers follow.
  world.destroy(box);
  world.frame(0.02f);
  expectAllAsCast(plain, "box removed");
  EXPECT_EQ(plain.getComponent<Box>(), nullptr);
  BigBox& again = plain.addComponent<BigBox>();
  EXPECT_EQ(plain.getComponent<Box>(), &again);
  expectAllAsCast(plain, "a derived box added");
}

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
