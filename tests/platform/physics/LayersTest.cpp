#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/physics/Layers.h"

namespace engine {
namespace {

TEST(LayerTable, HasTheConventionalNamesAndLooksThemUp) {
  LayerTable layers;
  EXPECT_EQ(layers.layerFromName("Default"), 0);
  EXPECT_EQ(layers.layerFromName("Ignore Raycast"), 2);
  EXPECT_EQ(layers.layerFromName(kIgnoreRaycastLayerName), 2);
  EXPECT_EQ(layers.layerFromName("No Such Layer"), -1);
  EXPECT_EQ(layers.layerFromName(""), -1);  // unnamed layers are not found by an empty name
  layers.setName(20, "OtherCar");
  EXPECT_EQ(layers.layerFromName("OtherCar"), 20);
  EXPECT_EQ(layers.name(20), "OtherCar");
  EXPECT_EQ(layers.name(40), "");
}

TEST(LayerTable, MasksLeaveOutUnknownNames) {
  LayerTable layers;
  EXPECT_EQ(layers.maskOf("Default", "Ignore Raycast"), layerBit(0) | layerBit(2));
  EXPECT_EQ(layers.maskOf("Water", "missing"), layerBit(4));
  EXPECT_EQ(kAllLayers & ~layers.maskOf(kIgnoreRaycastLayerName), 0xFFFFFFFBu);
}

TEST(LayerTable, MatrixStaysSymmetric) {
  LayerTable layers;
  EXPECT_TRUE(layers.collides(19, 20));
  layers.setCollides(19, 20, false);
  EXPECT_FALSE(layers.collides(19, 20));
  EXPECT_FALSE(layers.collides(20, 19));
  EXPECT_TRUE(layers.collides(19, 19));
  EXPECT_EQ(layers.collisionMask(20), kAllLayers & ~layerBit(19));
  layers.setCollides(20, 19, true);
  EXPECT_TRUE(layers.collides(19, 20));
  layers.setCollides(31, 31, false);
  EXPECT_FALSE(layers.collides(31, 31));
  EXPECT_EQ(layers.collisionMask(31), kAllLayers & ~layerBit(31));
}

TEST(LayerTable, RejectsLayersOutsideTheRange) {
  LayerTable layers;
  EXPECT_FALSE(layers.collides(-1, 0));
  EXPECT_FALSE(layers.collides(0, 32));
  EXPECT_THROW(layers.setCollides(0, 32, true), std::out_of_range);
  EXPECT_THROW(layers.setName(-1, "x"), std::out_of_range);
}

}  // namespace
}  // namespace engine
