// The frame loop passes over components whose class has no per-frame or late step of its own;
// a class that adds one, even without an identity of its own, still gets it every frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/World.h"

namespace engine {
namespace {

int frames = 0, lateFrames = 0;

class Quiet : public Component {
  ENGINE_COMPONENT(Quiet, 0)
};
class LateOnly : public Component {
  ENGINE_COMPONENT(LateOnly, 0)
 public:
  void onLateFrame() override { ++lateFrames; }
};
// Shares Quiet's identity, which says Quiet has no steps.
class NoisyQuiet : public Quiet {
 public:
  void onFrame() override { ++frames; }
  void onLateFrame() override { ++lateFrames; }
};
// Inherits LateOnly's late step and adds a per-frame one under an identity of its own.
class BothFromBase : public LateOnly {
  ENGINE_COMPONENT(BothFromBase, 0)
 public:
  void onFrame() override { ++frames; }
};

TEST(FrameSteps, EveryComponentWithAStepGetsItEveryFrameWhateverItsClassDeclares) {
  World world;
  SceneObject& o = world.createObject("O");
  o.addComponent<Quiet>();
  o.addComponent<LateOnly>();
  o.addComponent<NoisyQuiet>();
  o.addComponent<BothFromBase>();
  frames = lateFrames = 0;
  world.frame(0.02f);  // starts them
  frames = lateFrames = 0;
  for (int i = 0; i < 3; ++i) world.frame(0.02f);
  EXPECT_EQ(frames, 2 * 3) << "NoisyQuiet and BothFromBase";
  EXPECT_EQ(lateFrames, 3 * 3) << "LateOnly, NoisyQuiet and BothFromBase";
  EXPECT_FALSE(Quiet::staticType().hasFrame);
  EXPECT_TRUE(LateOnly::staticType().hasLateFrame);
  EXPECT_FALSE(LateOnly::staticType().hasFrame);
  EXPECT_TRUE(BothFromBase::staticType().hasFrame && BothFromBase::staticType().hasLateFrame);
}

std::vector<std::string> calls;

class Early : public Component {
  ENGINE_COMPONENT(Early, -10)
 public:
  void onFrame() override { calls.push_back("early"); }
};
// Switches the earlier one on from inside the pass over the per-frame list.
class Switcher : public Component {
  ENGINE_COMPONENT(Switcher, 0)
 public:
  Early* early = nullptr;
  void onFrame() override {
    calls.push_back("switcher");
    if (early && !early->enabled()) early->setEnabled(true);
  }
};
class Late : public Component {
  ENGINE_COMPONENT(Late, 10)
 public:
  void onFrame() override { calls.push_back("late"); }
};

TEST(FrameSteps, AComponentSwitchedOnDuringTheFrameStepsFromTheNextFrameAndNoOtherRunsTwiceOrIsSkipped) {
  World world;
  SceneObject& o = world.createObject("O");
  Early& early = o.addComponent<Early>();
  Switcher& switcher = o.addComponent<Switcher>();
  o.addComponent<Late>();
  world.frame(0.02f);  // starts them
  early.setEnabled(false);
  switcher.early = &early;
  calls.clear();
  world.frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"switcher", "late"}));
  calls.clear();
  world.frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"early", "switcher", "late"}));
}

}  // namespace
}  // namespace engine
