#pragma once

namespace engine {

class World;

// An engine service hooked into the frame loop (input, physics, UI pointer events, ...).
class System {
 public:
  virtual ~System() = default;
  // Lower runs first in each hook.
  virtual int order() const { return 0; }
  // Frame step 3 (World.h lists the steps): sample input.
  virtual void beginFrame(World&) {}
  // Frame step 5: once per fixed step of scaled time.
  virtual void fixedStep(World&, float /*step*/) {}
  // After deferred destruction, at the very end of the frame.
  virtual void endFrame(World&) {}
  // After a scene load has built and created the new scene.
  virtual void sceneLoaded(World&) {}
};

}  // namespace engine
