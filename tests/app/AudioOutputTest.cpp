// The program's --audio output: the mix of a headless run as a WAV file, heard as a player would
// hear the run, the same bytes for the same run, and no change to anything else.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "../platform/audio/Signal.h"
#include "app/ProgramRun.h"
#include "platform/audio/SoundClip.h"

namespace {

// Reads in binary, so the bytes compare exactly as written. A file that cannot be opened gives an
// empty string, not an error.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The frame of the first snapshot showing the game over.
std::int64_t gameOverFrame(const std::string& trace) {
  std::istringstream in(bytesOf(trace));
  // The trace holds one JSON object a line; parse throws on a malformed one, which fails the test.
  // As j is const, operator[] needs its key to exist: "type" on each line read, "gameState" only
  // on "state" lines, thanks to the &&.
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j["type"] == "state" && j["gameState"] == "GameOver") return j["frame"];
  }
  // No game over in the trace; the caller's ASSERT_GT(over, 0) turns this into a failure.
  return -1;
}

class AutopilotToGameOver : public testing::TestWithParam<int> {};

TEST_P(AutopilotToGameOver, EveryMomentOfTheMixKeeps3dBOfHeadroomAndTimeUpIsHeard) {
  const int seed = GetParam();
  const std::string wav = apptest::tempFile("run.wav"), trace = apptest::tempFile("run.jsonl");
  const auto r = apptest::runProgram("--headless --input autopilot --seconds 90 --seed " + std::to_string(seed) + " --audio " +
                                     wav + " --trace " + trace);
  // The checks that later steps depend on are ASSERTs: without a finished run there is no wave to
  // dereference and no trace to search.
  ASSERT_EQ(r.status, 0) << r.output;
  const auto wave = audiotest::readWave(wav);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->format, 3) << "32-bit float";
  EXPECT_EQ(wave->bits, 32);
  EXPECT_EQ(wave->channels, 1);
  ASSERT_EQ(wave->rate, 44100);
  EXPECT_EQ(wave->samples.size(), 90u * 44100u) << "as long as the run";
  // 3 dB below a full scale of 1.0 is 10^(-3/20), about 0.708.
  EXPECT_LE(engine::peakOf(wave->samples), 0.708f) << "at least 3 dB below full scale throughout";
  EXPECT_GT(audiotest::rms(wave->samples), 0.02) << "and plainly heard";
  const std::int64_t over = gameOverFrame(trace);
  ASSERT_GT(over, 0) << "the autopilot's attempt ends within the run";
  // The run passes no --step, so frames last the default 1/60 s: frame 3600 would be 60.0 s into
  // the sound.
  const double at = static_cast<double>(over) / 60.0;
  const auto phrase = audiotest::window(wave->samples, wave->rate, at, 0.9);
  EXPECT_GT(audiotest::rms(phrase), 0.05) << "the time-up phrase";
  EXPECT_LE(engine::peakOf(phrase), 0.708f);
  // Its falling notes G, E, C, one after the other (over the catch's siren, where there is one).
  struct Step {
    double from, seconds;
    int note;
  };
  const double notes[] = {392.0, 329.63, 261.63};
  // Times are seconds from the start of the phrase, not of the run. The spans 0.02-0.20, 0.25-0.42
  // and 0.47-0.80 leave gaps between the notes and end inside the 0.9 s cut out above.
  for (const Step& step : {Step{0.02, 0.18, 0}, Step{0.25, 0.17, 1}, Step{0.47, 0.33, 2}}) {
    const auto part = audiotest::window(phrase, wave->rate, step.from, step.seconds);
    for (int other = 0; other < 3; ++other) {
      if (other == step.note) continue;
      // Each note is measured against the other two in the same span, so the check holds at any
      // loudness: the note due must have over twice their amplitude.
      EXPECT_GT(audiotest::amplitudeAt(part, wave->rate, notes[step.note]),
                2.0 * audiotest::amplitudeAt(part, wave->rate, notes[other]))
          << notes[step.note] << " Hz over " << notes[other] << " Hz from " << step.from << " s after the game over";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutopilotToGameOver, testing::Values(1, 2, 7, 42));

struct SoundedRun {
  std::string name, args;
  // The expected length in mono samples at 44100 a second. For OddStep, 1000 frames of 0.013 s are
  // 13 s, so 573300 samples, though a single frame is 573.3.
  std::size_t samples;
};

class SameRun : public testing::TestWithParam<SoundedRun> {};

// Run a writes both sound and trace, b only the sound, c only the trace. Comparing a with b shows
// the sound repeats, with or without a trace; a with c shows the trace is the same without sound.
TEST_P(SameRun, WritesTheSameBytesAndLeavesTheTraceAsItIsWithout) {
  const SoundedRun& run = GetParam();
  const auto file = [](const std::string& name) { return apptest::tempFile(name); };
  const auto a = apptest::runProgram("--headless " + run.args + " --audio " + file("a.wav") + " --trace " + file("a.jsonl"));
  const auto b = apptest::runProgram("--headless " + run.args + " --audio " + file("b.wav"));
  const auto c = apptest::runProgram("--headless " + run.args + " --trace " + file("c.jsonl"));
  ASSERT_EQ(a.status, 0) << a.output;
  ASSERT_EQ(b.status, 0) << b.output;
  ASSERT_EQ(c.status, 0) << c.output;
  const std::string sound = bytesOf(file("a.wav"));
  // Four bytes a sample, as 32-bit floats, and 58 bytes besides: 30 s are 1323000 samples, so
  // 5292058 bytes.
  EXPECT_EQ(sound.size(), 58 + 4 * run.samples);
  EXPECT_TRUE(sound == bytesOf(file("b.wav"))) << "the same run sounds the same, byte for byte";
  // Two missing files would both read as empty and compare equal; the size check rules that out.
  EXPECT_GT(bytesOf(file("a.jsonl")).size(), 1000u);
  EXPECT_TRUE(bytesOf(file("a.jsonl")) == bytesOf(file("c.jsonl"))) << "hearing the run changes nothing in its trace";
}

// Frame steps that are no whole number of samples still add up to the run's length.
INSTANTIATE_TEST_SUITE_P(
    Runs, SameRun,
    testing::Values(SoundedRun{"Autopilot", "--input autopilot --seed 42 --seconds 30", 30u * 44100u},
                    SoundedRun{"CoarseStep", "--input autopilot --seed 7 --step 0.05 --seconds 30", 30u * 44100u},
                    SoundedRun{"OddStep", "--input autopilot --step 0.013 --frames 1000", 573300u},
                    // a float step just under 0.03: 29.99999993 s, to the nearest sample
                    SoundedRun{"StepUnderItsDecimal", "--input autopilot --step 0.03 --frames 1000", 1323000u},
                    SoundedRun{"Demo", "--demo --seconds 20", 20u * 44100u}),
    [](const testing::TestParamInfo<SoundedRun>& info) { return info.param.name; });

TEST(AudioOutput, AMutedRunWritesSilenceOfTheRunsLength) {
  const std::string wav = apptest::tempFile("muted.wav");
  const auto r = apptest::runProgram("--headless --mute --input autopilot --seconds 20 --audio " + wav);
  ASSERT_EQ(r.status, 0) << r.output;
  const auto wave = audiotest::readWave(wav);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->samples.size(), 20u * 44100u);
  // Exactly zero, with no tolerance: muting must leave no residue in the mix.
  EXPECT_EQ(engine::peakOf(wave->samples), 0.0f);
}

}  // namespace
