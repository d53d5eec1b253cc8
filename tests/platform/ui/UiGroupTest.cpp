/*
 * Checks how group alphas combine along a chain of parents and how the result reaches what is
 * drawn. A table of chains is built into a fresh world each time, and a leaf below the last group
 * is read through uiAlpha() and the renderColor() of its image and text. A second test reads a
 * nested group's own effective alpha.
 */
#include "platform/ui/UiGroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace engine {
namespace {

struct GroupLevel {
  float alpha;
  bool enabled = true;
};

struct OpacityCase {
  const char* name;
  std::vector<GroupLevel> chain;  // root first; the last level holds the image
  float expected;
};

// Each level is limited to 0..1 before it is multiplied in: 1.5 then 0.5 gives 0.5, where limiting
// only the product would give 0.75.
TEST(UiGroup, OpacityMultipliesDownTheTree) {
  const OpacityCase cases[] = {
      {"no group", {}, 1.0f},
      {"one group", {{0.5f}}, 0.5f},
      {"nested groups multiply", {{0.5f}, {0.5f}, {0.8f}}, 0.2f},
      {"a disabled group counts for nothing", {{0.5f}, {0.0f, false}, {0.8f}}, 0.4f},
      {"an overshoot reads as opaque", {{1.5f}, {0.5f}}, 0.5f},
      {"an undershoot reads as transparent", {{-0.2f}, {1.0f}}, 0.0f},
  };
  for (const auto& c : cases) {
    World world;
    SceneObject* object = &world.createObject("Root");
    for (std::size_t i = 0; i < c.chain.size(); ++i) {
      // Level 0 goes on Root itself and later levels nest below it; an empty chain leaves Root
      // without a group.
      if (i > 0) object = &world.createObject("Level", &object->transform());
      auto& group = object->addComponent<UiGroup>();
      group.alpha = c.chain[i].alpha;
      group.setEnabled(c.chain[i].enabled);
    }
    SceneObject& leaf = world.createObject("Leaf", &object->transform());
    auto& image = leaf.addComponent<UiImage>();
    image.color = {1.0f, 0.5f, 0.25f, 0.5f};
    auto& text = leaf.addComponent<UiText>();
    text.color = {0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(uiAlpha(leaf), c.expected, 1e-6f) << c.name;
    // The image brings its own alpha of 0.5, so the nested case renders at 0.5 * 0.2 = 0.1, while
    // the text, at alpha 1, shows the bare factor.
    EXPECT_NEAR(image.renderColor().a, 0.5f * c.expected, 1e-6f) << c.name;
    EXPECT_EQ(image.renderColor().g, 0.5f) << c.name << ": only alpha changes";
    EXPECT_NEAR(text.renderColor().a, c.expected, 1e-6f) << c.name;
  }
}

TEST(UiGroup, EffectiveAlphaOfAGroupIncludesItsAncestors) {
  World world;
  SceneObject& panel = world.createObject("Panel");
  panel.addComponent<UiGroup>().alpha = 0.5f;
  SceneObject& row = world.createObject("Row", &panel.transform());
  auto& group = row.addComponent<UiGroup>();
  group.alpha = 0.6f;
  EXPECT_NEAR(group.effectiveAlpha(), 0.3f, 1e-6f);
  panel.getComponent<UiGroup>()->alpha = 1.0f;
  EXPECT_NEAR(group.effectiveAlpha(), 0.6f, 1e-6f) << "read live, nothing cached";
}

}  // namespace
}  // namespace engine
