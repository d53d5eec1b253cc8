/*
 * Turns the world into one drawn frame: the scene is collected into a draw list, the overlay and
 * the vibration are added, and the renderer draws that list at the current render scale. The gap
 * between two draws feeds the scale. The constructor makes the renderer first, because the choice
 * of a fixed scale asks it whether it draws in software.
 */
#include "app/window/FramePresenter.h"

#include "app/Session.h"
#include "app/overlay/OverlayText.h"
#include "platform/core/System.h"
#include "platform/text/FontService.h"

namespace app {
namespace {

struct SceneGlow : engine::System {
  engine::VibrationFeedback feedback;
  void sceneLoaded(engine::World&) override { feedback.stop(); }
};

}  // namespace

FramePresenter::FramePresenter(Session& session) : session_(session), vibration_(session.world().system<SceneGlow>().feedback) {
  recreateRenderer();
  if (session.options().renderScale) scale_.fix(*session.options().renderScale);
  else if (renderer_->drawsInSoftware()) scale_.fix(1.0f);  // measured: stretching only adds to its frames
  engine::World& world = session.world();
  session.services().addObserver([this, &world](const engine::ServiceCall& call) {
    if (call.op == engine::ServiceOp::Vibrate) vibration_.vibrate(call.milliseconds, world.time().unscaledTime);
  });
}

void FramePresenter::recreateRenderer() {
  // The old context is gone, so the old renderer is told to abandon it before it is destroyed. The
  // constructor's call finds no renderer yet.
  if (renderer_) renderer_->abandonContext();
  renderer_.reset();
  renderer_ = std::make_unique<engine::Renderer>();
  font_ = engine::projectFont(session_.world().settings());
  if (font_) renderer_->setFont(*font_);
}

void FramePresenter::draw(const engine::ScreenFit& fit) {
  const auto now = std::chrono::steady_clock::now();
  // The first draw has no earlier one to measure from, so it reports no frame time.
  if (lastDraw_) scale_.frameTook(std::chrono::duration<double>(now - *lastDraw_).count());
  lastDraw_ = now;
  engine::World& world = session_.world();
  // A frame that cannot be drawn is logged like a failing component; the game goes on.
  world.guarded("renderer", [&] {
    collector_.collect(world, list_);
    if (overlay_ && font_) {
      OverlayText overlay(list_, *font_);
      overlay_(overlay);
    }
    if (vibrationShown_) vibration_.apply(list_, world.time().unscaledTime);
    // Cleared after the vibration is applied, so that its jolt goes too while its glow stays.
    if (reduceMotion_) list_.shake = engine::Vec2(0.0f);
    renderer_->render(list_, fit, scale_.scale());
  });
}

}  // namespace app
