#pragma once
#include "game/ui_transition/UIAnimationData.h"
#include "game/ui_transition/UIAnimationHelper.h"
#include "platform/core/Component.h"

namespace Velmora::Quillet::Transition {

// Plays one track list on its own object. Scene content can wire PlayForward, PlayReverse, Stop,
// Pause and Resume to UI events.
class UIAnimation : public engine::Component {
  ENGINE_COMPONENT(UIAnimation, 0)

 public:
  bool m_PlayOnAwake = false;
  bool m_IgnoreTimeScale = true;
  // The tracks played; its m_State is not used.
  UIAnimationData m_AnimationData;
  UIAnimationHelper helper;
  // Gates the late step.
  bool isPlaying = false;

  void Play(PlayDirection dir, PlayMode mode, Callback callback, float delay);
  void PlayForward();
  void PlayReverse();
  // Ends the play, restores the rest pose and drops the callback.
  void Stop();
  // Pause keeps the time slots and the callback, so Resume goes on where it stopped.
  void Pause();
  void Resume();

  void onCreate() override;
  void onLateFrame() override;
};

}  // namespace Velmora::Quillet::Transition
