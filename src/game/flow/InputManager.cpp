/*
 * Polls the touch list once a frame and turns the start of the first touch into a ray from the
 * main camera. Data runs from onFrame through ProcessInput to the virtual ExecuteAction, which a
 * derived class can override to react to the object hit.
 */
#include "game/flow/InputManager.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Camera.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsSystem.h"

engine::Ref<InputManager> InputManager::s_Instance;

void InputManager::onFrame() {
  // There is no editor with a mouse here; the desktop build turns the mouse into touches.
  if (engine::Input::touchCount() == 0) return;
  const engine::Touch& first = engine::Input::touch(0);
  // A held or moving finger ends here, so one press casts one ray.
  if (first.phase != engine::TouchPhase::Began) return;
  ProcessInput({first.position.x, first.position.y, 0.0f});
}

void InputManager::ProcessInput(const engine::Vec3& screenPosition) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  const engine::Ray ray = camera->screenPointToRay(screenPosition);
  const int ignored = world().settings().layerByName(std::string(engine::kIgnoreRaycastLayerName));
  // Clears a single bit of the full mask, so an object on the ignored layer cannot block one
  // behind it.
  const engine::LayerMask mask = engine::kAllLayers & ~engine::layerBit(ignored);
  const auto hit = world().system<engine::PhysicsSystem>().raycast(ray, engine::kUnlimitedDistance, mask);
  if (hit && hit->collider) ExecuteAction(hit->collider->sceneObject());
}

void InputManager::ExecuteAction(engine::SceneObject&) {}

ENGINE_REGISTER_COMPONENT(InputManager)
