#pragma once
#include <vector>

#include "game/ui_transition/TransitionTypes.h"
#include "game/ui_transition/UITweenData.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Velmora::Quillet::Transition {

class UIAnimationPreset;

// The tracks of one state. In content:
//   {"m_State": "Show", "m_Preset": "$PresetTemplate" or null,
//    "m_TweenDatas": [{"relative": true, "duration": 0.3, "delay": 0, "curve": [[0, 0], [1, 1]],
//                      "loop": "Once", "propertyType": "Position", "movement": [0, -200, 0]}]}
// Curves are keys [time, value] (straight segments) or [time, value, inTangent, outTangent]. Older
// content may still write "m_Tag" for m_State and "type" for propertyType.
struct UIAnimationData {
  // The state these tracks belong to (a transition picks its list by it; UIAnimation ignores it).
  State m_State = kNoState;
  // When set, the preset's tracks are played instead of the record's own.
  engine::Ref<UIAnimationPreset> m_Preset;
  std::vector<UITweenData> m_TweenDatas;

  // The preset's own tracks when the preset is set and still exists, else m_TweenDatas. A preset
  // whose data names another preset is not followed further.
  const std::vector<UITweenData>& tweenDatas() const;

  static void describe(engine::Fields<UIAnimationData>& f);
};

// A track list shared by several elements. In content it is a component on a template object,
// referenced as "$TemplateName"; it never runs.
class UIAnimationPreset : public engine::Component {
  ENGINE_COMPONENT(UIAnimationPreset, 0)

 public:
  UIAnimationData m_AnimationData;
};

}  // namespace Velmora::Quillet::Transition
