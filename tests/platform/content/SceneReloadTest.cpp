// Scene loads by name: survivors keep living, everything else is replaced, and a survivor's
// duplicate brought in by the load destroys itself in its creation step.
#include <gtest/gtest.h>

#include "../core/TestComponents.h"
#include "TestContent.h"
#include "platform/content/ComponentRegistry.h"

namespace engine::test {
namespace {

// A single-instance component that survives scene loads, in the way the game controller does.
class TestKeeper : public TestRecorder {
  ENGINE_COMPONENT(TestKeeper, -110)
 public:
  static inline TestKeeper* instance = nullptr;
  int frames = 0;
  int starts = 0;
  void onCreate() override {
    TestRecorder::onCreate();
    // The first keeper claims the static pointer and marks its object to survive. A later one
    // finds the pointer taken and asks for its own object to be destroyed, leaving the first
    // untouched.
    if (!instance) {
      instance = this;
      sceneObject().keepAcrossLoads();
    } else {
      world().destroy(sceneObject());
    }
  }
  void onStart() override {
    TestRecorder::onStart();
    ++starts;
  }
  // Does not call the recorder's version, so no "Keeper.onFrame" appears in the step log; the
  // counter stands in for it.
  void onFrame() override { ++frames; }
  void onDestroy() override {
    TestRecorder::onDestroy();
    // The duplicate also runs this step. Without the comparison it would clear the pointer to the
    // surviving keeper.
    if (instance == this) instance = nullptr;
  }
};

// Reloads the active scene from its per-frame step when told to.
class TestReloader : public TestRecorder {
  ENGINE_COMPONENT(TestReloader, 0)
 public:
  static inline bool reloadNow = false;
  void onFrame() override {
    // The flag is cleared as it is read, so one request gives one reload and the reloader of the
    // new scene does not ask again.
    if (std::exchange(reloadNow, false)) world().loadScene(world().activeSceneName());
  }
};

}  // namespace
}  // namespace engine::test

// The scene text names its components by type, so both must be registered before a test loads it.
ENGINE_REGISTER_COMPONENT(engine::test::TestKeeper)
ENGINE_REGISTER_COMPONENT(engine::test::TestReloader)

namespace engine::test {
namespace {

using Steps = std::vector<std::string>;

const char* kPlay = R"({"objects": [
  {"name": "Keeper", "components": [{"type": "TestKeeper"}], "children": [{"name": "KeeperChild"}]},
  {"name": "Level", "components": [{"type": "TestReloader"}]}
]})";

struct Game {
  std::shared_ptr<ContentLibrary> content = ContentLibrary::fromText(
      R"({"startScene": "Play"})", {{"Play", kPlay}, {"Menu", R"({"objects": [{"name": "Menu"}]})"}}, {});
  TestWorld world;
  Game() {
    // The pointer is static, so it must be empty before the load; otherwise the first keeper would
    // take itself for a duplicate.
    TestKeeper::instance = nullptr;
    content->install(world);
    world.loadSceneNow("Play");
  }
  // The body runs before the members are destroyed, so the pointer is already null when the world
  // goes.
  ~Game() { TestKeeper::instance = nullptr; }
  std::vector<std::string> rootNames() const {
    std::vector<std::string> out;
    for (const SceneObject* o : world.roots()) out.push_back(o->name());
    return out;
  }
};

TEST(SceneReload, KeepsSurvivorsAndReplacesTheRest) {
  Game g;
  g.world.frame(0.02f);
  TestKeeper* keeper = TestKeeper::instance;
  ASSERT_NE(keeper, nullptr);
  Ref<SceneObject> keeperObject(keeper->sceneObject());
  Ref<SceneObject> oldLevel(*g.world.roots()[1]);
  EXPECT_EQ(keeper->frames, 1);

  TestReloader::reloadNow = true;
  // The reload is requested during this frame's onFrame, after the point where the frame takes up
  // loads.
  g.world.frame(0.02f);
  EXPECT_TRUE(oldLevel) << "the load waits for the next frame";
  EXPECT_EQ(keeper->frames, 2);
  steps().clear();

  g.world.frame(0.02f);
  EXPECT_FALSE(oldLevel) << "the rest of the scene is replaced";
  ASSERT_TRUE(keeperObject);
  EXPECT_EQ(TestKeeper::instance, keeper);
  EXPECT_EQ(keeper->frames, 3) << "the survivor keeps its state and keeps running";
  EXPECT_EQ(keeper->starts, 1);
  EXPECT_EQ(keeperObject->transform().childCount(), 1u) << "with its children";
  EXPECT_EQ(g.rootNames(), (Steps{"Keeper", "Level"})) << "one keeper: the duplicate is gone";
  EXPECT_EQ(g.world.activeSceneName(), "Play");

  // The old level went first, then the new scene was built: the duplicate ran its creation step,
  // destroyed itself and never started.
  EXPECT_EQ(steps(), (Steps{"Level.onDeactivate", "Level.onDestroy", "Keeper.onCreate", "Keeper.onActivate", "Level.onCreate",
                            "Level.onActivate", "Keeper.onDeactivate", "Keeper.onDestroy", "Level.onStart", "Keeper.onLateFrame",
                            "Level.onLateFrame"}));
  // Keeper, KeeperChild and Level: the duplicate's child went with it.
  EXPECT_EQ(g.world.objectCount(), 3u);
}

TEST(SceneReload, LoadingAnotherSceneKeepsSurvivorsToo) {
  Game g;
  g.world.frame(0.02f);
  g.world.loadScene("Menu");
  g.world.frame(0.02f);
  EXPECT_EQ(g.world.activeSceneName(), "Menu");
  EXPECT_EQ(g.rootNames(), (Steps{"Keeper", "Menu"}));
  g.world.loadScene("Play");
  g.world.frame(0.02f);
  // Coming back brings in another duplicate, which removes itself too. The survivor stays ahead of
  // the newly loaded roots.
  EXPECT_EQ(g.rootNames(), (Steps{"Keeper", "Level"}));
}

TEST(SceneReload, ABrokenOrUnknownSceneIsLoggedAndTheFrameGoesOn) {
  Game g;
  g.world.frame(0.02f);
  LogCapture log;
  g.world.loadScene("Nowhere");
  g.world.frame(0.02f);
  EXPECT_TRUE(log.contains("scene load failed: scenes/Nowhere.json: -: -: no scene named 'Nowhere'"))
      << ::testing::PrintToString(log.lines());
  ASSERT_NE(TestKeeper::instance, nullptr);
  // One frame before the failed load and one with it make 2.
  EXPECT_EQ(TestKeeper::instance->frames, 2) << "survivors still run";
}

TEST(SceneReload, OnlyRootsSurviveAndTheirWholeTreeWithThem) {
  Game g;
  SceneObject& keeper = *g.world.roots()[0];
  SceneObject& child = keeper.transform().child(0).sceneObject();
  child.keepAcrossLoads();  // marks its root
  EXPECT_TRUE(keeper.keepsAcrossLoads());
  // The mark is held by the root alone; the child survives as part of its tree.
  EXPECT_FALSE(child.keepsAcrossLoads());
}

}  // namespace
}  // namespace engine::test
