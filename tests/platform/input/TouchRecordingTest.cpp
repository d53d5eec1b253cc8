/*
 * Checks that a touch recording gives back what was written, and that damaged text is either
 * refused or read up to the damage. The round trip runs a window source through
 * RecordingTouchSource into a file, then loads the file into ReplayTouchSource and compares each
 * frame with the list produced at the time. Malformed text must raise an InputError naming the
 * file, and the line where there is one. A file that merely stops in its last line is still read,
 * without its unfinished frame.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>

#include "platform/input/InputError.h"
#include "platform/input/RecordingTouchSource.h"
#include "platform/input/ReplayTouchSource.h"
#include "platform/input/WindowTouchSource.h"

namespace engine {
namespace {

// Bit-for-bit: -0 and 0 differ, and so would any rounding of a float on the way.
void expectSameBits(const TouchList& got, const TouchList& want, int frame) {
  // The loop below indexes both lists by got's count, so unequal counts must end the comparison
  // here.
  ASSERT_EQ(got.count(), want.count()) << "frame " << frame;
  EXPECT_EQ(got.screenWidth, want.screenWidth) << "frame " << frame;
  EXPECT_EQ(got.screenHeight, want.screenHeight) << "frame " << frame;
  for (int i = 0; i < got.count(); ++i) {
    const Touch& g = got[i];
    const Touch& w = want[i];
    EXPECT_EQ(g.fingerId, w.fingerId) << "frame " << frame;
    EXPECT_EQ(g.phase, w.phase) << "frame " << frame;
    const float gf[] = {g.position.x, g.position.y, g.deltaPosition.x, g.deltaPosition.y};
    const float wf[] = {w.position.x, w.position.y, w.deltaPosition.x, w.deltaPosition.y};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(std::bit_cast<uint32_t>(gf[k]), std::bit_cast<uint32_t>(wf[k])) << "frame " << frame << " field " << k;
  }
}

TEST(TouchRecording, ReplayGivesTheRecordedListsBitForBit) {
  const std::string path = testing::TempDir() + "br-touch-recording-replay.touches";
  // A fixed seed keeps the run repeatable, so a failure shows up again at the same frame.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> px(-50.0f, 2000.0f);
  std::uniform_int_distribution<int> action(0, 9);

  // A window source with random fingers and awkward floats, recorded as it plays.
  auto window = std::make_unique<WindowTouchSource>();
  // The recorder takes ownership of the window source below. This reference still feeds it
  // fingers, and is valid only as long as the recorder lives, which is to the end of the block.
  WindowTouchSource& feed = *window;
  std::vector<TouchList> produced;
  {
    RecordingTouchSource recorder(std::move(window), path);
    double time = 0.0;
    for (int frame = 0; frame < 400; ++frame) {
      for (int finger = 0; finger < 3; ++finger) {
        // One draw decides for each finger and frame: a lifted finger goes down on 0 to 2; a held
        // one moves on 0 to 4, lifts on 9 and otherwise rests. All phases of a normal touch
        // therefore turn up within the 400 frames.
        const int a = action(rng);
        // Dividing by 3 and scaling by 1e-7 gives floats with no short decimal form, so a writer
        // that printed too few digits would fail the bit comparison.
        const Vec2 p(px(rng) / 3.0f, px(rng) * 1e-7f);
        if (!feed.isDown(finger) && a < 3) feed.fingerDown(finger, p);
        else if (feed.isDown(finger) && a < 5) feed.fingerMove(finger, p);
        else if (feed.isDown(finger) && a == 9) feed.fingerUp(finger);
      }
      // Finger 4 is outside the random range 0 to 2, so nothing else moves or lifts it before the
      // cancelAll at frame 250. Its position holds the two floats most easily lost in text:
      // negative zero and the smallest subnormal.
      if (frame == 100) feed.fingerDown(4, Vec2(-0.0f, std::numeric_limits<float>::denorm_min()));
      if (frame == 250) feed.cancelAll();
      TouchList list;
      list.screenWidth = frame < 200 ? 1080 : 720;  // the window was resized
      list.screenHeight = frame < 200 ? 1920 : 1280;
      // The recorder fills the list from the window source and records it in the same call, so the
      // copy kept here is what the file should hold.
      recorder.sample(time, list);
      produced.push_back(list);
      time += 1.0 / 60.0;
    }
    // The recording has to be complete on disk before it is loaded below.
    recorder.finish();
  }

  ReplayTouchSource replay(TouchRecording::load(path));
  ASSERT_EQ(replay.recording().frameCount(), 400);
  int nonEmpty = 0;
  for (int frame = 0; frame < 400; ++frame) {
    TouchList list;  // the replay brings its own screen size
    // The time passed in is deliberately far off: a replay hands out one recorded frame per call,
    // in order, whatever the clock says.
    replay.sample(999.0, list);
    expectSameBits(list, produced[static_cast<size_t>(frame)], frame);
    nonEmpty += list.count() > 0;
  }
  EXPECT_GT(nonEmpty, 100);  // the run did exercise touches
  EXPECT_TRUE(replay.finished());
  TouchList after;
  // Sampling past the last frame gives an empty list rather than an error or a repeat of the last
  // touches.
  replay.sample(0.0, after);
  EXPECT_TRUE(after.empty());
  std::filesystem::remove(path);
}

struct BadRecording {
  std::string text;
  std::string message;
};

class TouchRecordingBad : public testing::TestWithParam<BadRecording> {};

// parse alone has to throw, without a call to next: a fault anywhere in the text is found before
// the first frame is handed out.
TEST_P(TouchRecordingBad, NamesFileLineAndFault) {
  try {
    TouchRecording::parse(GetParam().text, "run.touches");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

const std::string kHead = "bumper-rush touches 1\nscreen 1080 1920\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TouchRecordingBad,
    testing::Values(
        BadRecording{"", "run.touches: empty file, not a touch recording"},
        BadRecording{"0 down 1 2\n", "run.touches:1: not a touch recording (expected 'bumper-rush touches 2' first)"},
        BadRecording{"bumper-rush touches 3\n", "run.touches:1: unsupported touch recording version '3'"},
        BadRecording{"bumper-rush touches 1\nframe 0 0 0\n", "run.touches:2: frame before the screen size"},
        BadRecording{"bumper-rush touches 1\nscreen 0 1920\n",
                     "run.touches:2: expected 'screen W H' with a positive width and height"},
        BadRecording{kHead + "frame 1 0 0\n", "run.touches:3: frame 1 out of order (expected 0)"},
        BadRecording{kHead + "frame 0 0\n", "run.touches:3: expected 'frame INDEX TIME COUNT'"},
        BadRecording{kHead + "frame 0 0 17\n", "run.touches:3: touch count 17 outside 0 to 16"},
        BadRecording{kHead + "frame 0 0 1\n0 held 1 2 0 0\n", "run.touches:4: bad phase 'held'"},
        BadRecording{kHead + "frame 0 0 1\n0 began 1 2 0\n", "run.touches:4: expected a touch: finger phase x y dx dy"},
        BadRecording{kHead + "frame 0 0 1\n0 began 1 two 0 0\n", "run.touches:4: bad number 'two'"},
        BadRecording{kHead + "frame 0 0 2\n0 began 1 2 0 0\n", "run.touches:4: ends inside frame 0 (touch lines missing: 1)"},
        BadRecording{kHead + "touch\n", "run.touches:3: unexpected 'touch' (expected screen or frame)"},
        // A number that is not finite would leave a car's position NaN for the rest of the run.
        BadRecording{kHead + "frame 0 0 1\n0 began nan 2 0 0\n", "run.touches:4: bad number 'nan'"},
        BadRecording{kHead + "frame 0 0 1\n0 began 1 inf 0 0\n", "run.touches:4: bad number 'inf'"},
        BadRecording{kHead + "frame 0 0 1\n0 moved 1 2 -infinity 0\n", "run.touches:4: bad number '-infinity'"},
        BadRecording{kHead + "frame 0 0 1\n0 moved 1 2 0 1e39\n", "run.touches:4: bad number '1e39'"},
        BadRecording{kHead + "frame 0 nan 0\n", "run.touches:3: bad time 'nan'"},
        BadRecording{kHead + "frame 0 -inf 0\n", "run.touches:3: bad time '-inf'"},
        BadRecording{kHead + "frame 0 -0.5 0\n", "run.touches:3: bad time '-0.5'"},
        // The run line.
        BadRecording{kHead + "run seed 1 step 0.02 content ab\n",
                     "run.touches:3: a run line needs version 2 ('bumper-rush touches 2')"},
        BadRecording{"bumper-rush touches 2\nrun seed 1 step nan content ab\n",
                     "run.touches:2: expected 'run seed N step SECONDS content HASH' with a positive step"},
        BadRecording{"bumper-rush touches 2\nrun seed -1 step 0.02 content ab\n",
                     "run.touches:2: expected 'run seed N step SECONDS content HASH' with a positive step"},
        BadRecording{"bumper-rush touches 2\nrun seed 1 step 0 content ab\n",
                     "run.touches:2: expected 'run seed N step SECONDS content HASH' with a positive step"},
        BadRecording{"bumper-rush touches 2\nrun seed 1 step 0.02\n",
                     "run.touches:2: expected 'run seed N step SECONDS content HASH' with a positive step"},
        BadRecording{"bumper-rush touches 2\nscreen 1 1\nframe 0 0 0\nrun seed 1 step 0.02 content ab\n",
                     "run.touches:4: the run line comes once, before the first frame"}));

// The run a recording was made in reads back exactly; without one (version 1, or written without
// it) there is none, and the touches read the same.
TEST(TouchRecording, CarriesTheRunItWasMadeIn) {
  const std::string path = testing::TempDir() + "br-touch-recording-run.touches";
  // Values that break under a careless conversion: the seed is 2^64 - 1, which overflows a signed
  // 64-bit integer and is rounded by a double; the step 1/60 has no exact decimal form; and the
  // hash begins with zeros that would vanish if it were read as a number.
  const RecordedRun run{18446744073709551615u, 1.0f / 60.0f, "00ff00ff00ff00ff"};
  for (const bool withRun : {true, false}) {
    {
      // The second pass writes to the same path, so it also needs the writer to replace the old
      // file: leftovers would show as a run or an extra frame.
      TouchRecordingWriter writer(path, withRun ? std::optional<RecordedRun>(run) : std::nullopt);
      TouchList list;
      list.screenWidth = 10;
      list.screenHeight = 20;
      writer.write(0.25, list);
      writer.close();
    }
    TouchRecording read = TouchRecording::load(path);
    EXPECT_EQ(read.run(), withRun ? std::optional<RecordedRun>(run) : std::nullopt);
    ASSERT_EQ(read.frameCount(), 1);
    TouchList list;
    // next returns the time of the frame it puts into the list; this frame has no touches but
    // still counts.
    EXPECT_EQ(read.next(list), 0.25);
  }
  std::filesystem::remove(path);

  TouchRecording old =
      TouchRecording::parse("bumper-rush touches 1\nscreen 4 5\nframe 0 0.5 1\n3 began 1 2 0 0\n", "old.touches");
  EXPECT_EQ(old.run(), std::nullopt);
  TouchList list;
  old.next(list);
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0].fingerId, 3);
  EXPECT_EQ(list.screenWidth, 4);
}

// A recording whose last line has no end was cut while it was written (a signal, a full disk): it
// reads without that line, and without the frame the line belongs to, and says which line it was.
struct CutRecording {
  std::string text;
  int64_t frames;  // whole frames read
  int cutLine;     // 0: the file ends whole
};

class TouchRecordingCut : public testing::TestWithParam<CutRecording> {};

TEST_P(TouchRecordingCut, ReadsTheWholeFramesBeforeTheCut) {
  TouchRecording recording = TouchRecording::parse(GetParam().text, "run.touches");
  EXPECT_EQ(recording.frameCount(), GetParam().frames);
  EXPECT_EQ(recording.cutLine(), GetParam().cutLine);
  TouchList list;
  // Frames are counted again through next, so a cut frame may be neither included in frameCount
  // nor handed out.
  int64_t read = 0;
  while (recording.next(list)) ++read;
  EXPECT_EQ(read, GetParam().frames);
}

const std::string kTwoFrames =
    "bumper-rush touches 2\nscreen 1080 1920\nframe 0 0.5 1\n0 began 540 960 0 0\nframe 1 1 2\n0 moved 541 960 1 0\n";

INSTANTIATE_TEST_SUITE_P(
    Files, TouchRecordingCut,
    testing::Values(CutRecording{kTwoFrames + "1 began 10 10 0 0\n", 2, 0},
                    // The last touch reads as a number still, but may have lost digits.
                    CutRecording{kTwoFrames + "1 began 10 10 0 0", 1, 7}, CutRecording{kTwoFrames + "1 began 1", 1, 7},
                    CutRecording{"bumper-rush touches 2\nscreen 1080 1920\nframe 0 0.5 1\n0 began 540 960 0 0\nframe 1 1", 1, 5},
                    CutRecording{"bumper-rush touches 2\nscreen 1080 1920\nframe 0 0.5 0\nscre", 1, 4},
                    CutRecording{"bumper-rush touches 2\nscreen 1080 1920\nframe 0 0.5 0\n# a comment", 1, 0}));

// The constructor itself throws, so a bad path is known before any frame has been recorded.
TEST(TouchRecording, UnwritablePathIsAnErrorNamingIt) {
  EXPECT_THROW(TouchRecordingWriter("/nonexistent/dir/run.touches"), InputError);
}

}  // namespace
}  // namespace engine
