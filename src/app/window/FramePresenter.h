#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "platform/render/DrawList.h"
#include "platform/render/RenderScale.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/VibrationFeedback.h"
#include "platform/render/gl/Renderer.h"

namespace engine {
class Font;
}

namespace app {

class OverlayText;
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
  // Drawn over the game each frame, under the vibration's glow.
  void setOverlay(std::function<void(OverlayText&)> overlay) { overlay_ = std::move(overlay); }
  // Without vibration nothing shows a vibration; with reduced motion it glows without a jolt.
  void setVibration(bool shown) { vibrationShown_ = shown; }
  void setReduceMotion(bool reduce) { reduceMotion_ = reduce; }
  // The frame as last drawn.
  const engine::DrawList& drawList() const { return list_; }

 private:
  Session& session_;
  std::unique_ptr<engine::Renderer> renderer_;
  engine::SceneCollector collector_;
  engine::DrawList list_;
  engine::VibrationFeedback& vibration_;  // kept by the world, which ends it at each scene load
  engine::RenderScale scale_;
  std::optional<std::chrono::steady_clock::time_point> lastDraw_;
  std::function<void(OverlayText&)> overlay_;
  const engine::Font* font_ = nullptr;
  bool vibrationShown_ = true;
  bool reduceMotion_ = false;
};

}  // namespace app
