// References that read as empty once their target is destroyed.
#include <gtest/gtest.h>

#include "Sanitizers.h"
#include "TestComponents.h"

namespace engine::test {
namespace {

TEST(Ref, EmptinessAndEquality) {
  TestWorld world;
  auto& a = world.createObject("a");
  auto& b = world.createObject("b");
  auto& c = addRecorder(a, 0);
  // addRecorder(a, 0) adds a TestOrderZero, so this finds the same component as c under its
  // derived type, for the comparison across types.
  auto* derived = a.getComponent<TestOrderZero>();

  const Ref<SceneObject> empty, null(nullptr), toA(a), alsoA(&a), toB(b);
  struct Case {
    const char* name;
    bool equal;
    bool actual;
  };
  const Case before[] = {
      {"default equals null", true, empty == null},
      {"empty equals nullptr", true, empty == nullptr},
      {"same target", true, toA == alsoA},
      {"different targets", false, toA == toB},
      {"live versus empty", false, toA == empty},
      {"against a raw pointer", true, toA == &a},
      {"component through its base", true, Ref<Component>(c) == Ref<TestOrderZero>(derived)},
  };
  for (const auto& k : before) EXPECT_EQ(k.actual, k.equal) << k.name;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(toA);
  EXPECT_EQ(toA->name(), "a");

  // Taken while the component still lives; destroying its object below must empty this reference
  // too, although the component is never destroyed by name.
  Ref<Component> componentRef(c);
  world.destroyImmediate(a);
  world.destroyImmediate(b);
  // The comparisons run while the table is being built, so this second table has to come after the
  // destruction.
  const Case after[] = {
      {"destroyed reads as empty", true, toA == nullptr},
      {"destroyed equals default", true, toA == empty},
      {"two destroyed targets are equal", true, toA == toB},
      {"destroyed component is empty", true, componentRef == nullptr},
  };
  for (const auto& k : after) EXPECT_EQ(k.actual, k.equal) << k.name;
  EXPECT_FALSE(toA);
  EXPECT_EQ(toA.get(), nullptr);
  // Both operators must throw on a dead target, while get() and the comparisons above report it as
  // null.
  EXPECT_THROW((void)*toA, DeadReference);
  EXPECT_THROW((void)toA->name(), DeadReference);
}

TEST(Ref, ReusedSlotAndStorageDoNotReviveAnOldReference) {
  TestWorld world;
  auto& first = world.createObject("first");
  auto& firstRecorder = addRecorder(first, 0);
  Ref<SceneObject> old(first);
  Ref<Component> oldRecorder(firstRecorder);
  // Slot and addresses are saved now because first cannot be used once destroyed; the addresses
  // serve only for comparison.
  const auto slot = first.handleSlot();
  const void* storage = &first;
  const void* recorderStorage = &firstRecorder;
  world.destroyImmediate(first);
  // The freed slot goes to the next object made, and so does the freed storage.
  auto& second = world.createObject("second");
  auto& secondRecorder = addRecorder(second, 0);
  EXPECT_EQ(second.handleSlot(), slot);
  // AddressSanitizer holds freed memory back, so a new object need not get the old address. The
  // slot check above holds either way.
  if (!BR_TESTS_UNDER_ASAN) {
    EXPECT_EQ(static_cast<const void*>(&second), storage);
    EXPECT_EQ(static_cast<const void*>(&secondRecorder), recorderStorage);
  }
  // The new object has the old one's slot and, outside the sanitizer, its address, so a reference
  // that compared only those would wrongly come alive here.
  EXPECT_FALSE(old);
  EXPECT_FALSE(oldRecorder);
  EXPECT_FALSE(old == Ref<SceneObject>(second));
  EXPECT_FALSE(oldRecorder == Ref<Component>(secondRecorder));
}

TEST(Ref, ResetEmptiesIt) {
  TestWorld world;
  Ref<SceneObject> r(world.createObject("o"));
  r.reset();
  EXPECT_FALSE(r);
  // Resetting clears only the reference; the object stays in the world.
  EXPECT_EQ(world.objectCount(), 1u);
}

}  // namespace
}  // namespace engine::test
