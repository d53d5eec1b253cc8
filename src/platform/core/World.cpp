#include "platform/core/World.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace engine {
namespace {

World* currentWorld = nullptr;

bool runsBefore(const Component* a, const Component* b) {
  const int oa = a->type().executionOrder, ob = b->type().executionOrder;
  if (oa != ob) return oa < ob;
  return a->creationIndex() < b->creationIndex();
}

// runsBefore is a total order on live components (creation indices are unique), so a plain sort
// gives the stable order without the temporary buffer a stable sort allocates.
void sortByExecutionOrder(std::vector<Ref<Component>>& list) {
  std::sort(list.begin(), list.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
    const Component* pa = a.get();
    const Component* pb = b.get();
    if (!pa || !pb) return pa != nullptr && pb == nullptr;
    return runsBefore(pa, pb);
  });
}

// A drained batch gives its buffer back to the queue it was swapped out of, unless the queue
// has grown a buffer of its own meanwhile, so the next batch reuses the storage.
template <class T>
void returnBuffer(std::vector<T>& batch, std::vector<T>& queue) {
  batch.clear();
  if (queue.empty() && queue.capacity() < batch.capacity()) queue.swap(batch);
}

template <class F>
void forEachInTree(SceneObject& root, F&& f) {
  f(root);
  // Index loop: a step may add children while we walk.
  auto& children = root.transform().children();
  for (std::size_t i = 0; i < children.size(); ++i) forEachInTree(children[i]->sceneObject(), f);
}

}  // namespace

namespace detail {
std::size_t nextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}
std::int64_t currentFrame() { return currentWorld ? currentWorld->time().frameCount : 0; }
double currentScaledTime() { return currentWorld ? currentWorld->time().time : 0.0; }
double currentRealTime() { return currentWorld ? currentWorld->time().unscaledTime : 0.0; }
}  // namespace detail

World::World() : previous_(currentWorld) { currentWorld = this; }

World::~World() {
  // Stopped sequences keep their slot with an empty handle until the next resume pass.
  for (auto& s : sequences_)
    if (s.handle) s.handle.destroy();
  for (auto& s : sequenceAdds_)
    if (s.handle) s.handle.destroy();
  sequences_.clear();
  sequenceAdds_.clear();
  // Tear down without running steps: the process or test is done with this world.
  frameUpdatables_.clear();
  lateUpdatables_.clear();
  roots_.clear();
  for (auto& o : objects_) o->transform_.children_.clear();
  objects_.clear();
  systems_.clear();
  ++systemsVersion_;
  if (currentWorld == this) currentWorld = previous_;
}

World& World::current() {
  if (!currentWorld) throw std::logic_error("no engine world exists");
  return *currentWorld;
}
bool World::hasCurrent() { return currentWorld != nullptr; }

void World::applySettings(const ProjectSettings& settings) {
  settings_ = settings;
  time_.fixedDeltaTime = settings.fixedStep;
  time_.maximumDeltaTime = settings.maximumStep;
}

// ---- objects ---------------------------------------------------------------------------------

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

// ---- lifecycle -------------------------------------------------------------------------------

void World::registerComponent(Component& c) {
  if (deferDepth_ > 0) {
    c.pendingCreation_ = true;
    deferred_.emplace_back(&c);
    return;
  }
  if (c.object_->activeInHierarchy()) {
    c.created_ = true;
    guarded(c, "onCreate", [&] { c.onCreate(); });
    refreshActivation(c);
  }
}

World::DeferredCreation::DeferredCreation(World& world) : world_(world) { ++world_.deferDepth_; }

World::DeferredCreation::~DeferredCreation() {
  if (--world_.deferDepth_ > 0) return;
  std::vector<Ref<Component>> list;
  list.swap(world_.deferred_);
  if (cancelled_) {
    for (auto& r : list)
      if (Component* c = r.get()) c->pendingCreation_ = false;
  } else {
    world_.runCreation(list);
  }
  returnBuffer(list, world_.deferred_);
}

void World::DeferredCreation::cancel() { cancelled_ = true; }

void World::runCreation(std::vector<Ref<Component>>& list) {
  sortByExecutionOrder(list);
  for (auto& r : list)
    if (Component* c = r.get()) c->pendingCreation_ = false;
  for (auto& r : list) {
    Component* c = r.get();
    if (!c || c->created_ || c->destroyed_ || !c->object_->activeInHierarchy()) continue;
    c->created_ = true;
    guarded(*c, "onCreate", [&] { c->onCreate(); });
    refreshActivation(*c);
  }
}

void World::refreshActivation(Component& c) {
  const bool desired = c.created_ && c.enabled_ && !c.destroyed_ && c.object_->activeInHierarchy();
  if (desired && !c.activated_) {
    c.activated_ = true;
    guarded(c, "onActivate", [&] { c.onActivate(); });
    if (!c.activated_) return;  // the step switched itself off again
    if (!c.started_) {
      if (!c.startQueued_) {
        c.startQueued_ = true;
        pendingStart_.emplace_back(&c);
      }
    } else {
      addUpdatable(c);
    }
  } else if (!desired && c.activated_) {
    c.activated_ = false;
    removeUpdatable(c);
    guarded(c, "onDeactivate", [&] { c.onDeactivate(); });
  }
}

void World::applyHierarchyActivation(SceneObject& root) {
  forEachInTree(root, [this](SceneObject& o) {
    const bool active = o.activeInHierarchy();
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      if (!active && !sequences_.empty()) stopSequences(c);
      if (active && !c.created_ && !c.pendingCreation_) {
        c.created_ = true;
        guarded(c, "onCreate", [&] { c.onCreate(); });
      }
      refreshActivation(c);
    }
  });
}

void World::runPendingStarts() {
  // Components created by an onStart start in the same pass, before any onFrame.
  for (int round = 0; round < 64 && !pendingStart_.empty(); ++round) {
    // Swapped, not moved, so both lists keep their storage from frame to frame.
    startBatch_.swap(pendingStart_);
    sortByExecutionOrder(startBatch_);
    for (auto& r : startBatch_) {
      Component* c = r.get();
      if (!c) continue;
      c->startQueued_ = false;
      if (!c->activated_ || c->started_) continue;
      c->started_ = true;
      guarded(*c, "onStart", [&] { c->onStart(); });
      if (c->activated_) addUpdatable(*c);
    }
    startBatch_.clear();
  }
}

// ---- per-frame lists -------------------------------------------------------------------------

namespace {
bool keyBefore(int order, std::uint64_t creation, int otherOrder, std::uint64_t otherCreation) {
  return order != otherOrder ? order < otherOrder : creation < otherCreation;
}

template <typename List>
auto findUpdatable(List& list, int order, std::uint64_t creation) {
  return std::lower_bound(list.begin(), list.end(), std::pair{order, creation}, [](const auto& u, const auto& key) {
    return keyBefore(u.order, u.creation, key.first, key.second);
  });
}

template <typename List>
void insertUpdatable(List& list, int order, std::uint64_t creation, Component& c) {
  auto it = findUpdatable(list, order, creation);
  // The same component may still sit there emptied, removed earlier in this frame.
  if (it == list.end() || it->order != order || it->creation != creation) it = list.insert(it, {order, creation, nullptr});
  it->component = &c;
}

// True when the component was there.
template <typename List>
bool emptyUpdatable(List& list, int order, std::uint64_t creation, const Component& c) {
  auto it = findUpdatable(list, order, creation);
  if (it == list.end() || it->component != &c) return false;
  it->component = nullptr;
  return true;
}
}  // namespace

void World::addUpdatable(Component& c) {
  if (c.inUpdatables_) return;
  c.inUpdatables_ = true;
  if (iteratingUpdatables_) {
    updatableAdds_.push_back(&c);
    return;
  }
  const ComponentType& type = c.type();
  const int order = type.executionOrder;
  const std::uint64_t creation = c.creationIndex();
  // A type whose steps are not known for sure (a subclass of a registered one) is in both.
  const bool known = type.exact && typeid(c) == *type.exact;
  if (!known || type.hasFrame) insertUpdatable(frameUpdatables_, order, creation, c);
  if (!known || type.hasLateFrame) insertUpdatable(lateUpdatables_, order, creation, c);
}

void World::removeUpdatable(Component& c) {
  if (!c.inUpdatables_) return;
  c.inUpdatables_ = false;
  auto pending = std::find(updatableAdds_.begin(), updatableAdds_.end(), &c);
  if (pending != updatableAdds_.end()) {
    updatableAdds_.erase(pending);
    return;
  }
  // Emptied in place so an ongoing pass keeps its indices; compacted before the next pass.
  const int order = c.type().executionOrder;
  const std::uint64_t creation = c.creationIndex();
  const bool inFrame = emptyUpdatable(frameUpdatables_, order, creation, c);
  const bool inLate = emptyUpdatable(lateUpdatables_, order, creation, c);
  if (inFrame || inLate) updatablesDirty_ = true;
}

void World::compactUpdatables() {
  if (updatablesDirty_) {
    const auto empty = [](const Updatable& u) { return u.component == nullptr; };
    std::erase_if(frameUpdatables_, empty);
    std::erase_if(lateUpdatables_, empty);
    updatablesDirty_ = false;
  }
  if (!updatableAdds_.empty()) {
    std::vector<Component*> adds;
    adds.swap(updatableAdds_);
    for (Component* c : adds) {
      c->inUpdatables_ = false;
      addUpdatable(*c);
    }
    returnBuffer(adds, updatableAdds_);
  }
}

void World::runUpdatables(bool late) {
  compactUpdatables();
  iteratingUpdatables_ = true;
  const std::vector<Updatable>& list = late ? lateUpdatables_ : frameUpdatables_;
  const std::size_t count = list.size();
  for (std::size_t i = 0; i < count; ++i) {
    Component* c = list[i].component;
    if (!c || !c->activated_) continue;
    if (late) guarded(*c, "onLateFrame", [c] { c->onLateFrame(); });
    else guarded(*c, "onFrame", [c] { c->onFrame(); });
  }
  iteratingUpdatables_ = false;
  compactUpdatables();
}

// ---- timed sequences -------------------------------------------------------------------------

void World::startSequence(Component& owner, Sequence sequence) {
  Sequence::Handle h = sequence.release();
  if (!h) return;
  if (owner.destroyed_ || !owner.object_->activeInHierarchy()) {
    logWarning("sequence not started: '" + owner.object_->path() + "' is inactive");
    h.destroy();
    return;
  }
  Sequence::promise_type* outer = runningSequence_;
  runningSequence_ = &h.promise();
  h.resume();
  runningSequence_ = outer;
  RunningSequence entry{h, Ref<Component>(&owner)};
  if (h.done() || owner.destroyed_ || !owner.object_->activeInHierarchy()) {
    finishSequence(entry);
    return;
  }
  (resumingSequences_ ? sequenceAdds_ : sequences_).push_back(entry);
}

void World::finishSequence(RunningSequence& s) {
  if (!s.handle) return;
  if (s.handle.done() && s.handle.promise().error) {
    try {
      std::rethrow_exception(s.handle.promise().error);
    } catch (const std::exception& e) {
      logError(std::string("timed sequence failed: ") + e.what());
    } catch (...) {
      logError("timed sequence failed");
    }
  }
  s.handle.destroy();
  s.handle = {};
  s.cancelled = true;
}

void World::stopSequences(const Component& owner) {
  auto stop = [&](std::vector<RunningSequence>& list) {
    for (auto& s : list) {
      if (s.cancelled || s.owner.get() != &owner) continue;
      s.cancelled = true;
      // A sequence that is running right now is destroyed once it suspends.
      if (&s.handle.promise() != runningSequence_) {
        s.handle.destroy();
        s.handle = {};
      }
    }
  };
  stop(sequences_);
  stop(sequenceAdds_);
}

std::size_t World::runningSequenceCount() const {
  std::size_t n = 0;
  for (const auto& s : sequences_) n += s.cancelled ? 0 : 1;
  for (const auto& s : sequenceAdds_) n += s.cancelled ? 0 : 1;
  return n;
}

bool World::sequenceReady(const Sequence::promise_type& p) const {
  if (time_.frameCount <= p.issuedFrame) return false;
  switch (p.wait) {
    case Sequence::WaitKind::Scaled: return time_.time >= p.until;
    case Sequence::WaitKind::Real: return time_.unscaledTime >= p.until;
    default: return true;
  }
}

void World::resumeSequences() {
  resumingSequences_ = true;
  const std::size_t count = sequences_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RunningSequence& s = sequences_[i];
    if (s.cancelled) continue;
    Component* owner = s.owner.get();
    if (!owner || owner->destroyed_ || !owner->object_->activeInHierarchy()) {
      finishSequence(s);
      continue;
    }
    if (!sequenceReady(s.handle.promise())) continue;
    runningSequence_ = &s.handle.promise();
    s.handle.resume();
    runningSequence_ = nullptr;
    if (s.cancelled || s.handle.done()) finishSequence(s);
  }
  resumingSequences_ = false;
  std::erase_if(sequences_, [](const RunningSequence& s) { return s.cancelled; });
  for (auto& s : sequenceAdds_)
    if (!s.cancelled) sequences_.push_back(s);
    else if (s.handle) s.handle.destroy();
  sequenceAdds_.clear();
}

// ---- destruction -----------------------------------------------------------------------------

void World::destroy(SceneObject& object) {
  if (object.destroyRequested_) return;
  destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
  if (component.destroyed_) return;
  componentDestroyQueue_.emplace_back(&component);
}

void World::destroy(SceneObject& object, float delaySeconds) {
  if (delaySeconds <= 0.0f) return destroy(object);
  delayedDestroys_.push_back({Ref<SceneObject>(&object), time_.time + static_cast<double>(delaySeconds)});
}

void World::destroyTree(SceneObject& root) {
  // Deactivation steps first, then destruction steps, parents before children.
  forEachInTree(root, [this](SceneObject& o) {
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (!sequences_.empty() || !sequenceAdds_.empty()) stopSequences(c);
      if (c.activated_) {
        c.activated_ = false;
        removeUpdatable(c);
        guarded(c, "onDeactivate", [&] { c.onDeactivate(); });
      }
    }
  });
  forEachInTree(root, [this](SceneObject& o) {
    o.destroyRequested_ = true;
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
      Component& c = *o.components_[i];
      if (c.destroyed_) continue;
      c.destroyed_ = true;
      o.componentsChanged();
      if (c.created_) guarded(c, "onDestroy", [&] { c.onDestroy(); });
    }
  });
}

void World::freeTree(SceneObject& object) {
  while (!object.transform_.children_.empty()) freeTree(object.transform_.children_.back()->sceneObject());
  detachFromParent(object);
  const std::size_t index = object.index_;
  if (index < objects_.size() && objects_[index].get() == &object) {
    std::swap(objects_[index], objects_.back());
    objects_[index]->index_ = index;
    objects_.pop_back();  // frees the object and its components
  }
}

void World::destroyImmediate(SceneObject& object) {
  Ref<SceneObject> keep(&object);
  destroyTree(object);
  if (SceneObject* o = keep.get()) freeTree(*o);
}

void World::queueDueDestroys() {
  if (delayedDestroys_.empty()) return;
  const double now = time_.time;
  for (auto& d : delayedDestroys_)
    if (now >= d.until)
      if (SceneObject* o = d.object.get()) destroy(*o);
  std::erase_if(delayedDestroys_, [now](const DelayedDestroy& d) { return now >= d.until || !d.object; });
}

void World::processDestroyQueue() {
  // Destruction steps may destroy more; keep going until the queues are empty.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    components.swap(componentDestroyQueue_);
    for (auto& r : components) {
      Component* c = r.get();
      if (!c || c->destroyed_) continue;
      stopSequences(*c);
      if (c->activated_) {
        c->activated_ = false;
        removeUpdatable(*c);
        guarded(*c, "onDeactivate", [&] { c->onDeactivate(); });
      }
      c->destroyed_ = true;
      c->object_->componentsChanged();
      if (c->created_) guarded(*c, "onDestroy", [&] { c->onDestroy(); });
      auto& list = c->object_->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    returnBuffer(components, componentDestroyQueue_);
    std::vector<Ref<SceneObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& r : objects)
      if (SceneObject* o = r.get()) destroyImmediate(*o);
    returnBuffer(objects, destroyQueue_);
  }
}

// ---- scenes ----------------------------------------------------------------------------------

void World::loadScene(std::string name) {
  pendingScene_ = std::move(name);
  scenePending_ = true;
}

void World::loadSceneNow(const std::string& name) {
  scenePending_ = false;
  std::vector<Ref<SceneObject>> doomed;
  for (SceneObject* root : roots_)
    if (!root->keepsAcrossLoads()) doomed.emplace_back(root);
  unloading_ = true;
  unloadCursor_ = 0;
  for (auto& r : doomed)
    if (SceneObject* o = r.get()) destroyImmediate(*o);
  unloading_ = false;
  std::erase(roots_, nullptr);
  activeScene_ = name;
  if (!sceneLoader_) throw std::runtime_error("no scene loader installed; cannot load scene '" + name + "'");
  sceneLoader_(*this, name);
  // A load happens between frames: destructions its creation steps asked for take effect now.
  processDestroyQueue();
  Trace::instance().write("scene", {{"name", name}});
  for (auto& s : systems_) s->sceneLoaded(*this);
}

void World::applyPendingSceneLoad() {
  if (!scenePending_) return;
  const std::string name = pendingScene_;
  try {
    loadSceneNow(name);
  } catch (const std::exception& e) {
    logError("scene load failed: " + std::string(e.what()));
  }
}

// ---- systems and the frame -------------------------------------------------------------------

void World::addSystem(std::unique_ptr<System> system) {
  systems_.push_back(std::move(system));
  ++systemsVersion_;
  std::stable_sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void World::reportException(Component& component, const char* step) {
  reportException(std::string(component.type().name) + " on '" + component.sceneObject().path() + "': " + step);
}

void World::reportException(std::string where) {
  std::string what = "unknown exception";
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string message = where + ": " + what;
  // Distinct messages are few unless they carry changing numbers; then counting them is moot.
  if (failureCounts_.size() >= 1000) failureCounts_.clear();
  const std::uint64_t count = ++failureCounts_[message];
  std::uint64_t power = 1;
  while (power < count && power <= std::numeric_limits<std::uint64_t>::max() / 10) power *= 10;
  if (power != count) return;
  if (count > 1) message += " (" + std::to_string(count) + " times; logged again at " + std::to_string(count * 10) + ")";
  logError(message);
}

void World::frame(float rawStep) {
  applyPendingSceneLoad();

  const float step = std::clamp(rawStep, 0.0f, time_.maximumDeltaTime);
  time_.unscaledDeltaTime = step;
  time_.deltaTime = step * time_.timeScale;
  time_.unscaledTime += step;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);

  runPendingStarts();

  if (time_.fixedDeltaTime > 0.0f) {
    while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
      time_.fixedTime += time_.fixedDeltaTime;
      for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(*this, time_.fixedDeltaTime);
    }
  }

  runUpdatables(false);
  resumeSequences();
  runUpdatables(true);
  queueDueDestroys();
  processDestroyQueue();

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->endFrame(*this);
}

}  // namespace engine
