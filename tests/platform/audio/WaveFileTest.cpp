/*
 * Writes small files with WaveFileWriter and parses them back with readWave, so header and samples
 * are judged by the bytes on disk. A writer goes through open, any number of writes, then close,
 * which returns an empty text when there is nothing to report. The file is read after close, once
 * the writer is done with it.
 */
#include "platform/audio/WaveFile.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <string>
#include <vector>

#include "Signal.h"

namespace engine {
namespace {

// The process id keeps test processes running side by side from overwriting each other's files.
std::string path(const std::string& name) { return testing::TempDir() + "br-wave-" + std::to_string(::getpid()) + "-" + name; }

TEST(WaveFile, HoldsTheExactSamplesAtTheirRate) {
  const std::string file = path("exact.wav");
  WaveFileWriter writer;
  ASSERT_TRUE(writer.open(file, 22050));
  const std::vector<float> first{0.0f, 0.5f, -0.25f, 1e-7f}, second{-1.0f, 0.70710677f};
  writer.write(first);
  writer.write(second);
  EXPECT_EQ(writer.close(), "");
  const auto wave = audiotest::readWave(file);
  ASSERT_TRUE(wave);
  EXPECT_EQ(wave->rate, 22050);
  EXPECT_EQ(wave->channels, 1);
  EXPECT_EQ(wave->format, 3);
  EXPECT_EQ(wave->bits, 32);
  // What players read the length and seek positions from.
  EXPECT_EQ(wave->bytesPerSecond, 22050u * 4u);
  EXPECT_EQ(wave->bytesPerFrame, 4u);
  // Counts both writes together, 4 + 2 samples.
  EXPECT_EQ(wave->factFrames, 6u);
  EXPECT_EQ(wave->samples, (std::vector<float>{0.0f, 0.5f, -0.25f, 1e-7f, -1.0f, 0.70710677f}));
}

// The size limit is a WAV file's; a lower one stands in for it here.
TEST(WaveFile, SoundUpToTheLimitIsWholeAndPastItIsCutAndSaidSo) {
  struct Case {
    std::size_t samples;
    std::string error;
  };
  for (const Case& c :
       std::vector<Case>{{9, ""}, {10, ""}, {11, ": the sound is longer than a WAV file holds; cut after 10 samples"}}) {
    const std::string file = path("limit.wav");
    WaveFileWriter writer;
    // The limit counts bytes of sample data: 40 / 4 bytes a sample = 10 samples.
    ASSERT_TRUE(writer.open(file, 1000, 40));
    // One sample a write, so the limit has to hold for the running total.
    for (std::size_t i = 0; i < c.samples; ++i) writer.write(std::vector<float>{0.25f});
    EXPECT_EQ(writer.close(), c.error.empty() ? "" : file + c.error) << c.samples;
    const auto wave = audiotest::readWave(file);
    ASSERT_TRUE(wave) << "a cut file still reads";
    EXPECT_EQ(wave->samples.size(), std::min<std::size_t>(c.samples, 10));
  }
}

TEST(WaveFile, AFolderOrAMissingFolderIsRefused) {
  WaveFileWriter writer;
  EXPECT_FALSE(writer.open(testing::TempDir(), 44100));
  EXPECT_FALSE(writer.open("/nonexistent/dir/x.wav", 44100));
  // A refused open leaves close with no error to report.
  EXPECT_EQ(writer.close(), "");
}

}  // namespace
}  // namespace engine
