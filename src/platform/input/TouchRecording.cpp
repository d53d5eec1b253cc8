/*
 * Turns touch lists into line-based text and back. The writer appends each frame as it comes, adds
 * a screen line only when the size differs from the last one written, and remembers write failures
 * until close() reports them. The parser goes line by line; the header, the current screen size
 * and the number of touch lines still owed decide what a line may be. Parsed frames hold an offset
 * and a count into one shared touch array, from which frame() rebuilds a list.
 */
#include "platform/input/TouchRecording.h"

#include <array>
#include <charconv>

#include "platform/core/TextFile.h"
#include "platform/input/InputError.h"
#include "platform/input/Words.h"

namespace engine {

namespace {

// Written as the first line and quoted in error messages; parse() checks the three words itself,
// so a new version means changing both.
constexpr std::string_view kHeader = "bumper-rush touches 2";

// Appends numbers and words to a fixed buffer; one line never comes near its size.
class LineBuffer {
 public:
  template <typename T>
  void number(T value) {
    space();
    const auto [end, ec] = std::to_chars(at_, buf_.data() + buf_.size(), value);
    if (ec == std::errc{}) at_ = end;
  }
  void word(std::string_view w) {
    space();
    for (char c : w)
      if (at_ < buf_.data() + buf_.size()) *at_++ = c;
  }
  // The view points into this buffer, so it must be used while the LineBuffer is alive.
  std::string_view finish() {
    if (at_ < buf_.data() + buf_.size()) *at_++ = '\n';
    return {buf_.data(), static_cast<size_t>(at_ - buf_.data())};
  }

 private:
  // Puts nothing before the first item, so word("frame") then number(0) gives "frame 0".
  void space() {
    if (at_ != buf_.data() && at_ < buf_.data() + buf_.size()) *at_++ = ' ';
  }
  std::array<char, 256> buf_{};
  char* at_ = buf_.data();
};

}  // namespace

TouchRecordingWriter::TouchRecordingWriter(const std::string& path, const std::optional<RecordedRun>& run) : path_(path) {
  // Binary mode keeps '\n' as it is on platforms that would translate it.
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) throw InputError(path + ": cannot write the touch recording");
  put(kHeader);
  put("\n");
  if (run) {
    LineBuffer line;
    line.word("run seed");
    line.number(run->seed);
    line.word("step");
    line.number(run->step);
    line.word("content");
    line.word(run->content);
    put(line.finish());
  }
}

// Releases the file when close() was not reached; a failure here goes unreported, so a caller that
// needs the result calls close() first.
TouchRecordingWriter::~TouchRecordingWriter() {
  if (file_) std::fclose(file_);
}

// A failed write is remembered instead of thrown, so frames keep coming and close() gives the
// verdict. Once the file is closed this does nothing.
void TouchRecordingWriter::put(std::string_view text) {
  if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

void TouchRecordingWriter::write(double time, const TouchList& touches) {
  // The stored size starts at -1 by -1, so the first list with a real size puts a screen line
  // before its frame line, as parse() requires.
  if (touches.screenWidth != screenWidth_ || touches.screenHeight != screenHeight_) {
    screenWidth_ = touches.screenWidth;
    screenHeight_ = touches.screenHeight;
    LineBuffer line;
    line.word("screen");
    line.number(screenWidth_);
    line.number(screenHeight_);
    put(line.finish());
  }
  LineBuffer head;
  head.word("frame");
  head.number(frame_++);
  head.number(time);
  // parse() relies on this count to know how many of the following lines are touches.
  head.number(touches.count());
  put(head.finish());
  for (const Touch& t : touches) {
    LineBuffer line;
    line.number(t.fingerId);
    line.word(touchPhaseName(t.phase));
    line.number(t.position.x);
    line.number(t.position.y);
    line.number(t.deltaPosition.x);
    line.number(t.deltaPosition.y);
    put(line.finish());
  }
}

void TouchRecordingWriter::close() {
  if (!file_) return;
  const bool flushed = std::fflush(file_) == 0;
  // The file is closed even when the flush failed, and file_ is cleared before the throw so that
  // the destructor does not close it a second time.
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  if (failed_ || !flushed || !closed) throw InputError(path_ + ": could not write the whole touch recording");
}

TouchRecording TouchRecording::parse(std::string_view text, const std::string& name) {
  TouchRecording rec;
  int lineNumber = 0;
  // Always throws, so the code after a check can count on it having passed, as when *phase is
  // read. It captures lineNumber by reference and so names the line being read.
  auto fail = [&](const std::string& what) {
    throw InputError(name + ":" + std::to_string(lineNumber) + ": " + what);
  };

  bool headerSeen = false;
  int version = 0;
  int screenWidth = 0, screenHeight = 0;
  int pendingTouches = 0;  // touch lines still owed by the current frame
  size_t pos = 0;
  while (pos < text.size()) {
    // A last line without a newline makes find() return npos, which min() turns into the end of
    // the text.
    const size_t eol = std::min(text.find('\n', pos), text.size());
    const std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNumber;
    const std::vector<std::string_view> tokens = words::split(line);
    // Skipped lines still count in lineNumber, and they may stand between the touch lines of a
    // frame.
    if (tokens.empty() || tokens[0][0] == '#') continue;

    if (!headerSeen) {
      if (tokens.size() != 3 || tokens[0] != "bumper-rush" || tokens[1] != "touches")
        fail("not a touch recording (expected '" + std::string(kHeader) + "' first)");
      if (tokens[2] != "1" && tokens[2] != "2") fail("unsupported touch recording version '" + std::string(tokens[2]) + "'");
      // The check above leaves only one-digit versions, so '2' - '0' gives 2.
      version = tokens[2][0] - '0';
      headerSeen = true;
      continue;
    }

    // Owed touches are handled before any keyword: after `frame 3 0.05 2` the next two lines with
    // content must be touches, whatever their first word.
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
      rec.touches_.push_back(t);
      --pendingTouches;
      continue;
    }

    if (tokens[0] == "run") {
      RecordedRun run;
      if (version < 2) fail("a run line needs version 2 ('" + std::string(kHeader) + "')");
      if (rec.run_ || !rec.frames_.empty()) fail("the run line comes once, before the first frame");
      if (tokens.size() != 7 || tokens[1] != "seed" || tokens[3] != "step" || tokens[5] != "content" ||
          !words::parse(tokens[2], run.seed) || !words::parseFinite(tokens[4], run.step) || !(run.step > 0.0f))
        fail("expected 'run seed N step SECONDS content HASH' with a positive step");
      run.content = tokens[6];
      rec.run_ = std::move(run);
    } else if (tokens[0] == "screen") {
      if (tokens.size() != 3 || !words::parse(tokens[1], screenWidth) || !words::parse(tokens[2], screenHeight) ||
          screenWidth <= 0 || screenHeight <= 0)
        fail("expected 'screen W H' with a positive width and height");
    } else if (tokens[0] == "frame") {
      // Accepted sizes are positive, so 0 means that no screen line has come yet.
      if (screenWidth == 0) fail("frame before the screen size");
      Frame f;
      int64_t index = 0;
      if (tokens.size() != 4 || !words::parse(tokens[1], index) || !words::parse(tokens[3], f.count))
        fail("expected 'frame INDEX TIME COUNT'");
      if (!words::parseFinite(tokens[2], f.time) || f.time < 0.0) fail("bad time '" + std::string(tokens[2]) + "'");
      // The index must equal the number of frames stored so far: after frames 0 and 1 only 2
      // passes. That lets frame() use it directly as a vector index.
      if (index != rec.frameCount())
        fail("frame " + std::to_string(index) + " out of order (expected " + std::to_string(rec.frameCount()) + ")");
      // Without this bound, push() in frame() would refuse the touches beyond the list's capacity.
      if (f.count < 0 || f.count > TouchList::kCapacity)
        fail("touch count " + std::to_string(f.count) + " outside 0 to " + std::to_string(TouchList::kCapacity));
      // The frame's touches are appended from here on: frames with counts 1, 0 and 2 get first 0,
      // 1 and 1.
      f.first = static_cast<uint32_t>(rec.touches_.size());
      f.screenWidth = screenWidth;
      f.screenHeight = screenHeight;
      rec.frames_.push_back(f);
      pendingTouches = f.count;
    } else {
      fail("unexpected '" + std::string(tokens[0]) + "' (expected screen or frame)");
    }
  }
  if (!headerSeen) throw InputError(name + ": empty file, not a touch recording");
  // Only the end of the text shows this case, because until then another line could still supply
  // the owed touches.
  if (pendingTouches > 0)
    fail("ends inside frame " + std::to_string(rec.frameCount() - 1) + " (touch lines missing: " +
         std::to_string(pendingTouches) + ")");
  return rec;
}

TouchRecording TouchRecording::load(const std::string& path) {
  std::string whyNot;
  const std::optional<std::string> text = readTextFile(path, kTextFileLimit, &whyNot);
  if (!text) throw InputError(path + ": cannot read the touch recording: " + whyNot);
  return parse(*text, path);
}

// The caller keeps index from 0 to below frameCount(), as ReplayTouchSource does before each call.
void TouchRecording::frame(int64_t index, TouchList& out) const {
  out.clear();
  const Frame& f = frames_[static_cast<size_t>(index)];
  out.screenWidth = f.screenWidth;
  out.screenHeight = f.screenHeight;
  for (int i = 0; i < f.count; ++i) out.push(touches_[f.first + static_cast<uint32_t>(i)]);
}

}  // namespace engine
