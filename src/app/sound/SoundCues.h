#pragma once
#include <array>
#include <cstdint>

#include "platform/audio/SoundSink.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"

class ObjectText;

namespace app {

// The one place that decides what sounds, read from what the player sees at the end of each
// frame: the labels over the car, the countdown, the level and the game state, and the car's
// speed for the engine. It only reads the game, so a run sounds or not without any other change.
class SoundCues final : public engine::System {
 public:
  explicit SoundCues(engine::SoundSink& sink) : sink_(sink) {}
  int order() const override { return 900; }  // after the frame's game work, before the trace state
  void endFrame(engine::World& world) override;
  void sceneLoaded(engine::World& world) override;

  // The engine's pitch (1 at the cruising speed) and loudness for a follow speed.
  static float enginePitch(float followSpeed);
  static float engineGain(float followSpeed);

 private:
  void labels();
  void countdown();
  void progress();
  void speedHum();
  void hum(float pitch, float gain);
  void play(int sound, float gain = 1.0f, float pitch = 1.0f);

  engine::SoundSink& sink_;
  std::array<engine::Ref<ObjectText>, 16> heard_{};  // labels already sounded
  int lastWholeSecond_ = -1;
  int lastLevel_ = -1;
  bool lost_ = false;
  float lastPitch_ = -1.0f;
  float lastGain_ = -1.0f;
};

}  // namespace app
