#pragma once

namespace engine {

// Where the game's sounds go: the mixer of a real audio device, or a recorder in tests. Clips are
// numbered in the order they were given to the sink's owner. Main thread only; never blocks.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Plays a clip once. `pitch` 1 is the clip as made; 2 an octave up and twice as fast.
  virtual void play(int clip, float gain, float pitch) = 0;
  // Keeps a clip looping at this gain and pitch (0 gain silences it); later calls glide to new values.
  virtual void setLoop(int clip, float gain, float pitch) = 0;
  virtual void setMuted(bool muted) = 0;
  virtual bool muted() const = 0;
};

}  // namespace engine
