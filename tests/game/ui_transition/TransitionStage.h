/*
 * Gives transition tests a world with simple UI elements and known tracks. A test builds a
 * TransitionStage, adds elements that each receive the standard lists, and steps frames of round
 * length, so that expected values can be worked out by hand.
 */
#pragma once
#include <string>
#include <vector>

#include "TweenRig.h"
#include "game/ui_transition/UITransition.h"
#include "platform/core/World.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiRect.h"

namespace Velmora::Quillet::Transition::test {

inline UIAnimationData trackList(State state, std::vector<UITweenData> tracks) {
  UIAnimationData d;
  d.m_State = state;
  d.m_TweenDatas = std::move(tracks);
  return d;
}

// Half-second tracks: Show comes from 100 above, Hide leaves 300 below, Press shrinks, Click grows.
inline std::vector<UIAnimationData> standardLists() {
  return {trackList(State::Show, {track(PropertyType::Position, LoopMode::Once, 0.5f, 0.0f, {0, 100, 0})}),
          trackList(State::Hide, {track(PropertyType::Position, LoopMode::Once, 0.5f, 0.0f, {0, -300, 0})}),
          trackList(State::Press, {track(PropertyType::Scale, LoopMode::Once, 0.5f, 0.0f, {-0.2f, -0.2f, 0})}),
          trackList(State::Click, {track(PropertyType::Scale, LoopMode::Once, 0.5f, 0.0f, {0.5f, 0.5f, 0})})};
}

// UI objects with transitions in a world whose frames are a quarter second long.
struct TransitionStage {
  engine::World world;
  TransitionStage() {
    // Lets the long steps used here through whole.
    world.time().largestStep = 1.0f;
    // This queue is static and outlives a world, so entries left by an earlier test must not run
    // in this one.
    UITransition::m_DoOnNextUpdate.clear();
  }

  template <class T = UITransition>
  T& add(const std::string& name, engine::SceneObject* parent = nullptr, bool selectable = false) {
    engine::SceneObject& o = world.createObject(name, parent ? &parent->transform() : nullptr);
    o.addComponent<engine::UiRect>();
    if (selectable) o.addComponent<engine::Selectable>();
    // Added after the rect and the optional Selectable, so both are already on the object when the
    // transition arrives.
    T& t = o.addComponent<T>();
    t.m_TransitionData.m_AnimationDatas = standardLists();
    return t;
  }
  void frame(float dt = 0.25f) { world.frame(dt); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
};

// Needs a UiRect on the object, which add() provides; the reference lasts only as long as that
// component.
inline const engine::Vec3& anchored(const UITransition& t) { return t.getComponent<engine::UiRect>()->offsetFromAnchors; }

}  // namespace Velmora::Quillet::Transition::test
