#pragma once
#include <cstdint>
#include <string>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace engine {

class Collider;
class SceneObject;
class Sequence;
class Transform;
class World;

// Behaviour attached to one scene object. The World calls the steps below; see World.h for
// their order within a frame and docs/ARCHITECTURE.md for who owns what.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  virtual const ComponentType& type() const = 0;

  SceneObject& sceneObject() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return activated_; }
  bool created() const { return created_; }
  bool started() const { return started_; }
  // Order of creation across the process; breaks execution-order ties.
  std::uint64_t creationIndex() const { return creationIndex_; }
  // The trigger steps (TriggerSteps bits) this component's class has of its own: all of them
  // when its exact class has no identity of its own. Looked up once; the physics step calls
  // only these.
  std::uint8_t triggerSteps() const {
    if (triggerSteps_ == kTriggerStepsUnknown) triggerSteps_ = lookUpTriggerSteps();
    return triggerSteps_;
  }

  // Runs the sequence at once up to its first wait; it then belongs to this component and
  // ends when this component's object is deactivated or destroyed.
  void startSequence(Sequence sequence);
  void stopAllSequences();

  template <class T>
  T* getComponent() const;

  // Lifecycle steps.
  virtual void onCreate() {}
  virtual void onActivate() {}
  virtual void onStart() {}
  virtual void onFrame() {}
  virtual void onLateFrame() {}
  virtual void onDeactivate() {}
  virtual void onDestroy() {}
  virtual void onParentChanged() {}
  virtual void onTriggerBegin(Collider&) {}
  virtual void onTriggerContinue(Collider&) {}
  virtual void onTriggerEnd(Collider&) {}

 private:
  friend class SceneObject;
  friend class World;

  static constexpr std::uint8_t kTriggerStepsUnknown = 0xFF;
  std::uint8_t lookUpTriggerSteps() const;

  SceneObject* object_ = nullptr;
  std::uint64_t creationIndex_;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool activated_ = false;  // onActivate ran and onDeactivate has not
  bool destroyed_ = false;
  bool startQueued_ = false;
  bool inUpdatables_ = false;
  bool pendingCreation_ = false;  // waiting for a DeferredCreation to close
  mutable std::uint8_t triggerSteps_ = kTriggerStepsUnknown;
};

}  // namespace engine
