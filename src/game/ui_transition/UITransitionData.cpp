/*
 * Chooses between a transition's own track lists and those of a shared preset, and registers both
 * types' fields for content.
 */
#include "game/ui_transition/UITransitionData.h"

#include "platform/content/ComponentRegistry.h"

namespace Velmora::Quillet::Transition {

const std::vector<UIAnimationData>& UITransitionData::animationDatas() const {
  // Reads the preset's member directly instead of calling animationDatas on it, so presets that
  // refer to each other cannot recurse.
  if (const UITransitionPreset* preset = m_Preset.get()) return preset->m_TransitionData.m_AnimationDatas;
  return m_AnimationDatas;
}

void UITransitionData::describe(engine::Fields<UITransitionData>& f) {
  f.field("m_Preset", &UITransitionData::m_Preset);
  f.field("m_AnimationDatas", &UITransitionData::m_AnimationDatas);
}

}  // namespace Velmora::Quillet::Transition

using Velmora::Quillet::Transition::UITransitionPreset;
ENGINE_REGISTER_COMPONENT(UITransitionPreset, [](engine::Fields<UITransitionPreset>& f) {
  f.field("m_TransitionData", &UITransitionPreset::m_TransitionData);
})
