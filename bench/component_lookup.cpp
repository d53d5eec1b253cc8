// getComponent<T> on an object with a handful of components: an exact type, a base type, an
// interface, a type that is not there; and the plain dynamic_cast walk it replaces.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"

namespace {

using namespace engine;

// UiRect is added last, behind UiImage, Button and BoxCollider, because the cases named "last of
// four" count on that order. No UiCanvas is added, so the "absent" cases search for something that
// isn't there. Adding or reordering components changes what those names measure.
struct Crowd {
  World world;
  SceneObject& object = world.createObject("Button");
  Crowd() {
    object.addComponent<UiImage>();
    object.addComponent<Button>();
    object.addComponent<BoxCollider>();
    object.addComponent<UiRect>();
  }
};

// Stops at the first component the cast accepts, so a hit costs one cast per component up to it,
// while a missing type pays for a failed cast on all of them before null comes back.
template <class T>
T* dynamicCastWalk(const SceneObject& o) {
  for (const auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
void BM_GetComponent(benchmark::State& state) {
  Crowd crowd;
  // The result is otherwise unused; DoNotOptimize keeps the compiler from dropping the lookup.
  for (auto _ : state) benchmark::DoNotOptimize(crowd.object.getComponent<T>());
}
BENCHMARK(BM_GetComponent<UiRect>)->Name("BM_GetComponent/exact, last of four");
BENCHMARK(BM_GetComponent<Collider>)->Name("BM_GetComponent/base class");
BENCHMARK(BM_GetComponent<PointerClickHandler>)->Name("BM_GetComponent/interface");
BENCHMARK(BM_GetComponent<UiCanvas>)->Name("BM_GetComponent/absent");

template <class T>
void BM_DynamicCastWalk(benchmark::State& state) {
  Crowd crowd;
  for (auto _ : state) benchmark::DoNotOptimize(dynamicCastWalk<T>(crowd.object));
}
BENCHMARK(BM_DynamicCastWalk<UiRect>)->Name("BM_DynamicCastWalk/exact, last of four");
BENCHMARK(BM_DynamicCastWalk<UiCanvas>)->Name("BM_DynamicCastWalk/absent");

}  // namespace
