#pragma once
#include <vector>

#include "game/ui_transition/UIAnimationData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Velmora::Quillet::Transition {

class UITransitionPreset;

// The track lists of one transition, one per state, told apart by their m_State. In content:
//   {"m_Preset": "$PresetTemplate" or null, "m_AnimationDatas": [{"m_State": "Show", ...}, ...]}
struct UITransitionData {
  engine::Ref<UITransitionPreset> m_Preset;
  std::vector<UIAnimationData> m_AnimationDatas;

  // The preset's own lists when the preset is set and still exists, else m_AnimationDatas; one
  // level only.
  const std::vector<UIAnimationData>& animationDatas() const;

  static void describe(engine::Fields<UITransitionData>& f);
};

// Track lists shared by several transitions: a component on a template object, referenced as
// "$TemplateName"; it never runs.
class UITransitionPreset : public engine::Component {
  ENGINE_COMPONENT(UITransitionPreset, 0)

 public:
  UITransitionData m_TransitionData;
};

}  // namespace Velmora::Quillet::Transition
