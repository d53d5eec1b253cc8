/*
 * Checks the UIAnimation component from two sides: built from scene text, and added in code to a
 * rig's element. The content tests validate the text, load it and read back the tracks, including
 * older key names, presets and error messages. The others drive Play, Pause, Resume and Stop and
 * look at the element after each world frame. The component updates its own helper as part of that
 * frame, so nothing here calls Update directly.
 */
#include "game/ui_transition/UIAnimation.h"

#include <gtest/gtest.h>

#include "TweenRig.h"
#include "platform/content/ActionList.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace Velmora::Quillet::Transition::test {
namespace {

using engine::Vec3;

constexpr const char* kProject = R"({"startScene": "Scene"})";

// A banner that slides down 200 over one second; tracks given in place or through a preset.
std::string bannerScene(const std::string& animationFields) {
  // The fields are pasted in after a comma, so they must be at least one complete JSON member with
  // no trailing comma. The closing brackets end the component, its list, the object, the object
  // list and the scene.
  return R"({"objects": [{"id": "banner", "name": "Banner", "components": [
      {"type": "UiRect", "offsetFromAnchors": [0, 0, 0]},
      {"type": "UIAnimation", )" +
         animationFields + "}]}]}";
}

const std::string kSlideTrack = R"({"duration": 1, "curve": [[0, 0], [1, 1]], "type": "Position", "movement": [0, -200, 0]})";

// Installs the content before the scene is asked for by name. The returned reference belongs to
// the world and is valid only as long as the object in it.
engine::SceneObject& load(engine::World& world, std::shared_ptr<engine::ContentLibrary> content) {
  content->install(world);
  world.loadSceneNow("Scene");
  return *world.roots().front();
}

TEST(UIAnimation, PlaysOnAwakeFromSceneDataWithTheFormerTrackKeys) {
  auto content = engine::ContentLibrary::fromText(
      kProject,
      {{"Scene",
        bannerScene(R"("m_PlayOnAwake": true, "m_AnimationData": {"m_Tag": "Show", "m_TweenDatas": [)" + kSlideTrack + "]}")}},
      {});
  ASSERT_TRUE(content->validate().empty());
  engine::World world;
  engine::SceneObject& banner = load(world, content);
  UIAnimation& anim = *banner.getComponent<UIAnimation>();
  EXPECT_EQ(anim.m_AnimationData.m_State, State::Show) << "read from the former key m_Tag";
  ASSERT_EQ(anim.m_AnimationData.m_TweenDatas.size(), 1u);
  EXPECT_EQ(anim.m_AnimationData.m_TweenDatas[0].propertyType, PropertyType::Position) << "read from the former key type";
  EXPECT_TRUE(anim.isPlaying);
  auto& rect = *banner.getComponent<engine::UiRect>();
  // The fourth frame lands on the end and the fifth finishes, which is why -200 appears twice
  // before isPlaying is false.
  for (float y : {-50.0f, -100.0f, -150.0f, -200.0f, -200.0f}) {
    world.frame(0.25f);
    EXPECT_FLOAT_EQ(rect.offsetFromAnchors.y, y);
  }
  EXPECT_FALSE(anim.isPlaying);
}

TEST(UIAnimation, APresetOnATemplateSuppliesTheTracks) {
  // The preset sits on a template that the scene names with a leading $. The record also has a
  // track of its own, moving x by 500, so a wrong choice would show as x = 250 after half a
  // second.
  const std::string preset = R"({"name": "SlidePreset", "components": [{"type": "UIAnimationPreset",
      "m_AnimationData": {"m_TweenDatas": [)" +
                             kSlideTrack + "]}}]}";
  auto content = engine::ContentLibrary::fromText(
      kProject, {{"Scene", bannerScene(R"("m_AnimationData": {"m_Preset": "$SlidePreset", "m_TweenDatas": [
          {"duration": 1, "curve": [[0, 0], [1, 1]], "propertyType": "Position", "movement": [500, 0, 0]}]})")}},
      {{"SlidePreset", preset}});
  ASSERT_TRUE(content->validate().empty());
  engine::World world;
  engine::SceneObject& banner = load(world, content);
  UIAnimation& anim = *banner.getComponent<UIAnimation>();
  ASSERT_TRUE(anim.m_AnimationData.m_Preset);
  anim.PlayForward();
  world.frame(0.25f);
  world.frame(0.25f);
  EXPECT_EQ(banner.getComponent<engine::UiRect>()->offsetFromAnchors, Vec3(0, -100, 0)) << "the preset's track, not the own one";

  // Once the preset is gone the record's own tracks play.
  world.destroyImmediate(anim.m_AnimationData.m_Preset->sceneObject());
  EXPECT_EQ(&anim.m_AnimationData.tweenDatas(), &anim.m_AnimationData.m_TweenDatas);
}

// The lookup goes one level deep: it takes the tracks stored in the named preset and ignores that
// preset's own m_Preset. The Scale track on inner must therefore not turn up.
TEST(UIAnimation, APresetNamingAnotherPresetIsNotFollowed) {
  engine::World world;
  engine::SceneObject& a = world.createObject("A");
  engine::SceneObject& b = world.createObject("B");
  UIAnimationPreset& outer = a.addComponent<UIAnimationPreset>();
  UIAnimationPreset& inner = b.addComponent<UIAnimationPreset>();
  inner.m_AnimationData.m_TweenDatas = {track(PropertyType::Scale)};
  outer.m_AnimationData.m_Preset = &inner;
  UIAnimationData data;
  data.m_Preset = &outer;
  EXPECT_TRUE(data.tweenDatas().empty()) << "the outer preset's own (empty) tracks";
}

TEST(UIAnimation, BadTracksAreReportedWithTheirField) {
  struct Case {
    const char* track;
    const char* message;
  };
  // Each track has exactly one mistake, since one error is expected for each. That is why the
  // cases about other fields still carry a curve with a key. A field given by its older key is
  // reported under that key, as with type.
  const Case cases[] = {
      {R"({"duration": 1, "propertyType": "Position"})", "m_AnimationData.m_TweenDatas[0]: a track needs a \"curve\""},
      {R"({"curve": [], "propertyType": "Position"})", "m_TweenDatas[0].curve: a track's curve needs at least one key"},
      {R"({"curve": [[0, 0]], "loop": "Bounce"})",
       "loop: unknown value 'Bounce' (one of: Once, Loop, DelayedLoop, PingPong, DelayedPingPong)"},
      {R"({"curve": [[0, 0]], "type": "Colour"})", "type: unknown value 'Colour'"},
      {R"({"curve": [[0, 0]], "speed": 2})", "speed: unknown field"},
  };
  for (const Case& c : cases) {
    auto content = engine::ContentLibrary::fromText(
        kProject, {{"Scene", bannerScene(std::string(R"("m_AnimationData": {"m_TweenDatas": [)") + c.track + "]}")}}, {});
    const auto errors = content->validate();
    ASSERT_EQ(errors.size(), 1u) << c.track;
    EXPECT_NE(errors.front().format().find(c.message), std::string::npos) << errors.front().format();
  }
}

// Puts the component on the rig's element. The helper, tracks, step and rate inherited from
// TweenRig belong to a separate evaluator that plays no part here, so tests advance with
// world.frame and read anim.helper.
struct AnimationRig : TweenRig {
  UIAnimation& anim = element.addComponent<UIAnimation>();
  AnimationRig() {
    anim.m_AnimationData.m_TweenDatas = {track(PropertyType::Position, LoopMode::Once, 1.0f, 0.0f, {0, -200, 0})};
  }
};

// The paused frame adds no time, so the rate is still 0.25 at Resume. Three more frames bring it
// to 1 and the fourth finishes, running the callback once.
TEST(UIAnimation, PauseKeepsTheTimeSlotsAndResumeGoesOn) {
  AnimationRig rig;
  int calls = 0;
  rig.anim.Play(
      PlayDirection::Forward, PlayMode::Replay, [&] { ++calls; }, 0.0f);
  rig.world.frame(0.25f);
  rig.anim.Pause();
  rig.world.frame(0.25f);
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -50.0f);
  rig.anim.Resume();
  for (int f = 0; f < 4; ++f) rig.world.frame(0.25f);
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -200.0f);
  EXPECT_EQ(calls, 1) << "the callback survived the pause";
  EXPECT_FALSE(rig.anim.isPlaying);
}

TEST(UIAnimation, StopRestoresTheRestPoseAndDropsTheCallback) {
  AnimationRig rig;
  rig.rect.offsetFromAnchors = {7, 0, 0};
  int calls = 0;
  rig.anim.Play(
      PlayDirection::Forward, PlayMode::Replay, [&] { ++calls; }, 0.0f);
  rig.world.frame(0.5f);
  rig.anim.Stop();
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(7, 0, 0));
  EXPECT_FALSE(rig.anim.isPlaying);
  // Runs well past the track's one second, so a callback that had survived Stop would have had
  // time to fire.
  for (int f = 0; f < 5; ++f) rig.world.frame(0.25f);
  EXPECT_EQ(calls, 0);
}

// PlayReverse keeps the current rate, so the first frame goes from 0.5 to 0.25 and y is -200 *
// 0.0625 = -12.5. A mirrored curve would give 1 - 0.75² = 0.4375, or -87.5. The eight further
// frames cover two whole loops.
TEST(UIAnimation, LoopsAreHonouredAndReverseIsNotMirrored) {
  AnimationRig rig;
  rig.anim.m_AnimationData.m_TweenDatas = {track(PropertyType::Position, LoopMode::Loop, 1.0f, 0.0f, {0, -200, 0}, easeIn())};
  rig.anim.helper.ResetTime(PlayDirection::Forward, 0.5f, 0.0f);
  rig.anim.PlayReverse();  // continues from 0.5 backwards
  rig.world.frame(0.25f);
  EXPECT_FLOAT_EQ(rig.anim.helper.m_Rates[0], 0.25f);
  EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, -200.0f * 0.25f * 0.25f) << "curve(t), not mirrored";
  for (int f = 0; f < 8; ++f) rig.world.frame(0.25f);
  EXPECT_TRUE(rig.anim.isPlaying) << "a loop plays until stopped";
}

TEST(UIAnimation, IgnoresTheTimeScaleByDefault) {
  for (const bool ignore : {true, false}) {
    AnimationRig rig;
    rig.anim.m_IgnoreTimeScale = ignore;
    rig.world.time().timeScale = 0.0f;
    rig.anim.PlayForward();
    rig.anim.helper.ResetTime(PlayDirection::Forward, 0.0f, 0.0f);
    rig.world.frame(0.25f);
    EXPECT_FLOAT_EQ(rig.rect.offsetFromAnchors.y, ignore ? -50.0f : 0.0f);
  }
}

// An action holds a component and a method name, so these strings are part of what scene data
// depends on: renaming an operation breaks content that calls it. Stop comes last and must also
// undo the movement of the frame in between.
TEST(UIAnimation, SceneContentCallsItsOperationsByName) {
  AnimationRig rig;
  auto call = [&](const char* method) { engine::ActionList{{{engine::Ref<engine::Component>(&rig.anim), method}}}.invoke(); };
  call("PlayForward");
  EXPECT_TRUE(rig.anim.isPlaying);
  rig.world.frame(0.25f);
  call("Pause");
  EXPECT_FALSE(rig.anim.isPlaying);
  call("Resume");
  EXPECT_TRUE(rig.anim.isPlaying);
  call("PlayReverse");
  EXPECT_EQ(rig.anim.helper.playDirection, PlayDirection::Reverse);
  call("Stop");
  EXPECT_FALSE(rig.anim.isPlaying);
  EXPECT_EQ(rig.rect.offsetFromAnchors, Vec3(0.0f));
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test
