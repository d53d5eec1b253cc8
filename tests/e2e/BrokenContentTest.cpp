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

// One case is one edit: the first place where find occurs becomes replace, and later places stay
// as they are. The text has to match the shipped file to the character, spaces included. A message
// may be just the start of what is printed: one that ends in "Manager.mainCar: " pins the object
// and the field and leaves the wording after them free.
struct Breakage {
  const char* name;
  const char* file;  // relative to the content folder
  const char* find;  // text replaced in it
  const char* replace;
  const char* message;  // expected in the output, after the file's path
};

class BrokenContent : public testing::TestWithParam<Breakage> {};

TEST_P(BrokenContent, IsReportedWithFileObjectAndFieldAndExitsWith2) {
  const Breakage& b = GetParam();
  const fs::path copy = tempFile("content");
  // Copying without an overwrite option fails on a file that already exists, so anything left at
  // this path goes first.
  fs::remove_all(copy);
  fs::copy(fs::path(BR_SOURCE_DIR) / "content", copy, fs::copy_options::recursive);
  const fs::path file = copy / b.file;
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string s = text.str();
  const auto at = s.find(b.find);
  // A case whose text is not in the content stops here and shows that text; replace would throw at
  // npos.
  ASSERT_NE(at, std::string::npos) << b.find;
  s.replace(at, std::string(b.find).size(), b.replace);
  // The unnamed stream closes at the end of this statement, so the whole text is in the file
  // before the program starts.
  std::ofstream(file, std::ios::trunc) << s;

  const GameRun run = runGame("--frames 5 --content " + copy.string());
  EXPECT_EQ(run.status, 2) << run.output;
  // The path is built from the same folder that went to --content, so the program has to print it
  // in that form.
  EXPECT_NE(run.output.find(file.string() + ": " + b.message), std::string::npos) << run.output;
  EXPECT_TRUE(run.events("state").empty());
  fs::remove_all(copy);
}

// Several numbers test the range of a type: 1e400 is too large for a double (about 1.8e308), 1e39
// fits a double but not a float (about 3.4e38), and 4294967296 is 2 to the 32nd, which would
// become layer 0 if cut to 32 bits. Indexes in the messages count from 0, so points[1] is the
// second point. The function at the end names each test after its case, so the names have to
// differ and stay free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenContent,
    testing::Values(Breakage{"DanglingReference", "scenes/Play.json", R"("mainCar": "@car")", R"("mainCar": "@nowhere")",
                             "PlayController: Manager.mainCar: "},
                    Breakage{"WrongComponentType", "scenes/Play.json", R"("mainCarFollower": "@playerCar")",
                             R"("mainCarFollower": "@car")", "PlayController: Manager.mainCarFollower: "},
                    Breakage{"UnknownField", "templates/OtherCar.json", R"("effect": "$CrashEffect")",
                             R"("effect": "$CrashEffect", "turbo": true)", "OtherCar: OtherCar3.turbo: unknown field"},
                    Breakage{"MissingTemplate", "scenes/Play.json", R"("otherCarFollowerTemplate": "$OtherCar")",
                             R"("otherCarFollowerTemplate": "$NoSuchCar")",
                             "Traffic: OtherCarGenerator.otherCarFollowerTemplate: "},
                    Breakage{"MalformedJson", "templates/ObjectText.json", R"("isEnableEffect": true)", R"("isEnableEffect": )",
                             "-: -: malformed JSON at line"},
                    // What a hostile modder tries: each refused at load, where it would crash, stall or
                    // exhaust memory later.
                    Breakage{"NumberBeyondADouble", "project.json", R"("fixedStep": 0.02)", R"("fixedStep": 1e400)",
                             "-: fixedStep: number out of range: 1e400"},
                    Breakage{"TinyFixedStep", "project.json", R"("fixedStep": 0.02)", R"("fixedStep": 1e-7)",
                             "-: fixedStep: must be 0.001 to 1 seconds, found 1e-07"},
                    Breakage{"HugeMaximumStep", "project.json", R"("maximumStep": 0.1)", R"("maximumStep": 1e30)",
                             "-: maximumStep: must be 0.001 to 1 seconds, found 1e+30"},
                    Breakage{"LayerBeyond32Bits", "project.json", R"(["OtherCar", "OtherCar"])", R"(["OtherCar", 4294967296])",
                             "-: ignoreCollisions[0]: layer must be 0 to 31, found 4294967296"},
                    Breakage{"ParticleCount", "templates/CrashEffect.json", R"("count": 16)", R"("count": 1e9)",
                             "CrashEffect: ParticleEffect.count: must be at most 10000, found 1000000000"},
                    Breakage{"LaneCount", "scenes/Play.json", R"("laneCount": 4)", R"("laneCount": 1e9)",
                             "Roads/spline000_tutorial: RoadSurface.laneCount: must be at most 64, found 1000000000"},
                    Breakage{"RoadPointFarAway", "scenes/Play.json", "[3.5, 0.6, 100.0]", "[1e9, 0.6, 100.0]",
                             "Roads/spline000_tutorial: Path.points[1]: x must be within ±100000, found 1e+09"},
                    Breakage{"FloatBeyondAFloat", "templates/CrashEffect.json", R"("lifetime": 0.6)", R"("lifetime": 1e39)",
                             "CrashEffect: ParticleEffect.lifetime: number out of range: 1e+39"}),
    [](const testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e
