// Scenes and templates read from JSON: objects, every kind of field, references and templates.
#include <gtest/gtest.h>

#include "TestContent.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentWorld.h"

namespace engine::test {
namespace {

// Objects are linked by id, not by name: "@wheel" finds the entry whose id is "wheel", while
// "Trim" has no id and so nothing here refers to it. "$Cone" names a template instead. Car gives
// its layer by name and Wheel by number, so both spellings are read. The "velocity" key fills the
// member called speed, and the last entry places the Cone template with its own name and position.
const char* kScene = R"({"objects": [
  {"id": "car", "name": "Car", "layer": "MainCar", "position": [1, 2, 3], "rotation": [0, -15, 0], "scale": [2, 2, 2],
   "components": [{"type": "TestEveryField",
     "flag": true, "count": 7, "velocity": 2.5, "label": "hello", "size": [3, 4], "offset": [1, -1, 0.5],
     "corners": [1, 2, 3, 4], "turn": [0, 90, 0], "tint": "#FF800040", "mode": "Wild", "numbers": [3, 1, 2],
     "record": {"weight": 1.5, "tags": ["a", "b"], "owner": "@wheel"},
     "records": [{"weight": 1}, {"weight": 2, "tags": ["x"]}],
     "curve": [[0, 0], [1, 2], [2, 0]],
     "target": "@wheel", "peer": "@other", "template": "$Cone",
     "onPress": [{"target": "@other", "component": "TestEveryField", "method": "press"}]}],
   "children": [
     {"id": "wheel", "name": "Wheel", "layer": 20, "active": false},
     {"name": "Trim"}
   ]},
  {"id": "other", "name": "Other", "components": [{"type": "TestEveryField", "enabled": false, "tint": [0.5, 0.25, 1], "target": null}]},
  {"template": "Cone", "name": "PlacedCone", "position": [5, 0, 0]}
]})";

// The root sits at z = 9 here and the scene places it at x = 5, so a position that was not
// overridden would show up in the tests. "@tip" is used for two fields: one takes the object
// itself and the other takes the TestLinker on it, chosen by the field's type.
const char* kCone =
    R"({"name": "Cone", "position": [0, 0, 9], "components": [{"type": "TestLinker", "inside": "@tip", "insidePeer": "@tip"}],
  "children": [{"id": "tip", "name": "Tip", "position": [0, 1, 0], "components": [{"type": "TestLinker"}]}]})";

// The base constructor installs the content into the world before this body runs, so load("S")
// already finds the scene by name. Each test builds its own Loaded and shares no objects with
// another.
struct Loaded : ContentWorld {
  Loaded() : ContentWorld({{"S", kScene}}, {{"Cone", kCone}}, kTestProject) { load("S"); }
};

TEST(ContentLoad, ObjectsTakeTheirSettings) {
  Loaded l;
  EXPECT_TRUE(l.content->validate().empty());
  EXPECT_EQ(l.world.activeSceneName(), "S");
  // The three roots are the top-level entries. Wheel and Trim hang under Car, and the Cone
  // prototype that "$Cone" refers to is not counted. This is an ASSERT because the next lines
  // index into the list.
  ASSERT_EQ(l.world.roots().size(), 3u);
  EXPECT_EQ(l.world.roots()[0]->name(), "Car");
  EXPECT_EQ(l.world.roots()[1]->name(), "Other");
  EXPECT_EQ(l.world.roots()[2]->name(), "PlacedCone");
  SceneObject& car = l.find("Car");
  EXPECT_EQ(car.layer(), 19);
  EXPECT_EQ(car.transform().localPosition(), Vec3(1, 2, 3));
  // Angles read back in positive degrees: the file's -15 becomes -15 + 360 = 345.
  EXPECT_NEAR(car.transform().localAngles().y, 345.0f, 1e-3f);
  EXPECT_EQ(car.transform().localScale(), Vec3(2.0f));
  ASSERT_EQ(car.transform().childCount(), 2u);
  SceneObject& wheel = car.transform().child(0).sceneObject();
  EXPECT_EQ(wheel.path(), "Car/Wheel");
  EXPECT_EQ(wheel.layer(), 20);
  EXPECT_FALSE(wheel.activeItself());
  EXPECT_EQ(car.transform().child(1).sceneObject().name(), "Trim");
}

// Each pair of digits is one channel from 0 to 255, divided by 255. "#0a0B0c80" gives 10, 11, 12
// and 128, and a colour of only six digits gets alpha 255.
TEST(ContentLoad, ColoursAreHexDigitsInEitherCase) {
  struct Case {
    const char* text;
    int r, g, b, a;
  };
  const Case cases[] = {{"#FF8800", 255, 136, 0, 255}, {"#ff8800", 255, 136, 0, 255},   {"#0a0B0c80", 10, 11, 12, 128},
                        {"#00000000", 0, 0, 0, 0},     {"#FfFfFf", 255, 255, 255, 255}, {"#19aF2E", 25, 175, 46, 255}};
  for (const auto& c : cases) {
    // The raw string stops right after the opening quote of the tint value; the colour text
    // follows, and the last piece closes the quote and every open bracket. Each case gets a new
    // world, so no tint carries over from the one before.
    ContentWorld w({{"S", std::string(R"({"objects": [{"name": "Car", "components": [{"type": "TestEveryField", "tint": ")") +
                              c.text + "\"}]}]}"}},
                   {}, kTestProject);
    w.load("S");
    const Color tint = w.get<TestEveryField>("Car").tint;
    EXPECT_FLOAT_EQ(tint.r, c.r / 255.0f) << c.text;
    EXPECT_FLOAT_EQ(tint.g, c.g / 255.0f) << c.text;
    EXPECT_FLOAT_EQ(tint.b, c.b / 255.0f) << c.text;
    EXPECT_FLOAT_EQ(tint.a, c.a / 255.0f) << c.text;
  }
}

TEST(ContentLoad, EveryKindOfFieldIsBound) {
  Loaded l;
  SceneObject& car = l.find("Car");
  const auto& f = *car.getComponent<TestEveryField>();
  EXPECT_TRUE(f.flag);
  EXPECT_EQ(f.count, 7);
  EXPECT_FLOAT_EQ(f.speed, 2.5f) << "read through its former name";
  EXPECT_EQ(f.label, "hello");
  EXPECT_EQ(f.size, Vec2(3, 4));
  EXPECT_EQ(f.offset, Vec3(1, -1, 0.5f));
  EXPECT_EQ(f.corners, Vec4(1, 2, 3, 4));
  // The file gives the rotation as Euler degrees but the member is a rotation type, so it is
  // turned back into angles before comparing.
  EXPECT_NEAR(toEuler(f.turn).y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(f.tint.r, 1.0f);
  EXPECT_NEAR(f.tint.g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(f.tint.b, 0.0f);
  EXPECT_NEAR(f.tint.a, 64.0f / 255.0f, 1e-6f);
  EXPECT_EQ(f.mode, TestMode::Wild);
  EXPECT_EQ(f.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_FLOAT_EQ(f.record.weight, 1.5f);
  EXPECT_EQ(f.record.tags, (std::vector<std::string>{"a", "b"}));
  // A reference nested inside a record is resolved like a top-level one, to the child with id
  // "wheel".
  EXPECT_EQ(f.record.owner.get(), &car.transform().child(0).sceneObject());
  ASSERT_EQ(f.records.size(), 2u);
  EXPECT_FLOAT_EQ(f.records[1].weight, 2.0f);
  EXPECT_EQ(f.records[1].tags, (std::vector<std::string>{"x"}));
  EXPECT_NEAR(f.curve.evaluate(1.0f), 2.0f, 1e-5f);
  // Halfway between the keys (0, 0) and (1, 2) a straight segment gives 0 + 0.5 * 2 = 1.
  EXPECT_NEAR(f.curve.evaluate(0.5f), 1.0f, 1e-5f) << "keys without tangents make straight segments";
  EXPECT_EQ(f.target.get(), &car.transform().child(0).sceneObject());
  SceneObject& other = l.find("Other");
  // "@other" names an object, but the field holds a component, so it resolves to the
  // TestEveryField on that object.
  EXPECT_EQ(f.peer.get(), other.getComponent<TestEveryField>());
  ASSERT_TRUE(f.templateObject);
  EXPECT_TRUE(f.templateObject->isTemplate());
  EXPECT_EQ(f.templateObject->name(), "Cone");
  EXPECT_FALSE(f.templateObject->activeWithParents()) << "a template's prototype never runs";

  // The handler in the file targets the press method of Other's component. That component is
  // disabled, yet the call still reaches it, so pressed goes from 0 to 1.
  f.onPress.invoke();
  EXPECT_EQ(other.getComponent<TestEveryField>()->pressed, 1);

  const auto& o = *other.getComponent<TestEveryField>();
  EXPECT_FALSE(o.enabled());
  // Disabling a component does not hold back its creation: it is created because its object is
  // active.
  EXPECT_TRUE(o.created());
  EXPECT_FALSE(o.target);
  // A colour given as an array of three numbers leaves alpha at 1.
  EXPECT_FLOAT_EQ(o.tint.a, 1.0f);
}

TEST(ContentLoad, WrittenFieldsReadBackTheSame) {
  Loaded l;
  const auto& registry = ComponentRegistry::instance();
  // Writing does not repeat the source text: the reference read from "@wheel" comes back as the
  // path of names "Car/Wheel", and the enum comes back as its name.
  const Json written = registry.writeFields(*l.find("Car").getComponent<TestEveryField>());
  EXPECT_EQ(written["count"], 7);
  EXPECT_EQ(written["mode"], "Wild");
  EXPECT_EQ(written["target"], "Car/Wheel");
  EXPECT_EQ(written["record"]["tags"], Json::array({"a", "b"}));
  EXPECT_EQ(written["numbers"], Json::array({3, 1, 2}));
}

TEST(ContentLoad, TemplateInstancesAreClonesWithOverrides) {
  Loaded l;
  SceneObject& placed = l.find("PlacedCone");
  EXPECT_FALSE(placed.isTemplate());
  // The position in the scene entry replaces the template root's (0, 0, 9) rather than adding to
  // it. The child below keeps the template's local position.
  EXPECT_EQ(placed.transform().localPosition(), Vec3(5, 0, 0));
  ASSERT_EQ(placed.transform().childCount(), 1u);
  SceneObject& tip = placed.transform().child(0).sceneObject();
  EXPECT_EQ(tip.transform().localPosition(), Vec3(0, 1, 0));
  const auto* linker = placed.getComponent<TestLinker>();
  ASSERT_NE(linker, nullptr);
  EXPECT_EQ(linker->inside.get(), &tip) << "references inside the template point into the instance";
  EXPECT_EQ(linker->insidePeer.get(), tip.getComponent<TestLinker>());
  EXPECT_TRUE(linker->boundAtCreation) << "fields are bound before the creation steps";
  EXPECT_TRUE(linker->isActiveAndEnabled());
}

TEST(ContentLoad, FieldsAreBoundBeforeAnyCreationStep) {
  // The linker refers forward to an object defined after it in the file.
  auto content = sceneContent(R"({"objects": [
    {"name": "First", "components": [{"type": "TestLinker", "inside": "@later", "insidePeer": "@later"}]},
    {"id": "later", "name": "Later", "components": [{"type": "TestLinker"}]}]})");
  // The world is declared after the content, so it is destroyed first. The content must be
  // installed before the load, which looks the scene up by name.
  World world;
  content->install(world);
  world.loadSceneNow("S");
  EXPECT_TRUE(world.roots().front()->getComponent<TestLinker>()->boundAtCreation);
}

TEST(ContentLoad, TemplateRootIsBuiltOnceAndCanBeCloned) {
  Loaded l;
  // The scene load has already built this prototype for "$Cone", so asking by name returns that
  // same object, not a second copy.
  SceneObject& a = l.content->templateRoot(l.world, "Cone");
  SceneObject& b = l.content->templateRoot(l.world, "Cone");
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(&a, l.find("Car").getComponent<TestEveryField>()->templateObject.get());
  // An unknown template name is reported by an exception, not by a null result, which a returned
  // reference could not express.
  EXPECT_THROW(l.content->templateRoot(l.world, "Nope"), ContentErrors);
}

TEST(ContentLoad, NamesOfScenesAndTemplates) {
  auto content =
      ContentLibrary::fromText(kTestProject, {{"S", R"({"objects": []})"}, {"T", R"({"objects": []})"}}, {{"Cone", kCone}});
  EXPECT_EQ(content->sceneNames(), (std::vector<std::string>{"S", "T"}));
  EXPECT_EQ(content->templateNames(), (std::vector<std::string>{"Cone"}));
  EXPECT_TRUE(content->hasScene("T"));
  EXPECT_FALSE(content->hasScene("U"));
}

TEST(ContentLoad, ProjectSettings) {
  // Layer keys are numbers written as strings. The pairs in ignoreCollisions may mix names and
  // numbers: ["OtherCar", 18] means layers 20 and 18.
  auto content = ContentLibrary::fromText(R"({
    "startScene": "S", "fixedStep": 0.02, "maximumStep": 0.1, "referenceResolution": [1080, 1920],
    "font": "/fonts/x.ttf", "layers": {"18": "CrashCar", "20": "OtherCar"},
    "ignoreCollisions": [["OtherCar", "OtherCar"], ["OtherCar", 18]]})",
                                          {{"S", R"({"objects": []})"}}, {});
  const ProjectSettings& p = content->project();
  EXPECT_EQ(p.startScene, "S");
  EXPECT_FLOAT_EQ(p.fixedStep, 0.02f);
  EXPECT_FLOAT_EQ(p.maximumStep, 0.1f);
  EXPECT_EQ(p.referenceResolution, Vec2(1080, 1920));
  EXPECT_EQ(p.font, "/fonts/x.ttf");
  EXPECT_EQ(p.layerByName("CrashCar"), 18);
  EXPECT_FALSE(p.layersCollide(20, 20));
  EXPECT_FALSE(p.layersCollide(18, 20));
  EXPECT_FALSE(p.layersCollide(20, 18)) << "the matrix is symmetric";
  // Pairs that are not listed collide. Layer 18 is listed only together with 20, so it still
  // collides with itself.
  EXPECT_TRUE(p.layersCollide(18, 18));
  EXPECT_TRUE(p.layersCollide(0, 20));
  World world;
  content->install(world);
  // Installing the content carries the project's step settings over to the world's clock, with no
  // scene loaded.
  EXPECT_FLOAT_EQ(world.time().largestStep, 0.1f);
  EXPECT_FLOAT_EQ(world.time().fixedDeltaTime, 0.02f);
}

TEST(ContentLoad, TheShippedContentIsValid) {
  auto content = ContentLibrary::load(std::string(BR_SOURCE_DIR) + "/content");
  const auto errors = formatted(content->validate());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(content->hasScene(content->project().startScene));
}

}  // namespace
}  // namespace engine::test
