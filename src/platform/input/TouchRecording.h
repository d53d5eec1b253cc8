#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/LineReader.h"
#include "platform/core/OutputFile.h"
#include "platform/core/TextFile.h"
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
// A file whose last line has no end (cut by a signal or a full disk) reads without that line and
// the frame it belongs to, and says so (cutLine()).

// What a replay needs besides the touches to follow the recorded run.
struct RecordedRun {
  std::uint64_t seed = 0;
  float step = 0.0f;
  std::string content;  // a hash of the content files as one word; compared, never decoded

  friend bool operator==(const RecordedRun&, const RecordedRun&) = default;
};

// Writes a recording as the frames come, each frame in one piece, so a recording cut by anything
// ends with a whole frame. Per frame it formats into a fixed buffer: no heap use.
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
  const std::string& path() const { return file_.path(); }

 private:
  OutputFile file_;
  int64_t frame_ = 0;
  int screenWidth_ = -1;
  int screenHeight_ = -1;
};

// A recording read as a stream: every line is checked once when it is opened, then the frames
// are read again one by one as they are asked for, so memory stays the same for any length.
class TouchRecording {
 public:
  // Throws InputError "name:line: what is wrong" for the first bad line.
  static TouchRecording parse(std::string_view text, const std::string& name);
  // Reads a regular file of at most `maxBytes` (1 GiB, some 80 hours of play at 60 frames a
  // second); throws InputError "path: cannot read the touch recording: why" for anything else.
  static TouchRecording load(const std::string& path, std::size_t maxBytes = kTextFileLimit);

  // The run line; nothing for a version 1 file or one written without it.
  const std::optional<RecordedRun>& run() const { return run_; }
  // Whole frames in the file.
  int64_t frameCount() const { return frameCount_; }
  // The cut last line left out, or 0 when the file ends whole.
  int cutLine() const { return cutLine_; }
  // Fills `out` with the next frame's touches and screen size and returns its time; nothing
  // after the last frame. Throws InputError if the file changed since it was opened.
  std::optional<double> next(TouchList& out);
  // Frames given by next().
  int64_t played() const { return played_; }

 private:
  // Reads the lines of the file, checking them; the first pass counts, the second plays.
  struct Reader {
    int version = 0;
    bool runSeen = false;
    int screenWidth = 0, screenHeight = 0;
    int64_t frames = 0;  // frame lines read
  };
  TouchRecording(LineReader lines, std::string name);
  // The next line that says something, with the line reader's faults thrown; false at the end.
  bool nextLine(std::vector<std::string_view>& tokens);
  [[noreturn]] void fail(const std::string& what) const;
  // Reads up to the next frame line (header, run and screen lines on the way) and its touches
  // into `out`; false at the end of the file.
  bool readFrame(TouchList* out, double& time);

  LineReader lines_;
  std::string name_;
  Reader reader_;
  std::optional<RecordedRun> run_;
  int64_t frameCount_ = 0;
  int cutLine_ = 0;
  int64_t played_ = 0;
  std::vector<std::string_view> tokens_;  // kept between lines: no heap use per frame
};

}  // namespace engine
