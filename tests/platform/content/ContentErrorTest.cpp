// Every kind of content error, reported as "file: object path: field: what is wrong", all the
// errors of a file at once, and never a half-built scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestContent.h"

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

// Builds a scene of three objects: the car under test, a plain object without components and a
// twin with two of the same type, which serve as targets for references that find no component or
// too many. The extra text lands inside the car's braces after its name, so it must begin with a
// comma.
std::string object(const std::string& components, const std::string& extra = "") {
  return R"({"objects": [{"id": "car", "name": "Car")" + extra + R"(, "components": [)" + components +
         R"(]}, {"id": "plain", "name": "Plain"}, {"id": "twin", "name": "Twin", "components": [{"type": "TestEveryField"}, {"type": "TestEveryField"}]}]})";
}
// The value is pasted in as raw JSON, so a string brings its own quotes. That also lets a case
// slip in a second key: 1, "speed": 2 gives the field twice.
std::string field(const std::string& name, const std::string& value) {
  return object(R"({"type": "TestEveryField", ")" + name + "\": " + value + "}");
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// Expected lines are compared whole and in order; a dash stands where an error belongs to no
// object or no field.
struct ErrorCase {
  const char* name;
  std::string scene;
  Lines expected;
};

class ContentError : public ::testing::TestWithParam<ErrorCase> {};

// Runs each broken scene through both ways of finding its errors, validate and buildScene, and
// asks for the same list from each.
TEST_P(ContentError, IsReportedWithFileObjectAndField) {
  // The text is well-formed JSON and loads as scene S without throwing; its errors wait until the
  // content is validated or built. Malformed JSON, tested further down, already throws here.
  auto content = sceneContent(GetParam().scene);
  // Checked before any world exists, so validation has to find the errors without one.
  EXPECT_EQ(formatted(content->validate()), GetParam().expected);
  World world;
  // The content is installed in the world before a scene is built in it.
  content->install(world);
  try {
    content->buildScene(world, "S");
    // ADD_FAILURE does not leave the test, so the object count below is checked even when the
    // scene wrongly loads.
    ADD_FAILURE() << "a broken scene must not load";
  } catch (const ContentErrors& e) {
    EXPECT_EQ(formatted(e.errors()), GetParam().expected);
  }
  // The cases include scenes whose other objects are fine, such as plain and twin, so a build that
  // kept the good objects would show up here.
  EXPECT_EQ(world.objectCount(), 0u) << "nothing of a broken scene stays behind";
}

// The start shared by errors in a field of the car's component. It ends in a dot so that a case
// just appends the field name and the message.
const std::string F = "scenes/S.json: Car: TestEveryField.";

// Nearly all cases break one thing and expect one line. An old field name earns a hint only where
// the type has the renamed field: prefab points to template, while sizeDelta is plainly unknown. A
// name given twice cannot identify its object, so that error goes by the id, car. In the last case
// the lines come in stages: unknown types and keys of the whole file first (B, B/C), then wrong
// field values (A), then references that find nothing (D).
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentError,
    ::testing::Values(
        ErrorCase{"UnknownComponentType",
                  object(R"({"type": "TestNoSuchThing"})"),
                  {"scenes/S.json: Car: components[0]: unknown component type 'TestNoSuchThing'"}},
        ErrorCase{"ComponentWithoutType",
                  object(R"({"speed": 1})"),
                  {"scenes/S.json: Car: components[0]: a component is an object with a \"type\" string"}},
        ErrorCase{"UnknownField", field("sped", "1"), {F + "sped: unknown field"}},
        ErrorCase{"FieldByItsOldName", field("prefab", R"("$Cone")"), {F + "prefab: renamed to 'template'"}},
        ErrorCase{"OldNameOfAFieldThisTypeLacks", field("sizeDelta", "[1, 2]"), {F + "sizeDelta: unknown field"}},
        ErrorCase{"UnknownObjectKey", object("", R"(, "colour": 1)"), {"scenes/S.json: Car: colour: unknown key"}},
        ErrorCase{"FloatGivenString", field("speed", R"("fast")"), {F + "speed: expected a number, found a string"}},
        ErrorCase{"IntGivenFraction", field("count", "1.5"), {F + "count: expected an integer, found a number"}},
        ErrorCase{"BoolGivenNumber", field("flag", "1"), {F + "flag: expected true or false, found an integer"}},
        ErrorCase{"StringGivenNumber", field("label", "3"), {F + "label: expected a string, found an integer"}},
        ErrorCase{"ShortVector", field("offset", "[1, 2]"), {F + "offset: expected an array of 3 numbers, found an array of 2"}},
        ErrorCase{"VectorOfStrings", field("size", R"([1, "y"])"), {F + "size: element 1 is not a number"}},
        ErrorCase{"BadColour",
                  field("tint", R"("#12")"),
                  {F + "tint: expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12\""}},
        ErrorCase{"ColourWithoutHexDigits",
                  field("tint", R"("#12345G")"),
                  {F + "tint: expected a colour like \"#RRGGBB\" or \"#RRGGBBAA\", found \"#12345G\""}},
        ErrorCase{"UnknownEnumName", field("mode", R"("Sleepy")"), {F + "mode: unknown value 'Sleepy' (one of: Calm, Wild)"}},
        ErrorCase{"EnumGivenNumber", field("mode", "1"), {F + "mode: expected a name, found an integer"}},
        ErrorCase{"ArrayElement", field("numbers", R"([1, "two", 3])"), {F + "numbers[1]: expected an integer, found a string"}},
        ErrorCase{
            "RecordField", field("record", R"({"weight": "heavy"})"), {F + "record.weight: expected a number, found a string"}},
        ErrorCase{"RecordUnknownField",
                  field("records", R"([{"weight": 1}, {"wieght": 2}])"),
                  {F + "records[1].wieght: unknown field"}},
        ErrorCase{"CurveKey",
                  field("curve", "[[0, 1], [2]]"),
                  {F + "curve[1]: a key is [time, value] or [time, value, inTangent, outTangent]"}},
        ErrorCase{"ReferenceGivenNumber",
                  field("target", "5"),
                  {F + "target: expected a reference (\"@id\" or \"$Template\"), found an integer"}},
        ErrorCase{"ReferenceWithoutPrefix",
                  field("target", R"("plain")"),
                  {F + "target: expected a reference (\"@id\" or \"$Template\"), found \"plain\""}},
        ErrorCase{"MissingObject", field("target", R"("@ghost")"), {F + "target: no object with id 'ghost'"}},
        ErrorCase{"MissingTemplate", field("template", R"("$Ghost")"), {F + "template: no template named 'Ghost'"}},
        ErrorCase{"MissingComponent", field("peer", R"("@plain")"), {F + "peer: '@plain' has no TestEveryField"}},
        ErrorCase{"AmbiguousComponent",
                  field("peer", R"("@twin")"),
                  {F + "peer: '@twin' has several TestEveryField components (ambiguous)"}},
        ErrorCase{"NestedMissingReference",
                  field("record", R"({"owner": "@nobody"})"),
                  {F + "record.owner: no object with id 'nobody'"}},
        ErrorCase{"ActionWithoutMethod",
                  field("onPress", R"([{"target": "@twin", "component": "TestEveryField", "method": "jump"}])"),
                  {F + "onPress[0]: TestEveryField has no method 'jump'"}},
        ErrorCase{"DuplicateId",
                  R"({"objects": [{"id": "car", "name": "Car"}, {"id": "car", "name": "Van"}]})",
                  {"scenes/S.json: Van: id: duplicate id 'car'"}},
        ErrorCase{"ObjectKeyGivenTwice", object("", R"(, "name": "Again")"), {"scenes/S.json: car: name: given twice"}},
        ErrorCase{"FieldGivenTwice", field("speed", R"(1, "speed": 2)"), {F + "speed: given twice"}},
        ErrorCase{"RecordFieldGivenTwice", field("record", R"({"weight": 1, "weight": 2})"), {F + "record.weight: given twice"}},
        ErrorCase{"ComponentTypeGivenTwice",
                  object(R"({"type": "TestEveryField", "type": "TestEveryField"})"),
                  {"scenes/S.json: Car: components[0].type: given twice"}},
        ErrorCase{"EnabledGivenTwice",
                  object(R"({"type": "TestEveryField", "enabled": true, "enabled": false})"),
                  {F + "enabled: given twice"}},
        ErrorCase{"SceneKeyGivenTwice", R"({"objects": [], "objects": []})", {"scenes/S.json: -: objects: given twice"}},
        ErrorCase{
            "UnknownLayerName", object("", R"(, "layer": "Nowhere")"), {"scenes/S.json: Car: layer: unknown layer 'Nowhere'"}},
        ErrorCase{
            "LayerOutOfRange", object("", R"(, "layer": 32)"), {"scenes/S.json: Car: layer: layer must be 0 to 31, found 32"}},
        ErrorCase{"ChildrenNotAnArray",
                  object("", R"(, "children": {})"),
                  {"scenes/S.json: Car: children: expected an array of objects"}},
        ErrorCase{
            "NestedObjectPath",
            R"({"objects": [{"name": "Car", "children": [{"name": "Body", "components": [{"type": "TestEveryField", "count": true}]}]}]})",
            {"scenes/S.json: Car/Body: TestEveryField.count: expected an integer, found a boolean"}},
        ErrorCase{"UnknownTemplate",
                  R"({"objects": [{"template": "Nope"}]})",
                  {"scenes/S.json: Object: template: no template named 'Nope' (or it is broken)"}},
        ErrorCase{"NotAScene", "[]", {"scenes/S.json: -: -: a scene file is {\"objects\": [...]}"}},
        ErrorCase{"SceneWithoutObjects", "{}", {"scenes/S.json: -: -: a scene file is {\"objects\": [...]}"}},
        ErrorCase{"UnknownSceneKey", R"({"objects": [], "lights": []})", {"scenes/S.json: -: lights: unknown key"}},
        // Every error of a file at once, in file order.
        ErrorCase{"AllErrorsOfAFile",
                  R"({"objects": [
                       {"name": "A", "components": [{"type": "TestEveryField", "speed": "x", "count": "y"}]},
                       {"name": "B", "components": [{"type": "TestGone"}], "children": [{"name": "C", "bogus": 1}]},
                       {"name": "D", "components": [{"type": "TestEveryField", "target": "@missing"}]}]})",
                  {"scenes/S.json: B: components[0]: unknown component type 'TestGone'", "scenes/S.json: B/C: bogus: unknown key",
                   // JSON objects are read in key order.
                   "scenes/S.json: A: TestEveryField.count: expected an integer, found a string",
                   "scenes/S.json: A: TestEveryField.speed: expected a number, found a string",
                   "scenes/S.json: D: TestEveryField.target: no object with id 'missing'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// One error in each of three files: an unknown component, an unknown layer and a dangling
// reference. Finding one must not end the search in the others.
TEST(ContentErrors, ErrorsOfEveryFileAreReportedTogether) {
  // Neither scene places Cone, so its error can come only from checking templates in their own
  // right.
  auto content =
      ContentLibrary::fromText(kTestProject,
                               {{"S", R"({"objects": [{"name": "A", "components": [{"type": "TestNope"}]}]})"},
                                {"T", R"({"objects": [{"name": "B", "layer": "Nowhere"}]})"}},
                               {{"Cone", R"({"name": "Cone", "components": [{"type": "TestLinker", "inside": "@x"}]})"}});
  // Templates are reported before scenes, although fromText takes the scenes first.
  EXPECT_EQ(formatted(content->validate()), (Lines{"templates/Cone.json: Cone: TestLinker.inside: no object with id 'x'",
                                                   "scenes/S.json: A: components[0]: unknown component type 'TestNope'",
                                                   "scenes/T.json: B: layer: unknown layer 'Nowhere'"}));
}

// A holds B and B holds A, so expanding either would never end. Each template is reported with the
// cycle as seen from itself, which gives two lines for one loop.
TEST(ContentErrors, TemplateCycleIsNamed) {
  auto content = ContentLibrary::fromText(
      kTestProject, {{"S", R"({"objects": [{"template": "A"}]})"}},
      {{"A", R"({"name": "A", "children": [{"template": "B"}]})"}, {"B", R"({"name": "B", "children": [{"template": "A"}]})"}});
  const Lines errors = formatted(content->validate());
  // Looks for single lines instead of comparing the whole list, so the test does not depend on
  // what else is reported or in which order. The full list is printed on a failure.
  const auto has = [&](const std::string& line) { return std::find(errors.begin(), errors.end(), line) != errors.end(); };
  EXPECT_TRUE(has("templates/A.json: -: template: template cycle: A -> B -> A")) << ::testing::PrintToString(errors);
  EXPECT_TRUE(has("templates/B.json: -: template: template cycle: B -> A -> B")) << ::testing::PrintToString(errors);
  World world;
  content->install(world);
  // Loading through the world must refuse the scene as buildScene does, and leave no objects
  // behind.
  EXPECT_THROW(world.loadSceneNow("S"), ContentErrors);
  EXPECT_EQ(world.objectCount(), 0u);
}

// The shortest cycle, a template that is its own child. The scene is empty, so the loop must be
// found without anything using the template.
TEST(ContentErrors, TemplateReferringToItselfIsACycle) {
  auto content = sceneContent(R"({"objects": []})", {{"Loop", R"({"name": "Loop", "children": [{"template": "Loop"}]})"}});
  const Lines errors = formatted(content->validate());
  EXPECT_NE(std::find(errors.begin(), errors.end(), "templates/Loop.json: -: template: template cycle: Loop -> Loop"),
            errors.end())
      << ::testing::PrintToString(errors);
}

// Malformed JSON names the line and column of the problem.
struct JsonCase {
  // The position counts lines and columns from 1 and is where the parser gave up, which may lie
  // just past the last character.
  const char* name;
  std::string text;
  std::string where;
};

class MalformedJson : public ::testing::TestWithParam<JsonCase> {};

TEST_P(MalformedJson, NamesLineAndColumn) {
  // The same text is tried once as a scene and once as the project file, since both must report
  // the position alike under their own file name.
  for (const bool inProject : {false, true}) {
    try {
      // Both calls are expected to throw by themselves: text that cannot be parsed leaves nothing
      // to validate later.
      if (inProject) ContentLibrary::fromText(GetParam().text, {{"S", R"({"objects": []})"}}, {});
      else sceneContent(GetParam().text);
      ADD_FAILURE() << "malformed JSON must not load";
    } catch (const ContentErrors& e) {
      // Must be an ASSERT, as the next check reads the first element.
      ASSERT_EQ(e.errors().size(), 1u);
      const std::string file = inProject ? "project.json" : "scenes/S.json";
      // rfind searching from position 0 and returning 0 means the line starts with this text. What
      // follows the position, the parser's own wording, is left open.
      EXPECT_EQ(e.errors()[0].format().rfind(file + ": -: -: malformed JSON at " + GetParam().where + ": ", 0), 0u)
          << e.errors()[0].format();
    }
  }
}

// In the first case the third line is four spaces and {"name": }, so the closing brace found in
// place of a value is character 14. The unterminated text has 12 characters on its second line,
// and the error lies at 13, just past the end.
INSTANTIATE_TEST_SUITE_P(Cases, MalformedJson,
                         ::testing::Values(JsonCase{"MissingValue", "{\n  \"objects\": [\n    {\"name\": }\n  ]\n}",
                                                    "line 3, column 14"},
                                           JsonCase{"TrailingComma", "{\"objects\": [1, 2,]}", "line 1, column 19"},
                                           JsonCase{"Unterminated", "{\n\"objects\": [", "line 2, column 13"},
                                           JsonCase{"Empty", "", "line 1, column 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A project file that cannot be parsed must not hide broken scenes and templates: all three are
// read before the exception is thrown.
TEST(MalformedJson, EveryBrokenFileIsReported) {
  try {
    ContentLibrary::fromText("{", {{"S", "{\"objects\": [}"}}, {{"T", "nope"}});
    ADD_FAILURE();
  } catch (const ContentErrors& e) {
    // Guards the indexing below. Parse errors come in the order project, scenes, templates, unlike
    // those of validate, which lists templates before scenes.
    ASSERT_EQ(e.errors().size(), 3u);
    EXPECT_EQ(e.errors()[0].file, "project.json");
    EXPECT_EQ(e.errors()[1].file, "scenes/S.json");
    EXPECT_EQ(e.errors()[2].file, "templates/T.json");
  }
}

// A project file's text with the complete lines it must produce. The names serve as test names, as
// in the scene cases.
struct ProjectCase {
  const char* name;
  std::string project;
  Lines expected;
};

class ProjectError : public ::testing::TestWithParam<ProjectCase> {};

// Project errors are thrown while loading, so there is no separate validate step here.
TEST_P(ProjectError, IsReported) {
  try {
    // The only scene is S and it is valid, so a startScene of S is right and whatever goes wrong
    // comes from the project text.
    ContentLibrary::fromText(GetParam().project, {{"S", R"({"objects": []})"}}, {});
    ADD_FAILURE() << "a broken project must not load";
  } catch (const ContentErrors& e) {
    EXPECT_EQ(formatted(e.errors()), GetParam().expected);
  }
}

// Cases that are not about the start scene name S, or a second line about it would appear. Layer
// numbers are JSON keys and so arrive as strings, which is why 32 is quoted in its message. In the
// last case the errors of the keys present come first and the missing startScene after them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectError,
    ::testing::Values(
        ProjectCase{"NoStartScene", "{}", {"project.json: -: -: startScene is missing"}},
        ProjectCase{
            "StartSceneWithoutFile", R"({"startScene": "Play"})", {"project.json: -: -: startScene 'Play' has no scene file"}},
        ProjectCase{"NotAnObject", "[]", {"project.json: -: -: the project file must be a JSON object"}},
        ProjectCase{"UnknownKey", R"({"startScene": "S", "gravity": 9.8})", {"project.json: -: gravity: unknown key"}},
        ProjectCase{
            "ZeroFixedStep", R"({"startScene": "S", "fixedStep": 0})", {"project.json: -: fixedStep: must be greater than 0"}},
        ProjectCase{"NegativeMaximumStep",
                    R"({"startScene": "S", "maximumStep": -1})",
                    {"project.json: -: maximumStep: must be greater than 0"}},
        ProjectCase{"BadResolution",
                    R"({"startScene": "S", "referenceResolution": [1080, 0]})",
                    {"project.json: -: referenceResolution: must be positive"}},
        ProjectCase{"FontNotAString",
                    R"({"startScene": "S", "font": 12})",
                    {"project.json: -: font: expected a string, found an integer"}},
        ProjectCase{"LayerNumberOutOfRange",
                    R"({"startScene": "S", "layers": {"32": "Sky"}})",
                    {"project.json: -: layers.32: layer numbers are 0 to 31, found '32'"}},
        ProjectCase{"LayerNameNotAString",
                    R"({"startScene": "S", "layers": {"3": 3}})",
                    {"project.json: -: layers.3: expected a string, found an integer"}},
        ProjectCase{"UnknownLayerInMatrix",
                    R"({"startScene": "S", "ignoreCollisions": [["Default", "Nowhere"]]})",
                    {"project.json: -: ignoreCollisions[0]: unknown layer \"Nowhere\""}},
        ProjectCase{"MatrixEntryNotAPair",
                    R"({"startScene": "S", "ignoreCollisions": [[1]]})",
                    {"project.json: -: ignoreCollisions[0]: expected [layer, layer]"}},
        ProjectCase{"KeyGivenTwice",
                    R"({"startScene": "S", "fixedStep": 0.02, "fixedStep": 0.01})",
                    {"project.json: -: fixedStep: given twice"}},
        ProjectCase{"LayerGivenTwice",
                    R"({"startScene": "S", "layers": {"3": "Sky", "3": "Sea"}})",
                    {"project.json: -: layers.3: given twice"}},
        ProjectCase{"SeveralProblems",
                    R"({"fixedStep": -1, "gravity": 1})",
                    {"project.json: -: fixedStep: must be greater than 0", "project.json: -: gravity: unknown key",
                     "project.json: -: -: startScene is missing"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With no folder at all there is still one error, and it names the project file that was looked
// for, under the path given to load.
TEST(ContentLoadErrors, MissingDirectoryNamesTheProjectFile) {
  try {
    ContentLibrary::load(std::string(BR_TEST_FIXTURES) + "/content/does-not-exist");
    ADD_FAILURE();
  } catch (const ContentErrors& e) {
    // Without this check an empty list would be indexed on the next line.
    ASSERT_EQ(e.errors().size(), 1u);
    EXPECT_EQ(e.errors()[0].format(),
              std::string(BR_TEST_FIXTURES) + "/content/does-not-exist/project.json: -: -: cannot read the file: no such file");
  }
}

// A folder on disk with faults in a template and a scene. It loads without throwing, and the
// faults come out of validate.
TEST(ContentLoadErrors, BrokenDirectoryReportsEveryFile) {
  const std::string dir = std::string(BR_TEST_FIXTURES) + "/content/broken";
  auto content = ContentLibrary::load(dir);
  const Lines errors = formatted(content->validate());
  // A broken template counts as missing for whoever uses it: the bad Spinner value in Block also
  // causes the last line, where the scene asks for Block. Files are named with the folder given to
  // load, not just relative to it as with fromText.
  EXPECT_EQ(errors, (Lines{dir + "/templates/Block.json: Block: Spinner.degreesPerSecond: expected a number, found a string",
                           dir + "/scenes/Start.json: Ground: components[0]: unknown component type 'Wobbler'",
                           dir + "/scenes/Start.json: Ground/Marker: layer: unknown layer 'Nowhere'",
                           dir + "/scenes/Start.json: Object: template: no template named 'Block' (or it is broken)"}));
}

// A content folder whose scenes or templates folder cannot be read says what is wrong with it.
struct FolderCase {
  // Also part of the temporary folder's name, so each case gets a folder of its own.
  const char* name;
  // A plain function pointer, so the lambdas given here cannot capture anything.
  void (*make)(const std::filesystem::path& scenes);  // puts something where the scenes folder goes
  Lines expected;                                     // ROOT stands for the content folder
};

TEST(ContentLoadErrors, ABadScenesFolderSaysWhatIsWrongWithIt) {
  namespace fs = std::filesystem;
  // The link's target is relative and resolves from the folder that holds the link, so it leads
  // back to itself. In the first two cases no scene can be read, and the missing start scene
  // follows as a second error.
  const FolderCase cases[] = {
      {"LinkToItself",
       [](const fs::path& scenes) { fs::create_symlink("scenes", scenes); },
       {"ROOT/scenes: -: -: cannot read the folder: Too many levels of symbolic links",
        "ROOT/project.json: -: -: startScene 'S' has no scene file"}},
      {"AFile",
       [](const fs::path& scenes) { std::ofstream(scenes) << "{}"; },
       {"ROOT/scenes: -: -: expected a folder of .json files", "ROOT/project.json: -: -: startScene 'S' has no scene file"}},
      {"NamelessScene",
       [](const fs::path& scenes) {
         // The case makes this folder itself, because the loop below creates just the root.
         fs::create_directory(scenes);
         // std::filesystem takes a leading dot as part of the stem, so this path has an empty
         // extension; a filter on the extension alone would pass over the file instead of
         // reporting it.
         std::ofstream(scenes / ".json") << R"({"objects": []})";
         // With a proper S beside it the start scene is found, so the nameless file is the only
         // error.
         std::ofstream(scenes / "S.json") << R"({"objects": []})";
       },
       {"ROOT/scenes/.json: -: -: a content file needs a name before '.json'"}},
  };
  for (const FolderCase& c : cases) {
    const fs::path root = fs::temp_directory_path() / ("br-content-folder-" + std::string(c.name));
    // Clears what an interrupted run may have left, since creating the link or the folder again
    // would fail or change the case.
    fs::remove_all(root);
    fs::create_directories(root);
    // The temporary stream closes at the end of the statement, so the text is on disk before load
    // reads it.
    std::ofstream(root / "project.json") << R"({"startScene": "S"})";
    c.make(root / "scenes");
    Lines expected = c.expected;
    // Swaps the four letters of ROOT for the real folder, so each expected line has to begin with
    // that word.
    for (auto& line : expected) line.replace(0, 4, root.string());
    try {
      // Unlike the broken fixture above, a scenes folder in this state makes load itself throw.
      ContentLibrary::load(root);
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const ContentErrors& e) {
      EXPECT_EQ(formatted(e.errors()), expected) << c.name;
    }
    // Reached after the catch as well, so a case that fails its comparison still cleans up.
    // remove_all deletes a symbolic link without following it, so the looping one is no obstacle.
    fs::remove_all(root);
  }
}

}  // namespace
}  // namespace engine::test
