// Every content limit from both sides: a row at the limit that loads and a row one past it that is
// refused naming the limit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestContent.h"
#include "platform/content/ContentWorld.h"
#include "platform/content/ReadContext.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/path/Path.h"
#include "platform/render/RoadSurface.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;
using Files = std::map<std::string, std::string>;

// One row of the table: the content to read and the exact error lines it must give. The row at a
// limit and the row past it are separate, so moving the limit either way breaks one of them.
struct Edge {
  std::string name;
  std::string project;  // empty: the test project
  std::string scene;
  // Template name to its JSON text; an instance in the scene refers to it by that name.
  Files templates;
  Lines expected;  // empty at the limit
};

// Errors can arrive in two ways, thrown by fromText or returned by validate. Both are formatted
// into the same kind of lines, so a row need not say which way its error takes.
Lines errorsOf(const Edge& c) {
  try {
    auto content = ContentLibrary::fromText(c.project.empty() ? kTestProject : c.project, {{"S", c.scene}}, c.templates);
    return formatted(content->validate());
  } catch (const ContentErrors& e) {
    return formatted(e.errors());
  }
}

class ContentLimitEdge : public testing::TestWithParam<Edge> {};

// The whole list is compared, so an unexpected extra error fails a row just as a missing one does.
TEST_P(ContentLimitEdge, LoadsAtTheLimitAndIsRefusedPastIt) { EXPECT_EQ(errorsOf(GetParam()), GetParam().expected); }

// Joins count copies with commas and adds no brackets: list(3, "{}") gives {},{},{} and a count of
// 0 gives an empty string. The caller supplies the surrounding array.
std::string list(int count, const std::string& each) {
  std::string s;
  for (int i = 0; i < count; ++i) s += (i ? "," : "") + each;
  return s;
}

// A float as the shortest text that reads back to it.
std::string text(float v) {
  // Nine significant digits are enough to tell any two floats apart. With the six digits of a
  // plain %g, the float just below 0.001 would print as 0.001 and its row would no longer be past
  // the limit.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// Builds a whole project file with one step setting, for example {"startScene": "S", "fixedStep":
// 1}. The start scene has to be S because errorsOf supplies the scene under that name.
std::string steps(const char* key, float v) { return std::string(R"({"startScene": "S", ")") + key + "\": " + text(v) + "}"; }

// The fields are raw JSON members, such as "count": 10000, pasted in after the type. The object is
// called Thing, which is why the expected errors of these rows carry that object path.
std::string component(const std::string& type, const std::string& fields) {
  return sceneOf(R"({"name": "Thing", "components": [{"type": ")" + type + "\", " + fields + "}]}");
}

// The index serves as z, so points(3) gives [0, 0, 0], [0, 0, 1], [0, 0, 2]. The points are all
// distinct and z goes no higher than 10000 in the rows below, far from the 100000 used for the
// distance rows, which leaves the number of entries as the only thing to refuse.
std::string points(std::size_t count) {
  std::string s;
  for (std::size_t i = 0; i < count; ++i) s += (i ? ",[0, 0, " : "[0, 0, ") + std::to_string(i) + "]";
  return R"("points": [)" + s + "]";
}

// A chain of `levels` objects named L, each the only child of the one above.
std::string chain(int levels) {
  // Each level but the last opens a children array that the second loop closes again. For 3 levels
  // that is two openings, the leaf and two closings; for 1 level it is the leaf alone.
  std::string s;
  for (int i = 1; i < levels; ++i) s += R"({"name": "L", "children": [)";
  s += R"({"name": "L"})";
  for (int i = 1; i < levels; ++i) s += "]}";
  return s;
}
// The object path an error shows for the given level of a chain: pathOf(3) is L/L/L. Another leaf
// replaces only the last part, so pathOf(42, "Object") is 41 times L and then Object.
std::string pathOf(int levels, const std::string& leaf = "L") {
  std::string p;
  for (int i = 1; i < levels; ++i) p += "L/";
  return p + leaf;
}

// A block template of 1,000 objects: its root and 999 children.
const std::string kBlock = R"({"name": "Block", "children": [)" + list(999, "{}") + "]}";
// The two dashes stand where an object path and a field would be, as this error belongs to the
// whole file. It is expected when the count is exactly full and one more object follows.
const std::string kTooMany = "scenes/S.json: -: -: more than 100000 objects (template instances included)";

// A scene whose only root is an instance of the 60-level template Tall, `above` levels down.
std::string tallAt(int above) {
  // The leaf is the one object in the chain whose text closes right after its name, and that text
  // is 13 characters long. It is swapped for an L with the instance as its child, so the levels
  // add up to `above` plus 60: 100 for tallAt(40), 101 for tallAt(41).
  std::string s = chain(above);
  s.replace(s.rfind(R"({"name": "L"})"), 13, R"({"name": "L", "children": [{"template": "Tall"}]})");
  return sceneOf(s);
}

// Held as floats so that std::nextafter moves by a single float. The rows past a step limit
// therefore use the closest value that must be refused.
const float kMin = kMinStep, kMax = kMaxStep;

// Object counts: a Block instance brings 1,000 objects, so 100 of them make exactly 100,000 and
// one more {} is too many. With 500 plain objects first, 99 instances reach 99,500 and the
// hundredth would make 100,500, so the error names that instance, shown as Object because it has
// no name. The distance row uses 100000.01 because as a float it is the next value after 100000.
// Row names become test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Limits, ContentLimitEdge,
    testing::Values(
        Edge{"FixedStepAtTheSmallest", steps("fixedStep", kMin), sceneOf(""), {}, {}},
        Edge{"FixedStepBelowTheSmallest",
             steps("fixedStep", std::nextafter(kMin, 0.0f)),
             sceneOf(""),
             {},
             {"project.json: -: fixedStep: must be 0.001 to 1 seconds, found " + text(std::nextafter(kMin, 0.0f))}},
        Edge{"FixedStepAtTheLongest", steps("fixedStep", kMax), sceneOf(""), {}, {}},
        Edge{"FixedStepPastTheLongest",
             steps("fixedStep", std::nextafter(kMax, 2.0f)),
             sceneOf(""),
             {},
             {"project.json: -: fixedStep: must be 0.001 to 1 seconds, found " + text(std::nextafter(kMax, 2.0f))}},
        Edge{"MaximumStepAtTheSmallest", steps("maximumStep", kMin), sceneOf(""), {}, {}},
        Edge{"MaximumStepBelowTheSmallest",
             steps("maximumStep", std::nextafter(kMin, 0.0f)),
             sceneOf(""),
             {},
             {"project.json: -: maximumStep: must be 0.001 to 1 seconds, found " + text(std::nextafter(kMin, 0.0f))}},
        Edge{"MaximumStepAtTheLongest", steps("maximumStep", kMax), sceneOf(""), {}, {}},
        Edge{"MaximumStepPastTheLongest",
             steps("maximumStep", std::nextafter(kMax, 2.0f)),
             sceneOf(""),
             {},
             {"project.json: -: maximumStep: must be 0.001 to 1 seconds, found " + text(std::nextafter(kMax, 2.0f))}},
        Edge{"LayerNameAtTheLast", R"({"startScene": "S", "layers": {"31": "Top"}})", sceneOf(""), {}, {}},
        Edge{"LayerNamePastTheLast",
             R"({"startScene": "S", "layers": {"32": "Top"}})",
             sceneOf(""),
             {},
             {"project.json: -: layers.32: layer numbers are 0 to 31, found '32'"}},
        Edge{"MatrixLayerAtTheLast", R"({"startScene": "S", "ignoreCollisions": [[0, 31]]})", sceneOf(""), {}, {}},
        Edge{"MatrixLayerPastTheLast",
             R"({"startScene": "S", "ignoreCollisions": [[0, 32]]})",
             sceneOf(""),
             {},
             {"project.json: -: ignoreCollisions[0]: layer must be 0 to 31, found 32"}},
        Edge{"ObjectLayerAtTheFirst", "", sceneOf(R"({"name": "Car", "layer": 0})"), {}, {}},
        Edge{"ObjectLayerBeforeTheFirst",
             "",
             sceneOf(R"({"name": "Car", "layer": -1})"),
             {},
             {"scenes/S.json: Car: layer: layer must be 0 to 31, found -1"}},
        Edge{"ObjectLayerAtTheLast", "", sceneOf(R"({"name": "Car", "layer": 31})"), {}, {}},
        Edge{"ObjectLayerPastTheLast",
             "",
             sceneOf(R"({"name": "Car", "layer": 32})"),
             {},
             {"scenes/S.json: Car: layer: layer must be 0 to 31, found 32"}},
        Edge{"ParticlesAtTheMost", "", component("ParticleEffect", R"("count": 10000)"), {}, {}},
        Edge{"ParticlesPastTheMost",
             "",
             component("ParticleEffect", R"("count": 10001)"),
             {},
             {"scenes/S.json: Thing: ParticleEffect.count: must be at most 10000, found 10001"}},
        Edge{"ParticlesAtTheFewest", "", component("ParticleEffect", R"("count": 0)"), {}, {}},
        Edge{"LanesAtTheMost", "", component("RoadSurface", R"("laneCount": 64)"), {}, {}},
        Edge{"LanesPastTheMost",
             "",
             component("RoadSurface", R"("laneCount": 65)"),
             {},
             {"scenes/S.json: Thing: RoadSurface.laneCount: must be at most 64, found 65"}},
        Edge{"LanesAtTheFewest", "", component("RoadSurface", R"("laneCount": 1)"), {}, {}},
        Edge{"LanesBelowTheFewest",
             "",
             component("RoadSurface", R"("laneCount": 0)"),
             {},
             {"scenes/S.json: Thing: RoadSurface.laneCount: must be at least 1, found 0"}},
        Edge{"PathPointsAtTheMost", "", component("Path", points(Path::kMaxPoints)), {}, {}},
        Edge{"PathPointsPastTheMost",
             "",
             component("Path", points(Path::kMaxPoints + 1)),
             {},
             {"scenes/S.json: Thing: Path.points: has 10001 entries, more than the limit of 10000"}},
        Edge{"PathPointAtTheFarthest", "", component("Path", R"("points": [[0, 0, 0], [100000, 0, 0]])"), {}, {}},
        Edge{"PathPointPastTheFarthest",
             "",
             component("Path", R"("points": [[0, 0, 0], [100000.01, 0, 0]])"),
             {},
             {"scenes/S.json: Thing: Path.points[1]: x must be within ±100000, found 100000.01"}},
        Edge{"NestingAtTheDeepest", "", sceneOf(chain(kMaxObjectDepth)), {}, {}},
        Edge{"NestingPastTheDeepest",
             "",
             sceneOf(chain(kMaxObjectDepth + 1)),
             {},
             {"scenes/S.json: " + pathOf(kMaxObjectDepth) + ": children: objects nest deeper than the limit of 100 levels"}},
        Edge{"TemplateNestingAtTheDeepest", "", tallAt(40), {{"Tall", chain(60)}}, {}},
        Edge{"TemplateNestingPastTheDeepest",
             "",
             tallAt(41),
             {{"Tall", chain(60)}},
             {"scenes/S.json: " + pathOf(42, "Object") +
              ": template: template 'Tall' is 60 levels deep: here that nests past the limit of 100 levels"}},
        Edge{"ObjectsAtTheMost", "", sceneOf(list(100, R"({"template": "Block"})")), {{"Block", kBlock}}, {}},
        Edge{"ObjectsPastTheMost", "", sceneOf(list(100, R"({"template": "Block"})") + ", {}"), {{"Block", kBlock}}, {kTooMany}},
        // An instance that would take the file past the limit is refused whole.
        Edge{"AnInstancePastTheMost",
             "",
             sceneOf(list(500, "{}") + "," + list(100, R"({"template": "Block"})")),
             {{"Block", kBlock}},
             {"scenes/S.json: Object: template: more than 100000 objects (template instances included)"}},
        Edge{"PlainObjectsAtTheMost", "", sceneOf(list(100000, "{}")), {}, {}},
        Edge{"PlainObjectsPastTheMost", "", sceneOf(list(100001, "{}")), {}, {kTooMany}}),
    [](const auto& info) { return info.param.name; });

// The errors of a file are listed up to the limit; past it one line says the rest are left out.
TEST(ContentLimitEdges, ErrorsAreListedUpToTheLimit) {
  // Each object has one unknown key and so gives one error. The numbered names O0, O1 and so on
  // show which errors made it into the list.
  const auto errorsFor = [](std::size_t count) {
    std::string objects;
    for (std::size_t i = 0; i < count; ++i)
      objects += std::string(i ? "," : "") + R"({"name": "O)" + std::to_string(i) + R"(", "bogus": 1})";
    return formatted(sceneContent(sceneOf(objects))->validate());
  };
  const Lines atLimit = errorsFor(ReadContext::kMaxErrors);
  // Exactly 100 errors fit without the closing notice; the last entry is still a real error, that
  // of O99.
  ASSERT_EQ(atLimit.size(), ReadContext::kMaxErrors);
  EXPECT_EQ(atLimit.back(), "scenes/S.json: O99: bogus: unknown key");
  const Lines past = errorsFor(ReadContext::kMaxErrors + 1);
  // The size alone proves little here: 101 objects would also give 101 lines if nothing were cut
  // off. The check of the last line shows that the error of O100 gave way to the notice.
  ASSERT_EQ(past.size(), ReadContext::kMaxErrors + 1);
  EXPECT_EQ(past[99], "scenes/S.json: O99: bogus: unknown key");
  EXPECT_EQ(past[100], "scenes/S.json: -: -: more than 100 errors; the rest are not listed");
}

// A content file of exactly the largest size is read; one byte more is refused.
TEST(ContentLimitEdges, AFileOfTheLargestSizeIsRead) {
  namespace fs = std::filesystem;
  // The process id keeps test processes that run at the same time out of each other's folder. The
  // removal that follows clears what an earlier process with the same id may have left.
  const fs::path dir = fs::path(testing::TempDir()) / ("br-content-size-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes");
  std::ofstream(dir / "project.json") << R"({"startScene": "S"})";
  const std::string scene = R"({"objects": []})";
  const auto write = [&](std::size_t size) {
    std::ofstream out(dir / "scenes" / "S.json", std::ios::trunc);
    // Spaces after the closing brace are valid JSON, so the size is all that changes between the
    // two writes. The size must not be below that of the scene text, or the unsigned subtraction
    // would wrap to a huge count.
    out << scene << std::string(size - scene.size(), ' ');
  };
  write(kMaxContentFileBytes);
  EXPECT_NO_THROW(ContentLibrary::load(dir));
  write(kMaxContentFileBytes + 1);
  try {
    ContentLibrary::load(dir);
    // Reached only if load returns normally. A try block is used in place of EXPECT_THROW because
    // the error itself is examined below.
    ADD_FAILURE() << "a file past the limit was read";
  } catch (const ContentErrors& e) {
    // An assertion, not an expectation, since the next check reads entry 0.
    ASSERT_EQ(e.errors().size(), 1u);
    // Content loaded from a folder is named by its full path in errors, while content given as
    // text is named scenes/S.json.
    EXPECT_EQ(e.errors()[0].format(),
              (dir / "scenes" / "S.json").string() + ": -: -: cannot read the file: larger than the limit of 16 MiB");
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace engine::test
