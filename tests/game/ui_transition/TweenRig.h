#pragma once
#include <vector>

#include "game/ui_transition/UIAnimationHelper.h"
#include "game/ui_transition/UITweenData.h"
#include "platform/core/World.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace Velmora::Quillet::Transition::test {

using LoopMode = UITweenData::LoopMode;
using PropertyType = UITweenData::PropertyType;

inline UITweenData track(PropertyType type, LoopMode loop = LoopMode::Once, float duration = 1.0f, float delay = 0.0f,
                         engine::Vec3 movement = engine::Vec3(0.0f), engine::Curve curve = engine::Curve::linear(0, 0, 1, 1)) {
  UITweenData d;
  d.propertyType = type;
  d.loop = loop;
  d.duration = duration;
  d.delay = delay;
  d.movement = movement;
  d.curve = std::move(curve);
  return d;
}

// curve(t) = t², from Hermite keys with tangents 0 and 2.
inline engine::Curve easeIn() { return engine::Curve({{0, 0, 0, 0}, {1, 1, 2, 2}}); }

// One UI element (a free-standing rectangle, optionally with a group) and an evaluator driven
// frame by frame with the world's clock.
struct TweenRig {
  engine::World world;
  engine::SceneObject& element = world.createObject("Element");
  engine::UiRect& rect = element.addComponent<engine::UiRect>();
  UIAnimationHelper helper;
  std::vector<UITweenData> tracks;

  // Frames up to a second long, so a single step can cover half a track.
  TweenRig() { world.time().largestStep = 1.0f; }

  // Advances the clock by one frame of dt and updates the evaluator once.
  void step(float dt, bool evaluateReverse = false, bool onceOnly = false, bool ignoreTimeScale = true) {
    world.frame(dt);
    helper.Update(rect, tracks, ignoreTimeScale, evaluateReverse, onceOnly);
  }
  float rate(PropertyType type) const { return helper.m_Rates[static_cast<int>(type)]; }
};

}  // namespace Velmora::Quillet::Transition::test
