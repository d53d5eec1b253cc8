// Every limit of touch scripts and recordings, on both sides: a file at the limit is read, one
// byte (or one finger, one touch) past it is refused with the reason. Large sizes are sparse
// files or a small limit given to the reader, so the table stays fast.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/core/LineReader.h"
#include "platform/core/TextFile.h"
#include "platform/input/InputError.h"
#include "platform/input/TouchRecording.h"
#include "platform/input/TouchScript.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string scratch(const std::string& name) {
  return (fs::temp_directory_path() / ("br-limits-" + std::to_string(::getpid()) + "-" + name)).string();
}

// `text`, padded with a comment of spaces to exactly `bytes` if given (the comment's lines within
// the line limit), or a sparse file of `bytes` that starts with `text`.
std::string fileOf(const std::string& name, const std::string& text, std::size_t bytes = 0, bool sparse = false) {
  const std::string path = scratch(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (sparse) {
    out.close();
    fs::resize_file(path, bytes);
    return path;
  }
  for (std::size_t size = text.size(); size < bytes;) {
    const std::size_t line = std::min(bytes - size, LineReader::kMaxLineBytes + 1);  // with its '\n'
    out << '#' << std::string(line > 2 ? line - 2 : 0, ' ') << (line > 1 ? "\n" : "");
    size += line;
  }
  return path;
}

constexpr std::size_t kScriptLimit = TouchScript::kMaxBytes;
const std::string kScript = "0 down 540 960\n0.5 move 600 960\n1 up\n";
const std::string kRecording = "bumper-rush touches 2\nscreen 1080 1920\nframe 0 0.5 1\n0 began 540 960 0 0\n";

struct Limit {
  std::string name;
  bool recording;                     // else a script
  std::function<std::string()> make;  // the file
  std::size_t limit;                  // given to the reader
  std::string refusal;                // empty: read; FILE stands for the path
};

class InputLimit : public testing::TestWithParam<Limit> {};

TEST_P(InputLimit, IsReadAtTheLimitAndRefusedPastIt) {
  const Limit& l = GetParam();
  const std::string path = l.make();
  std::string refusal = l.refusal;
  if (const auto at = refusal.find("FILE"); at != std::string::npos) refusal.replace(at, 4, path);
  try {
    if (l.recording) {
      TouchRecording recording = TouchRecording::load(path, l.limit);
      TouchList list;
      EXPECT_EQ(recording.next(list), 0.5);
      EXPECT_EQ(list.count(), 1);
    } else {
      TouchScript script = TouchScript::load(path, l.limit);
      EXPECT_EQ(script.events().size(), 3u);
    }
    EXPECT_EQ(refusal, "") << "read";
  } catch (const InputError& e) {
    EXPECT_EQ(e.what(), refusal);
  }
  fs::remove(path);
}

std::string longLine(std::size_t bytes, const std::string& start) { return start + std::string(bytes - start.size(), ' '); }

INSTANTIATE_TEST_SUITE_P(
    Cases, InputLimit,
    testing::Values(
        // The size of a script: the shipped limit with real lines, and a small one given.
        Limit{"ScriptAtItsLimit", false, [] { return fileOf("at.txt", kScript, kScriptLimit); }, kScriptLimit, ""},
        Limit{"ScriptPastItsLimit", false, [] { return fileOf("past.txt", kScript, kScriptLimit + 1); }, kScriptLimit,
              "FILE: cannot read the touch script: larger than the limit of 64 MiB"},
        Limit{"ScriptAtAGivenLimit", false, [] { return fileOf("at.txt", kScript); }, kScript.size(), ""},
        Limit{"ScriptPastAGivenLimit", false, [] { return fileOf("past.txt", kScript); }, kScript.size() - 1,
              "FILE: cannot read the touch script: larger than the limit of 36 bytes"},
        // The size of a recording: 1 GiB as a sparse file (its size is taken, then the hole is
        // no line), and a small limit given.
        Limit{"RecordingAtItsLimit", true, [] { return fileOf("at.touches", kRecording + "\n", kTextFileLimit, true); },
              kTextFileLimit, "FILE:6: longer than 4096 bytes"},
        Limit{"RecordingPastItsLimit", true, [] { return fileOf("past.touches", kRecording, kTextFileLimit + 1, true); },
              kTextFileLimit, "FILE: cannot read the touch recording: larger than the limit of 1.0 GiB"},
        Limit{"RecordingAtAGivenLimit", true, [] { return fileOf("at.touches", kRecording, 4000); }, 4000, ""},
        Limit{"RecordingPastAGivenLimit", true, [] { return fileOf("past.touches", kRecording, 4001); }, 4000,
              "FILE: cannot read the touch recording: larger than the limit of 3.9 KiB"},
        // The length of a line.
        Limit{"ScriptLineAtItsLimit", false,
              [] { return fileOf("line.txt", longLine(4096, "0 down 540 960") + "\n0.5 move 600 960\n1 up\n"); }, kScriptLimit,
              ""},
        Limit{"ScriptLinePastItsLimit", false,
              [] { return fileOf("line.txt", longLine(4097, "0 down 540 960") + "\n0.5 move 600 960\n1 up\n"); }, kScriptLimit,
              "FILE:1: longer than 4096 bytes"},
        Limit{"RecordingLineAtItsLimit", true,
              [] {
                return fileOf("line.touches", "bumper-rush touches 2\nscreen 1080 1920\n" + longLine(4096, "frame 0 0.5 1") +
                                                  "\n0 began 540 960 0 0\n");
              },
              kTextFileLimit, ""},
        Limit{"RecordingLinePastItsLimit", true,
              [] {
                return fileOf("line.touches", "bumper-rush touches 2\nscreen 1080 1920\n" + longLine(4097, "frame 0 0.5 1") +
                                                  "\n0 began 540 960 0 0\n");
              },
              kTextFileLimit, "FILE:3: longer than 4096 bytes"}),
    [](const testing::TestParamInfo<Limit>& info) { return info.param.name; });

// A file is held to its limit while it is read, not only when it is opened: one that grows past
// it is refused, never cut at the limit.
TEST(InputLimit, AFileThatGrowsPastTheLimitWhileReadIsRefused) {
  const std::string path = fileOf("growing.touches", kRecording);
  std::string why;
  std::optional<LineReader> lines = LineReader::open(path, kRecording.size(), &why);
  ASSERT_TRUE(lines) << why;
  std::ofstream(path, std::ios::app) << "frame 1 1 0\n";
  std::string_view line;
  LineReader::Result result = LineReader::Result::Line;
  int read = 0;
  while ((result = lines->next(line)) == LineReader::Result::Line) ++read;
  EXPECT_EQ(result, LineReader::Result::Failed);
  EXPECT_EQ(lines->error(), "larger than the limit of 73 bytes");
  EXPECT_EQ(read, 0) << "nothing is handed out from a file over its limit";
  fs::remove(path);
}

// Fingers and touches per frame, both sides.
TEST(InputLimit, FingersAndTouchesPerFrame) {
  EXPECT_EQ(TouchScript::parse("0 f15 down 1 2\n", "taps.txt").events().size(), 1u);
  EXPECT_THROW(TouchScript::parse("0 f16 down 1 2\n", "taps.txt"), InputError);
  const auto frameOf = [](int touches) {
    std::string text = "bumper-rush touches 2\nscreen 10 10\nframe 0 0 " + std::to_string(touches) + "\n";
    for (int i = 0; i < touches; ++i) text += std::to_string(i) + " began 1 1 0 0\n";
    return text;
  };
  TouchRecording full = TouchRecording::parse(frameOf(TouchList::kCapacity), "run.touches");
  TouchList list;
  full.next(list);
  EXPECT_EQ(list.count(), TouchList::kCapacity);
  try {
    TouchRecording::parse(frameOf(TouchList::kCapacity + 1), "run.touches");
    FAIL() << "a frame of 17 touches read";
  } catch (const InputError& e) {
    EXPECT_EQ(std::string(e.what()), "run.touches:3: touch count 17 outside 0 to 16");
  }
}

}  // namespace
}  // namespace engine
