#pragma once
#include "platform/render/ScreenFit.h"
#include "platform/window/Window.h"

namespace engine {
class WindowTouchSource;
class World;
}  // namespace engine

namespace app {

class GameAudio;
class InputReadout;

// Window input goes to the touch source the input system samples (none when a script or a
// recording plays instead), in the pixels of the game's part of the window; F1 or I shows the
// input readout, M mutes or unmutes the sound.
class WindowFeed : public engine::WindowInputListener {
 public:
  WindowFeed(engine::WindowTouchSource* touches, engine::World& world, InputReadout& readout, GameAudio& audio)
      : touches_(touches), world_(world), readout_(readout), audio_(audio) {}
  // Where the game sits in the window now.
  void setFit(const engine::ScreenFit& fit) { fit_ = fit; }
  void fingerDown(int finger, engine::Vec2 p) override;
  void fingerMove(int finger, engine::Vec2 p) override;
  void fingerUp(int finger) override;
  void cancelAll() override;
  void keyPressed(engine::Key key) override;

 private:
  engine::WindowTouchSource* touches_;
  engine::World& world_;
  InputReadout& readout_;
  GameAudio& audio_;
  engine::ScreenFit fit_;
};

}  // namespace app
