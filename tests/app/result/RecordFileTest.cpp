// The player's record on the disk: what is written, and that no failure loses the old record.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ProgramRun.h"
#include "app/XServer.h"
#include "app/result/AttemptResults.h"
#include "app/result/PlayerRecord.h"
#include "app/result/RecordFile.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed afterwards.
struct Folder {
  // `tempFile` without a text only gives a path, which is then made a folder. The destructor
  // clears it, so a test that loops over cases starts each one empty.
  fs::path path;
  Folder() : path(apptest::tempFile("folder")) { fs::create_directories(path); }
  ~Folder() { fs::remove_all(path); }
  std::string file(const std::string& name) const { return (path / name).string(); }
  // Sorted because a directory is listed in no particular order. Only the top level is listed, not
  // what is inside subfolders.
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(path)) all.push_back(entry.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
};

// A missing file gives the same empty text as an empty one.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The stream is a temporary, so it is flushed and closed before the function returns and the code
// under test sees the whole text.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

constexpr const char* kOld = "bumper-rush record 1\nrams 90\nlevel 3\nseconds 50.0\nvibration off\n";

TEST(PlayerRecord, WrittenAndReadBackTheSame) {
  PlayerRecord none;
  PlayerRecord best{109, 4, 63.6, false};
  for (const PlayerRecord& r : {none, best}) {
    // Every field differs from `best`, so one that `parseRecord` forgot to set would break the
    // equality.
    PlayerRecord read{1, 1, 1.0, true};
    std::string error;
    ASSERT_TRUE(parseRecord(formatRecord(r), read, error)) << error;
    EXPECT_EQ(read, r);
  }
  EXPECT_EQ(formatRecord(best), "bumper-rush record 1\nrams 109\nlevel 4\nseconds 63.6\nvibration off\n");
}

TEST(PlayerRecord, AnythingElseIsRefusedWithItsLineAndLeavesTheRecord) {
  // The third case has a complete-looking last value, but without the line break 50.0 could be the
  // start of a longer number, so it counts as cut short. The last case names no line, because each
  // line is fine by itself and only the set is incomplete.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: the file is empty"},
      {"hello\n", "line 1: not a record of this game"},
      {"bumper-rush record 1\nrams 90\nlevel 3\nseconds 50.0", "line 4: the file is cut short"},
      {"bumper-rush record 1\nrams -1\nlevel 3\nseconds 5\n", "line 2: unreadable 'rams -1'"},
      {"bumper-rush record 1\nrams 1000001\nlevel 3\nseconds 5\n", "line 2: unreadable 'rams 1000001'"},
      {"bumper-rush record 1\nrams 9x\n", "line 2: unreadable 'rams 9x'"},
      {"bumper-rush record 1\nseconds nan\n", "line 2: unreadable 'seconds nan'"},
      {"bumper-rush record 1\nvibration maybe\n", "line 2: unreadable 'vibration maybe'"},
      {"bumper-rush record 1\nrams 5\n", "the best attempt is incomplete (rams, level and seconds go together)"},
  };
  for (const auto& c : cases) {
    PlayerRecord r{7, 2, 3.0, false};
    std::string error;
    EXPECT_FALSE(parseRecord(c.text, r, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(r, (PlayerRecord{7, 2, 3.0, false})) << c.text;
  }
  // The limits themselves are records.
  PlayerRecord r;
  std::string error;
  // There is no vibration line here and the text is still accepted, so that line is optional.
  // 1000000 is the highest count taken; 1000001 is refused above.
  EXPECT_TRUE(parseRecord("bumper-rush record 1\nrams 1000000\nlevel 0\nseconds 0\n", r, error)) << error;
  EXPECT_EQ(r.bestRams, 1000000);
}

TEST(RecordFile, ASaveReplacesTheFileWholeAndLeavesNothingBeside) {
  Folder folder;
  const std::string path = folder.file("sub/record.txt");  // the folder is made
  RecordFile file(path);
  std::string error;
  // A file that does not exist yet gives no text and no error, which keeps a first launch apart
  // from a failed read.
  EXPECT_FALSE(file.read(error)) << "nothing yet";
  EXPECT_EQ(error, "");
  ASSERT_TRUE(file.write(kOld, error)) << error;
  // The second text is shorter than the first, so a write over the old bytes without truncating
  // would leave a tail of the old record.
  ASSERT_TRUE(file.write("bumper-rush record 1\nvibration on\n", error)) << error;
  EXPECT_EQ(contents(path), "bumper-rush record 1\nvibration on\n");
  EXPECT_EQ(file.read(error), "bumper-rush record 1\nvibration on\n");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder.path / "sub")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"record.txt"});
}

TEST(RecordFile, WritesOfAByteAtATimeStillMakeTheWholeFileReadableAndWritableByItsOwner) {
  Folder folder;
  const std::string path = folder.file("record.txt");
  // A write may take fewer bytes than it was offered, so the caller has to go on from where it
  // stopped. Here the 64 bytes of `kOld` need at least 64 calls.
  RecordFile file(path,
                  [](int fd, const void* data, std::size_t size) { return ::write(fd, data, std::min<std::size_t>(size, 1)); });
  std::string error;
  ASSERT_TRUE(file.write(kOld, error)) << error;
  EXPECT_EQ(contents(path), kOld);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask keeps the owner's three bits, and 0600 means read and write without execute. What
  // group and others may read is left open.
  EXPECT_EQ(st.st_mode & 0700, 0600u) << "the owner reads and writes it";
  EXPECT_EQ(st.st_mode & 0111, 0u) << "nobody runs it";
}

TEST(RecordFile, ARecordThatCannotTakeThePlaceOfTheOldIsAFailureThatLeavesNothing) {
  Folder folder;
  const std::string path = folder.file("record.txt");
  // A file cannot take the place of a folder, so the failure comes when the new record is to be
  // put at its path. The inner folder shows afterwards that nothing was deleted to make room.
  fs::create_directories(folder.path / "record.txt" / "inside");  // a folder in the way
  RecordFile file(path);
  std::string error;
  EXPECT_FALSE(file.write(kOld, error));
  // Position 0 means the message starts with this text; the system's reason after the colon is
  // left open.
  EXPECT_EQ(error.find("cannot replace '" + path + "': "), 0u) << error;
  EXPECT_EQ(folder.names(), std::vector<std::string>{"record.txt"});
  EXPECT_TRUE(fs::is_directory(folder.path / "record.txt" / "inside"));
}

TEST(RecordFile, AFullDiskOrAWriteCutShortKeepsTheOldRecordWhole) {
  // Every write to this device fails with ENOSPC, so the first case gets a real full-disk error
  // without filling a disk. Its function ignores the descriptor it is handed and writes here
  // instead.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (full < 0) GTEST_SKIP() << "no /dev/full here";
  const struct {
    const char* name;
    RecordFile::WriteBytes write;
    const char* says;
  } cases[] = {
      {"full disk", [full](int, const void* data, std::size_t size) { return ::write(full, data, size); },
       "No space left on device"},
      {"cut after a few bytes",
       [calls = 0](int fd, const void* data, std::size_t size) mutable -> ssize_t {
         // The first call stores the 5 bytes "bumpe" and the next one fails, so the new record is
         // broken off after a write that succeeded.
         if (calls++ == 0) return ::write(fd, data, std::min<std::size_t>(size, 5));
         // Set by hand, as a failing system call would, because the expected message is the text
         // of this error.
         errno = EIO;
         return -1;
       },
       "Input/output error"},
  };
  for (const auto& c : cases) {
    Folder folder;
    const std::string path = folder.file("record.txt");
    writeText(path, kOld);
    RecordFile file(path, c.write);
    std::string error;
    EXPECT_FALSE(file.write("bumper-rush record 1\nrams 200\nlevel 9\nseconds 99.0\nvibration on\n", error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    // The old text has to be there byte for byte, which rules out writing the new record straight
    // into the file.
    EXPECT_EQ(contents(path), kOld) << c.name;
    EXPECT_EQ(folder.names(), std::vector<std::string>{"record.txt"}) << c.name << ": no temporary file left";
  }
  ::close(full);
}

TEST(RecordFile, ACorruptRecordIsReportedOnceAndWrittenAnew) {
  // One text is no record at all, the other has a proper first line but only part of a best
  // attempt. Both have to be handled alike.
  for (const char* corrupt : {"garbage\x01\x02", "bumper-rush record 1\nrams 12\n"}) {
    Folder folder;
    const std::string path = folder.file("record.txt");
    writeText(path, corrupt);
    // The two objects below live one after the other, like two launches. The first has to report
    // the bad file and replace it; the second then reads a good record and has nothing to say.
    testing::internal::CaptureStderr();
    { AttemptResults first(std::make_unique<RecordFile>(path), nullptr); }
    { AttemptResults second(std::make_unique<RecordFile>(path), nullptr); }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("bumper-rush: " + path + ": "), 0u) << said;
    EXPECT_NE(said.find("; starting a new record\n"), std::string::npos) << said;
    // The first line break is also the last character, so exactly one line was printed by the two
    // together.
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "once: " << said;
    EXPECT_EQ(contents(path), formatRecord(PlayerRecord{}));
  }
}

TEST(RecordFile, ThePlayersFileIsInTheDataFolder) {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // The values are copied because `setenv` may invalidate what `getenv` returned. Afterwards the
  // two pointers are used only to tell whether a variable was set.
  const std::string keptData = data ? data : "", keptHome = home ? home : "";
  ::setenv("XDG_DATA_HOME", "/d", 1);
  ::setenv("HOME", "/h", 1);
  // With both variables set, the data folder wins over the home folder.
  EXPECT_EQ(playerRecordPath(), "/d/bumper-rush/record.txt");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the standard says
  EXPECT_EQ(playerRecordPath(), "/h/.local/share/bumper-rush/record.txt");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(playerRecordPath(), "/h/.local/share/bumper-rush/record.txt");
  // An unset variable is removed again and not set to an empty text, so later tests in this
  // process find the environment as it was.
  data ? ::setenv("XDG_DATA_HOME", keptData.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  home ? ::setenv("HOME", keptHome.c_str(), 1) : ::unsetenv("HOME");
}

// Runs for tests and pictures never touch the player's file; --best is written where it says.
TEST(RecordFile, OnlyTheFileBestNamesIsWrittenByRunsOfASetLength) {
  Folder folder;
  // Both places the player's file could be in are moved into the test's folder, so the real record
  // of whoever runs the tests stays out of it.
  const std::string env = "XDG_DATA_HOME=" + folder.file("data") + " HOME=" + folder.file("home");
  const std::string best = folder.file("best.txt");
  // A run that read the player's file would report it and write it anew.
  fs::create_directories(folder.path / "data/bumper-rush");
  const std::string players = folder.file("data/bumper-rush/record.txt");
  writeText(players, "not a record");
  // 4500 frames are 75 s at 60 frames a second, longer than the 63.6 s of the first attempt. So an
  // attempt does end in this run, and its result still must not reach the player's file.
  auto run = apptest::runProgram("--headless --input autopilot --frames 4500", env);
  ASSERT_EQ(run.status, 0) << run.output;
  run = apptest::runProgram("--demo", env);
  ASSERT_EQ(run.status, 0) << run.output;
  // Only this step depends on a display, so it is left out without one and the rest of the test
  // still runs.
  if (apptest::XServer::shared().running()) {
    run = apptest::runProgram("--window 180x320 --input autopilot --frames 30", apptest::windowEnvironment() + " " + env);
    ASSERT_EQ(run.status, 0) << run.output;
  }
  EXPECT_EQ(contents(players), "not a record");
  EXPECT_FALSE(fs::exists(folder.path / "home/.local/share/bumper-rush"));
  // The same run as the first one, now with a file to write to, so the option alone makes the
  // difference.
  run = apptest::runProgram("--headless --input autopilot --frames 4500 --best " + best, env);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(contents(best), "bumper-rush record 1\nrams 109\nlevel 4\nseconds 63.6\nvibration on\n");
}

// Play by hand in a window (no set length, the player's fingers) keeps the player's own file.
TEST(RecordFile, PlayByHandInAWindowKeepsThePlayersFile) {
  REQUIRE_X_SERVER();
  Folder folder;
  fs::create_directories(folder.path / "data/bumper-rush");
  const std::string players = folder.file("data/bumper-rush/record.txt");
  writeText(players, "not a record");
  const std::string trace = folder.file("trace.jsonl");
  // The trace doubles as the ready file: once it has something in it the frame loop is running,
  // and only then is the signal sent. Sent earlier, it could end the program before it had read
  // the record.
  const auto run = apptest::runProgramAndSignal("--window 180x320 --trace " + trace, SIGTERM, trace,
                                                apptest::windowEnvironment() + " XDG_DATA_HOME=" + folder.file("data"));
  EXPECT_NE(run.output.find(players + ": line 1: not a record of this game; starting a new record"), std::string::npos)
      << run.output;
  // The run is stopped with no best to keep, so the bad text is replaced by a default record.
  EXPECT_EQ(contents(players), formatRecord(PlayerRecord{}));
}

}  // namespace
}  // namespace app
