// A broken copy of the shipped content stops the program with status 2 and names the file, the
// object path and the field of every problem; nothing runs and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "e2e/GameRun.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

struct Breakage {
  const char* name;
  const char* file;     // relative to the content folder
  const char* find;     // text replaced in it
  const char* replace;
  const char* message;  // expected in the output, after the file's path
};

class BrokenContent : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, IsReportedWithFileObjectAndFieldAndExitsWith2) {
  const Breakage& b = GetParam();
  const fs::path copy = tempFile("content");
  fs::remove_all(copy);
  fs::copy(fs::path(BR_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
  const fs::path file = copy / b.file;
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string s = text.str();
  const auto at = s.find(b.find);
  ASSERT_NE(at, std::string::npos) << b.find;
  s.replace(at, std::string(b.find).size(), b.replace);
  std::ofstream(file, std::ios::trunc) << s;

  const GameRun run = runGame("--frames 5 --content " + copy.string());
  EXPECT_EQ(run.status, 2) << run.output;
  EXPECT_NE(run.output.find(file.string() + ": " + b.message), std::string::npos) << run.output;
  EXPECT_TRUE(run.events("state").empty());
  fs::remove_all(copy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    testing::Values(
        Breakage{"DanglingReference", "scenes/Play.json", R"("mainCar": "@car")", R"("mainCar": "@nowhere")",
                 "PlayController: Manager.mainCar: "},
        Breakage{"WrongComponentType", "scenes/Play.json", R"("mainCarFollower": "@playerCar")",
                 R"("mainCarFollower": "@car")", "PlayController: Manager.mainCarFollower: "},
        Breakage{"UnknownField", "templates/OtherCar.json", R"("effect": "$CrashEffect")",
                 R"("effect": "$CrashEffect", "turbo": true)", "OtherCar: OtherCar3.turbo: unknown field"},
        Breakage{"MissingTemplate", "scenes/Play.json", R"("otherCarFollowerTemplate": "$OtherCar")",
                 R"("otherCarFollowerTemplate": "$NoSuchCar")", "Traffic: OtherCarGenerator.otherCarFollowerTemplate: "},
        Breakage{"MalformedJson", "templates/ObjectText.json", R"("isEnableEffect": true)", R"("isEnableEffect": )",
                 "-: -: malformed JSON at line"}),
    [](const testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
