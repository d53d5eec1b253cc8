// The desktop program's sound, through SDL's disk audio driver on the virtual X display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "app/XServer.h"
#include "platform/audio/SoundClip.h"

namespace {

using apptest::XServer;

struct Heard {
  apptest::ProgramRun run;
  std::vector<float> samples;  // interleaved stereo
};

Heard playInWindow(const std::string& arguments) {
  Heard heard;
  const std::string file = apptest::tempFile("audio.raw");
  std::remove(file.c_str());
  // The disk driver writes a buffer every few milliseconds, a few times faster than real time: an
  // unpaced one fills gigabytes while a slow (sanitizer) build plays its frames.
  heard.run =
      apptest::runProgram("--window 180x320 --input autopilot --frames 240 " + arguments,
                          apptest::windowEnvironment() + " SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=5 SDL_DISKAUDIOFILE=" + file);
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  heard.samples.resize(bytes.size() / sizeof(float));
  std::copy(bytes.data(), bytes.data() + heard.samples.size() * sizeof(float), reinterpret_cast<char*>(heard.samples.data()));
  std::remove(file.c_str());
  return heard;
}

TEST(DesktopSound, TheWindowPlaysTheEngineAndQuitsCleanly) {
  REQUIRE_X_SERVER();
  const Heard heard = playInWindow("");
  ASSERT_EQ(heard.run.status, 0) << heard.run.output;
  // More than 2205 stereo frames, as the two channels are interleaved.
  ASSERT_GT(heard.samples.size(), 4410u) << "the device ran";
  const float peak = engine::peakOf(heard.samples);
  EXPECT_GT(peak, 0.05f) << "sound came out";
  EXPECT_LT(peak, 1.0f) << "and never clipped";
}

TEST(DesktopSound, MuteKeepsItSilent) {
  REQUIRE_X_SERVER();
  const Heard heard = playInWindow("--mute");
  ASSERT_EQ(heard.run.status, 0) << heard.run.output;
  // Checked before the peak: without samples, silence would prove nothing about --mute.
  ASSERT_GT(heard.samples.size(), 4410u) << "the device still ran";
  EXPECT_EQ(engine::peakOf(heard.samples), 0.0f);
}

}  // namespace
