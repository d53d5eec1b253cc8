// The game in a real window on a virtual X display: screenshots of play and a retry tap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "Image.h"
#include "XServer.h"
#include "app/Session.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/render/RoadSurface.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace {

using apptest::Image;
using apptest::XServer;

constexpr int kWidth = 540, kHeight = 960;

#define REQUIRE_X_SERVER()                                                            \
  if (!XServer::shared().running()) GTEST_SKIP() << XServer::shared().whyNot();

// A scratch file under the test's own name, removed afterwards.
class TempFile {
 public:
  explicit TempFile(const std::string& suffix, const std::string& text = {}) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = ::testing::TempDir() + info->name() + "_" + std::to_string(::getpid()) + suffix;
    if (!text.empty()) std::ofstream(path_) << text;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// What the play scene looks like, read from a headless run of the same content and input:
// the runs are deterministic, so it stands where the window shows it.
struct SceneFacts {
  engine::Rect hudText;
  engine::Color hudTextColor;
  engine::Color roadColor;
};

// The first object, depth first, for which `test` holds; active objects only.
template <class F>
engine::SceneObject* findActive(engine::SceneObject& o, F& test) {
  if (!o.activeInHierarchy()) return nullptr;
  if (test(o)) return &o;
  for (engine::Transform* child : o.transform().children())
    if (engine::SceneObject* found = findActive(child->sceneObject(), test)) return found;
  return nullptr;
}
template <class F>
engine::SceneObject* findActive(engine::World& world, F&& test) {
  for (engine::SceneObject* root : world.roots())
    if (engine::SceneObject* found = findActive(*root, test)) return found;
  return nullptr;
}

// The surface colour of the road the player's car rides.
engine::Color roadColorOf(engine::World& world) {
  engine::SceneObject* rider = findActive(world, [](engine::SceneObject& o) {
    auto* follower = o.getComponent<engine::PathFollower>();
    return follower && follower->path;
  });
  const engine::RoadSurface* surface = rider ? rider->getComponent<engine::PathFollower>()->path->getComponent<engine::RoadSurface>() : nullptr;
  return surface ? surface->surfaceColor : engine::RoadStyle{}.surfaceColor;
}

SceneFacts factsAfter(const std::string& content, const std::string& script, int frames, const std::string& hudText) {
  app::Options options;
  options.contentDir = content;
  options.screenWidth = kWidth;
  options.screenHeight = kHeight;
  options.input.input = script;
  app::Session session(options);
  for (int i = 0; i < frames; ++i) session.step();
  SceneFacts facts;
  engine::SceneObject* text = findActive(session.world(), [&](engine::SceneObject& o) { return o.name() == hudText; });
  if (!text) throw std::runtime_error("no active HUD text " + hudText);
  facts.hudText = text->getComponent<engine::UiRect>()->screenRect();
  facts.hudTextColor = text->getComponent<engine::UiText>()->renderColor();
  facts.roadColor = roadColorOf(session.world());
  return facts;
}

// A lit pixel of the given colour: the same hue, brighter or darker by the light.
bool litShadeOf(const engine::Color& pixel, const engine::Color& base) {
  const float k = (pixel.r + pixel.g + pixel.b) / (base.r + base.g + base.b);
  if (k < 0.6f || k > 3.0f) return false;
  return apptest::colorDistance(pixel, {base.r * k, base.g * k, base.b * k, 1.0f}) < 0.06f;
}

struct PlayScene {
  std::string content;
  std::string hudText;  // name of a heads-up text object
};
const PlayScene kPlay{BR_TEST_FIXTURES "/content/drive", "CountdownText"};

// The finger goes down half a second in, steers right, lifts.
constexpr const char* kDriveScript = "0.5 down 270 300\n1.0 move 420 300\n1.6 up\n";

TEST(DesktopWindow, ScreenshotOfPlayShowsTheRoadAndTheHudAndChangesAfterTheTouch) {
  REQUIRE_X_SERVER();
  TempFile script(".touches", kDriveScript);
  TempFile before(".before.png"), after(".after.png");
  // Frame 29 ends at 29/60 s, just before the touch; frame 120 is two seconds in.
  for (const auto& [file, frames] : {std::pair{&before, 29}, std::pair{&after, 120}}) {
    const auto run = apptest::runInWindow("--content '" + kPlay.content + "' --input '" + script.path() + "' --screenshot '" +
                                          file->path() + "' --frames " + std::to_string(frames));
    ASSERT_EQ(run.status, 0) << run.output;
  }
  const Image first = Image::load(before.path()), shot = Image::load(after.path());
  ASSERT_FALSE(shot.empty());
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  ASSERT_EQ(first.width, kWidth);

  const engine::Rect screen{0, 0, kWidth, kHeight};
  const engine::Color corner = shot.at(0, 0);
  EXPECT_LT(shot.share(screen, [&](const engine::Color& c) { return apptest::colorDistance(c, corner) < 0.02f; }), 0.8)
      << "not one flat colour";

  const SceneFacts facts = factsAfter(kPlay.content, script.path(), 120, kPlay.hudText);
  const double road = shot.share({0, 0, kWidth, kHeight / 2.0f}, [&](const engine::Color& c) { return litShadeOf(c, facts.roadColor); });
  EXPECT_GT(road, 0.15) << "the lower half shows the road";

  const double textPixels =
      shot.share(facts.hudText, [&](const engine::Color& c) { return apptest::colorDistance(c, facts.hudTextColor) < 0.1f; });
  EXPECT_GT(textPixels, 0.03) << "the HUD text is drawn where the UI puts it";
  EXPECT_LT(textPixels, 0.9) << "glyphs, not a filled box";

  EXPECT_GT(apptest::differingShare(first, shot, 0.1f), 0.02) << "the drive moved on after the touch";
}

}  // namespace
