/*
 * Writes touch lists as lines of text and reads them back one frame at a time. The writer emits a
 * screen line only when the size changes, and readFrame() keeps that size in reader_ for the
 * frames after it. The constructor runs readFrame() without an output list over the whole input,
 * which checks and counts the frames, then rewinds; next() runs the same code again with a list to
 * fill. Frames are not stored, so both passes must see the same bytes.
 */
#include "platform/input/TouchRecording.h"

#include <array>
#include <charconv>

#include "platform/core/TextFile.h"
#include "platform/input/InputError.h"
#include "platform/input/Words.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "bumper-rush touches 2";

// Appends numbers and words to a fixed buffer, line after line; a frame never comes near its size.
class FrameBuffer {
 public:
  template <typename T>
  void number(T value) {
    space();
    const auto [end, ec] = toChars(at_, buf_.data() + buf_.size(), value);
    if (ec == std::errc{}) at_ = end;
  }
  void word(std::string_view w) {
    space();
    for (char c : w)
      if (at_ < buf_.data() + buf_.size()) *at_++ = c;
  }
  void endLine() {
    if (at_ < buf_.data() + buf_.size()) *at_++ = '\n';
    lineStart_ = at_;
  }
  std::string_view text() const { return {buf_.data(), static_cast<size_t>(at_ - buf_.data())}; }

 private:
  // Puts the separator before a word rather than after it, so a line has no leading or trailing
  // space.
  void space() {
    if (at_ != lineStart_ && at_ < buf_.data() + buf_.size()) *at_++ = ' ';
  }
  std::array<char, 4096> buf_{};
  char* at_ = buf_.data();
  char* lineStart_ = buf_.data();
};

}  // namespace

TouchRecordingWriter::TouchRecordingWriter(const std::string& path, const std::optional<RecordedRun>& run) {
  if (!file_.open(path)) throw InputError(path + ": cannot write the touch recording");
  FrameBuffer head;
  head.word(kHeader);
  head.endLine();
  if (run) {
    // Two words in one call; the reader splits them again and counts seven tokens on the whole
    // line.
    head.word("run seed");
    head.number(run->seed);
    head.word("step");
    head.number(run->step);
    head.word("content");
    head.word(run->content);
    head.endLine();
  }
  file_.write(head.text());
}

TouchRecordingWriter::~TouchRecordingWriter() = default;

void TouchRecordingWriter::write(double time, const TouchList& touches) {
  // The frame goes to the file in one piece: a recording cut by anything ends with a whole frame.
  FrameBuffer frame;
  // The remembered size starts at -1 x -1, so the first frame also gets its screen line, which the
  // reader demands before any frame line.
  if (touches.screenWidth != screenWidth_ || touches.screenHeight != screenHeight_) {
    screenWidth_ = touches.screenWidth;
    screenHeight_ = touches.screenHeight;
    frame.word("screen");
    frame.number(screenWidth_);
    frame.number(screenHeight_);
    frame.endLine();
  }
  frame.word("frame");
  frame.number(frame_++);
  frame.number(time);
  frame.number(touches.count());
  frame.endLine();
  for (const Touch& t : touches) {
    frame.number(t.fingerId);
    frame.word(touchPhaseName(t.phase));
    frame.number(t.position.x);
    frame.number(t.position.y);
    frame.number(t.deltaPosition.x);
    frame.number(t.deltaPosition.y);
    frame.endLine();
  }
  file_.write(frame.text());
}

void TouchRecordingWriter::close() {
  // Does nothing when the file is not open, so the error below is reported only by the call that
  // really closes it.
  if (!file_.isOpen()) return;
  const std::string why = file_.close();
  if (!why.empty()) throw InputError(file_.path() + ": could not write the whole touch recording (" + why + ")");
}

TouchRecording::TouchRecording(LineReader lines, std::string name) : lines_(std::move(lines)), name_(std::move(name)) {
  double time = 0.0;
  while (readFrame(nullptr, time)) ++frameCount_;
  // The version is set by the first accepted line, so it is still 0 when the input held only blank
  // lines and comments, or when the header itself was cut.
  if (reader_.version == 0) throw InputError(name_ + ": empty file, not a touch recording");
  if (!lines_.rewind()) throw InputError(name_ + ": cannot read the touch recording: " + lines_.error());
  // The second pass meets the header and run line again and would reject them with the old state.
  // frameCount_, run_ and cutLine_ stay, as they describe the whole file.
  reader_ = {};
}

TouchRecording TouchRecording::parse(std::string_view text, const std::string& name) { return {LineReader::ofText(text), name}; }

TouchRecording TouchRecording::load(const std::string& path, std::size_t maxBytes) {
  std::string whyNot;
  std::optional<LineReader> lines = LineReader::open(path, maxBytes, &whyNot);
  if (!lines) throw InputError(path + ": cannot read the touch recording: " + whyNot);
  return {std::move(*lines), path};
}

void TouchRecording::fail(const std::string& what) const {
  throw InputError(name_ + ":" + std::to_string(lines_.lineNumber()) + ": " + what);
}

bool TouchRecording::nextLine(std::vector<std::string_view>& tokens) {
  for (;;) {
    std::string_view line;
    // The two fault cases throw, so neither falls through into the case below it.
    switch (lines_.next(line)) {
      case LineReader::Result::End: return false;
      case LineReader::Result::LineTooLong: fail("longer than " + std::to_string(lines_.maxLineBytes()) + " bytes");
      case LineReader::Result::Failed: throw InputError(name_ + ": cannot read the touch recording: " + lines_.error());
      case LineReader::Result::Line: break;
    }
    words::split(line, tokens);
    // Comments are skipped before the cut test, so a comment without a line end is not reported as
    // a cut line.
    if (tokens.empty() || tokens[0][0] == '#') continue;
    // Every line the writer writes ends: one that does not was cut, and may have lost a digit.
    if (lines_.lineCut()) {
      cutLine_ = lines_.lineNumber();
      return false;
    }
    return true;
  }
}

bool TouchRecording::readFrame(TouchList* out, double& time) {
  std::vector<std::string_view>& tokens = tokens_;
  // Also selects how a line is read: above 0 it must be a touch line, otherwise a run, screen or
  // frame line.
  int pendingTouches = -1;  // touch lines still owed by the frame being read
  while (nextLine(tokens)) {
    if (reader_.version == 0) {
      if (tokens.size() != 3 || tokens[0] != "bumper-rush" || tokens[1] != "touches")
        fail("not a touch recording (expected '" + std::string(kHeader) + "' first)");
      if (tokens[2] != "1" && tokens[2] != "2") fail("unsupported touch recording version '" + std::string(tokens[2]) + "'");
      // The check above leaves only the one-character words 1 and 2, so the digit's offset from
      // '0' is the version.
      reader_.version = tokens[2][0] - '0';
      continue;
    }

    if (pendingTouches > 0) {
      if (tokens.size() != 6) fail("expected a touch: finger phase x y dx dy");
      Touch t;
      if (!words::parse(tokens[0], t.fingerId)) fail("bad finger '" + std::string(tokens[0]) + "'");
      const auto phase = touchPhaseFromName(tokens[1]);
      if (!phase) fail("bad phase '" + std::string(tokens[1]) + "'");
      t.phase = *phase;
      float* fields[] = {&t.position.x, &t.position.y, &t.deltaPosition.x, &t.deltaPosition.y};
      for (size_t i = 0; i < 4; ++i)
        if (!words::parseFinite(tokens[2 + i], *fields[i])) fail("bad number '" + std::string(tokens[2 + i]) + "'");
      // The list is null in the counting pass. The push cannot overflow: the frame line cleared
      // the list and limited the count to its capacity.
      if (out) out->push(t);
      if (--pendingTouches == 0) return true;
      continue;
    }

    if (tokens[0] == "run") {
      RecordedRun run;
      if (reader_.version < 2) fail("a run line needs version 2 ('" + std::string(kHeader) + "')");
      // reader_.frames counts frame lines already read, so a run line is refused once the first
      // one has passed.
      if (reader_.runSeen || reader_.frames > 0) fail("the run line comes once, before the first frame");
      if (tokens.size() != 7 || tokens[1] != "seed" || tokens[3] != "step" || tokens[5] != "content" ||
          !words::parse(tokens[2], run.seed) || !words::parseFinite(tokens[4], run.step) || !(run.step > 0.0f))
        fail("expected 'run seed N step SECONDS content HASH' with a positive step");
      run.content = tokens[6];
      reader_.runSeen = true;
      // Set in both passes; run() already has its value after the constructor, before the first
      // next().
      run_ = std::move(run);
    } else if (tokens[0] == "screen") {
      if (tokens.size() != 3 || !words::parse(tokens[1], reader_.screenWidth) || !words::parse(tokens[2], reader_.screenHeight) ||
          reader_.screenWidth <= 0 || reader_.screenHeight <= 0)
        fail("expected 'screen W H' with a positive width and height");
    } else if (tokens[0] == "frame") {
      // A screen line must have a positive width, so 0 can only mean that none has been read.
      if (reader_.screenWidth == 0) fail("frame before the screen size");
      int64_t index = 0;
      int count = 0;
      if (tokens.size() != 4 || !words::parse(tokens[1], index) || !words::parse(tokens[3], count))
        fail("expected 'frame INDEX TIME COUNT'");
      if (!words::parseFinite(tokens[2], time) || time < 0.0) fail("bad time '" + std::string(tokens[2]) + "'");
      // The count of frame lines read so far is also the next expected index: after frames 0 and 1
      // it is 2, and a gap or a repeat fails.
      if (index != reader_.frames)
        fail("frame " + std::to_string(index) + " out of order (expected " + std::to_string(reader_.frames) + ")");
      if (count < 0 || count > TouchList::kCapacity)
        fail("touch count " + std::to_string(count) + " outside 0 to " + std::to_string(TouchList::kCapacity));
      ++reader_.frames;
      if (out) {
        out->clear();
        out->screenWidth = reader_.screenWidth;
        out->screenHeight = reader_.screenHeight;
      }
      // A frame without touches is complete with its own line; waiting for a touch line would
      // misread the next frame line.
      if (count == 0) return true;
      pendingTouches = count;
    } else {
      fail("unexpected '" + std::string(tokens[0]) + "' (expected screen or frame)");
    }
  }
  // A cut line takes the unfinished frame with it; a file that ends whole must end whole frames.
  if (pendingTouches > 0 && cutLine_ == 0)
    fail("ends inside frame " + std::to_string(reader_.frames - 1) + " (touch lines missing: " + std::to_string(pendingTouches) +
         ")");
  // A frame cut short is not counted: if the file breaks off within the touches of frame 2, only
  // frames 0 and 1 returned true and frameCount_ is 2.
  return false;
}

std::optional<double> TouchRecording::next(TouchList& out) {
  // Cleared before the end check, so a call past the last frame leaves no old touches in the list.
  // The screen size stays as it was.
  out.clear();
  double time = 0.0;
  if (played_ >= frameCount_) return std::nullopt;
  // The constructor already read this many whole frames, so running out earlier means that the
  // input differs from the first pass.
  if (!readFrame(&out, time)) throw InputError(name_ + ": changed while it was replayed");
  ++played_;
  return time;
}

}  // namespace engine
