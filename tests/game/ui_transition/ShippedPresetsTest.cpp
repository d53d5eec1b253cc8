/*
 * Plays the transition presets from the game's real content on a bare element and checks position,
 * scale and alpha at chosen moments. ShippedPreset loads the content, adds an element and points
 * it at one preset; the tests then trigger states and step time. Changing a preset's timing or
 * amounts can therefore fail these tests without any change in code.
 */
#include <gtest/gtest.h>

#include "TransitionStage.h"
#include "game/ui_transition/UITransition.h"
#include "platform/content/ContentLibrary.h"
#include "platform/ui/UiGroup.h"

namespace Velmora::Quillet::Transition::test {
namespace {

using engine::Vec3;

// The transition presets the game's content ships, played on an element.
struct ShippedPreset {
  TransitionStage stage;
  std::shared_ptr<engine::ContentLibrary> content = engine::ContentLibrary::load(BR_SOURCE_DIR "/content");
  UITransition* element = nullptr;
  engine::UiGroup* group = nullptr;

  explicit ShippedPreset(const char* name) {
    content->install(stage.world);
    stage.world.time().largestStep = 1.0f;
    element = &stage.add("Element");
    group = &element->sceneObject().addComponent<engine::UiGroup>();
    // The stage gives each element its own standard tracks; they are emptied so that the preset
    // supplies what is played.
    element->m_TransitionData.m_AnimationDatas.clear();
    element->m_TransitionData.m_Preset = content->templateRoot(stage.world, name).getComponent<UITransitionPreset>();
  }
  // Twelve quarter-second frames are 3 s, enough for the one-shot transitions here to end.
  void settle() { stage.frames(12); }
};

TEST(ShippedPresets, EveryPresetHasAShowAndAHide) {
  for (const char* name : {"PanelTransition", "ButtonTransition", "BannerTransition", "PopTransition", "BadgeTransition"}) {
    ShippedPreset p(name);
    std::vector<State> states;
    for (const auto& list : p.element->m_TransitionData.animationDatas()) {
      states.push_back(list.m_State);
      EXPECT_FALSE(list.tweenDatas().empty()) << name;
    }
    EXPECT_NE(std::find(states.begin(), states.end(), State::Show), states.end()) << name;
    EXPECT_NE(std::find(states.begin(), states.end(), State::Hide), states.end()) << name;
  }
}

TEST(ShippedPresets, APanelRisesAndFadesInThenHidesBelow) {
  ShippedPreset p("PanelTransition");
  // Skip jumps to the hidden end state, so the rise below starts from a known place.
  p.element->Hide(PlayMode::Skip, 0, {});
  p.stage.frame();
  EXPECT_EQ(anchored(*p.element), Vec3(0, -400, 0));
  EXPECT_EQ(p.group->alpha, 0.0f);
  p.element->Show();
  p.stage.frame(0.1f);
  EXPECT_LT(anchored(*p.element).y, 0.0f);
  EXPECT_GT(anchored(*p.element).y, -400.0f);
  p.settle();
  EXPECT_EQ(anchored(*p.element), Vec3(0.0f));
  EXPECT_EQ(p.group->alpha, 1.0f);
  EXPECT_EQ(p.element->state, State::Idle);
}

TEST(ShippedPresets, AButtonShrinksWhilePressedAndPopsOnClick) {
  ShippedPreset p("ButtonTransition");
  p.element->Press(PlayDirection::Forward);
  p.settle();
  EXPECT_NEAR(p.element->transform().localScale().x, 0.92f, 1e-5f);
  // The forward press holds its shrunken scale; playing it in reverse is what brings the element
  // back to Idle.
  p.element->Press(PlayDirection::Reverse);
  p.settle();
  EXPECT_EQ(p.element->state, State::Idle);
  p.element->Click({});
  // Catches the pop near its height; a full quarter-second frame could step over it.
  p.stage.frame(0.08f);
  EXPECT_GT(p.element->transform().localScale().x, 1.05f);
  p.settle();
  EXPECT_NEAR(p.element->transform().localScale().x, 1.0f, 1e-5f);
}

TEST(ShippedPresets, ABannerPopsInAndPulsesWhileIdle) {
  ShippedPreset p("BannerTransition");
  p.element->Show(PlayMode::Replay, 0, {});
  p.stage.frame(0.35f);
  EXPECT_GT(p.element->transform().localScale().x, 1.0f) << "overshoots on the way in";
  // 0.35 s and two quarter seconds make 0.85 s, by which time the show must have ended.
  p.stage.frames(2);
  EXPECT_EQ(p.element->state, State::Idle);
  p.stage.frames(10);
  EXPECT_TRUE(p.element->isPlaying()) << "the idle pulse loops";
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test
