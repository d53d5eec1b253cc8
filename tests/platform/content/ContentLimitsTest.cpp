// Hostile content: numbers beyond what a field holds, steps the frame loop cannot afford, layers
// out of range, nesting and sizes no game needs. Each is refused at load with an error naming the
// file, object path, field and value; nothing crashes or runs out of memory.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentWorld.h"
#include "platform/path/Path.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// The value is pasted in as raw JSON, so 1e400 reaches the parser as a number and not as a string.
// The object is Car with a single TestEveryField, which gives errors the prefix held in F.
std::string withField(const std::string& name, const std::string& value) {
  return sceneOf(R"({"name": "Car", "components": [{"type": "TestEveryField", ")" + name + "\": " + value + "}]}");
}
// Like withField, but for a component type of the caller's choice and with its members written out
// in full, so a case can set several at once.
std::string withComponent(const std::string& type, const std::string& fields) {
  return sceneOf(R"({"name": "Thing", "components": [{"type": ")" + type + "\", " + fields + "}]}");
}
// Puts the given keys after the start scene. That scene is S, the name under which errorsOf
// supplies the scene text.
std::string withProject(const std::string& keys) { return R"({"startScene": "S", )" + keys + "}"; }

// One case: the content to read and the complete list of error lines expected, in the order they
// are reported. There are no templates here; the tests that need them build their content
// themselves.
struct LimitCase {
  const char* name;
  std::string project;  // empty: the test project
  std::string scene;
  Lines expected;
};

// Content given as text goes through the same reading as files on disk.
Lines errorsOf(const LimitCase& c) {
  // A refusal may be thrown while the text is read or returned by validate. Both end up as the
  // same formatted lines, so a case states only the text of its errors.
  try {
    auto content = ContentLibrary::fromText(c.project.empty() ? kTestProject : c.project, {{"S", c.scene}}, {});
    return formatted(content->validate());
  } catch (const ContentErrors& e) {
    return formatted(e.errors());
  }
}

class ContentLimit : public testing::TestWithParam<LimitCase> {};

// Comparing the full list also proves that one bad value does not set off further errors
// elsewhere.
TEST_P(ContentLimit, IsAnErrorNamingTheValue) { EXPECT_EQ(errorsOf(GetParam()), GetParam().expected); }

// The file, object and component part of the errors that withField cases expect; a case adds the
// field name and the message.
const std::string F = "scenes/S.json: Car: TestEveryField.";
const std::string kEmpty = sceneOf("");
// The tail of every integer range error expected below: the smallest and largest value of a 32-bit
// int.
const std::string kIntLimits = " (the limits are -2147483648 and 2147483647)";

// Three sizes of overflow: 1e400 is beyond a double, 1e39 fits a double but not a float, and 1e10
// fits both but not an int. A number beyond a double is quoted as written, while one that fits is
// printed from its value, so 1e39 shows as 1e+39. In the case with several overflows the label
// "1e400" is a string and gives no error, and the errors come in alphabetical order of the fields,
// not in written order. Malformed text gives only the syntax error, even with an overflow before
// it; column 56 is the stray bracket, counted from 1.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ContentLimit,
    testing::Values(
        LimitCase{"FixedStepBeyondADouble",
                  withProject(R"("fixedStep": 1e400)"),
                  kEmpty,
                  {"project.json: -: fixedStep: number out of range: 1e400"}},
        LimitCase{"FloatFieldBeyondADouble", "", withField("speed", "-1e400"), {F + "speed: number out of range: -1e400"}},
        LimitCase{
            "IntFieldBeyondADouble", "", withField("count", "1e400"), {F + "count: integer out of range: 1e400" + kIntLimits}},
        LimitCase{"LongIntegerBeyondADouble",
                  "",
                  withField("count", std::string(400, '9')),
                  {F + "count: integer out of range: " + std::string(400, '9') + kIntLimits}},
        LimitCase{"VectorElementBeyondADouble",
                  "",
                  withField("offset", "[1, 2e999, 3]"),
                  {F + "offset: element 1: number out of range: 2e999"}},
        // Every overflow of a file is reported where it is; the numbers around them read as written.
        LimitCase{"SeveralOverflowsAmongGoodNumbers",
                  "",
                  sceneOf(R"({"name": "Car", "components": [{"type": "TestEveryField", "label": "1e400", "speed": 1e400,
                              "numbers": [1, 2, 3e400, 4], "count": 99999999999, "size": [0.5, 1e500]}]})"),
                  {F + "count: integer out of range: 99999999999" + kIntLimits,
                   F + "numbers[2]: integer out of range: 3e400" + kIntLimits, F + "size: element 1: number out of range: 1e500",
                   F + "speed: number out of range: 1e400"}},
        LimitCase{"FloatFieldBeyondAFloat", "", withField("speed", "1e39"), {F + "speed: number out of range: 1e+39"}},
        LimitCase{"VectorElementBeyondAFloat",
                  "",
                  withField("corners", "[0, 0, -3.5e38, 0]"),
                  {F + "corners: element 2: number out of range: -3.5e+38"}},
        LimitCase{"IntegerBeyond64Bits",
                  "",
                  withField("count", "18446744073709551615"),
                  {F + "count: integer out of range: 18446744073709551615" + kIntLimits}},
        LimitCase{"IntegerBeyond32Bits",
                  "",
                  withField("count", "-2147483649"),
                  {F + "count: integer out of range: -2147483649" + kIntLimits}},
        LimitCase{"WholeFloatBeyond32Bits",
                  "",
                  withField("count", "1e10"),
                  {F + "count: integer out of range: 10000000000.0" + kIntLimits}},
        LimitCase{"MalformedAfterAnOverflow",
                  "",
                  R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}, ]})",
                  {"scenes/S.json: -: -: malformed JSON at line 1, column 56: syntax error while parsing value - unexpected ']'; "
                   "expected '[', '{', or a literal"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Values far outside the range of 0.001 to 1 seconds. At a fixed step of 1e-7, one second of play
// would take ten million steps. The last case differs in kind: 1e300 does not fit a float, so it
// is reported as a number out of range and not as a step outside the limits.
INSTANTIATE_TEST_SUITE_P(Steps, ContentLimit,
                         testing::Values(LimitCase{"FixedStepDenormal",
                                                   withProject(R"("fixedStep": 1e-45)"),
                                                   kEmpty,
                                                   {"project.json: -: fixedStep: must be 0.001 to 1 seconds, found 1e-45"}},
                                         LimitCase{"FixedStepTiny",
                                                   withProject(R"("fixedStep": 1e-7)"),
                                                   kEmpty,
                                                   {"project.json: -: fixedStep: must be 0.001 to 1 seconds, found 1e-07"}},
                                         LimitCase{"FixedStepLong",
                                                   withProject(R"("fixedStep": 2)"),
                                                   kEmpty,
                                                   {"project.json: -: fixedStep: must be 0.001 to 1 seconds, found 2"}},
                                         LimitCase{"MaximumStepTiny",
                                                   withProject(R"("maximumStep": 0.0009)"),
                                                   kEmpty,
                                                   {"project.json: -: maximumStep: must be 0.001 to 1 seconds, found 0.0009"}},
                                         LimitCase{"MaximumStepLong",
                                                   withProject(R"("maximumStep": 3600)"),
                                                   kEmpty,
                                                   {"project.json: -: maximumStep: must be 0.001 to 1 seconds, found 3600"}},
                                         LimitCase{"MaximumStepBeyondAFloat",
                                                   withProject(R"("maximumStep": 1e300)"),
                                                   kEmpty,
                                                   {"project.json: -: maximumStep: number out of range: 1e+300"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// 4294967296 is 2 to the power 32: cut to 32 bits it would become 0, a valid layer, so the range
// has to be checked before the number is narrowed. In the same way 18446744073709551615 would turn
// into -1 as a signed 64-bit number. The key " 5" is refused although common number parsers skip
// leading spaces. A boolean gets an error about its kind instead of counting as layer 1, and a
// repeated layer name is reported on the later key, naming the layer that already has it.
INSTANTIATE_TEST_SUITE_P(
    Layers, ContentLimit,
    testing::Values(LimitCase{"MatrixLayerBeyond32Bits",
                              withProject(R"("ignoreCollisions": [[0, 4294967296]])"),
                              kEmpty,
                              {"project.json: -: ignoreCollisions[0]: layer must be 0 to 31, found 4294967296"}},
                    LimitCase{"MatrixLayerNegative",
                              withProject(R"("ignoreCollisions": [[-1, 0]])"),
                              kEmpty,
                              {"project.json: -: ignoreCollisions[0]: layer must be 0 to 31, found -1"}},
                    LimitCase{"MatrixLayerFraction",
                              withProject(R"("ignoreCollisions": [[0, 1.5]])"),
                              kEmpty,
                              {"project.json: -: ignoreCollisions[0]: layer must be 0 to 31, found 1.5"}},
                    LimitCase{"MatrixLayerBeyondADouble",
                              withProject(R"("ignoreCollisions": [[1e400, 0]])"),
                              kEmpty,
                              {"project.json: -: ignoreCollisions[0]: layer must be 0 to 31, found 1e400"}},
                    LimitCase{"MatrixLayerOfAnotherKind",
                              withProject(R"("ignoreCollisions": [[true, 0]])"),
                              kEmpty,
                              {"project.json: -: ignoreCollisions[0]: expected a layer number or name, found a boolean"}},
                    LimitCase{"LayerKeyBeyond32Bits",
                              withProject(R"("layers": {"4294967296": "Sky"})"),
                              kEmpty,
                              {"project.json: -: layers.4294967296: layer numbers are 0 to 31, found '4294967296'"}},
                    LimitCase{"LayerKeyWithSpace",
                              withProject(R"("layers": {" 5": "Sky"})"),
                              kEmpty,
                              {"project.json: -: layers. 5: layer numbers are 0 to 31, found ' 5'"}},
                    LimitCase{"LayerNameTwice",
                              withProject(R"("layers": {"8": "Sky", "9": "Sky"})"),
                              kEmpty,
                              {"project.json: -: layers.9: layer name 'Sky' is already layer 8"}},
                    LimitCase{"ObjectLayerBeyond32Bits",
                              "",
                              sceneOf(R"({"name": "Car", "layer": 4294967296})"),
                              {"scenes/S.json: Car: layer: layer must be 0 to 31, found 4294967296"}},
                    LimitCase{"ObjectLayerBeyond64Bits",
                              "",
                              sceneOf(R"({"name": "Car", "layer": 18446744073709551615})"),
                              {"scenes/S.json: Car: layer: layer must be 0 to 31, found 18446744073709551615"}}),
    [](const auto& info) { return std::string(info.param.name); });

// 1e9 is a whole number that fits an int, so the integer reading accepts it and the component's
// own limit refuses it; it is then shown as 1000000000. The same number as a coordinate is shown
// as 1e+09. In the path cases only the entry at index 1 is bad, and the error names that index and
// the axis.
INSTANTIATE_TEST_SUITE_P(
    Components, ContentLimit,
    testing::Values(LimitCase{"ParticleCount",
                              "",
                              withComponent("ParticleEffect", R"("count": 1e9)"),
                              {"scenes/S.json: Thing: ParticleEffect.count: must be at most 10000, found 1000000000"}},
                    LimitCase{"NegativeParticleCount",
                              "",
                              withComponent("ParticleEffect", R"("count": -1)"),
                              {"scenes/S.json: Thing: ParticleEffect.count: must be at least 0, found -1"}},
                    LimitCase{"LaneCount",
                              "",
                              withComponent("RoadSurface", R"("laneCount": 1e9)"),
                              {"scenes/S.json: Thing: RoadSurface.laneCount: must be at most 64, found 1000000000"}},
                    LimitCase{"RoadPointFarAway",
                              "",
                              withComponent("Path", R"("points": [[0, 0, 0], [1e9, 0, 0], [0, 0, 5]])"),
                              {"scenes/S.json: Thing: Path.points[1]: x must be within ±100000, found 1e+09"}},
                    LimitCase{"RoadPointBelow",
                              "",
                              withComponent("Path", R"("points": [[0, 0, 0], [0, -100001, 0]])"),
                              {"scenes/S.json: Thing: Path.points[1]: y must be within ±100000, found -100001"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Limits are not errors below them: the largest values allowed load.
TEST(ContentLimits, ValuesAtTheLimitsLoad) {
  // The second pair mixes a layer name with a whole number written as a float: "Top" is layer 31
  // and 1.0 counts as 1. Together the pairs switch off 31 with 0 and 31 with 1.
  const std::string project = withProject(
      R"("fixedStep": 0.001, "maximumStep": 1, "layers": {"31": "Top"}, "ignoreCollisions": [[31, 0], ["Top", 1.0]])");
  // 3.4e38 lies just under the largest float, about 3.4028e38, and the two integers are the ends
  // of the int range. The coordinate 1e-400 is too small for a double and reads as zero; that is
  // not an overflow and must give no error.
  const std::string scene = sceneOf(
      R"({"name": "A", "layer": 31, "components": [{"type": "TestEveryField", "count": 2147483647, "speed": 3.4e38, "numbers": [-2147483648]},
                                                 {"type": "ParticleEffect", "count": 10000}, {"type": "RoadSurface", "laneCount": 64},
                                                 {"type": "Path", "points": [[-100000, 0, 100000], [100000, 1e-400, 0]]}]})");
  auto content = ContentLibrary::fromText(project, {{"S", scene}}, {});
  EXPECT_EQ(formatted(content->validate()), Lines{});
  World world;
  // The world has to be given the content before it can load a scene from it by name.
  content->install(world);
  world.loadSceneNow("S");
  const auto& f = *world.roots()[0]->getComponent<TestEveryField>();
  EXPECT_EQ(f.count, 2147483647);
  EXPECT_FLOAT_EQ(f.speed, 3.4e38f);
  // The literal 2147483648 does not fit an int, so the expression has a wider type. The braces
  // still accept it because it is a constant whose value fits. They make a list of one element,
  // not a vector of that size.
  EXPECT_EQ(f.numbers, std::vector<int>{-2147483648});
  // The project's fixedStep has reached the world's clock, so the value was applied and not merely
  // accepted.
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.001f);
  EXPECT_FALSE(content->project().layersCollide(31, 0));
  // Holds only if the name "Top" was resolved to layer 31 and 1.0 was taken as layer 1.
  EXPECT_FALSE(content->project().layersCollide(31, 1));
}

// Here depth counts the named levels, and an unnamed leaf {} is added below them, so the tree is
// depth + 1 objects deep. chain(2, "L") is an L holding an L holding {}.
std::string chain(int depth, const std::string& name) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += R"({"name": ")" + name + R"(", "children": [)";
  text += "{}";
  for (int i = 0; i < depth; ++i) text += "]}";
  return text;
}

// A chain of children deeper than any hierarchy needs stops at the limit with one error and no
// deep recursion; one just within it loads.
TEST(ContentLimits, NestingDeeperThanTheLimitIsOneError) {
  // A depth of 100 gives 101 levels with the leaf, the first tree past the limit. The two larger
  // ones would strain the stack if reading went down one call per level without stopping.
  for (const int depth : {100, 4000, 30000}) {
    for (const bool inTemplate : {true, false}) {
      const std::string tree = chain(depth, "L");
      // In the template variant the scene is empty and nothing instances Deep, so the error shows
      // that validate also checks templates that no scene uses.
      auto content = inTemplate ? sceneContent(kEmpty, {{"Deep", tree}}) : sceneContent(sceneOf(tree));
      const Lines errors = formatted(content->validate());
      if (depth < kMaxObjectDepth) {
        EXPECT_EQ(errors, Lines{}) << depth;
        continue;
      }
      // The path of the object at level 100, the deepest one allowed: L, followed by 99 times /L.
      // The error sits on that object's children, as they are what goes past the limit.
      std::string path = "L";
      for (int i = 1; i < kMaxObjectDepth; ++i) path += "/L";
      const std::string file = inTemplate ? "templates/Deep.json" : "scenes/S.json";
      // Exactly one line is expected however deep the tree goes, so the 30,000 levels do not give
      // an error each.
      EXPECT_EQ(errors, Lines{file + ": " + path + ": children: objects nest deeper than the limit of 100 levels"})
          << depth << (inTemplate ? " in a template" : " in a scene");
    }
  }
}

TEST(ContentLimits, NestingToTheLimitLoads) {
  // 99 named levels and the unnamed leaf: 100 objects deep.
  World world;
  auto content = sceneContent(sceneOf(chain(kMaxObjectDepth - 1, "L")));
  content->install(world);
  world.loadSceneNow("S");
  // Counts what was actually built: 100 objects, so no level was dropped on the way.
  EXPECT_EQ(world.objectCount(), static_cast<std::size_t>(kMaxObjectDepth));
}

// Templates instanced in templates cannot stack past the limit either: each level of instances
// counts with the levels it brings.
TEST(ContentLimits, TemplateInstancesNestWithinTheLimit) {
  const std::string inner = chain(59, "L");  // 60 levels with its leaf
  // Top is level 1 and the instance brings 60 more, well within the limit of 100.
  auto fits = sceneContent(sceneOf(R"({"name": "Top", "children": [{"template": "Inner"}]})"), {{"Inner", inner}});
  EXPECT_EQ(formatted(fits->validate()), Lines{}) << "61 levels";

  std::string stack = chain(58, "M");  // its leaf, 59 levels down, an instance of Inner: 118 levels
  // The leaf is the only {} in the text, because the other objects have members. Replacing those
  // two characters turns it into the instance.
  stack.replace(stack.find("{}"), 2, R"({"template": "Inner"})");
  // The path runs through the 58 objects named M to the instance, which has no name and is shown
  // as Object.
  std::string path = "M";
  for (int i = 1; i < 58; ++i) path += "/M";
  // The scene is empty, so the error belongs to the template Stack itself and is found without any
  // scene that uses it.
  EXPECT_EQ(formatted(sceneContent(kEmpty, {{"Inner", inner}, {"Stack", stack}})->validate()),
            Lines{"templates/Stack.json: " + path +
                  "/Object: template: template 'Inner' is 60 levels deep: here that nests past the limit of 100 levels"});
}

// Template instances count towards a file's objects: a small file cannot build millions.
TEST(ContentLimits, ObjectsOfAFileAreBounded) {
  // With its root, Block has 1,000 objects. The 150 instances would make 150,000, though the scene
  // text is only a short line for each.
  std::string children;
  for (int i = 0; i < 999; ++i) children += std::string(i ? "," : "") + "{}";
  const std::string block = R"({"name": "Block", "children": [)" + children + "]}";
  std::string instances;
  for (int i = 0; i < 150; ++i) instances += std::string(i ? "," : "") + R"({"template": "Block"})";
  auto content = sceneContent(sceneOf(instances), {{"Block", block}});
  // The hundredth instance fills the limit exactly, so what comes after it is reported once for
  // the file and not for each of the 50 instances left.
  EXPECT_EQ(formatted(content->validate()), Lines{"scenes/S.json: -: -: more than 100000 objects (template instances included)"});
  World world;
  content->install(world);
  // Installing content with errors is accepted; it is loading the faulty scene that throws.
  EXPECT_THROW(world.loadSceneNow("S"), ContentErrors);
  // The 1,000 are the root of Block and its 999 children, held once as the prototype. None of the
  // instances made before the refusal may remain.
  EXPECT_EQ(world.objectCount(), 1000u) << "nothing of the refused scene stays, only the template's prototype";
}

TEST(ContentLimits, AFileListsAtMostAHundredErrors) {
  // 150 objects with one unknown key each, so 50 errors more than a file lists.
  std::string objects;
  for (int i = 0; i < 150; ++i) objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "bogus": 1})";
  const Lines errors = formatted(sceneContent(sceneOf(objects))->validate());
  // 100 errors and the notice. This is an assertion because the checks below read entries 99 and
  // 100.
  ASSERT_EQ(errors.size(), 101u);
  // Names start at O0, so O99 is the hundredth error and the last one listed.
  EXPECT_EQ(errors[99], "scenes/S.json: O99: bogus: unknown key");
  EXPECT_EQ(errors[100], "scenes/S.json: -: -: more than 100 errors; the rest are not listed");
}

TEST(ContentLimits, AListLongerThanItsLimitIsRefusedUnread) {
  std::string points;
  // The loop includes kMaxPoints itself, so it writes 10,001 points, one too many. Each point is a
  // valid one on its own; only their number is at fault.
  for (std::size_t i = 0; i <= Path::kMaxPoints; ++i) points += std::string(i ? "," : "") + "[0, 0, " + std::to_string(i) + "]";
  EXPECT_EQ(formatted(sceneContent(withComponent("Path", R"("points": [)" + points + "]"))->validate()),
            Lines{"scenes/S.json: Thing: Path.points: has 10001 entries, more than the limit of 10000"});
}

// A content folder is read file by file; a FIFO would block the read for ever and a device like
// /dev/zero would fill memory, so only regular files are read.
TEST(ContentLimits, FilesThatAreNotRegularAreRefused) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testing::TempDir()) / ("br-content-files-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  // A folder whose name ends in .json, so going by the name alone would take it for a scene. This
  // call also creates the scenes folder that the files below need.
  fs::create_directories(dir / "scenes" / "Folder.json");
  fs::create_directories(dir / "templates");
  // The project and scene S are valid, so the errors expected below can come only from the three
  // odd entries.
  std::ofstream(dir / "project.json") << kTestProject;
  std::ofstream(dir / "scenes" / "S.json") << kEmpty;
  // Owner read and write permission is given, so the pipe is refused for its kind and not for lack
  // of access. If load did open it, the test would hang rather than fail, as nothing ever writes
  // to the pipe.
  ASSERT_EQ(::mkfifo((dir / "scenes" / "Pipe.json").c_str(), 0600), 0);
  // An ordinary looking name that leads to a device whose data never ends.
  fs::create_symlink("/dev/zero", dir / "templates" / "Zero.json");
  const std::string d = dir.string();
  try {
    ContentLibrary::load(dir);
    ADD_FAILURE() << "loaded";
  } catch (const ContentErrors& e) {
    // All three entries are reported in one go, scenes before templates and by name within a
    // folder. The extra parentheses around the list keep the macro from splitting it at its
    // commas.
    EXPECT_EQ(formatted(e.errors()), (Lines{d + "/scenes/Folder.json: -: -: cannot read the file: a directory, not a file",
                                            d + "/scenes/Pipe.json: -: -: cannot read the file: not a regular file",
                                            d + "/templates/Zero.json: -: -: cannot read the file: not a regular file"}));
  }
  // The old file has to go first, since mkfifo fails when the path already exists.
  fs::remove(dir / "project.json");
  ASSERT_EQ(::mkfifo((dir / "project.json").c_str(), 0600), 0);
  try {
    ContentLibrary::load(dir);
    ADD_FAILURE() << "loaded";
  } catch (const ContentErrors& e) {
    ASSERT_FALSE(e.errors().empty());
    // Only the first error is compared: the other odd entries are still in the folder, and the
    // project file must be reported ahead of anything said about them.
    EXPECT_EQ(e.errors()[0].format(), d + "/project.json: -: -: cannot read the file: not a regular file");
  }
  // Removes the link to the device, not the device it leads to.
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
