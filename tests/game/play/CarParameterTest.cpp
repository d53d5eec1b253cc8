/*
 * Checks that each preset of the static car parameters writes all ten values. A marker is put into
 * every value before a preset is applied, so one that it skips shows up instead of keeping what
 * the preset before it wrote. The fixture restores the defaults afterwards, because the values are
 * shared by the whole process.
 */
#include <gtest/gtest.h>

#include <array>

#include "game/play/Manager.h"

namespace {

using P = Manager::CarParameter;

// The order here is the column order of the preset table below; change both together.
std::array<float, 10> current() {
  return {P::initSpeed, P::maxSpeed1, P::maxSpeed2, P::accSpeed1, P::accSpeed2,
          P::minSpeed1, P::minSpeed3, P::minSpeed4, P::moveMaxX,  P::moveXSpeed};
}

// The marker must be a number that no preset uses. A value added to current() has to be added here
// as well, or a skipped write could go unnoticed.
void scramble() {
  for (float* f : {&P::initSpeed, &P::maxSpeed1, &P::maxSpeed2, &P::accSpeed1, &P::accSpeed2, &P::minSpeed1, &P::minSpeed3,
                   &P::minSpeed4, &P::moveMaxX, &P::moveXSpeed})
    *f = -999.0f;
}

struct Preset {
  const char* name;
  void (*apply)();
  std::array<float, 10> values;
};

class CarParameterTest : public ::testing::Test {
 protected:
  void TearDown() override { P::SetForDefaultParameter(); }
};

TEST_F(CarParameterTest, EachPresetOverwritesAllTenValues) {
  const Preset presets[] = {
      {"default", P::SetForDefaultParameter, {100, 130, 140, 80, 20, 100, 40, 100, 14, 7.5f}},
      {"tutorial 1", P::SetForTutorialParameter1, {0, 40, 40, 80, 20, 30, 40, 100, 14, 7.5f}},
      {"tutorial 2", P::SetForTutorialParameter2, {100, 100, 100, 80, 20, 100, 40, 100, 14, 7.5f}},
      {"tutorial 3", P::SetForTutorialParameter3, {100, 120, 120, 80, 20, 100, 40, 100, 5.5f, 7.5f}},
  };
  for (const Preset& p : presets) {
    scramble();
    p.apply();
    EXPECT_EQ(current(), p.values) << p.name;
  }
}

}  // namespace
