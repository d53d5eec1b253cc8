/*
 * Decides whether a record plays its own tracks or those of a preset, and binds both types to
 * their content keys.
 */
#include "game/ui_transition/UIAnimationData.h"

#include "platform/content/ComponentRegistry.h"

namespace Velmora::Quillet::Transition {

const std::vector<UITweenData>& UIAnimationData::tweenDatas() const {
  // Reads the preset's list directly instead of calling its tweenDatas(), so presets that name
  // each other cannot recurse. The returned reference lives only as long as its owner.
  if (const UIAnimationPreset* preset = m_Preset.get()) return preset->m_AnimationData.m_TweenDatas;
  return m_TweenDatas;
}

void UIAnimationData::describe(engine::Fields<UIAnimationData>& f) {
  f.field("m_State", &UIAnimationData::m_State).formerName("m_Tag");
  f.field("m_Preset", &UIAnimationData::m_Preset);
  f.field("m_TweenDatas", &UIAnimationData::m_TweenDatas);
}

}  // namespace Velmora::Quillet::Transition

using Velmora::Quillet::Transition::UIAnimationPreset;
ENGINE_REGISTER_COMPONENT(UIAnimationPreset, [](engine::Fields<UIAnimationPreset>& f) {
  f.field("m_AnimationData", &UIAnimationPreset::m_AnimationData);
})
