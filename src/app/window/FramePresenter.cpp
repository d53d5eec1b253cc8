#include "app/window/FramePresenter.h"

#include "app/OverlayText.h"
#include "app/Session.h"
#include "platform/text/FontService.h"

namespace app {

FramePresenter::FramePresenter(Session& session) : session_(session) {
  recreateRenderer();
  engine::World& world = session.world();
  session.services().addObserver([this, &world](const engine::ServiceCall& call) {
    if (call.op == engine::ServiceOp::Vibrate) vibration_.vibrate(call.milliseconds, world.time().unscaledTime);
  });
}

void FramePresenter::recreateRenderer() {
  if (renderer_) renderer_->abandonContext();
  renderer_.reset();
  renderer_ = std::make_unique<engine::Renderer>();
  font_ = engine::projectFont(session_.world().settings());
  if (font_) renderer_->setFont(*font_);
}

void FramePresenter::draw(const engine::ScreenFit& fit) {
  engine::World& world = session_.world();
  // A frame that cannot be drawn is logged like a failing component; the game goes on.
  world.guarded("renderer", [&] {
    collector_.collect(world, list_);
    if (overlay_ && font_) {
      OverlayText overlay(list_, *font_);
      overlay_(overlay);
    }
    if (vibrationShown_) vibration_.apply(list_, world.time().unscaledTime);
    if (reduceMotion_) list_.shake = engine::Vec2(0.0f);
    renderer_->render(list_, fit);
  });
}

}  // namespace app
