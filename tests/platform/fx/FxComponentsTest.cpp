/*
 * Checks lights, audio players and particle effects as they come out of scene and template data.
 * JSON text is loaded into a test world, components are looked up by object name or cloned from
 * the template, and frames are stepped by hand to watch an effect burst, move and end. Bad values
 * must stop the load with an error that names the field. The last test reads the field lists from
 * the component registry.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentWorld.h"
#include "platform/content/Instantiate.h"
#include "platform/core/World.h"
#include "platform/fx/AudioPlayer.h"
#include "platform/fx/Light.h"
#include "platform/fx/ParticleEffect.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

constexpr float kFrame = 1.0f / 60.0f;

// Later tests rely on two details here: the car's scale of 2, which must reach the particles below
// it, and playOnActivate being false on Held.
const char* kScene = R"({"objects": [
  {"id": "car", "name": "Car", "scale": [2, 2, 2], "components": [
    {"type": "Light", "color": [1, 0.2, 0.1, 1], "intensity": 3.5, "range": 12},
    {"type": "AudioPlayer", "clip": "GameClear", "volume": 0.5}]},
  {"id": "held", "name": "Held", "components": [{"type": "ParticleEffect", "playOnActivate": false, "count": 3}]}
]})";

const char* kSparkTemplate = R"({"name": "Spark", "components": [
  {"type": "ParticleEffect", "count": 12, "lifetime": 0.5, "speed": 6, "color": [1, 1, 0, 1], "size": 0.2}]})";

// Loads the scene in the constructor, so a test starts with its objects ready and a bad scene
// throws before there is an FxWorld. spark dereferences the look-up at once, so the template must
// keep a ParticleEffect on its root.
struct FxWorld : test::ContentWorld {
  explicit FxWorld(const char* scene = kScene) : ContentWorld({{"Fx", scene}}, {{"Spark", kSparkTemplate}}) { load("Fx"); }
  ParticleEffect& spark(Transform* parent) {
    return *instantiate(content->templateRoot(world, "Spark"), parent).getComponent<ParticleEffect>();
  }
};

TEST(FxComponents, SceneDataReachesLightAndAudioPlayer) {
  FxWorld fx;
  const Light* light = fx.find("Car").getComponent<Light>();
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->color, (Color{1.0f, 0.2f, 0.1f, 1.0f}));
  EXPECT_FLOAT_EQ(light->intensity, 3.5f);
  EXPECT_FLOAT_EQ(light->range, 12.0f);
  AudioPlayer* audio = fx.find("Car").getComponent<AudioPlayer>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->clip, "GameClear");
  audio->play();
  EXPECT_FALSE(audio->isPlaying());
}

TEST(FxComponents, ClonedEffectBurstsAtOnceAndFollowsItsParent) {
  FxWorld fx;
  Transform& car = fx.find("Car").transform();
  ParticleEffect& effect = fx.spark(&car);
  EXPECT_TRUE(effect.isPlaying());
  ASSERT_EQ(effect.particles().size(), 12u);
  EXPECT_FLOAT_EQ(effect.particles()[0].size, 0.2f);

  // Particles burst at the origin of the effect, so frames must pass before their distance from it
  // is above 0.
  fx.world.frame(kFrame);
  fx.world.frame(kFrame);
  // Local space: the renderer carries the particles with the car, scale included.
  const float local = glm::length(effect.particles()[0].position);
  EXPECT_GT(local, 0.0f);
  car.setPosition({10.0f, 0.0f, 0.0f});
  const Vec3 world = effect.transform().transformPoint(effect.particles()[0].position);
  // The car's uniform scale of 2 doubles the distance from its new position, whichever way the
  // particle flew.
  EXPECT_NEAR(glm::length(world - Vec3(10.0f, 0.0f, 0.0f)), 2.0f * local, 1e-4f);
}

TEST(FxComponents, EffectRunsOnScaledTimeAndEndsAfterItsLifetime) {
  FxWorld fx;
  ParticleEffect& effect = fx.spark(nullptr);
  fx.world.frame(kFrame);  // starts
  const Vec3 before = effect.particles()[0].position;
  fx.world.time().timeScale = 0.0f;
  for (int i = 0; i < 60; ++i) fx.world.frame(kFrame);
  EXPECT_EQ(effect.particles()[0].position, before);
  fx.world.time().timeScale = 1.0f;
  // The starting frame and these 29 make 30 frames of 1/60, the lifetime of 0.5. The 60 frames at
  // scale 0 must not have aged the effect.
  for (int i = 0; i < 29 && effect.isPlaying(); ++i) fx.world.frame(kFrame);
  EXPECT_FALSE(effect.isPlaying());
  EXPECT_TRUE(effect.particles().empty());
}

TEST(FxComponents, EffectWaitsForPlayWhenNotPlayingOnActivateAndStopsOnDeactivate) {
  FxWorld fx;
  SceneObject& held = fx.find("Held");
  ParticleEffect& effect = *held.getComponent<ParticleEffect>();
  EXPECT_FALSE(effect.isPlaying());
  effect.play();
  EXPECT_EQ(effect.particles().size(), 3u);
  held.setActive(false);
  EXPECT_FALSE(effect.isPlaying());
}

TEST(FxComponents, ReactivatedEffectBurstsAgain) {
  FxWorld fx;
  ParticleEffect& effect = fx.spark(nullptr);
  for (int i = 0; i < 60; ++i) fx.world.frame(kFrame);
  ASSERT_FALSE(effect.isPlaying());
  // The burst comes from the change to active, so the object has to be switched off first. No
  // frame runs afterwards, which is why the first particle is still at x = 0.
  effect.sceneObject().setActive(false);
  effect.sceneObject().setActive(true);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_FLOAT_EQ(effect.particles()[0].position.x, 0.0f);
}

TEST(FxComponents, OutOfRangeSceneDataIsALoadErrorNamingTheField) {
  struct Case {
    const char* component;
    const char* field;
  };
  const Case table[] = {
      {R"({"type": "ParticleEffect", "count": -1})", "count"}, {R"({"type": "ParticleEffect", "lifetime": -0.5})", "lifetime"},
      {R"({"type": "ParticleEffect", "size": -1})", "size"},   {R"({"type": "Light", "range": -2})", "range"},
      {R"({"type": "Light", "intensity": -1})", "intensity"},  {R"({"type": "AudioPlayer", "volume": -1})", "volume"}};
  for (const Case& c : table) {
    const std::string scene = std::string(R"({"objects": [{"name": "Bad", "components": [)") + c.component + "]}]}";
    try {
      // The constructor is expected to throw, so the line after it is reached only when a bad
      // value was accepted.
      FxWorld fx(scene.c_str());
      ADD_FAILURE() << c.component << " loaded";
    } catch (const ContentErrors& e) {
      ASSERT_EQ(e.errors().size(), 1u) << c.component;
      EXPECT_THAT(e.errors()[0].field, HasSubstr(c.field));
      EXPECT_THAT(e.errors()[0].message, HasSubstr("must be at least 0"));
    }
  }
}

TEST(FxComponents, TypesDescribeTheirSceneDataOnce) {
  const auto names = [](const char* type) {
    std::vector<std::string> out;
    // The result of find is dereferenced at once, so type must be a registered name. ElementsAre
    // below also fixes the order and rejects an extra field or one listed twice.
    for (const auto& f : ComponentRegistry::instance().find(type)->fields) out.push_back(f.name);
    return out;
  };
  EXPECT_THAT(names("ParticleEffect"),
              ::testing::ElementsAre("count", "lifetime", "speed", "color", "size", "gravity", "playOnActivate"));
  EXPECT_THAT(names("Light"), ::testing::ElementsAre("color", "intensity", "range"));
  EXPECT_THAT(names("AudioPlayer"), ::testing::ElementsAre("clip", "volume"));
}

}  // namespace
}  // namespace engine
