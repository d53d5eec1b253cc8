/*
 * Draws one small scene, a panel with a text label inside it, through forEachUiQuad and checks the
 * collected quads for order, opacity and position. The expected box comes from the panel's own
 * screenRect(), so drawing and layout have to agree on the same pixels. The panel's group is then
 * faded out and the same world is walked again.
 */
#include "platform/ui/UiDrawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "UiTestScene.h"
#include "platform/ui/UiGroup.h"

namespace engine {
namespace {

using test::UiScene;

TEST(UiDrawing, ImagesAndGlyphsComeBackToFrontInScreenPixels) {
  UiScene scene(1440, 3200);
  SceneObject& panel = scene.add("Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0, 0}, {600, 200}});
  panel.addComponent<UiImage>().color = {0, 0, 1, 0.8f};
  panel.addComponent<UiGroup>().alpha = 0.5f;
  SceneObject& label = scene.add("Label", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0, 0}, {0, 0}}, &panel);
  UiText& text = label.addComponent<UiText>();
  text.text = "GO GO";
  text.fontSize = 80.0f;
  scene.add("Hidden", {}).addComponent<UiImage>();
  // Child 1 of the canvas is Hidden: Label hangs from Panel, so it takes no place among the
  // canvas's children.
  scene.canvas.transform().child(1).sceneObject().setActive(false);

  std::vector<UiQuad> quads;
  forEachUiQuad(scene.world, [&](const UiQuad& q) { quads.push_back(q); });
  ASSERT_EQ(quads.size(), 5u) << "the panel and four glyphs; the space and the inactive image draw nothing";
  EXPECT_FALSE(quads[0].glyph);
  // 0.8 from the image times 0.5 from the group on the same object.
  EXPECT_NEAR(quads[0].color.a, 0.4f, 1e-6f) << "its own group applies";
  const Rect box = panel.getComponent<UiRect>()->screenRect();
  EXPECT_NEAR(quads[0].corners[kBottomLeft].x, box.xMin(), 0.01f);
  EXPECT_NEAR(quads[0].corners[kTopRight].y, box.yMax(), 0.01f);
  for (std::size_t i = 1; i < quads.size(); ++i) {
    EXPECT_TRUE(quads[i].glyph);
    EXPECT_NEAR(quads[i].color.a, 0.5f, 1e-6f);
    for (const Vec2& c : quads[i].corners) {
      EXPECT_GE(c.x, box.xMin());
      EXPECT_LE(c.x, box.xMax());
      EXPECT_GE(c.y, box.yMin() - 1.0f);
      EXPECT_LE(c.y, box.yMax() + 1.0f);
    }
    // 80 units at 4/3 pixels per unit are about 107 pixels, so each glyph must be wider than 32.
    EXPECT_GT(quads[i].corners[kTopRight].x - quads[i].corners[kBottomLeft].x, 80.0f * 4.0f / 3.0f * 0.3f)
        << "glyphs are scaled to the screen";
  }

  panel.getComponent<UiGroup>()->alpha = 0.0f;
  // The callback only appends, so the five earlier quads would otherwise still be here.
  quads.clear();
  forEachUiQuad(scene.world, [&](const UiQuad& q) { quads.push_back(q); });
  EXPECT_TRUE(quads.empty()) << "a fully transparent panel draws nothing";
}

}  // namespace
}  // namespace engine
