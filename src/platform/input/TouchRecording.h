#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/TouchList.h"

namespace engine {

// Touch recordings: the touch lists a source produced, frame by frame, as text.
//
//   bumper-rush touches 1
//   screen 1080 1920                  before the first frame and whenever the size changes
//   frame 0 0 0                       frame index (from 0, no gaps), time in seconds, touch count
//   frame 1 0.016666666666666666 1
//   0 began 540 960 0 0               finger, phase, x, y, delta x, delta y (pixels)
//
// Numbers are written in the shortest form that reads back to the same bits, so a replay gives
// exactly the recorded lists. Lines starting with `#` are comments.

// Writes a recording as the frames come. Per frame it formats into a fixed buffer: no heap use.
class TouchRecordingWriter {
 public:
  // Throws InputError "path: cannot write ..." when the file cannot be created.
  explicit TouchRecordingWriter(const std::string& path);
  ~TouchRecordingWriter();
  TouchRecordingWriter(const TouchRecordingWriter&) = delete;
  TouchRecordingWriter& operator=(const TouchRecordingWriter&) = delete;

  void write(double time, const TouchList& touches);
  // Flushes and closes; throws InputError if anything failed to reach the file. Called once.
  void close();
  const std::string& path() const { return path_; }

 private:
  void put(std::string_view text);

  std::string path_;
  std::FILE* file_ = nullptr;
  int64_t frame_ = 0;
  int screenWidth_ = -1;
  int screenHeight_ = -1;
  bool failed_ = false;
};

// A recording read back whole.
class TouchRecording {
 public:
  // Throws InputError "name:line: what is wrong" for the first bad line.
  static TouchRecording parse(std::string_view text, const std::string& name);
  static TouchRecording load(const std::string& path);

  int64_t frameCount() const { return static_cast<int64_t>(frames_.size()); }
  double frameTime(int64_t frame) const { return frames_[static_cast<size_t>(frame)].time; }
  // Fills `out` with the frame's touches and its screen size.
  void frame(int64_t frame, TouchList& out) const;

 private:
  struct Frame {
    double time = 0.0;
    uint32_t first = 0;
    int count = 0;
    int screenWidth = 0;
    int screenHeight = 0;
  };
  std::vector<Frame> frames_;
  std::vector<Touch> touches_;
};

}  // namespace engine
