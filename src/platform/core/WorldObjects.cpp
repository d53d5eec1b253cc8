// Objects and the hierarchy: making them, re-parenting.
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/WorldSteps.h"

namespace engine {

using namespace worldSteps;

SceneObject& World::makeObject(std::string name, Transform* parent, bool isTemplate) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& o = *object;
  o.template_ = isTemplate || (parent && parent->sceneObject().isTemplate());
  o.index_ = objects_.size();
  objects_.push_back(std::move(object));
  ++hierarchyVersion_;
  if (parent) {
    o.transform_.parent_ = parent;
    parent->children_.push_back(&o.transform_);
  } else if (!o.template_) {
    roots_.push_back(&o);
  }
  return o;
}

SceneObject& World::createObject(std::string name, Transform* parent) { return makeObject(std::move(name), parent, false); }
SceneObject& World::createTemplateObject(std::string name, Transform* parent) {
  return makeObject(std::move(name), parent, true);
}

void World::detachFromParent(SceneObject& object) {
  ++hierarchyVersion_;
  Transform& t = object.transform_;
  if (t.parent_) {
    auto& list = t.parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), &t), list.end());
    t.parent_ = nullptr;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &object), roots_.end());
  }
}

void World::notifyParentChanged(SceneObject& object) {
  forEachInTree(object, [this](SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.created_ && !c.destroyed_) guarded(c, "onParentChanged", [&] { c.onParentChanged(); });
    }
  });
}

}  // namespace engine
