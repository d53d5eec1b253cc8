#pragma once
#include <functional>

#include "app/window/Pause.h"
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
// input readout, M mutes or unmutes the sound, V switches the vibration, P or Space pauses, Esc
// pauses and quits from the pause. While paused the fingers reach nothing.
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
  void focusLost() override;

  Pause& pause() { return pause_; }
  void pauseOnFocusLoss(bool pause) { pauseOnFocusLoss_ = pause; }
  // What V does (nothing unless set).
  void onVibrationKey(std::function<void()> toggle) { vibrationKey_ = std::move(toggle); }

 private:
  engine::WindowTouchSource* touches_;
  engine::World& world_;
  InputReadout& readout_;
  GameAudio& audio_;
  engine::ScreenFit fit_;
  Pause pause_;
  bool pauseOnFocusLoss_ = true;
  std::function<void()> vibrationKey_;
};

}  // namespace app
