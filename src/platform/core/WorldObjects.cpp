// Objects and the hierarchy: making them, re-parenting.
#include "platform/core/World.h"

#include <algorithm>
#include <iterator>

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
  // An object is in its list once. Children are freed from the last one, so they are looked
  // for from the end; roots of a scene are unloaded in order, so they are looked for from the
  // start: either way what leaves is found at once.
  if (t.parent_) {
    auto& list = t.parent_->children_;
    const auto it = std::find(list.rbegin(), list.rend(), &t);
    if (it != list.rend()) list.erase(std::next(it).base());
    t.parent_ = nullptr;
  } else if (unloading_) {
    // A scene unloads its roots in order: each leaving one is found on from the last and its
    // slot emptied; the empty slots go in one sweep once the unloading is done.
    auto it = std::find(roots_.begin() + static_cast<std::ptrdiff_t>(unloadCursor_), roots_.end(), &object);
    if (it == roots_.end()) it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) {
      *it = nullptr;
      unloadCursor_ = static_cast<std::size_t>(it - roots_.begin()) + 1;
    }
  } else {
    const auto it = std::find(roots_.begin(), roots_.end(), &object);
    if (it != roots_.end()) roots_.erase(it);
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
