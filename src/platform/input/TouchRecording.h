#pragma once
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/TouchList.h"

namespace engine {

// Touch recordings: the touch lists a source produced, frame by frame, as text.
//
//   bumper-rush touches 2
//   run seed 1 step 0.016666668 content 5c1f0e2a9b3d4c7e
//                                     the run it was made in: random seed, fixed frame step in
//                                     seconds, and a hash of the content (see RecordedRun);
//                                     optional, once, before the first frame
//   screen 1080 1920                  before the first frame and whenever the size changes
//   frame 0 0 0                       frame index (from 0, no gaps), time in seconds, touch count
//   frame 1 0.016666666666666666 1
//   0 began 540 960 0 0               finger, phase, x, y, delta x, delta y (pixels)
//
// Numbers are written in the shortest form that reads back to the same bits, so a replay gives
// exactly the recorded lists; every number must be finite. Lines starting with `#` are comments.
// Version 1 files (`bumper-rush touches 1`) are the same without the run line and still read.

// What a replay needs besides the touches to follow the recorded run.
struct RecordedRun {
  std::uint64_t seed = 0;
  float step = 0.0f;
  std::string content;  // a hash of the content files as one word; compared, never decoded

  friend bool operator==(const RecordedRun&, const RecordedRun&) = default;
};

// Writes a recording as the frames come. Per frame it formats into a fixed buffer: no heap use.
class TouchRecordingWriter {
 public:
  // Throws InputError "path: cannot write ..." when the file cannot be created. The run, when
  // known, goes into the file's run line.
  explicit TouchRecordingWriter(const std::string& path, const std::optional<RecordedRun>& run = std::nullopt);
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

  // The run line; nothing for a version 1 file or one written without it.
  const std::optional<RecordedRun>& run() const { return run_; }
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
  std::optional<RecordedRun> run_;
  std::vector<Frame> frames_;
  std::vector<Touch> touches_;
};

}  // namespace engine
