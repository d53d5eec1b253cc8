#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/text/Font.h"

namespace engine {
namespace {

using test::UiScene;

struct UiTextTest : ::testing::Test {
  UiScene scene;
  SceneObject& label = scene.add("Label", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {600, 200}});
  UiText& text = label.addComponent<UiText>();

  // A fatal failure here keeps the test body from running, so the tests can use font() without
  // checking it.
  void SetUp() override { ASSERT_NE(text.font(), nullptr) << "the default font is needed"; }
};

TEST_F(UiTextTest, LaysOutInItsRectWithTheSharedFont) {
  text.text = "LEVEL3";
  text.fontSize = 50.0f;
  text.horizontalAlignment = HorizontalAlignment::center;
  text.verticalAlignment = VerticalAlignment::top;
  const TextLayout& layout = text.layout();
  ASSERT_EQ(layout.characters.size(), 6u);
  ASSERT_EQ(layout.lines.size(), 1u);
  const LaidOutLine& line = layout.lines[0];
  EXPECT_NEAR(line.left + line.width / 2.0f, 0.0f, 0.01f) << "centred on the box's middle";
  const FontMetrics& m = text.font()->metrics();
  // 100 is the top of the box, half its height of 200; the ascent is per unit of font size, hence
  // the factor 50.
  EXPECT_NEAR(line.baselineY, 100.0f - m.ascent * 50.0f, 0.5f) << "first baseline one ascent below the top";
  EXPECT_GT(text.preferredWidth(), 0.0f);
  EXPECT_LT(text.preferredWidth(), 600.0f);
}

TEST_F(UiTextTest, LaysOutAgainOnlyWhenSomethingChanged) {
  text.text = "30:00";
  const auto first = text.layoutVersion();
  EXPECT_EQ(text.layoutVersion(), first) << "nothing changed";
  text.text = "29:98";
  EXPECT_GT(text.layoutVersion(), first);
  const auto afterText = text.layoutVersion();
  text.color = {1, 0, 1, 1};
  EXPECT_EQ(text.layoutVersion(), afterText) << "colour is not layout";
  label.getComponent<UiRect>()->sizeBeyondAnchors.x = 300.0f;
  EXPECT_GT(text.layoutVersion(), afterText) << "the box changed";
  const auto afterBox = text.layoutVersion();
  text.horizontalAlignment = HorizontalAlignment::right;
  EXPECT_GT(text.layoutVersion(), afterBox);
  EXPECT_NEAR(text.layout().lines[0].left + text.layout().lines[0].width, 150.0f, 0.5f) << "right edge of the box";
}

TEST_F(UiTextTest, WrapsInsideTheBoxWhenAsked) {
  label.getComponent<UiRect>()->sizeBeyondAnchors = {200, 400};
  text.text = "Hold to speed up and steer";
  text.fontSize = 40.0f;
  EXPECT_EQ(text.layout().lines.size(), 1u);
  text.wordWrap = true;
  EXPECT_GT(text.layout().lines.size(), 1u);
  for (const LaidOutLine& line : text.layout().lines) EXPECT_LE(line.width, 200.0f + 0.01f);
}

}  // namespace
}  // namespace engine
