/*
 * Runs the game headless in a child process and judges its touch input by the exit status, the
 * printed output and the files it leaves. Three tests record in one run and hand the file to later
 * runs through --replay, so the recording alone carries the touches across. Two others write a
 * recording by hand in an older form, and a table at the end lists arguments that must be refused
 * with status 2. Paths come from tempFile, which puts the process number and the test's name into
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/ProgramRun.h"
#include "platform/core/TextFile.h"
#include "platform/input/TouchRecording.h"

namespace {

using apptest::tempFile;

// The arguments reach a shell unquoted, so a path put in here must not contain a space. Standard
// error is merged into the output, which is why warnings and errors can be searched for there.
apptest::ProgramRun runGame(const std::string& args) { return apptest::runProgram("--headless " + args); }

TEST(InputCommandLine, AScriptedRunRecordsAndItsReplayRecordsTheSame) {
  // At 60 frames a second, 0.1 s is frame 5 and 0.6 s is frame 35. Finger f1 goes down at 0.5 s
  // and is never lifted, so frame 35 holds two touches.
  const std::string script = tempFile("taps.txt", "0.1 down 540 960\n0.5 f1 down 100 100\n0.6 move 700 961.5\n1 up\n");
  const std::string first = tempFile("first.touches");
  const std::string second = tempFile("second.touches");

  const apptest::ProgramRun record = runGame("--frames 90 --screen 720x1280 --input " + script + " --record " + first);
  ASSERT_EQ(record.status, 0) << record.output;
  // Without --screen and --input, the 720x1280 size and the touches can come only from the
  // recording.
  const apptest::ProgramRun replay = runGame("--frames 90 --replay " + first + " --record " + second);
  ASSERT_EQ(replay.status, 0) << replay.output;

  engine::TouchRecording rec = engine::TouchRecording::load(first);
  ASSERT_EQ(rec.frameCount(), 90);
  engine::TouchList list;
  // Reads on until frame `index` has been played, leaving its touches in the list. It only moves
  // forward, so frames must be asked for in rising order; an earlier index leaves the list as it
  // was.
  const auto frame = [&rec, &list](int64_t index) {
    while (rec.played() <= index) rec.next(list);
  };
  frame(5);  // frame f runs at (f + 1) / 60 s
  ASSERT_EQ(list.count(), 1);
  EXPECT_EQ(list[0].phase, engine::TouchPhase::Began);
  EXPECT_EQ(list.screenWidth, 720);
  frame(35);
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list[0].phase, engine::TouchPhase::Moved);
  // The first finger went from (540, 960) to (700, 961.5), a move of (160, 1.5).
  EXPECT_EQ(list[0].deltaPosition, engine::Vec2(160, 1.5f));
  // The replay ran on the default screen but reproduced the recorded one, and every touch.
  EXPECT_EQ(engine::readTextFile(first), engine::readTextFile(second));

  for (const auto& p : {script, first, second}) std::filesystem::remove(p);
}

// An unreadable file becomes a fixed text of 12 characters, so two missing files would compare
// equal; the size check in the test below rules that out.
std::string textOf(const std::string& path) { return engine::readTextFile(path).value_or("(unreadable)"); }

// A replay follows the recorded run: its seed and step come from the recording, whatever the
// command line says, and the traces of the two runs are the same.
TEST(InputCommandLine, AReplayTakesTheSeedAndStepOfItsRecording) {
  const std::string recording = tempFile("run.touches");
  const std::string recorded = tempFile("recorded.jsonl");
  const std::string replayed = tempFile("replayed.jsonl");
  const apptest::ProgramRun record =
      runGame("--frames 400 --seed 7 --step 0.02 --input autopilot --record " + recording + " --trace " + recorded);
  ASSERT_EQ(record.status, 0) << record.output;
  // Neither --seed nor --step is given. A replay that ignored the recording would run at the
  // default 1/60 s instead of 0.02 s, and its trace would differ.
  const apptest::ProgramRun replay = runGame("--frames 400 --replay " + recording + " --trace " + replayed);
  ASSERT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("replaying " + recording + " with the seed 7 and step 0.02 it was recorded with"),
            std::string::npos)
      << replay.output;
  EXPECT_EQ(replay.output.find("warning"), std::string::npos) << replay.output;
  EXPECT_GT(textOf(recorded).size(), 1000u);
  EXPECT_TRUE(textOf(recorded) == textOf(replayed)) << "the replay diverged from the recorded run";
  for (const auto& p : {recording, recorded, replayed}) std::filesystem::remove(p);
}

// Under changed content the touches no longer make the same run: the replay goes on (the touches
// are still good input) but says so.
TEST(InputCommandLine, AReplayUnderOtherContentSaysSo) {
  namespace fs = std::filesystem;
  const std::string recording = tempFile("run.touches");
  ASSERT_EQ(runGame("--frames 60 --input autopilot --record " + recording).status, 0);
  const fs::path content = tempFile("content");
  // std::filesystem::copy fails on files that already exist unless told to overwrite, so a
  // leftover folder has to go first.
  fs::remove_all(content);
  fs::copy(fs::path(BR_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  // A newline after the JSON changes the file's bytes but not its meaning. The stream is a
  // temporary, so it is closed and flushed before the game starts.
  std::ofstream(content / "scenes" / "Sample.json", std::ios::app) << "\n";

  // The control run: without it, a warning printed on every replay would pass the checks further
  // down.
  const apptest::ProgramRun same = runGame("--frames 60 --replay " + recording);
  EXPECT_EQ(same.status, 0) << same.output;
  EXPECT_EQ(same.output.find("other content"), std::string::npos) << same.output;
  const apptest::ProgramRun changed = runGame("--frames 60 --replay " + recording + " --content " + content.string());
  EXPECT_EQ(changed.status, 0) << changed.output;
  EXPECT_NE(changed.output.find("bumper-rush: warning: " + recording + " was recorded with other content ("), std::string::npos)
      << changed.output;
  EXPECT_NE(changed.output.find("): the replay may not follow the recorded run"), std::string::npos) << changed.output;
  fs::remove_all(content);
  fs::remove(recording);
}

// A recording from before runs were recorded replays as it always did, with the command line's
// seed and step, and says that it does.
TEST(InputCommandLine, AnOlderRecordingStillReplays) {
  // Format 1 has no run line, where format 2 keeps the seed, step and content. The seed 3
  // therefore comes from the command line and the step is the default 1/60 s.
  const std::string older = tempFile("older.touches",
                                     "bumper-rush touches 1\nscreen 1080 1920\nframe 0 0.016666668 1\n"
                                     "0 began 540 960 0 0\nframe 1 0.033333335 1\n0 ended 540 960 0 0\n");
  const apptest::ProgramRun run = runGame("--frames 30 --seed 3 --replay " + older);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("bumper-rush: " + older +
                            " does not say which seed and step it was recorded with (an older recording): replaying with "
                            "seed 3 and step 0.0166667"),
            std::string::npos)
      << run.output;
  std::filesystem::remove(older);
}

// A recording whose content hash is of the older kind (16 bare hex digits) still replays and
// says that its content cannot be compared.
TEST(InputCommandLine, ARecordingWithAnOlderContentHashReplays) {
  // The run line still gives a seed and a step, so only the content comparison is dropped.
  const std::string older = tempFile("older-hash.touches",
                                     "bumper-rush touches 2\nrun seed 3 step 0.016666668 content "
                                     "5c1f0e2a9b3d4c7e\nscreen 1080 1920\nframe 0 0.016666668 0\n");
  const apptest::ProgramRun run = runGame("--frames 1 --replay " + older);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("bumper-rush: " + older + " holds an older kind of content hash: its content is not compared"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(run.output.find("other content"), std::string::npos) << run.output;
  std::filesystem::remove(older);
}

// One row of refused arguments. The name ends the test's name, so it must be unique and hold only
// letters, digits or underscores; the message is a part of the output, not all of it.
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

// The rows need a system where /nonexistent is absent, /tmp is a folder and /dev/zero is an
// endless device.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputCommandLineBad,
    testing::Values(BadRun{"BadScriptLine", "--input BAD", "bumper-rush: BAD:2: finger f1 is not down"},
                    BadRun{"MissingScript", "--input /nonexistent/taps.txt",
                           "bumper-rush: /nonexistent/taps.txt: cannot read the touch script"},
                    BadRun{"MissingRecording", "--replay /nonexistent/run.touches",
                           "bumper-rush: /nonexistent/run.touches: cannot read the touch recording"},
                    BadRun{"UnwritableRecording", "--record /nonexistent/dir/run.touches",
                           "bumper-rush: /nonexistent/dir/run.touches: cannot write the touch recording"},
                    BadRun{"InputWithReplay", "--input BAD --replay x.touches", "bumper-rush: --input excludes --replay"},
                    // Only regular files are read: a folder or a device would read as empty or without end.
                    BadRun{"ScriptIsAFolder", "--input /tmp",
                           "bumper-rush: --input: '/tmp' is a directory; expected a touch script or 'autopilot'"},
                    BadRun{"ScriptIsEndless", "--input /dev/zero",
                           "bumper-rush: /dev/zero: cannot read the touch script: not a regular file"},
                    BadRun{"RecordingIsAFolder", "--replay /tmp",
                           "bumper-rush: --replay: '/tmp' is a directory; expected a touch recording"},
                    BadRun{"RecordingIsEndless", "--replay /dev/zero",
                           "bumper-rush: /dev/zero: cannot read the touch recording: not a regular file"}),
    [](const testing::TestParamInfo<BadRun>& info) { return info.param.name; });

}  // namespace
