/*
 * Drives one UIAnimationHelper from a component: Play arms it, each late frame advances it with
 * the current track list, and Stop resets it. The isPlaying flag here is a gate of its own, copied
 * from the helper after Play and Update, while Pause and Resume change only the gate.
 */
#include "game/ui_transition/UIAnimation.h"

#include "platform/content/ComponentRegistry.h"

namespace Velmora::Quillet::Transition {

void UIAnimation::Play(PlayDirection dir, PlayMode mode, Callback callback, float delay) {
  helper.Play(dir, mode, std::move(callback), delay);
  isPlaying = helper.isPlaying();
}

void UIAnimation::PlayForward() { Play(PlayDirection::Forward, PlayMode::Play, {}, 0.0f); }
void UIAnimation::PlayReverse() { Play(PlayDirection::Reverse, PlayMode::Play, {}, 0.0f); }

void UIAnimation::Stop() {
  helper.Stop(false);
  isPlaying = false;
}

void UIAnimation::Pause() { isPlaying = false; }
// Does not ask whether a pause came before: after Stop it lets the late step run the tracks
// forward from rate 0.
void UIAnimation::Resume() { isPlaying = true; }

void UIAnimation::onCreate() {
  if (m_PlayOnAwake) Play(PlayDirection::Forward, PlayMode::Play, {}, 0.0f);
}

void UIAnimation::onLateFrame() {
  if (!isPlaying) return;
  // Loop modes are honoured and the curve is never mirrored, in both directions.
  helper.Update(*this, m_AnimationData.tweenDatas(), m_IgnoreTimeScale, false, false);
  // Copied after Update has run the finish callback, so a callback that calls Play again keeps the
  // gate open.
  isPlaying = helper.isPlaying();
}

}  // namespace Velmora::Quillet::Transition

using Velmora::Quillet::Transition::UIAnimation;
ENGINE_REGISTER_COMPONENT(UIAnimation, [](engine::Fields<UIAnimation>& f) {
  f.field("m_PlayOnAwake", &UIAnimation::m_PlayOnAwake);
  f.field("m_IgnoreTimeScale", &UIAnimation::m_IgnoreTimeScale);
  f.field("m_AnimationData", &UIAnimation::m_AnimationData);
  f.method("PlayForward", &UIAnimation::PlayForward)
      .method("PlayReverse", &UIAnimation::PlayReverse)
      .method("Stop", &UIAnimation::Stop)
      .method("Pause", &UIAnimation::Pause)
      .method("Resume", &UIAnimation::Resume);
})
