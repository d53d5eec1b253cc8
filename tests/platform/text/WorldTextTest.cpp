/*
 * Runs the text component inside a real world: scene JSON is turned into content, installed and
 * loaded, and the resulting WorldText is checked. The tests cover reading, writing and validating
 * its fields, the change flag across frames, a rebuild requested by another component during
 * activation, and cloning. A frame brings the displayed mesh up to date but leaves the change flag
 * set, and an explicit rebuild clears it.
 */
#include "platform/text/WorldText.h"

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Instantiate.h"
#include "platform/core/World.h"
#include "platform/text/FontService.h"

namespace engine {
namespace {

// Stands in for a vertex editor such as the arc bend: it runs before the text's own steps and
// rebuilds the text as soon as it is activated.
class EarlyRebuilder : public Component {
  ENGINE_COMPONENT(EarlyRebuilder, 100)

 public:
  // Starts at -1 so that a missing onActivate call can be told from a rebuild that produced no
  // characters.
  int charactersSeenOnActivate = -1;
  void onActivate() override {
    auto* text = getComponent<WorldText>();
    // The rebuild must come before the count is read, since the count describes the last built
    // mesh.
    text->rebuild();
    charactersSeenOnActivate = text->characterCount();
  }
};

}  // namespace
}  // namespace engine

// Registration lets scene JSON name this type. It stands at global scope, outside the unnamed
// namespace, yet the qualified name still resolves within the same source file.
ENGINE_REGISTER_COMPONENT(engine::EarlyRebuilder)

namespace engine {
namespace {

// Takes the inside of a JSON array, so one or several component objects separated by commas can be
// passed. They end up on a single object, in the given order.
std::shared_ptr<ContentLibrary> contentWith(const std::string& components) {
  const std::string scene = R"({"objects": [{"id": "label", "name": "Label", "components": [)" + components + "]}]}";
  return ContentLibrary::fromText(R"({"startScene": "Scene"})", {{"Scene", scene}}, {});
}

// The component belongs to the world, so the returned reference must not outlive it. It is also
// assumed that the first component list contains a WorldText, as the pointer is dereferenced
// unchecked.
WorldText& loadLabel(World& world, const std::string& components) {
  auto content = contentWith(components);
  content->install(world);
  world.loadSceneNow("Scene");
  return *world.roots().front()->getComponent<WorldText>();
}

TEST(WorldText, SceneDataFieldsReachTheMesh) {
  World world;
  WorldText& text = loadLabel(world, R"({"type": "WorldText", "text": "+1sec\nGood!", "color": "#FF00FF",
      "fontSize": 2, "horizontalAlignment": "center", "verticalAlignment": "middle",
      "margins": [1, 0.5, 1, 0.5], "rect": [-6, -3, 12, 6], "lineSpacing": 1.2, "wordWrap": true})");
  EXPECT_EQ(text.text(), "+1sec\nGood!");
  // The colour string has no alpha digits, and alpha comes out as 1.
  EXPECT_EQ(text.color(), (Color{1, 0, 1, 1}));
  EXPECT_EQ(text.horizontalAlignment(), HorizontalAlignment::center);
  EXPECT_EQ(text.verticalAlignment(), VerticalAlignment::middle);
  EXPECT_EQ(text.margins(), (Margins{1, 0.5f, 1, 0.5f}));
  EXPECT_EQ(text.textRect(), (Rect{-6, -3, 12, 6}));
  EXPECT_EQ(text.font(), projectFont(world.settings())) << "the shared project font";
  text.rebuild();
  // Five characters, the line break and five more. The two lines below show that word wrap added
  // no break of its own.
  EXPECT_EQ(text.characterCount(), 11);
  EXPECT_EQ(text.mesh().layout().lines.size(), 2u);
  EXPECT_EQ(text.mesh().fontSize(), 2.0f);
  EXPECT_EQ(text.mesh().lineSpacing(), 1.2f);
  EXPECT_TRUE(text.mesh().wordWrap());
  EXPECT_EQ(text.rendered(0).color, (Color{1, 0, 1, 1}));

  const Json written = ComponentRegistry::instance().writeFields(text);
  // Enumerations are written back as the names the scene data uses, not as numbers.
  EXPECT_EQ(written["horizontalAlignment"], "center");
  EXPECT_EQ(written["rect"], Json::array({-6.0, -3.0, 12.0, 6.0}));
}

struct BadFieldCase {
  // A JSON fragment placed after the type entry; the test adds the surrounding braces itself.
  const char* fields;
  const char* message;
};

TEST(WorldText, BadSceneDataIsReportedWithTheField) {
  const std::vector<BadFieldCase> cases = {
      {R"("horizontalAlignment": "centre")", "horizontalAlignment: unknown value 'centre' (one of: left, center, right)"},
      {R"("verticalAlignment": 2)", "verticalAlignment: expected a name"},
      {R"("rect": [0, 0, -1, 5])", "rect: width and height must not be negative"},
      {R"("margins": [1, 2, 3])", "margins: expected an array of 4 numbers"},
      {R"("text": 5)", "text: expected a string"},
  };
  for (const BadFieldCase& c : cases) {
    auto content = contentWith(std::string(R"({"type": "WorldText", )") + c.fields + "}");
    const auto errors = content->validate();
    // One bad field must give exactly one error. Stopping here on a mismatch also keeps front from
    // being called on an empty list.
    ASSERT_EQ(errors.size(), 1u) << c.fields;
    // Searches for the message as a part of the formatted error, so text around it does not
    // matter.
    EXPECT_NE(errors.front().format().find(c.message), std::string::npos) << errors.front().format();
  }
}

TEST(WorldText, EditsRaiseTheFlagUntilRebuiltAndTheLateStepBuildsForDisplay) {
  World world;
  WorldText& text = loadLabel(world, R"({"type": "WorldText", "text": "-3sec"})");
  EXPECT_TRUE(text.changedSinceBuild()) << "never built";
  text.rebuild();
  EXPECT_FALSE(text.changedSinceBuild());
  world.frame(1.0f / 60.0f);
  // A frame with nothing edited must not raise the flag, or a vertex editor would redo its work
  // each frame.
  EXPECT_FALSE(text.changedSinceBuild());

  text.setText("Bad!");
  text.setColor(Color{1, 0, 0, 1});
  EXPECT_TRUE(text.changedSinceBuild());
  world.frame(1.0f / 60.0f);
  // One quad for each of the four characters of "Bad!", built by the frame itself.
  EXPECT_EQ(text.rendered(0).quadCount(), 4) << "shown without anyone rebuilding";
  EXPECT_EQ(text.rendered(0).color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(text.changedSinceBuild()) << "still pending for a vertex editor";
  text.rebuild();
  EXPECT_FALSE(text.changedSinceBuild());

  text.setTextRect(text.textRect());
  text.setFontSize(text.fontSize());
  EXPECT_FALSE(text.changedSinceBuild()) << "setting equal values is no edit";
}

TEST(WorldText, AnEarlierComponentMayRebuildBeforeTheTextIsCreated) {
  World world;
  auto content = contentWith(R"({"type": "EarlyRebuilder"}, {"type": "WorldText", "text": "LEVEL3"})");
  content->install(world);
  world.loadSceneNow("Scene");
  const auto* probe = world.roots().front()->getComponent<EarlyRebuilder>();
  // All six characters of "LEVEL3" are there during the other component's activation, so the scene
  // fields were already in place and rebuild did not depend on the text's own activation.
  EXPECT_EQ(probe->charactersSeenOnActivate, 6);
}

TEST(WorldText, AClonedTextKeepsItsCurrentProperties) {
  World world;
  WorldText& text = loadLabel(world, R"({"type": "WorldText", "text": "+1sec", "fontSize": 3})");
  text.setText("-5sec");
  text.setHorizontalAlignment(HorizontalAlignment::right);
  // The clone must take the live values, "-5sec" and right alignment, rather than the scene's
  // "+1sec". The font size of 3 was never edited and comes along as loaded.
  WorldText& clone = instantiate(text);
  EXPECT_EQ(clone.text(), "-5sec");
  EXPECT_EQ(clone.horizontalAlignment(), HorizontalAlignment::right);
  EXPECT_EQ(clone.fontSize(), 3.0f);
  // Both are rebuilt before their vertices are compared, so each mesh reflects its own properties.
  clone.rebuild();
  text.rebuild();
  ASSERT_EQ(clone.characterCount(), 5);
  for (int s = 0; s < clone.subMeshCount(); ++s)
    EXPECT_TRUE(std::equal(clone.vertices(s).begin(), clone.vertices(s).end(), text.vertices(s).begin()));
}

}  // namespace
}  // namespace engine
