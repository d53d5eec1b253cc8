#pragma once
#include "platform/core/System.h"
#include "platform/fx/DebugLines.h"

namespace engine {

// The world's debug lines, aged on real time at the start of every frame.
class DebugDraw final : public System {
 public:
  DebugLines& lines() { return lines_; }
  void beginFrame(World& world) override;

 private:
  DebugLines lines_;
};

// The current world's debug lines: draw with debugDraw().ray(...); the renderer and tests read
// debugDraw().lines().
DebugLines& debugDraw();

}  // namespace engine
