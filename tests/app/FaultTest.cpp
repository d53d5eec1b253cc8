// The program when something around it fails: a file it cannot write, a full disk, broken or
// missing content, no display, a stop signal. Each gives one clear message; the game either goes
// on or exits non-zero with the reason.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "../platform/audio/Signal.h"
#include "XServer.h"
#include "app/ProgramRun.h"
#include "platform/input/TouchRecording.h"

namespace {

namespace fs = std::filesystem;
using apptest::ProgramRun;

// No display of any kind, whatever the machine running the tests has.
const std::string kNoDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER";

// Counts overlapping matches, since the search resumes one character after the last hit: "aa" in
// "aaa" gives 2.
int occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A copy of the shipped content whose project names another font.
std::string contentWithFont(const std::string& name, const std::string& font) {
  // The process id and the case's name keep test processes running side by side out of each
  // other's folders.
  const fs::path dir = apptest::removedAtExit(testing::TempDir() + "br-fault-content-" + std::to_string(::getpid()) + "-" + name);
  // Process ids are reused, so a folder of the same name may remain from an earlier run; fs::copy
  // without an overwrite option reports an error for files that already exist.
  fs::remove_all(dir);
  fs::copy(fs::path(BR_SOURCE_DIR) / "content", dir, fs::copy_options::recursive);
  std::ifstream in(dir / "project.json");
  nlohmann::json project = nlohmann::json::parse(in);
  project["font"] = font;
  // The unnamed stream is destroyed at the end of this statement, so the new project is flushed to
  // disk before the path is returned and the program reads it.
  std::ofstream(dir / "project.json") << project.dump(2);
  return dir.string();
}

// Two links naming each other, made once.
std::string linkLoop() {
  // The static's initialiser runs at the first call in each process, so later calls return the
  // same path without touching the links again.
  static const std::string made = [] {
    const fs::path a = apptest::removedAtExit(testing::TempDir() + "br-fault-loop-a-" + std::to_string(::getpid()));
    const fs::path b = apptest::removedAtExit(testing::TempDir() + "br-fault-loop-b-" + std::to_string(::getpid()));
    std::error_code ignored;
    fs::remove(a, ignored);
    fs::remove(b, ignored);
    // A link stores its target as plain text, so the first may name the second before that exists.
    // Opening either then leads from a to b and back to a until the system gives up with "Too many
    // levels of symbolic links", the reason the case expects.
    fs::create_symlink(b, a);
    fs::create_symlink(a, b);
    return a.string();
  }();
  return made;
}

// The shipped font with the location of 'A''s outline (glyph 36) far past the glyph table, made once.
std::string damagedFont() {
  static const std::string made = [] {
    const fs::path path = apptest::removedAtExit(testing::TempDir() + "br-fault-damaged-" + std::to_string(::getpid()) + ".ttf");
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(in)), {});
    // Each entry takes 4 bytes, high byte first, and a glyph's outline runs from its own entry to
    // the next. Entry 37, at 655612 + 148 = 655760, is therefore the end of glyph 36; a top byte
    // of 0x7F moves it past two billion. The offset holds for this font file only.
    const std::size_t loca = 655612;  // the table's offset in this font
    data[loca + 4 * 37] = 0x7F;
    std::ofstream(path, std::ios::binary) << data;
    return path.string();
  }();
  return made;
}

// A case's text with the files it names made: only the cases that run make them, where the table
// is built by every test process.
std::string withMadeFiles(std::string text) {
  const std::pair<std::string, std::string (*)()> files[] = {{"@LOOP@", linkLoop}, {"@DAMAGED_FONT@", damagedFont}};
  // The maker is called only where its token occurs. The search starts over after each
  // replacement, so a made path must never contain the token itself, or the loop would not end.
  for (const auto& [token, make] : files)
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token)) text.replace(at, token.size(), make());
  return text;
}

// One row of the table: how to start the program and what it must answer. The upper-case words and
// @...@ tokens are placeholders that the test body replaces just before the run.
struct Fault {
  std::string name;
  std::string args;  // CONTENT: a content copy with the font FONT
  std::string font;
  // Shell text that comes before the program, so a row can set variables, limits or traps for it.
  std::string environment;  // WINDOW: the virtual X display
  int status;
  std::string message;     // said exactly once
  // Checked by the line "ran 5 frames" in the output, which must be absent when this is false.
  // False therefore does not imply a failing exit: the demo with a corrupt font expects status 0
  // and no such line.
  bool ranOn;              // the run went on to its end
  bool saidFirst = false;  // the message is the first line
};

class ProgramFault : public testing::TestWithParam<Fault> {};

// Fills in the row's placeholders, runs the program once and compares exit status and output. The
// same tokens are replaced in the arguments and in the expected message, so both name the same
// made file.
TEST_P(ProgramFault, SaysSoOnceAndGoesOnOrExitsNonZero) {
  const Fault& f = GetParam();
  std::string args = withMadeFiles(f.args);
  const std::string message = withMadeFiles(f.message);
  // The search is case-sensitive, so the option --content is left alone and only the placeholder
  // after it is replaced. The font goes through withMadeFiles first, because its path is written
  // into the copy's project.json.
  if (auto at = args.find("CONTENT"); at != std::string::npos)
    args.replace(at, 7, contentWithFont(f.name, withMadeFiles(f.font)));
  if (auto at = args.find("TEMP"); at != std::string::npos) args.replace(at, 4, apptest::tempFile("out"));
  std::string environment = f.environment;
  // Rows with WINDOW are added to the table under the same BR_HAVE_DESKTOP condition, so a build
  // without a window never meets the placeholder here.
  if (auto at = environment.find("WINDOW"); at != std::string::npos) {
#if BR_HAVE_DESKTOP
    if (!apptest::XServer::shared().running()) GTEST_SKIP() << apptest::XServer::shared().whyNot();
    environment.replace(at, 6, apptest::windowEnvironment());
#endif
  }
  const ProgramRun r = apptest::runProgram(args + " --verbose", environment);
  EXPECT_EQ(r.status, f.status) << r.output;
  // Exactly one hit is required, so a message repeated every frame fails just like a missing one.
  EXPECT_EQ(occurrences(r.output, message), 1) << "expected once: " << message << "\n" << r.output;
  EXPECT_EQ(occurrences(r.output, "ran 5 frames"), f.ranOn ? 1 : 0) << r.output;
  if (f.saidFirst) {
    // Searching backwards from position 0 can only match at the very start, which makes this a
    // prefix test: no other notice, such as the one about the missing display, may come before the
    // message.
    EXPECT_EQ(r.output.rfind(message, 0), 0u) << r.output;
  }
  // Also runs for rows without TEMP; removing a file that does not exist only returns false.
  std::filesystem::remove(apptest::tempFile("out"));
}

// A file that exists and can be read but is no font, so the run gets past the "cannot open" error
// of the missing-font rows and fails in the font's contents.
const std::string kBadFont = std::string(BR_SOURCE_DIR) + "/content/project.json";

// Builds the table, with the rows that concern a display or window added only where the build has
// one. Placeholders stay unreplaced here.
std::vector<Fault> faults() {
  // /dev/full opens normally and fails on writing with "No space left on device", so those
  // headless runs reach their last frame and still exit with 2, while an output path in a missing
  // folder stops the run before it starts. The name of 300 characters exceeds Linux's limit of 255
  // bytes for one path component. The corrupt-font messages stop before the reason, leaving its
  // wording open.
  std::vector<Fault> all{
      Fault{"UnwritableTrace", "--headless --frames 5 --trace /nonexistent/dir/t.jsonl", "", "", 2,
            "bumper-rush: cannot write the trace file '/nonexistent/dir/t.jsonl'\n", false},
      Fault{"TraceOnAFullDisk", "--headless --frames 5 --trace /dev/full", "", "", 2,
            "bumper-rush: /dev/full: could not write the whole trace (No space left on device)\n", true},
      Fault{"DemoTraceOnAFullDisk", "--demo --seconds 1 --trace /dev/full", "", "", 2,
            "bumper-rush: /dev/full: could not write the whole trace (No space left on device)\n", false},
      Fault{"UnwritableAudio", "--headless --frames 5 --audio /nonexistent/dir/a.wav", "", "", 2,
            "bumper-rush: cannot write the audio file '/nonexistent/dir/a.wav'\n", false},
      Fault{"AudioOnAFullDisk", "--headless --frames 5 --audio /dev/full", "", "", 2,
            "bumper-rush: /dev/full: could not write the whole sound (No space left on device)\n", true},
      Fault{"RecordingOnAFullDisk", "--headless --frames 5 --record /dev/full", "", "", 2,
            "bumper-rush: /dev/full: could not write the whole touch recording (No space left on device)\n", true},
      Fault{"MissingContentFolder", "--headless --frames 5 --content /nonexistent/content", "", "", 2,
            "bumper-rush: --content: no directory '/nonexistent/content'\n", false},
      Fault{"ContentFolderWithoutProject", "--headless --frames 5 --content /", "", "", 2,
            "bumper-rush: --content: '/' holds no project.json\n", false},
      Fault{"ContentFolderInALinkLoop", "--headless --frames 5 --content @LOOP@", "", "", 2,
            "bumper-rush: --content: '@LOOP@': Too many levels of symbolic links\n", false},
      Fault{"ContentPathComponentTooLong", "--headless --frames 5 --content /tmp/" + std::string(300, 'x'), "", "", 2,
            "bumper-rush: --content: '/tmp/" + std::string(300, 'x') + "': File name too long\n", false},
      Fault{"DamagedFont", "--headless --frames 5 --content CONTENT", "@DAMAGED_FONT@", "", 0,
            "[error] @DAMAGED_FONT@: not a usable font: glyph 36 lies outside the glyph table (texts stay empty)\n", true},
      Fault{"MissingFont", "--headless --frames 5 --content CONTENT", "/nonexistent/font.ttf", "", 0,
            "[error] /nonexistent/font.ttf: cannot open font file: no such file (texts stay empty)\n", true},
      Fault{"CorruptFont", "--headless --frames 5 --content CONTENT", kBadFont, "", 0,
            "[error] " + kBadFont + ": not a usable font: ", true},
      Fault{"CorruptFontInTheDemo", "--demo --seconds 1 --content CONTENT", kBadFont, "", 0, "not a usable font: ", false}};
#if BR_HAVE_DESKTOP
  // env removes the variables first and then applies assignments, so a driver added after
  // kNoDisplay still takes effect. In the row with ulimit, a file may grow to a few kilobytes
  // only; ignoring XFSZ turns the signal that would kill the program into a failed write, "File
  // too large".
  all.insert(all.end(),
             {Fault{"NoDisplay", "--frames 5", "", kNoDisplay, 0,
                    "bumper-rush: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless\n", true},
              Fault{"OffscreenVideoDriver", "--frames 5", "", kNoDisplay + " SDL_VIDEODRIVER=offscreen", 0,
                    "bumper-rush: no display (SDL video driver 'offscreen'); running headless\n", true},
              Fault{"DummyVideoDriver", "--frames 5", "", kNoDisplay + " SDL_VIDEODRIVER=dummy", 0,
                    "bumper-rush: no display (SDL video driver 'dummy'); running headless\n", true},
              Fault{"ScreenshotWithoutDisplay", "--frames 5 --screenshot /nonexistent/x.png", "", kNoDisplay, 2,
                    "; a screenshot needs a display\n", false},
              Fault{"MissingInputWithoutDisplay", "--frames 5 --input /nonexistent/taps.txt", "", kNoDisplay, 2,
                    "bumper-rush: /nonexistent/taps.txt: cannot read the touch script: no such file\n", false, true},
              Fault{"ScreenshotOnAFullDisk", "--frames 5 --screenshot /dev/full", "", "WINDOW", 2,
                    "bumper-rush: /dev/full: cannot write the screenshot (No space left on device)\n", false},
              Fault{"ScreenshotOnADiskThatFills", "--frames 5 --screenshot TEMP", "", "ulimit -f 4; trap '' XFSZ; WINDOW", 2,
                    ": cannot write the screenshot (File too large)\n", false},
              Fault{"WindowTraceOnAFullDisk", "--frames 5 --trace /dev/full", "", "WINDOW", 2,
                    "bumper-rush: /dev/full: could not write the whole trace (No space left on device)\n", false},
              Fault{"WindowMissingFont", "--frames 5 --content CONTENT", "/nonexistent/font.ttf", "WINDOW", 0,
                    "[error] /nonexistent/font.ttf: cannot open font file: no such file (texts stay empty)\n", false}});
#endif
  return all;
}

// The names become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramFault, testing::ValuesIn(faults()),
                         [](const testing::TestParamInfo<Fault>& info) { return info.param.name; });

// ---- stop signals ---------------------------------------------------------------------------

struct Stop {
  std::string name;
  // Must keep the program busy far longer than the signal takes to arrive, or the run would end by
  // itself with another status.
  std::string args;
  int signal;
  // Needs the virtual display, and leaves out the comparison of the trace with its replay.
  bool window;
};

class StopSignal : public testing::TestWithParam<Stop> {};

// A file that cannot be opened gives an empty string, not an error.
std::string textOf(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every line of the file is a whole JSON object.
void expectWholeTrace(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  // back() below needs a non-empty text. A failed ASSERT leaves only this helper; the calling test
  // goes on, already marked as failed.
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.back(), '\n') << "the last line is whole";
  std::istringstream lines(all);
  // With exceptions turned off, broken text parses to a discarded value, which is no object, so a
  // cut line is reported and the remaining lines are still checked.
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << line;
}

// Stops a long run by signal while it writes trace, recording and sound, then checks each file.
// The frame count in the stop message is the yardstick: the recording must hold that many frames,
// and its replay must run that many.
TEST_P(StopSignal, EndsTheRunCleanlyClosingTraceAndRecordingThatReplays) {
  const Stop& s = GetParam();
  std::string environment;
  if (s.window) {
#if BR_HAVE_DESKTOP
    if (!apptest::XServer::shared().running()) GTEST_SKIP() << apptest::XServer::shared().whyNot();
    environment = apptest::windowEnvironment();
#else
    GTEST_SKIP() << "this build has no window";
#endif
  }
  const std::string trace = apptest::tempFile("run.jsonl");
  const std::string recording = apptest::tempFile("run.touches");
  const std::string sound = apptest::tempFile("run.wav");
  const ProgramRun r = apptest::runProgramAndSignal(
      s.args + " --trace '" + trace + "' --record '" + recording + "' --audio '" + sound + "'", s.signal, trace, environment);
  // The shell convention for signals: SIGINT (2) gives 130, SIGTERM (15) gives 143. Shells report
  // the same number for a child killed outright, so the message matched below is what shows an
  // orderly stop.
  EXPECT_EQ(r.status, 128 + s.signal) << r.output;
  // A row with a signal not listed here makes names.at throw, so a new signal needs its entry too.
  const std::map<int, std::string> names{
      {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}, {SIGQUIT, "SIGQUIT"}, {SIGPIPE, "SIGPIPE"}};
  const std::regex said("bumper-rush: stopped by " + names.at(s.signal) + " after ([0-9]+) frames\n");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.output, m, said)) << r.output;
  const long long frames = std::stoll(m[1]);
  EXPECT_GT(frames, 0);
  expectWholeTrace(trace);
  // The recording was closed whole: it loads, with one entry per frame run.
  const engine::TouchRecording recorded = engine::TouchRecording::load(recording);
  EXPECT_EQ(recorded.frameCount(), frames);
  // What was written replays to its end; headless, at the recorded step, as the same run.
  const std::string replayed = apptest::tempFile("replayed.jsonl");
  const ProgramRun replay = apptest::runProgram("--headless --verbose --replay '" + recording + "' --trace '" + replayed + "'");
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("ran " + std::to_string(frames) + " frames"), std::string::npos) << replay.output;
  // Window rows trace with --trace-every 1, an option the replay is not given, so their traces
  // need not agree line by line.
  if (!s.window) {
    const std::string stopped = textOf(trace);
    // Only the beginning must agree; the replay may write more after the point where the first run
    // was stopped. An empty trace would pass here but has already failed in expectWholeTrace.
    EXPECT_TRUE(textOf(replayed).rfind(stopped, 0) == 0) << "the replay did not follow the stopped run";
  }
  // The sound too: its header counts every sample written.
  const auto wave = audiotest::readWave(sound);
  ASSERT_TRUE(wave) << "a whole WAV file";
  EXPECT_FALSE(wave->samples.empty());
  for (const auto& p : {trace, recording, replayed, sound}) fs::remove(p);
}

// The limits lie far out of reach: 100000 seconds at a step of 0.0001 are a billion frames for the
// demo, and 100000000 window frames would take over a day even at 1000 a second. The other window
// rows set no limit.
INSTANTIATE_TEST_SUITE_P(Cases, StopSignal,
                         testing::Values(Stop{"HeadlessInt", "--headless --seconds 100000 --input autopilot", SIGINT, false},
                                         Stop{"HeadlessTerm", "--headless --seconds 100000 --input autopilot", SIGTERM, false},
                                         Stop{"HeadlessHup", "--headless --seconds 100000 --input autopilot", SIGHUP, false},
                                         Stop{"HeadlessQuit", "--headless --seconds 100000 --input autopilot", SIGQUIT, false},
                                         Stop{"HeadlessPipe", "--headless --seconds 100000 --input autopilot", SIGPIPE, false},
                                         Stop{"DemoInt", "--demo --seconds 100000 --step 0.0001", SIGINT, false},
                                         Stop{"DemoHup", "--demo --seconds 100000 --step 0.0001", SIGHUP, false},
                                         Stop{"DemoTerm", "--demo --seconds 100000 --step 0.0001", SIGTERM, false},
                                         Stop{"WindowInt", "--input autopilot --trace-every 1", SIGINT, true},
                                         Stop{"WindowTerm", "--input autopilot --trace-every 1", SIGTERM, true},
                                         Stop{"WindowHup", "--input autopilot --trace-every 1", SIGHUP, true},
                                         Stop{"WindowQuit", "--input autopilot --trace-every 1", SIGQUIT, true},
                                         Stop{"WindowPipe", "--input autopilot --trace-every 1", SIGPIPE, true},
                                         Stop{"TimedWindowTerm", "--input autopilot --trace-every 1 --frames 100000000", SIGTERM,
                                              true}),
                         [](const testing::TestParamInfo<Stop>& info) { return info.param.name; });

}  // namespace
