/*
 * Ties an object to its World and its ancestors: activity and paths come from walking up the
 * parents, while activation and component changes are passed on to the World. An added component
 * also gives the object a fresh stamp from one process-wide counter.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/World.h"

namespace engine {

namespace {

std::uint64_t nextComponentStamp() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

SceneObject::SceneObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this), componentStamp_(nextComponentStamp()) {}

void SceneObject::componentsChanged() {
  componentStamp_ = nextComponentStamp();
  ++world_->hierarchyVersion_;
}

SceneObject::~SceneObject() {
  // Components go first: their destructors may still look at the object.
  components_.clear();
}

SceneObject* SceneObject::parentObject() const { return transform_.parent() ? &transform_.parent()->sceneObject() : nullptr; }

bool SceneObject::activeWithParents() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (!o->activeSelf_ || o->template_ || o->destroyRequested_) return false;
  return true;
}

void SceneObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // The flag is already set, so activeWithParents reads the new value during this call.
  world_->applyHierarchyActivation(*this);
}

void SceneObject::keepAcrossLoads() { transform_.root().sceneObject().keepAcrossLoads_ = true; }

std::string SceneObject::path() const {
  std::string p = name_;
  for (const SceneObject* o = parentObject(); o; o = o->parentObject()) p.insert(0, o->name_ + '/');
  return p;
}

Component& SceneObject::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  componentsChanged();
  // Registered last, so the component already has its object and stands in its list when the World
  // gets it.
  world_->registerComponent(c);
  return c;
}

}  // namespace engine
