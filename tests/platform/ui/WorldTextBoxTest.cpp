#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/text/WorldText.h"
#include "platform/ui/UiRect.h"

namespace engine {
namespace {

TEST(WorldTextBox, AUiRectOnTheObjectSuppliesTheTextBox) {
  World world;
  SceneObject& label = world.createObject("Label");
  UiRect& box = label.addComponent<UiRect>();
  box.sizeBeyondAnchors = {12, 6};
  WorldText& text = label.addComponent<WorldText>();
  text.setText("+1sec");
  text.setTextRect({0, 0, 1, 1});
  EXPECT_EQ(text.textRect(), (Rect{-6, -3, 12, 6})) << "the rectangle wins over the text's own";
  text.rebuild();
  EXPECT_EQ(text.mesh().rect(), (Rect{-6, -3, 12, 6}));
  EXPECT_FALSE(text.changedSinceBuild());

  box.sizeBeyondAnchors.x = 20.0f;
  EXPECT_TRUE(text.changedSinceBuild()) << "resizing the box is a change of the text";
  world.frame(1.0f / 60.0f);
  EXPECT_EQ(text.mesh().rect(), (Rect{-10, -3, 20, 6})) << "shown in the new box";
  text.rebuild();
  EXPECT_FALSE(text.changedSinceBuild());
}

TEST(WorldTextBox, ARectAddedOrRemovedLaterTakesOverOrHandsBackTheBox) {
  World world;
  SceneObject& label = world.createObject("Label");
  WorldText& text = label.addComponent<WorldText>();
  text.setText("GO");
  text.setTextRect({0, 0, 8, 2});
  text.rebuild();
  EXPECT_FALSE(text.changedSinceBuild());

  UiRect& box = label.addComponent<UiRect>();
  box.sizeBeyondAnchors = {4, 4};
  EXPECT_EQ(text.textRect(), (Rect{-2, -2, 4, 4})) << "a rectangle added later supplies the box";
  EXPECT_TRUE(text.changedSinceBuild());
  text.rebuild();
  EXPECT_FALSE(text.changedSinceBuild());

  world.destroy(box);
  world.frame(1.0f / 60.0f);
  EXPECT_EQ(text.textRect(), (Rect{0, 0, 8, 2})) << "without it the text's own box is back";
  EXPECT_TRUE(text.changedSinceBuild()) << "the rectangle went at the end of the frame, after the text's late step";
  world.frame(1.0f / 60.0f);
  EXPECT_EQ(text.mesh().rect(), (Rect{0, 0, 8, 2})) << "the next late step lays the text out in it";
}

}  // namespace
}  // namespace engine
