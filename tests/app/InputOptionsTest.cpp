/*
 * Builds touch sources in this process from an InputOptions and checks what they play, or which
 * InputError says why they cannot. phases() turns a source into a string with one letter a frame,
 * so a whole run compares as one value. The last test feeds arguments to a CLI11 parser to fill
 * the same options. Using --input with --replay is refused in both places, by the parser and by
 * the factory.
 */
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>

#include "app/InputOptions.h"
#include "platform/core/World.h"
#include "platform/input/InputError.h"
#include "platform/input/TouchRecording.h"

namespace app {
namespace {

// The stream is a temporary that closes at the end of its statement, so the text is in the file
// before the path is returned. The name is used as it stands, so each test needs its own.
std::string writeFile(const std::string& name, const std::string& text) {
  const std::string path = testing::TempDir() + name;
  std::ofstream(path) << text;
  return path;
}

// Samples `frames` frames at 60 a second and returns the first finger's phase per frame ('-' for none).
std::string phases(engine::TouchSource& source, int frames) {
  std::string out;
  for (int f = 0; f < frames; ++f) {
    engine::TouchList list;
    source.sample(f / 60.0, list);
    out += list.empty() ? '-' : std::string(engine::touchPhaseName(list[0].phase))[0];
  }
  return out;
}

class InputOptionsTest : public testing::Test {
 protected:
  engine::World world;
};

TEST_F(InputOptionsTest, WithoutOptionsTheFallbackOrNothing) {
  TouchSourceFactory factory;
  EXPECT_EQ(phases(*factory.build({}, world, nullptr), 3), "---");

  // Pushes a default touch at every sample, so each frame reads 'b'; a finger held by a script
  // would go on to 's'.
  class Fixed final : public engine::TouchSource {
    void sample(double, engine::TouchList& out) override {
      out.clear();
      out.push({});
    }
  };
  EXPECT_EQ(phases(*factory.build({}, world, std::make_unique<Fixed>()), 2), "bb");
}

TEST_F(InputOptionsTest, InputPlaysAScriptAndRecordWritesWhatItPlayed) {
  // phases() starts at time 0, so 0.05 s is frame 3 and 0.1 s is frame 6: three empty frames, 'b',
  // two of 's', 'e', then nothing.
  const std::string script = writeFile("br-options-taps.txt", "0.05 down 10 10\n0.1 up\n");
  const std::string recording = testing::TempDir() + "br-options-taps.touches";
  TouchSourceFactory factory;
  {
    auto source = factory.build({.input = script, .record = recording, .replay = ""}, world, nullptr);
    EXPECT_EQ(phases(*source, 8), "---bsse-");
    // The recording has to be complete before it is opened for replay, so the source is finished
    // here and destroyed with this block.
    source->finish();
  }
  auto replay = factory.build({.input = "", .record = "", .replay = recording}, world, nullptr);
  // Eight frames were recorded; the ninth lies past the end and has no touch.
  EXPECT_EQ(phases(*replay, 9), "---bsse--");
  std::filesystem::remove(script);
  std::filesystem::remove(recording);
}

TEST_F(InputOptionsTest, NamedSourceIsChosenByName) {
  TouchSourceFactory factory;
  bool made = false;
  factory.addNamedSource(kAutopilotSource, [&](engine::World&) {
    made = true;
    return std::make_unique<engine::NoTouchSource>();
  });
  // The result is dropped without a sample, so the maker has to run inside build() itself.
  factory.build({.input = kAutopilotSource, .record = "", .replay = ""}, world, nullptr);
  EXPECT_TRUE(made);
}

// The options are listed in the order input, record, replay, and the message must match as a
// whole.
struct BadOptions {
  InputOptions options;
  std::string message;
};

class InputOptionsBad : public testing::TestWithParam<BadOptions> {
 protected:
  engine::World world;
};

TEST_P(InputOptionsBad, IsAnErrorSayingWhat) {
  try {
    TouchSourceFactory().build(GetParam().options, world, nullptr);
    // Reached only when build() throws nothing, a case that would otherwise pass unnoticed.
    FAIL();
  } catch (const engine::InputError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, InputOptionsBad,
                         testing::Values(BadOptions{{"autopilot", "", ""}, "--input autopilot: no autopilot in this build"},
                                         BadOptions{{"/nonexistent/taps.txt", "", ""},
                                                    "/nonexistent/taps.txt: cannot read the touch script: no such file"},
                                         BadOptions{{"", "", "/nonexistent/run.touches"},
                                                    "/nonexistent/run.touches: cannot read the touch recording: no such file"},
                                         BadOptions{{"a.txt", "", "b.touches"}, "--input and --replay cannot be used together"},
                                         BadOptions{{"", "/nonexistent/dir/out.touches", ""},
                                                    "/nonexistent/dir/out.touches: cannot write the touch recording"}));

TEST_F(InputOptionsTest, ABadScriptLineStopsTheBuildNamingFileAndLine) {
  const std::string script = writeFile("br-options-bad.txt", "0 down 1 2\n0.5 jump\n");
  try {
    TouchSourceFactory().build({.input = script, .record = "", .replay = ""}, world, nullptr);
    FAIL();
  } catch (const engine::InputError& e) {
    EXPECT_EQ(std::string(e.what()), script + ":2: unknown action 'jump' (expected down, move or up)");
  }
  std::filesystem::remove(script);
}

TEST(InputOptions, CommandLineFillsTheOptionsAndRejectsInputWithReplay) {
  {
    CLI::App cli;
    InputOptions options;
    addInputOptions(cli, options);
    const char* argv[] = {"bumper-rush", "--input", "taps.txt", "--record", "out.touches"};
    // The 5 counts the entries of argv, program name included, and must change with the array. The
    // test creates no taps.txt, so parsing must not require the file.
    cli.parse(5, argv);
    EXPECT_EQ(options.input, "taps.txt");
    EXPECT_EQ(options.record, "out.touches");
    EXPECT_EQ(options.replay, "");
  }
  CLI::App cli;
  InputOptions options;
  addInputOptions(cli, options);
  const char* argv[] = {"bumper-rush", "--input", "taps.txt", "--replay", "in.touches"};
  EXPECT_THROW(cli.parse(5, argv), CLI::ExcludesError);
}

}  // namespace
}  // namespace app
