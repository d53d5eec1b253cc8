/*
 * Checks that layer names become the right mask bits and that out-of-range numbers give none.
 */
#include <gtest/gtest.h>

#include "platform/physics/Layers.h"

namespace engine {
namespace {

TEST(LayerMasks, NameLayersThroughTheProjectSettings) {
  ProjectSettings settings;
  settings.layerNames[20] = "OtherCar";
  settings.layerNames[4] = "Puddles";
  EXPECT_EQ(layerMaskOf(settings, {"Default", "OtherCar"}), layerBit(0) | layerBit(20));
  EXPECT_EQ(layerMaskOf(settings, {kIgnoreRaycastLayerName}), layerBit(2));
  // Unknown and empty names add no bit, leaving only 1 << 4.
  EXPECT_EQ(layerMaskOf(settings, {"Puddles", "missing", ""}), layerBit(4));
  // Bit 2 is 4, and 0xFFFFFFFF - 4 = 0xFFFFFFFB.
  EXPECT_EQ(kAllLayers & ~layerMaskOf(settings, {kIgnoreRaycastLayerName}), 0xFFFFFFFBu);
}

TEST(LayerMasks, NumbersOutsideTheRangeHaveNoBit) {
  EXPECT_EQ(layerBit(31), 0x80000000u);
  // Shifting a 32-bit value by 32 or -1 is undefined, so zero needs a range check.
  EXPECT_EQ(layerBit(32), 0u);
  EXPECT_EQ(layerBit(-1), 0u);
  EXPECT_FALSE(isLayer(32));
  EXPECT_TRUE(isLayer(0));
}

}  // namespace
}  // namespace engine
