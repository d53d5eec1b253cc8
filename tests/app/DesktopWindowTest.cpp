// The game in a real window on a virtual X display: screenshots of play and a retry tap.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Image.h"
#include "XServer.h"
#include "app/Session.h"
#include "game/play/Manager.h"
#include "game/scene/GameScene.h"
#include "platform/core/System.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/render/RoadSurface.h"
#include "platform/render/ScreenFit.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace {

using apptest::Image;
using apptest::XServer;
using engine::Vec2;

constexpr int kWidth = 540, kHeight = 960;

// A scratch file under the test's own name, removed afterwards.
class TempFile {
 public:
  explicit TempFile(const std::string& suffix, const std::string& text = {}) : path_(apptest::tempFile(suffix, text)) {}
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A headless run of the shipped game at the window's size. Runs are deterministic, so what it
// shows at a frame is what the window shows at that frame.
class HeadlessTwin {
 public:
  explicit HeadlessTwin(const std::string& script, float step = 1.0f / 60.0f, Vec2 screen = {kWidth, kHeight}) {
    gametest::resetProcessState();  // a launch of its own
    app::Options options;
    options.screenWidth = static_cast<int>(screen.x);
    options.screenHeight = static_cast<int>(screen.y);
    options.step = step;
    options.input.input = script;
    session_ = std::make_unique<app::Session>(options);
    auto loads = std::make_unique<LoadCounter>();
    loads_ = loads.get();
    session_->world().addSystem(std::move(loads));
  }
  engine::World& world() { return session_->world(); }
  std::int64_t frame() const { return session_->world().time().frameCount; }
  void step() { session_->step(); }
  // Runs until `done` holds after a frame; false when it did not within `limit` frames.
  template <class F>
  bool runUntil(F&& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      step();
      if (done()) return true;
    }
    return false;
  }
  int sceneLoads() const { return loads_->count; }

 private:
  struct LoadCounter : engine::System {
    int count = 0;
    void sceneLoaded(engine::World&) override { ++count; }
  };
  std::unique_ptr<app::Session> session_;
  LoadCounter* loads_ = nullptr;
};

// The surface colour of the road the player's car rides.
engine::Color roadColor() {
  const engine::Path* path = Manager::instance->mainCarFollower->path.get();
  const auto* surface = path ? path->getComponent<engine::RoadSurface>() : nullptr;
  return surface ? surface->surfaceColor : engine::RoadStyle{}.surfaceColor;
}

// A lit pixel of the given colour: the same hue, brighter or darker by the light.
bool litShadeOf(const engine::Color& pixel, const engine::Color& base) {
  const float k = (pixel.r + pixel.g + pixel.b) / (base.r + base.g + base.b);
  if (k < 0.6f || k > 3.0f) return false;
  return apptest::colorDistance(pixel, {base.r * k, base.g * k, base.b * k, 1.0f}) < 0.06f;
}

// A touch of the tutorial, half a second in, in the middle of the road clear of every button.
constexpr const char* kTutorialTap = "0.5 down 270 750\n0.6 up\n";

std::string seconds(std::int64_t frame, float step) {
  // Just under the frame's end time, so the line takes effect on that frame.
  return std::to_string(static_cast<double>(frame) * step - 0.001);
}

std::string screenshot(const std::string& script, const std::string& file, std::int64_t frames, const std::string& more = "") {
  const auto run = apptest::runInWindow("--input '" + script + "' --screenshot '" + file + "' --frames " +
                                        std::to_string(frames) + " " + more);
  return run.status == 0 ? std::string() : "exit " + std::to_string(run.status) + ": " + run.output;
}

// When the first normal attempt after the tutorial tap, played without a finger, shows its
// game-over panel, and where its retry button is (frame 0 when it never does).
struct PanelShown {
  std::int64_t frame = 0;
  Vec2 button{0.0f};
  // Script lines tapping the button at frame `at`, lifting the finger `frames` later.
  std::string retryTap(std::int64_t at, float step, int frames) const {
    return seconds(at, step) + " down " + std::to_string(button.x) + " " + std::to_string(button.y) + "\n" +
           seconds(at + frames, step) + " up\n";
  }
};

PanelShown gameOverPanel(float step) {
  TempFile tap(".touches", kTutorialTap);
  HeadlessTwin twin(tap.path(), step);
  PanelShown shown;
  if (!twin.runUntil([] { return Manager::instance && Manager::instance->gameOverPanel->activeWithParents(); }, 90 * 20))
    return shown;
  shown.frame = twin.frame();
  const engine::Rect r = Manager::instance->gameOverRetryButton->getComponent<engine::UiRect>()->screenRect();
  shown.button = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  return shown;
}

TEST(DesktopWindow, Frame120OfANormalAttemptShowsTheRoadAndTheHudAndDiffersFromBeforeTheTouch) {
  REQUIRE_X_SERVER();
  constexpr float kStep = 1.0f / 60.0f;
  // Where the normal attempt begins, after the tutorial.
  std::int64_t normalStart = 0;
  {
    TempFile tap(".touches", kTutorialTap);
    HeadlessTwin twin(tap.path());
    ASSERT_TRUE(twin.runUntil([&] { return twin.sceneLoads() == 1; }, 30 * 60)) << "the tutorial never led into a normal attempt";
    normalStart = twin.frame();
  }
  // Half a second into the attempt the finger goes down, slides right and lifts.
  const std::int64_t touch = normalStart + 30;
  TempFile script(".touches", std::string(kTutorialTap) + seconds(touch, kStep) + " down 270 500\n" + seconds(touch + 30, kStep) +
                                  " move 420 500\n" + seconds(touch + 80, kStep) + " up\n");
  HeadlessTwin twin(script.path());
  ASSERT_TRUE(twin.runUntil([&] { return twin.frame() == normalStart + 120; }, 60 * 60));
  ASSERT_EQ(twin.sceneLoads(), 1);
  ASSERT_FALSE(Manager::instance->isTutorialMode) << "a normal attempt";
  const engine::UiText& hud = *Manager::instance->countdownText;
  ASSERT_TRUE(hud.sceneObject().activeWithParents());
  const engine::Rect hudRect = hud.getComponent<engine::UiRect>()->screenRect();
  const engine::Color hudColor = hud.renderColor();
  const engine::Color road = roadColor();

  TempFile before(".before.png"), after(".after.png");
  ASSERT_EQ(screenshot(script.path(), before.path(), touch - 1), "");
  ASSERT_EQ(screenshot(script.path(), after.path(), normalStart + 120), "");
  const Image first = Image::load(before.path()), shot = Image::load(after.path());
  ASSERT_EQ(shot.width, kWidth);
  ASSERT_EQ(shot.height, kHeight);
  ASSERT_EQ(first.width, kWidth);

  const engine::Rect screen{0, 0, kWidth, kHeight};
  const engine::Color corner = shot.at(0, 0);
  EXPECT_LT(shot.share(screen, [&](const engine::Color& c) { return apptest::colorDistance(c, corner) < 0.02f; }), 0.8)
      << "not one flat colour";
  EXPECT_GT(shot.share({0, 0, kWidth, kHeight / 2.0f}, [&](const engine::Color& c) { return litShadeOf(c, road); }), 0.15)
      << "the lower half shows the road";
  const double textPixels =
      shot.share(hudRect, [&](const engine::Color& c) { return apptest::colorDistance(c, hudColor) < 0.1f; });
  EXPECT_GT(textPixels, 0.03) << "the countdown is drawn where the UI puts it";
  EXPECT_LT(textPixels, 0.9) << "glyphs, not a filled box";
  EXPECT_GT(apptest::differingShare(first, shot, 0.1f), 0.05) << "the drive moved on after the touch";
}

TEST(DesktopWindow, ALandscapeWindowShowsTheWholePortraitGameBetweenBarsAtTheSides) {
  REQUIRE_X_SERVER();
  const Vec2 window{960, 540};
  const engine::ScreenFit fit = engine::fitPortrait(window, {1080, 1920});
  ASSERT_EQ(fit.area.width, 304.0f);
  ASSERT_EQ(fit.area.x, 328.0f);
  // The tutorial tap at the same place of the game as on a phone: the middle, low on the road.
  TempFile tap(".touches", "0.5 down 152 422\n0.6 up\n");
  std::int64_t normalStart = 0;
  engine::Rect hudRect;
  engine::Color hudColor;
  {
    HeadlessTwin twin(tap.path(), 1.0f / 60.0f, fit.gameSize());
    ASSERT_TRUE(twin.runUntil([&] { return twin.sceneLoads() == 1; }, 30 * 60)) << "the tutorial never led into a normal attempt";
    normalStart = twin.frame();
    ASSERT_TRUE(twin.runUntil([&] { return twin.frame() == normalStart + 60; }, 120));
    const engine::UiText& hud = *Manager::instance->countdownText;
    ASSERT_TRUE(hud.sceneObject().activeWithParents());
    hudRect = hud.getComponent<engine::UiRect>()->screenRect();
    hudColor = hud.renderColor();
  }
  ASSERT_GT(hudRect.width, 0.0f);
  EXPECT_LE(hudRect.xMax(), fit.area.width) << "the HUD is laid out inside the game's width";
  TempFile file(".png");
  ASSERT_EQ(screenshot(tap.path(), file.path(), normalStart + 60, "--window 960x540"), "");
  const Image shot = Image::load(file.path());
  ASSERT_EQ(shot.width, 960);
  ASSERT_EQ(shot.height, 540);
  const auto black = [](const engine::Color& c) { return c.r + c.g + c.b < 0.03f; };
  EXPECT_GT(shot.share({0, 0, fit.area.x, 540}, black), 0.999) << "a bar on the left";
  EXPECT_GT(shot.share({fit.area.xMax(), 0, 960 - fit.area.xMax(), 540}, black), 0.999) << "a bar on the right";
  EXPECT_LT(shot.share(fit.area, black), 0.05) << "the game fills its part";
  engine::Rect hudOnScreen = hudRect;
  hudOnScreen.x += fit.area.x;
  const double textPixels =
      shot.share(hudOnScreen, [&](const engine::Color& c) { return apptest::colorDistance(c, hudColor) < 0.1f; });
  EXPECT_GT(textPixels, 0.03) << "the countdown is where the game lays it out, shifted into the game's part";
}

// A window narrower than 9:16 (a 20:9 phone held upright) is all game: no bars at any edge.
TEST(DesktopWindow, ATallWindowIsFilledByTheGameWithoutBars) {
  REQUIRE_X_SERVER();
  const Vec2 window{432, 960};
  const engine::ScreenFit fit = engine::fitPortrait(window, {1080, 1920});
  ASSERT_EQ(fit.area.width, window.x);
  ASSERT_EQ(fit.area.height, window.y);
  TempFile file(".png");
  ASSERT_EQ(screenshot("autopilot", file.path(), 2, "--window 432x960"), "");
  const Image shot = Image::load(file.path());
  ASSERT_EQ(shot.width, 432);
  ASSERT_EQ(shot.height, 960);
  const auto black = [](const engine::Color& c) { return c.r + c.g + c.b < 0.03f; };
  const float w = window.x, h = window.y;
  EXPECT_LT(shot.share({0, 0, 8, h}, black), 0.01) << "the left edge";
  EXPECT_LT(shot.share({w - 8, 0, 8, h}, black), 0.01) << "the right edge";
  EXPECT_LT(shot.share({0, h - 8, w, 8}, black), 0.01) << "the top edge";
  EXPECT_LT(shot.share({0, 0, w, 8}, black), 0.01) << "the bottom edge";
}

TEST(DesktopWindow, ARetryTapOnTheGameOverPanelReloadsTheScene) {
  REQUIRE_X_SERVER();
  // A coarser step keeps the software-rendered run short; the twin uses the same one.
  constexpr float kStep = 1.0f / 20.0f;
  const PanelShown panel = gameOverPanel(kStep);
  ASSERT_GT(panel.frame, 0) << "the attempt never ended";
  const std::int64_t tap = panel.frame + 10;
  TempFile script(".touches", std::string(kTutorialTap) + panel.retryTap(tap, kStep, 2));
  TempFile trace(".trace.jsonl"), shot(".png");
  // With a screenshot the window draws only the last frame: the run is the game's, in the window.
  const auto run =
      apptest::runInWindow("--input '" + script.path() + "' --step " + std::to_string(kStep) + " --frames " +
                           std::to_string(tap + 20) + " --trace '" + trace.path() + "' --screenshot '" + shot.path() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("headless"), std::string::npos) << "ran in the window\n" << run.output;
  EXPECT_EQ(Image::load(shot.path()).width, kWidth) << "the window drew the frame after the retry";

  std::ifstream in(trace.path());
  std::vector<double> loads;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    if (j.value("type", "") == "scene") loads.push_back(j.at("t").get<double>());
  }
  ASSERT_EQ(loads.size(), 3u) << "the start, the normal attempt after the tutorial, and the retry";
  EXPECT_GT(loads[2], static_cast<double>(tap) * kStep - 0.01) << "the reload follows the tap";
}

// The game over's deep-red glow at the screen's edges: strong there while it shows.
double deepRedAtTheEdges(const Image& shot) {
  const auto deepRed = [](const engine::Color& c) { return c.r > 0.45f && c.g < 0.2f && c.b < 0.25f; };
  const float strip = 0.02f * static_cast<float>(shot.width);
  return 0.5 * (shot.share({0, 0, strip, static_cast<float>(shot.height)}, deepRed) +
                shot.share({static_cast<float>(shot.width) - strip, 0, strip, static_cast<float>(shot.height)}, deepRed));
}

TEST(DesktopWindow, AnAttemptRetriedWhileTheGameOverGlowShowsStartsWithoutIt) {
  REQUIRE_X_SERVER();
  constexpr float kStep = 1.0f / 20.0f;
  const PanelShown panel = gameOverPanel(kStep);
  ASSERT_GT(panel.frame, 0) << "the attempt never ended";
  // The long vibration comes a second after the loss and glows for 0.72 s and its fade: the tap
  // half a second into it.
  const std::int64_t tap = panel.frame + 30;
  TempFile script(".touches", std::string(kTutorialTap) + panel.retryTap(tap, kStep, 1));
  TempFile glowing(".glow.png"), after(".after.png");
  const std::string step = "--step " + std::to_string(kStep);
  ASSERT_EQ(screenshot(script.path(), glowing.path(), tap - 1, step), "");
  ASSERT_EQ(screenshot(script.path(), after.path(), tap + 5, step), "");
  EXPECT_GT(deepRedAtTheEdges(Image::load(glowing.path())), 0.6) << "the game over glows on its panel";
  EXPECT_LT(deepRedAtTheEdges(Image::load(after.path())), 0.05) << "the new attempt starts with the old glow";
}

}  // namespace
