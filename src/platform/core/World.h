#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ProjectSettings.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/System.h"
#include "platform/core/Time.h"

namespace engine {

namespace detail {
std::size_t nextSystemSlot();
}  // namespace detail

// The running engine: every scene object, the frame loop, time, timed sequences, scene loads
// and the engine systems. One World is current at a time (the last one constructed).
//
// One frame, in order:
//  1. a pending scene load is applied;
//  2. time advances (the raw step capped by largestStep, scaled by timeScale);
//  3. systems sample input (beginFrame);
//  4. onStart for components not started yet (execution order), including ones created meanwhile;
//  5. physics: one fixedStep per fixedDeltaTime of scaled time reached;
//  6. onFrame (execution order);
//  7. timed sequences resume;
//  8. onLateFrame (execution order);
//  9. delayed destructions count down; deferred destruction;
// 10. systems' endFrame. Rendering happens outside, after the frame.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Asked by every component's time(), every frame: inline.
  static World& current() {
    if (!current_) throwNoWorld();
    return *current_;
  }
  static bool hasCurrent() { return current_ != nullptr; }

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  ProjectSettings& settings() { return settings_; }
  const ProjectSettings& settings() const { return settings_; }
  // Copies the settings and applies the ones the clock uses.
  void applySettings(const ProjectSettings& settings);

  // Size of the screen in pixels; set by the app (headless default 1080 x 1920).
  Vec2 screenSize() const { return screenSize_; }
  void setScreenSize(Vec2 size) { screenSize_ = size; }

  // Runs one frame with the given raw (real) step in seconds.
  void frame(float rawStep);

  SceneObject& createObject(std::string name, Transform* parent = nullptr);
  // An object outside every scene that is only ever cloned.
  SceneObject& createTemplateObject(std::string name, Transform* parent = nullptr);
  const std::vector<SceneObject*>& roots() const { return roots_; }
  // Changes whenever an object is made, freed, re-parented or re-ordered among its siblings, or
  // gains or loses a component: what is worked out from the shape of the hierarchy stays good
  // while it is the same. Active flags are not part of it.
  std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

  // Destroyed at the end of the frame (step 9).
  void destroy(SceneObject& object);
  void destroy(Component& component);
  // Destroyed at the end of the first frame by which this many seconds of scaled time have
  // passed since the call.
  void destroy(SceneObject& object, float delaySeconds);
  // Destroyed now, with its deactivation and destruction steps.
  void destroyImmediate(SceneObject& object);

  // Loads the scene at the start of the next frame, replacing every object that does not
  // survive scene loads.
  void loadScene(std::string name);
  // Loads the scene now (start-up and tests). What the new scene's creation steps destroy is
  // gone before the load returns, so a duplicate that removes itself never starts.
  void loadSceneNow(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  using SceneLoader = std::function<void(World&, const std::string&)>;
  void setSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }

  // While a deferral is open, new components wait; closing the last one runs their creation
  // and activation steps in execution order (ties: creation order). Scene loads and clones
  // use it so every field is bound before any step runs.
  class DeferredCreation {
   public:
    explicit DeferredCreation(World& world);
    ~DeferredCreation();
    DeferredCreation(const DeferredCreation&) = delete;
    DeferredCreation& operator=(const DeferredCreation&) = delete;
    // Drops the waiting components without running their steps (a failed load).
    void cancel();

   private:
    World& world_;
    bool cancelled_ = false;
  };

  template <class S>
  S& system() {
    if (S* s = findSystem<S>()) return *s;
    auto created = std::make_unique<S>();
    S& ref = *created;
    addSystem(std::move(created));
    return ref;
  }
  // Remembered per system class until a system is added: components ask for theirs often.
  template <class S>
  S* findSystem() const {
    static const std::size_t slot = detail::nextSystemSlot();
    if (slot < foundSystems_.size() && foundSystems_[slot].version == systemsVersion_)
      return static_cast<S*>(foundSystems_[slot].system);
    S* found = nullptr;
    for (const auto& s : systems_)
      if ((found = dynamic_cast<S*>(s.get()))) break;
    if (slot >= foundSystems_.size()) foundSystems_.resize(slot + 1);
    foundSystems_[slot] = {found, systemsVersion_};
    return found;
  }
  void addSystem(std::unique_ptr<System> system);

  void startSequence(Component& owner, Sequence sequence);
  void stopSequences(const Component& owner);
  std::size_t runningSequenceCount() const;

  // Calls a component step, logging (not propagating) what it throws. A failure that repeats
  // (a step that throws every frame) is logged the 1st, 10th, 100th... time with its count.
  template <class F>
  void guarded(Component& component, const char* step, F&& f);
  // The same for a step of the program around the world (drawing the frame), named `where`.
  template <class F>
  void guarded(std::string_view where, F&& f);

  std::size_t objectCount() const { return objects_.size(); }

 private:
  friend class Component;
  friend class SceneObject;
  friend class Transform;

  struct RunningSequence {
    Sequence::Handle handle;
    Ref<Component> owner;
    bool cancelled = false;
  };
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double until;  // scaled time
  };

  SceneObject& makeObject(std::string name, Transform* parent, bool isTemplate);
  void registerComponent(Component& component);
  void runCreation(std::vector<Ref<Component>>& components);
  void refreshActivation(Component& component);
  void applyHierarchyActivation(SceneObject& object);
  void runPendingStarts();
  void runUpdatables(bool late);
  void resumeSequences();
  bool sequenceReady(const Sequence::promise_type& p) const;
  void finishSequence(RunningSequence& s);
  void queueDueDestroys();
  void processDestroyQueue();
  void destroyTree(SceneObject& object);
  void freeTree(SceneObject& object);
  void addUpdatable(Component& c);
  void removeUpdatable(Component& c);
  void compactUpdatables();
  void reportException(Component& component, const char* step);
  void reportException(const std::string& where);
  std::unordered_map<std::string, std::uint64_t> failureCounts_;  // by message
  void applyPendingSceneLoad();
  void detachFromParent(SceneObject& object);
  void notifyParentChanged(SceneObject& object);

  Time time_;
  ProjectSettings settings_;
  Vec2 screenSize_{1080.0f, 1920.0f};
  std::vector<std::unique_ptr<SceneObject>> objects_;  // owner of every object
  std::vector<SceneObject*> roots_;                    // scene roots in order
  bool unloading_ = false;                             // a scene's roots are leaving: their slots are emptied, not erased
  std::size_t unloadCursor_ = 0;                       // where the next leaving root is looked for first
  std::uint64_t hierarchyVersion_ = 1;
  std::vector<std::unique_ptr<System>> systems_;
  struct FoundSystem {
    System* system = nullptr;
    std::uint64_t version = 0;
  };
  mutable std::vector<FoundSystem> foundSystems_;  // by system class
  std::uint64_t systemsVersion_ = 1;

  // A started, active and enabled component with its sort key. Removal empties the entry in
  // place and keeps the key, so the list stays sorted and searchable until it is compacted.
  struct Updatable {
    int order;
    std::uint64_t creation;
    Component* component;
  };
  // One list per step, sorted by order, then creation; a component is only in the lists of the
  // steps it has, so a pass never touches the many that have neither.
  std::vector<Updatable> frameUpdatables_;
  std::vector<Updatable> lateUpdatables_;
  std::vector<Component*> updatableAdds_;
  bool iteratingUpdatables_ = false;
  bool updatablesDirty_ = false;

  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> startBatch_;  // the pending starts being run
  std::vector<Ref<Component>> deferred_;
  int deferDepth_ = 0;

  std::vector<RunningSequence> sequences_;
  std::vector<RunningSequence> sequenceAdds_;
  bool resumingSequences_ = false;
  Sequence::promise_type* runningSequence_ = nullptr;

  std::vector<Ref<SceneObject>> destroyQueue_;
  std::vector<Ref<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  // No delayed destruction is due before this scaled time (infinite with none waiting).
  double firstDelayedDue_ = std::numeric_limits<double>::infinity();

  std::string activeScene_;
  std::string pendingScene_;
  bool scenePending_ = false;
  SceneLoader sceneLoader_;
  World* previous_ = nullptr;
  static inline World* current_ = nullptr;
  [[noreturn]] static void throwNoWorld();
};

template <class F>
void World::guarded(Component& component, const char* step, F&& f) {
  try {
    f();
  } catch (...) {
    reportException(component, step);
  }
}

template <class F>
void World::guarded(std::string_view where, F&& f) {
  try {
    f();
  } catch (...) {
    reportException(std::string(where));
  }
}

// The current world's clock.
inline const Time& time() { return World::current().time(); }

}  // namespace engine
