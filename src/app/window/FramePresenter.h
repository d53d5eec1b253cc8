#pragma once
#include <chrono>
#include <memory>
#include <optional>

#include "platform/render/DrawList.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/VibrationFeedback.h"
#include "platform/render/gl/Renderer.h"

namespace app {

class Session;

// Draws the session's world after each frame: the scene collected into a draw list, a vibration
// shown as a jolt and an edge glow (timed on the real clock; a scene load ends it, so a new attempt
// starts without the last one's), the renderer, the 3D scene at the render scale the spacing of
// frames on the real clock asks for (unless --render-scale or `renderScale().fix` sets one). The
// desktop and the web loops share it. Needs a current GL ES 3 context.
class FramePresenter {
 public:
  explicit FramePresenter(Session& session);

  // Draws the game into its part of the window (bars cleared around it).
  void draw(const engine::ScreenFit& fit);
  // The GL context was lost and is back: every GL object is made again in the new one.
  void recreateRenderer();
  engine::Renderer& renderer() { return *renderer_; }
  engine::RenderScale& renderScale() { return scale_; }

 private:
  Session& session_;
  std::unique_ptr<engine::Renderer> renderer_;
  engine::SceneCollector collector_;
  engine::DrawList list_;
  engine::VibrationFeedback& vibration_;  // kept by the world, which ends it at each scene load
  engine::RenderScale scale_;
  std::optional<std::chrono::steady_clock::time_point> lastDraw_;
};

}  // namespace app
