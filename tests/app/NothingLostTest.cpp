// Nothing the user keeps is lost: an output never overwrites an input or another output, a
// recording cut by anything still replays up to the cut, a full disk or a closed pipe is said and
// leaves whole lines, and a replay runs to the end of its recording.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ProgramRun.h"
#include "platform/core/TextFile.h"
#include "platform/input/TouchRecording.h"

namespace {

namespace fs = std::filesystem;
using apptest::runProgram;
using apptest::tempFile;

std::string textOf(const std::string& path) { return engine::readTextFile(path).value_or("(unreadable)"); }

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

void replaceAll(std::string& text, const std::string& word, const std::string& by) {
  for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
    text.replace(at, word.size(), by);
}

// A recording and the trace of the run that made it.
struct RecordedRun {
  std::string recording, trace;
};

RecordedRun recordRun(int frames) {
  RecordedRun run{tempFile("run.touches"), tempFile("run.jsonl")};
  const apptest::ProgramRun r = runProgram("--headless --input autopilot --seed 7 --frames " + std::to_string(frames) +
                                           " --record " + run.recording + " --trace " + run.trace);
  EXPECT_EQ(r.status, 0) << r.output;
  return run;
}

// ---- outputs that name inputs ----------------------------------------------------------------

struct Overlap {
  std::string name;
  std::string args;  // REC: a recording, SCRIPT: a touch script, NEW: a path still free, LINK: a
                     // symbolic link to REC, HARD: a hard link to REC, DANGLING: a link to NEW
  std::string error;
};

class OutputNamingAnInput : public testing::TestWithParam<Overlap> {};

TEST_P(OutputNamingAnInput, IsRefusedInOneLineAndTheFileIsKept) {
  const RecordedRun run = recordRun(30);
  const std::string recorded = textOf(run.recording);
  const std::string script = tempFile("taps.txt", "0 down 1 2\n1 up\n");
  const std::string fresh = tempFile("new.jsonl");
  fs::remove(fresh);
  const std::string link = tempFile("link"), hard = tempFile("hard"), dangling = tempFile("dangling");
  for (const auto& p : {link, hard, dangling}) fs::remove(p);
  fs::create_symlink(run.recording, link);
  fs::create_hard_link(run.recording, hard);
  fs::create_symlink(fresh, dangling);
  std::string args = GetParam().args, error = GetParam().error;
  for (std::string* text : {&args, &error}) {
    replaceAll(*text, "REC", run.recording);
    replaceAll(*text, "SCRIPT", script);
    replaceAll(*text, "NEW", fresh);
    replaceAll(*text, "LINK", link);
    replaceAll(*text, "HARD", hard);
    replaceAll(*text, "DANGLING", dangling);
  }
  const apptest::ProgramRun r = runProgram("--headless --frames 5 " + args);
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_EQ(linesOf(r.output),
            (std::vector<std::string>{"bumper-rush: " + error, "bumper-rush: see 'bumper-rush --help' for the options"}));
  EXPECT_EQ(textOf(run.recording), recorded) << "the recording was changed";
  EXPECT_FALSE(fs::exists(fresh)) << "nothing was written";
  for (const auto& p : {run.recording, run.trace, script, link, hard, dangling}) fs::remove(p);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutputNamingAnInput,
    testing::Values(
        Overlap{"RecordOverReplay", "--replay REC --record REC", "--record: 'REC' is the file --replay reads"},
        Overlap{"TraceOverReplay", "--replay REC --trace REC", "--trace: 'REC' is the file --replay reads"},
        Overlap{"TraceOverScript", "--input SCRIPT --trace SCRIPT", "--trace: 'SCRIPT' is the file --input reads"},
        Overlap{"RecordThroughALink", "--replay LINK --record REC", "--record: 'REC' is the file --replay reads"},
        Overlap{"RecordThroughAHardLink", "--replay REC --record HARD", "--record: 'HARD' is the file --replay reads"},
        Overlap{"TraceOverRecord", "--trace NEW --record NEW", "--trace: 'NEW' is the file --record writes"},
        Overlap{"TraceThroughADanglingLink", "--record NEW --trace DANGLING", "--trace: 'DANGLING' is the file --record writes"},
        Overlap{"ScreenshotOverReplay", "--replay REC --screenshot REC", "--screenshot: 'REC' is the file --replay reads"},
        Overlap{"AudioOverReplay", "--replay REC --audio REC", "--audio: 'REC' is the file --replay reads"},
        Overlap{"AudioOverTrace", "--replay REC --trace NEW --audio NEW", "--audio: 'NEW' is the file --trace writes"}),
    [](const testing::TestParamInfo<Overlap>& info) { return info.param.name; });

// ---- a replay runs to the end of its recording -------------------------------------------------

TEST(Replay, RunsToTheEndOfItsRecordingAndMakesTheSameTrace) {
  const RecordedRun run = recordRun(700);  // past the 600 frames of a headless run without --frames
  const std::string replayed = tempFile("replayed.jsonl");
  const apptest::ProgramRun r = runProgram("--headless --verbose --replay " + run.recording + " --trace " + replayed);
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_NE(r.output.find("ran 700 frames"), std::string::npos) << r.output;
  EXPECT_TRUE(textOf(replayed) == textOf(run.trace)) << "the replay did not follow the recorded run";
  for (const auto& p : {run.recording, run.trace, replayed}) fs::remove(p);
}

// ---- a recording cut anywhere ------------------------------------------------------------------

// Cut in the middle of a line, the recording replays the frames before the line, says which line
// was cut, and the replay's trace is the recorded run's up to there.
TEST(Replay, PlaysARecordingCutInTheMiddleOfALine) {
  const RecordedRun run = recordRun(300);
  const std::string whole = textOf(run.recording);
  const std::vector<std::string> trace = linesOf(textOf(run.trace));
  for (const double share : {0.3, 0.77}) {
    std::size_t cut = static_cast<std::size_t>(static_cast<double>(whole.size()) * share);
    while (whole[cut - 1] == '\n' || whole[cut] == '\n') ++cut;  // inside a line
    const std::string cutFile = tempFile("cut.touches", whole.substr(0, cut));
    const int cutLine = static_cast<int>(std::count(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut), '\n')) + 1;
    const int frames = static_cast<int>(engine::TouchRecording::parse(whole.substr(0, cut), "cut").frameCount());
    ASSERT_GT(frames, 10);
    const std::string replayed = tempFile("replayed.jsonl");
    const apptest::ProgramRun r = runProgram("--headless --replay " + cutFile + " --trace " + replayed);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("bumper-rush: warning: " + cutFile + ":" + std::to_string(cutLine) +
                            ": the last line is cut (the recording was stopped while it was written): replaying the " +
                            std::to_string(frames) + " whole frames before it\n"),
              std::string::npos)
        << r.output;
    std::vector<std::string> got = linesOf(textOf(replayed));
    ASSERT_FALSE(got.empty());
    EXPECT_NE(got.back().find("ran " + std::to_string(frames) + " frames"), std::string::npos) << got.back();
    got.pop_back();
    ASSERT_LE(got.size(), trace.size());
    int states = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i], trace[i]) << "line " << i + 1;
      states += got[i].find("\"type\":\"state\"") != std::string::npos;
    }
    EXPECT_EQ(states, frames);
    fs::remove(cutFile);
    fs::remove(replayed);
  }
  for (const auto& p : {run.recording, run.trace}) fs::remove(p);
}

// ---- a full disk and a closed pipe -----------------------------------------------------------

// Outputs that run out of room part way (a file size limit, with its signal ignored as a full
// disk gives none) are said, and keep whole lines: the recording replays.
TEST(FullDisk, TheTraceAndTheRecordingKeepWholeLinesAndSaySo) {
  const std::string trace = tempFile("full.jsonl"), recording = tempFile("full.touches");
  const apptest::ProgramRun r = runProgram(
      "--headless --input autopilot --frames 2000 --trace " + trace + " --record " + recording, "ulimit -f 64; trap '' XFSZ;");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find("bumper-rush: " + trace + ": could not write the whole trace (File too large)\n"), std::string::npos)
      << r.output;
  const std::string text = textOf(trace);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  for (const std::string& line : linesOf(text)) EXPECT_EQ(line.back(), '}') << line;
  const apptest::ProgramRun replay = runProgram("--headless --replay " + recording);
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_EQ(replay.output.find("cut"), std::string::npos) << "the recording ends with a whole frame\n" << replay.output;
  for (const auto& p : {trace, recording}) fs::remove(p);
}

// `--trace /dev/stdout | head`: the closed pipe stops the run as Ctrl-C does; the recording is
// whole and replays.
TEST(ClosedPipe, StopsTheRunAndKeepsTheRecording) {
  const std::string recording = tempFile("piped.touches"), status = tempFile("status"), errors = tempFile("errors");
  const std::string command = "{ '" + std::string(BR_GAME_BINARY) + "' --headless --input autopilot --seconds 100000 --record '" +
                              recording + "' --trace /dev/stdout 2>'" + errors + "'; echo $? >'" + status +
                              "'; } | head -c 300000 >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(textOf(status), "141\n");
  const std::string said = textOf(errors);
  EXPECT_NE(said.find("bumper-rush: /dev/stdout: could not write the whole trace (Broken pipe)\n"), std::string::npos) << said;
  EXPECT_NE(said.find("bumper-rush: stopped by SIGPIPE after "), std::string::npos) << said;
  const apptest::ProgramRun replay = runProgram("--headless --replay " + recording);
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_GT(engine::TouchRecording::load(recording).frameCount(), 0);
  for (const auto& p : {recording, status, errors}) fs::remove(p);
}

// A program started with its standard input closed opens its outputs at descriptor 0: they are
// written all the same.
TEST(Outputs, AreWrittenWithTheStandardInputClosed) {
  const std::string trace = tempFile("t.jsonl"), recording = tempFile("r.touches");
  const apptest::ProgramRun r =
      runProgram("--headless --input autopilot --frames 30 --trace " + trace + " --record " + recording + " <&-");
  EXPECT_EQ(r.status, 0) << r.output;
  int states = 0;
  for (const std::string& line : linesOf(textOf(trace))) states += line.find("\"type\":\"state\"") != std::string::npos;
  EXPECT_EQ(states, 30);
  EXPECT_EQ(engine::TouchRecording::load(recording).frameCount(), 30);
  for (const auto& p : {trace, recording}) fs::remove(p);
}

// What goes to the standard output is an output too.
TEST(FullDisk, TheStandardOutputIsChecked) {
  for (const char* args : {"--help", "--version", "--demo --seconds 1"}) {
    const std::string errors = tempFile("errors");
    const std::string command = "'" + std::string(BR_GAME_BINARY) + "' " + args + " >/dev/full 2>'" + errors + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 2) << args;
    EXPECT_EQ(textOf(errors), "bumper-rush: cannot write to the standard output (No space left on device)\n") << args;
    fs::remove(errors);
  }
}

}  // namespace
