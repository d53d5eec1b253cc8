#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/ProgramRun.h"
#include "platform/core/TextFile.h"
#include "platform/input/TouchRecording.h"

namespace {

using apptest::tempFile;

apptest::ProgramRun runGame(const std::string& args) { return apptest::runProgram("--headless " + args); }

TEST(InputCommandLine, AScriptedRunRecordsAndItsReplayRecordsTheSame) {
  const std::string script = tempFile("taps.txt", "0.1 down 540 960\n0.5 f1 down 100 100\n0.6 move 700 961.5\n1 up\n");
  const std::string first = tempFile("first.touches");
  const std::string second = tempFile("second.touches");

  const apptest::ProgramRun record = runGame("--frames 90 --screen 720x1280 --input " + script + " --record " + first);
  ASSERT_EQ(record.status, 0) << record.output;
  const apptest::ProgramRun replay = runGame("--frames 90 --replay " + first + " --record " + second);
  ASSERT_EQ(replay.status, 0) << replay.output;

  const engine::TouchRecording rec = engine::TouchRecording::load(first);
  ASSERT_EQ(rec.frameCount(), 90);
  engine::TouchList list;
  rec.frame(5, list);  // frame f runs at (f + 1) / 60 s
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(list.screenWidth, 720);
  rec.frame(35, list);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[0].phase, engine::TouchPhase::Moved);
  EXPECT_EQ(list[0].deltaPosition, engine::Vec2(160, 1.5f));
  // The replay ran on the default screen but reproduced the recorded one, and every touch.
  EXPECT_EQ(engine::readTextFile(first), engine::readTextFile(second));

  for (const auto& p : {script, first, second}) std::filesystem::remove(p);
}

struct BadRun {
  std::string name;
  std::string args;  // BAD stands for a script whose line 2 moves a finger that is not down
  std::string message;
};

class InputCommandLineBad : public testing::TestWithParam<BadRun> {};

TEST_P(InputCommandLineBad, ExitsWithStatus2AndSaysWhy) {
  const std::string script = tempFile("bad.txt", "0 down 1 2\n0.5 f1 move 3 4\n");
  std::string args = GetParam().args;
  if (auto at = args.find("BAD"); at != std::string::npos) args.replace(at, 3, script);
  std::string message = GetParam().message;
  if (auto at = message.find("BAD"); at != std::string::npos) message.replace(at, 3, script);
  const apptest::ProgramRun run = runGame("--frames 1 " + args);
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(message), std::string::npos) << run.output;
  std::filesystem::remove(script);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputCommandLineBad,
    testing::Values(
        BadRun{"BadScriptLine", "--input BAD", "bumper-rush: BAD:2: finger f1 is not down"},
        BadRun{"MissingScript", "--input /nonexistent/taps.txt",
               "bumper-rush: /nonexistent/taps.txt: cannot read the touch script"},
        BadRun{"MissingRecording", "--replay /nonexistent/run.touches",
               "bumper-rush: /nonexistent/run.touches: cannot read the touch recording"},
        BadRun{"UnwritableRecording", "--record /nonexistent/dir/run.touches",
               "bumper-rush: /nonexistent/dir/run.touches: cannot write the touch recording"},
        BadRun{"InputWithReplay", "--input BAD --replay x.touches", "bumper-rush: --input excludes --replay"}),
    [](const testing::TestParamInfo<BadRun>& info) { return info.param.name; });

}  // namespace
