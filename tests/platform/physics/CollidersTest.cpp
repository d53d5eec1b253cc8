/*
 * Checks colliders as game code meets them, as components on objects in a World, and as scene data
 * loaded into one. The component tests build objects by hand, then read back fitted sizes, world
 * bounds, ray hits and closest points. The content tests go through ContentLibrary instead: text
 * is parsed, then either validated or installed into a World whose scene is loaded before its
 * objects are inspected. Each test that needs a World makes its own, so nothing carries over
 * between them. Expected numbers are worked out by hand from the sizes and positions given.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/content/ContentError.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"
#include "platform/math/Rotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RigidBody.h"
#include "platform/shape/PrimitiveMesh.h"

namespace engine {
namespace {

// Compares each component with an absolute tolerance. A mismatch is recorded without stopping the
// test.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Gives the mesh its final box straight away. Call it before adding a collider, since a collider
// without a size takes its fit from the meshes at that moment.
PrimitiveMesh& addMesh(SceneObject& o, const Vec3& center, const Vec3& size) {
  auto& m = o.addComponent<PrimitiveMesh>();
  m.center = center;
  m.size = size;
  return m;
}

// The body spans y 0 to 1 and the cabin y 1 to 1.5, so their union is 1.5 high and centred at
// 0.75. The cabin's z range, -1.5 to 0.5, lies inside the body's -2 to 2 and adds nothing there.
TEST(BoxCollider, AddedWithoutASizeFitsTheMeshesOnItsObject) {
  World world;
  SceneObject& car = world.createObject("Car");
  addMesh(car, Vec3(0, 0.5f, 0), Vec3(2, 1, 4));
  addMesh(car, Vec3(0, 1.25f, -0.5f), Vec3(1.6f, 0.5f, 2));  // the cabin
  SceneObject& wheel = world.createObject("Wheel", &car.transform());
  addMesh(wheel, Vec3(0), Vec3(10));  // a child's mesh is not the object's own
  auto& box = car.addComponent<BoxCollider>();
  expectNear(box.center, Vec3(0, 0.75f, 0));
  expectNear(box.size, Vec3(2, 1.5f, 4));
}

TEST(BoxCollider, WithoutAMeshIsAUnitCubeAndALaterSizeWins) {
  World world;
  SceneObject& o = world.createObject("Empty");
  auto& box = o.addComponent<BoxCollider>();
  expectNear(box.size, Vec3(1));
  box.size = Vec3(3, 2, 1);
  // Runs a frame of one fixed step, so a fit repeated during the update would overwrite the size
  // and show below.
  world.frame(world.time().fixedDeltaTime);
  expectNear(box.size, Vec3(3, 2, 1));
}

// The child's local (0, 0, 1) is doubled and turned onto x, giving 10 + 2 = 12, and the box
// centre's y of 1 becomes 2. The half size (0.5, 1, 1.5) doubles to (1, 2, 3), then the quarter
// turn swaps x and z.
TEST(BoxCollider, WorldBoxFollowsTheTransformChain) {
  World world;
  SceneObject& root = world.createObject("Root");
  root.transform().setPosition(Vec3(10, 0, 0));
  root.transform().setWorldAngles(Vec3(0, 90, 0));
  root.transform().setLocalScale(Vec3(2));
  SceneObject& o = world.createObject("Child", &root.transform());
  o.transform().setLocalPosition(Vec3(0, 0, 1));
  auto& box = o.addComponent<BoxCollider>();
  box.center = Vec3(0, 1, 0);
  box.size = Vec3(1, 2, 3);
  const Aabb b = box.bounds();
  // Local z of the root runs along world x; everything is doubled.
  expectNear(b.center(), Vec3(12, 2, 0));
  expectNear(b.extents(), Vec3(3, 2, 1));
}

// The mesh reaches up to y = 1, so a ray from y = 5 travels 4. Disabled, or on an object without a
// mesh, the collider gives no hit.
TEST(MeshCollider, TakesItsMeshBoundsAndCanBeDisabled) {
  World world;
  SceneObject& car = world.createObject("Car");
  addMesh(car, Vec3(0, 0.5f, 0), Vec3(2, 1, 4));
  auto& mesh = car.addComponent<MeshCollider>();
  expectNear(mesh.bounds().extents(), Vec3(1, 0.5f, 2));
  const Ray down{Vec3(0, 5, 0), Vec3(0, -1, 0)};
  ASSERT_TRUE(mesh.raycast(down));
  EXPECT_NEAR(mesh.raycast(down)->distance, 4.0f, 1e-5f);
  mesh.setEnabled(false);
  EXPECT_FALSE(mesh.raycast(down));
  SceneObject& bare = world.createObject("Bare");
  EXPECT_FALSE(bare.addComponent<MeshCollider>().raycast({Vec3(0, 5, 0), Vec3(0, -1, 0)}));
}

// The target's half size is 1 and it is turned 45 degrees, so an edge points at the ray, sqrt(2)
// in front of the centre at z = 6. From z = -5 that is 11 - 1.414 = 9.586 away: within 20, beyond
// 9.
TEST(Collider, RaycastAgainstItselfAloneAndClosestPoint) {
  World world;
  SceneObject& blocker = world.createObject("Blocker");
  blocker.addComponent<BoxCollider>().size = Vec3(1);
  SceneObject& target = world.createObject("Target");
  target.transform().setPosition(Vec3(0, 0, 6));
  target.transform().setWorldAngles(Vec3(0, 45, 0));
  auto& box = target.addComponent<BoxCollider>();
  box.size = Vec3(2);

  const Ray ray{Vec3(0, 0, -5), Vec3(0, 0, 1)};
  const auto hit = box.raycast(ray, 20);
  ASSERT_TRUE(hit);  // the blocker in between does not count
  EXPECT_EQ(hit->collider.get(), &box);
  EXPECT_NEAR(hit->distance, 11 - std::sqrt(2.0f), 1e-4f);
  EXPECT_FALSE(box.raycast(ray, 9));                                             // too short
  EXPECT_FALSE(box.raycast({Vec3(0, 0, 6), Vec3(0, 0, 1)}, 20));                 // from inside
  expectNear(box.closestPoint(Vec3(0, 0, 6.5f)), Vec3(0, 0, 6.5f));              // inside: itself
  expectNear(box.closestPoint(Vec3(0, 0, 0)), Vec3(0, 0, 6 - std::sqrt(2.0f)));  // the corner
}

TEST(PhysicsRaycast, FindsTheNearestColliderOnTheMaskedLayersOnly) {
  World world;
  auto place = [&](const char* name, float z, int layer) -> BoxCollider& {
    SceneObject& o = world.createObject(name);
    o.transform().setPosition(Vec3(0, 0, z));
    o.setLayer(layer);
    auto& c = o.addComponent<BoxCollider>();
    c.size = Vec3(1);
    return c;
  };
  BoxCollider& ignored = place("Ignored", 2, 2);
  BoxCollider& trigger = place("Trigger", 4, 0);
  trigger.isTrigger = true;
  BoxCollider& inactive = place("Inactive", 3, 0);
  inactive.sceneObject().setActive(false);
  BoxCollider& far = place("Far", 10, 20);
  auto& physics = world.system<PhysicsSystem>();
  const Ray ray{Vec3(0), Vec3(0, 0, 1)};
  // The object on layer 2 must drop out under this mask, so the test relies on the default
  // settings giving layer 2 that name.
  const LayerMask notIgnored = kAllLayers & ~layerMaskOf(world.settings(), {kIgnoreRaycastLayerName});

  auto hit = physics.raycast(ray);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), &ignored);
  // With layer 2 masked out, the inactive box has the nearest face, at 2.5. Getting the trigger at
  // 3.5 shows that inactive objects are skipped and triggers are not.
  hit = physics.raycast(ray, kUnlimitedDistance, notIgnored);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), &trigger);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-5f);
  expectNear(hit->point, Vec3(0, 0, 3.5f));
  expectNear(hit->normal, Vec3(0, 0, -1));
  // A collider moved since the last step is found where it is now.
  far.transform().setPosition(Vec3(0, 0, 7));
  // No step runs between the move and this query. The near face is now at 6.5; at the old place it
  // was at 9.5, beyond the limit of 9, so a stale pose would miss.
  hit = physics.raycast(ray, 9.0f, layerBit(20));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider.get(), &far);
  EXPECT_FALSE(physics.raycast(ray, 6.0f, layerBit(20)));
}

// Names layer 20, which lets the scene below refer to it as "OtherCar".
const char* const kProject = R"({"startScene": "Cars", "layers": {"20": "OtherCar"}})";

// The mesh is 2 deep along z while the box asks for 4, so a refit to the mesh would change the
// size checked below.
TEST(PhysicsContent, CollidersAndBodiesComeFromSceneData) {
  const char* scene = R"({"objects": [{"id": "car", "name": "Car", "layer": "OtherCar", "components": [
      {"type": "PrimitiveMesh", "shape": "Cylinder", "size": [2, 1, 2], "color": [1, 0, 0, 1]},
      {"type": "BoxCollider", "isTrigger": true, "center": [0, 0.5, 0], "size": [2, 1, 4]},
      {"type": "MeshCollider", "enabled": false},
      {"type": "RigidBody", "fallsUnderGravity": false, "movesOnlyWhenPlaced": true,
       "contactTesting": "ContinuousSpeculative"}]}]})";
  auto content = ContentLibrary::fromText(kProject, {{"Cars", scene}}, {});
  World world;
  content->install(world);
  world.loadSceneNow("Cars");
  ASSERT_EQ(world.roots().size(), 1u);
  SceneObject& car = *world.roots().front();
  const auto* mesh = car.getComponent<PrimitiveMesh>();
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->shape, PrimitiveShape::cylinder);
  const auto* box = car.getComponent<BoxCollider>();
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->isTrigger);
  expectNear(box->size, Vec3(2, 1, 4));  // given sizes are not refitted
  expectNear(box->center, Vec3(0, 0.5f, 0));
  EXPECT_FALSE(car.getComponent<MeshCollider>()->enabled());
  const auto* body = car.getComponent<RigidBody>();
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->fallsUnderGravity);
  EXPECT_TRUE(body->movesOnlyWhenPlaced);
  EXPECT_EQ(body->contactTesting, ContactTesting::continuousSpeculative);
  // The scene holds two colliders; the disabled MeshCollider is not counted.
  EXPECT_EQ(world.system<PhysicsSystem>().colliderCount(), 1u);
}

// The bad value does not stop fromText. It surfaces in validate, without a World, as one error
// naming the component's field and quoting the value.
TEST(PhysicsContent, AnUnknownDetectionModeIsAnError) {
  const char* scene = R"({"objects": [{"name": "Car", "components": [
      {"type": "RigidBody", "contactTesting": "Sideways"}]}]})";
  auto content = ContentLibrary::fromText(kProject, {{"Cars", scene}}, {});
  const auto errors = content->validate();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors.front().field, "RigidBody.contactTesting");
  EXPECT_NE(errors.front().message.find("Sideways"), std::string::npos) << errors.front().format();
}

}  // namespace
}  // namespace engine
