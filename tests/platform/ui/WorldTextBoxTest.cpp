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
  box.sizeDelta = {12, 6};
  WorldText& text = label.addComponent<WorldText>();
  text.setText("+1sec");
  text.setTextRect({0, 0, 1, 1});
  EXPECT_EQ(text.textRect(), (Rect{-6, -3, 12, 6})) << "the rectangle wins over the text's own";
  text.rebuild();
  EXPECT_EQ(text.mesh().rect(), (Rect{-6, -3, 12, 6}));
  EXPECT_FALSE(text.havePropertiesChanged());

  box.sizeDelta.x = 20.0f;
  EXPECT_TRUE(text.havePropertiesChanged()) << "resizing the box is a change of the text";
  world.frame(1.0f / 60.0f);
  EXPECT_EQ(text.mesh().rect(), (Rect{-10, -3, 20, 6})) << "shown in the new box";
  text.rebuild();
  EXPECT_FALSE(text.havePropertiesChanged());
}

}  // namespace
}  // namespace engine
