// The World itself: the current one, settings, systems, failures and the frame.
#include "platform/core/World.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace engine {
namespace detail {
std::size_t nextSystemSlot() {
  static std::size_t next = 0;
  return next++;
}
std::int64_t currentFrame() { return World::hasCurrent() ? World::current().time().frameCount : 0; }
double currentScaledTime() { return World::hasCurrent() ? World::current().time().time : 0.0; }
double currentRealTime() { return World::hasCurrent() ? World::current().time().unscaledTime : 0.0; }
}  // namespace detail

// previous_ saves the old current world before this one replaces it; the destructor puts it back.
World::World() : previous_(current_) { current_ = this; }

// Coroutine frames are destroyed before the objects, so scene objects their locals refer to still
// exist at that point.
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
  // Objects are not freed in tree order, so the child pointers are dropped before any of them can
  // dangle.
  for (auto& o : objects_) o->transform_.children_.clear();
  objects_.clear();
  systems_.clear();
  ++systemsVersion_;
  if (current_ == this) current_ = previous_;
}

void World::throwNoWorld() { throw std::logic_error("no engine world exists"); }

void World::applySettings(const ProjectSettings& settings) {
  settings_ = settings;
  time_.fixedDeltaTime = settings.fixedStep;
  time_.largestStep = settings.maximumStep;
}

void World::addSystem(std::unique_ptr<System> system) {
  systems_.push_back(std::move(system));
  ++systemsVersion_;
  // Systems of equal order keep the order they were added in.
  std::stable_sort(systems_.begin(), systems_.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

void World::reportException(Component& component, const char* step) {
  reportException(std::string(component.type().name) + " on '" + component.sceneObject().path() + "': " + step);
}

// Call this only from a catch block: the bare throw rethrows the exception being handled to learn
// its text, and with none being handled it would end the program.
void World::reportException(const std::string& where) {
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
  // Finds the first power of ten not below count: 10 gives 10 and is logged, 11 gives 100 and is
  // not. The bound on power keeps the product from overflowing.
  std::uint64_t power = 1;
  while (power < count && power <= std::numeric_limits<std::uint64_t>::max() / 10) power *= 10;
  if (power != count) return;
  if (count > 1) message += " (" + std::to_string(count) + " times; logged again at " + std::to_string(count * 10) + ")";
  logError(message);
}

void World::frame(float rawStep) {
  applyPendingSceneLoad();

  // With a cap of 0.25, a stall of 2 seconds moves the real clock on by 0.25, and a negative step
  // counts as 0.
  const float step = std::clamp(rawStep, 0.0f, time_.largestStep);
  time_.unscaledStep = step;
  time_.deltaTime = step * time_.timeScale;
  time_.unscaledTime += step;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beginFrame(*this);

  runPendingStarts();

  if (time_.fixedDeltaTime > 0.0f) {
    // With steps of 0.02, the first 0.05 seconds of scaled time run two steps and leave 0.01 for a
    // later frame. The 1e-9 keeps rounding from putting off a step that is due.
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
