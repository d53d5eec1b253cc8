#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/audio/SoundClip.h"
#include "platform/audio/SoundSink.h"

namespace engine {

// Mixes one-shot and looping clips in real time. The game thread sends commands through a fixed
// ring that never blocks (a full ring drops the command); the audio thread drains it in
// `render`, which never allocates or locks. Clips are added before the device starts; one given
// by its maker is made on the game thread before the first command that plays it (so the audio
// thread only ever reads made clips) and never changes afterwards.
class Mixer final : public SoundSink {
 public:
  static constexpr int kVoices = 16;
  static constexpr int kLoops = 4;
  // The mix bends above the knee and never reaches the ceiling, 3 dB below full scale.
  static constexpr float kKnee = 0.56f;
  static constexpr float kCeiling = 0.7f;

  explicit Mixer(int outputRate = 44100) : outputRate_(outputRate) {}
  // Before the device starts.
  int addClip(SoundClip clip);
  // A clip made when it is first played or looped, or earlier by makeNextClip: a start-up that
  // plays nothing yet does not wait for it. Before the device starts.
  int addClip(std::function<SoundClip()> make);
  // Makes the first clip not made yet, for a moment the game can spare; false when all are made.
  bool makeNextClip();
  // Until makeHeldClips, clips played or looped are not made on the spot, so a first frame that
  // starts the engine's loop does not wait for it; only while nothing mixes yet (the page opens
  // its device after its first frame).
  void holdMaking() { holding_ = true; }
  // Makes the clips asked for while held and makes them on the spot again; before anything mixes.
  void makeHeldClips();
  void setOutputRate(int rate) { outputRate_ = rate; }
  int outputRate() const { return outputRate_; }

  // A one-shot asked while muted is never heard.
  void play(int clip, float gain, float pitch) override;
  void setLoop(int clip, float gain, float pitch) override;
  void setMuted(bool muted) override { muted_.store(muted, std::memory_order_relaxed); }
  bool muted() const override { return muted_.load(std::memory_order_relaxed); }
  // Commands dropped because the ring was full (the audio thread stalled).
  std::uint32_t droppedCommands() const { return dropped_.load(std::memory_order_relaxed); }

  // Audio thread: fills `frames` frames of `channels` interleaved channels.
  void render(float* out, int frames, int channels);

 private:
  struct Command {
    enum class Kind : std::uint8_t { Play, Loop } kind;
    int clip;
    float gain;
    float pitch;
  };
  struct Voice {
    int clip = -1;
    double position = 0.0;
    float gain = 0.0f;
    float pitch = 1.0f;
  };
  struct Loop {
    int clip = -1;
    double position = 0.0;
    float gain = 0.0f, targetGain = 0.0f;
    float pitch = 1.0f, targetPitch = 1.0f;
  };
  static constexpr std::uint32_t kRing = 256;

  void make(int clip);
  void makeOrHold(int clip);
  void push(const Command& c);
  void drain();
  void start(const Command& c);
  float sampleAt(const SoundClip& clip, double position) const;

  int outputRate_;
  std::vector<SoundClip> clips_;
  std::vector<std::function<SoundClip()>> makers_;  // per clip; empty once made
  bool holding_ = false;
  std::vector<int> held_;  // asked for while holding
  std::array<Command, kRing> ring_{};
  std::atomic<std::uint32_t> head_{0};  // written by the game thread
  std::atomic<std::uint32_t> tail_{0};  // written by the audio thread
  std::atomic<std::uint32_t> dropped_{0};
  std::atomic<bool> muted_{false};
  std::array<Voice, kVoices> voices_{};
  std::array<Loop, kLoops> loops_{};
};

}  // namespace engine
