/*
 * Numbers components in order of creation and passes activation and sequence calls on to the world
 * through the owning object.
 */
#include "platform/core/Component.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

namespace engine {
namespace {
std::uint64_t nextCreationIndex = 1;
}

namespace detail {
std::uint32_t nextComponentTypeId() {
  static std::uint32_t next = 0;
  return next++;
}
}  // namespace detail

Component::Component() : creationIndex_(nextCreationIndex++) {}
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

std::uint8_t Component::lookUpTriggerSteps() const {
  const ComponentType& t = type();
  // A subclass without its own identity inherits type() from its base, so its typeid differs from
  // exact and it is taken to have all the steps.
  return t.exact && typeid(*this) == *t.exact ? t.triggerSteps : static_cast<std::uint8_t>(kAllTriggerSteps);
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Before it is attached a component has no world to tell, so only the flag changes.
  if (object_) object_->world().refreshActivation(*this);
}

void Component::startSequence(Sequence sequence) { object_->world().startSequence(*this, std::move(sequence)); }
void Component::stopAllSequences() { object_->world().stopSequences(*this); }

}  // namespace engine
