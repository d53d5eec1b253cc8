// What the shipped play scene shows a player around the drive: one level number at a time, a
// level-up badge that pops in and goes away, a game-over panel that animates while the game is
// frozen, and a tutorial laid out around the car whose "TAP & HOLD" makes way for the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/DrawnOnScreen.h"
#include "e2e/ShippedPlay.h"
#include "game/flow/GameManager.h"
#include "game/play/Manager.h"
#include "platform/core/Camera.h"
#include "platform/render/SceneCollector.h"
#include "platform/shape/PrimitiveMesh.h"
#include "platform/text/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace e2e {
namespace {

using engine::SceneObject;

bool shown(const SceneObject& o) {
  return o.activeWithParents() && engine::uiAlpha(o) > 0.01f && o.transform().worldScale().x > 0.05f;
}

// The numbers of every "Level N" / "LEVELN" text a player can see right now.
std::set<int> levelNumbersOnScreen(const engine::World& world) {
  static const std::regex level("level ?([0-9]+)", std::regex::icase);
  std::set<int> numbers;
  auto walk = [&](auto&& self, const SceneObject& o) -> void {
    if (!o.activeWithParents()) return;
    if (const auto* text = o.getComponent<engine::UiText>(); text && shown(o))
      for (std::sregex_iterator m(text->text.begin(), text->text.end(), level), end; m != end; ++m)
        numbers.insert(std::stoi((*m)[1]));
    for (const engine::Transform* child : o.transform().children()) self(self, child->sceneObject());
  };
  for (const SceneObject* root : world.roots()) walk(walk, *root);
  return numbers;
}

std::string listed(const std::set<int>& numbers) {
  std::string out;
  for (int n : numbers) out += " " + std::to_string(n);
  return out;
}

// Frames in which a player sees the level numbers: they are never two at once.
void expectOneNumberFor(ShippedPlay& play, int frames, const char* when) {
  for (int f = 0; f < frames; ++f) {
    play.frame();
    const auto numbers = levelNumbersOnScreen(play.scene.world);
    ASSERT_LE(numbers.size(), 1u) << when << ", frame " << f << ":" << listed(numbers);
  }
}

void levelUp() {
  // As a ram or a hit by traffic of a higher tier does it.
  GameManager::GameManagerUtility::EndGame(true);
  GameManager::GameManagerUtility::StartNextGame();
}

void tap(ShippedPlay& play, const SceneObject& button) {
  const engine::Rect r = button.getComponent<engine::UiRect>()->screenRect();
  play.fingerDown(r.x + 0.5f * r.width, r.y + 0.5f * r.height);
  play.frame();
  play.fingerUp();
  play.frame();
}

void loseTheAttempt(ShippedPlay& play) {
  play.manager().isGameStarted = true;
  play.manager().countdownSeconds = 0.01f;
  for (int f = 0; f < 10 && !play.manager().gameOverPanel->activeWithParents(); ++f) play.frame();
  ASSERT_TRUE(play.manager().gameOverPanel->activeWithParents());
}

TEST(ShippedScreen, APlayerIsNeverShownTwoLevelNumbersAtOnce) {
  ShippedPlay play(false);
  expectOneNumberFor(play, 120, "in the tutorial");
  play.endTheTutorial();
  expectOneNumberFor(play, 300, "in the first level after the tutorial, with its level-up badge");
  EXPECT_EQ(levelNumbersOnScreen(play.scene.world), std::set<int>{2});
  // The header's zero-based index is still written, out of sight.
  EXPECT_EQ(play.manager().levelText->text, "LEVEL1");
  EXPECT_FALSE(shown(play.manager().levelText->sceneObject()));
  levelUp();
  expectOneNumberFor(play, 300, "after a level-up during the drive");
  EXPECT_EQ(levelNumbersOnScreen(play.scene.world), std::set<int>{3});
  loseTheAttempt(play);
  expectOneNumberFor(play, 60, "on the game-over panel");
  tap(play, play.manager().gameOverRetryButton->sceneObject());
  expectOneNumberFor(play, 300, "after a retry");
  EXPECT_EQ(levelNumbersOnScreen(play.scene.world), std::set<int>{2});
}

TEST(ShippedScreen, TheLevelUpBadgePopsInAndGoesAwayAgain) {
  ShippedPlay play(true);
  play.frames(600);  // the tutorial's own badge has come and gone
  SceneObject& badge = play.find("GameFlow/FlowCanvas/GameClearUI");
  levelUp();
  std::vector<float> scales, alphas;
  int shownFrames = 0;
  for (int f = 0; f < 6 * 60; ++f) {
    play.frame();
    if (!badge.activeWithParents()) {
      EXPECT_TRUE(scales.empty()) << "the badge left the screen by being switched off at frame " << f;
      continue;
    }
    scales.push_back(badge.transform().localScale().x);
    alphas.push_back(engine::uiAlpha(badge));
    if (shown(badge)) ++shownFrames;
  }
  ASSERT_FALSE(scales.empty()) << "no badge after the level-up";
  // In: from small and clear to full size and opaque, past full size on the way.
  EXPECT_LT(scales.front(), 0.5f);
  EXPECT_LT(alphas.front(), 0.5f);
  EXPECT_GT(*std::max_element(scales.begin(), scales.end()), 1.02f);
  EXPECT_EQ(*std::max_element(alphas.begin(), alphas.end()), 1.0f);
  // Out again: it shrinks and fades to nothing, and stays gone.
  EXPECT_LT(scales.back(), 0.7f);
  EXPECT_EQ(alphas.back(), 0.0f);
  EXPECT_GT(shownFrames, 90);   // long enough to read
  EXPECT_LT(shownFrames, 180);  // and then it goes
  EXPECT_GT(std::set<float>(scales.begin(), scales.end()).size(), 20u) << "it moves over the frames";
  EXPECT_EQ(play.find("GameFlow/FlowCanvas/GameClearUI/Title").getComponent<engine::UiText>()->text,
            play.find("GameFlow/FlowCanvas/GamePlayUI/LevelTitle").getComponent<engine::UiText>()->text);
}

TEST(ShippedScreen, TheLevelTitlePopsInWithEachLevel) {
  ShippedPlay play(true);
  play.frames(120);
  SceneObject& title = play.find("GameFlow/FlowCanvas/GamePlayUI/LevelTitle");
  EXPECT_EQ(title.transform().localScale().x, 1.0f);
  levelUp();
  play.frame();
  EXPECT_LT(title.transform().localScale().x, 0.5f);
  float largest = 0.0f;
  for (int f = 0; f < 30; ++f) {
    play.frame();
    largest = std::max(largest, title.transform().localScale().x);
  }
  EXPECT_GT(largest, 1.02f);
  EXPECT_EQ(title.transform().localScale().x, 1.0f);
  EXPECT_EQ(engine::uiAlpha(title), 1.0f);
}

TEST(ShippedScreen, TheGameOverPanelAnimatesWhileTheGameIsFrozen) {
  ShippedPlay play(true);
  play.frames(30);
  loseTheAttempt(play);
  SceneObject& panel = *play.manager().gameOverPanel;
  SceneObject& button = play.manager().gameOverRetryButton->sceneObject();
  const engine::UiRect& title = *play.find("HudCanvas/GameOverPanel/Title").getComponent<engine::UiRect>();
  const float restY = title.offsetFromAnchors.y;
  std::vector<float> alphas, buttonScales, titleYs;
  for (int f = 0; f < 60; ++f) {
    play.frame();
    ASSERT_EQ(play.scene.world.time().timeScale, 0.0f);
    alphas.push_back(engine::uiAlpha(panel));
    buttonScales.push_back(button.transform().localScale().x);
    titleYs.push_back(title.offsetFromAnchors.y);
  }
  EXPECT_LT(alphas.front(), 0.3f);
  EXPECT_EQ(alphas.back(), 1.0f);
  EXPECT_LT(buttonScales.front(), 0.1f);
  EXPECT_GT(*std::max_element(buttonScales.begin(), buttonScales.end()), 1.02f);
  EXPECT_EQ(buttonScales.back(), 1.0f);
  EXPECT_GT(titleYs.front(), restY + 100.0f);  // it drops in from above
  EXPECT_EQ(titleYs.back(), restY);
}

// The share of the screen's height one letter of the start arch's banner may cover at most: the
// most it does is as the camera passes over it, low on the screen for a few frames.
constexpr float kTallestLetter = 0.21f;

engine::DrawList drawnList(ShippedPlay& play) {
  engine::SceneCollector collector;
  engine::DrawList list;
  collector.collect(play.scene.world, list);
  return list;
}

// The screen rectangle the player's car covers, from the corners of what is drawn of it.
engine::Rect carOnScreen(ShippedPlay& play) {
  SceneObject& body = play.find("PlayerCar/Car/Body");
  const engine::Camera& camera = *engine::Camera::main();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  auto walk = [&](auto&& self, SceneObject& o) -> void {
    for (const auto& c : o.components())
      if (auto* mesh = dynamic_cast<engine::PrimitiveMesh*>(c.get()))
        for (int corner = 0; corner < 8; ++corner) {
          const engine::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
          const engine::Vec3 p = camera.worldToScreenPoint(o.transform().transformPoint(mesh->center + sign * mesh->size));
          x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    for (engine::Transform* child : o.transform().children()) self(self, child->sceneObject());
  };
  walk(walk, body);
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(ShippedScreen, TheTutorialHintIsLaidOutAroundTheCarNotAcrossIt) {
  ShippedPlay play(false);
  for (const char* part :
       {"HudCanvas/StartHint/HoldHint", "HudCanvas/StartHint/SlideHint", "HudCanvas/StartHint/TapOverlay/TapBox"}) {
    for (int f = 0; f < 3; ++f) {
      play.frames(20);
      const engine::Rect car = carOnScreen(play);
      SceneObject& hint = play.find(part);
      ASSERT_TRUE(shown(hint)) << part;
      const engine::Rect r = hint.getComponent<engine::UiRect>()->screenRect();
      EXPECT_FALSE(overlap(r, car)) << part << " at (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
                                    << ") covers the car at (" << car.x << ", " << car.y << ", " << car.width << ", "
                                    << car.height << ")";
    }
  }
}

TEST(ShippedScreen, TapAndHoldMakesWayWhileTheFingerIsHeldAndComesBackWhenItLifts) {
  ShippedPlay play(false);
  SceneObject& tapHint = play.find("HudCanvas/StartHint/TapOverlay/TapBox");
  play.frames(10);
  ASSERT_TRUE(shown(tapHint));
  play.fingerDown(540.0f, 1200.0f);
  play.frames(20);
  EXPECT_FALSE(shown(tapHint)) << "still there while the finger is held";
  EXPECT_TRUE(play.manager().isTap);
  play.touches->tracker.move(0, {800.0f, 1200.0f});  // sliding to steer
  play.frames(20);
  EXPECT_FALSE(shown(tapHint));
  play.fingerUp();
  play.frames(20);
  EXPECT_TRUE(shown(tapHint));
  EXPECT_EQ(engine::uiAlpha(tapHint), 1.0f);
  // A finger held still is the same.
  play.fingerDown(300.0f, 900.0f);
  play.frames(20);
  EXPECT_FALSE(shown(tapHint));
  play.fingerUp();
  play.frames(20);
  EXPECT_EQ(engine::uiAlpha(tapHint), 1.0f);
}

// The start arch of the attempt's road as it reaches the screen: its boxes and its banner's
// letters (the frame's only world-space text), projected as the renderer does.
struct ArchOnScreen {
  engine::Rect whole, left, right, beam, letters;
  bool lettersBehind = false;  // a letter reaches behind the camera
  float tallestLetter = 0.0f;  // the largest share of the screen's height one letter covers
};

ArchOnScreen archOnScreen(ShippedPlay& play, bool normal) {
  const std::string arch = normal ? "Roads/spline001/StartArch" : "Roads/spline000_tutorial/StartArch";
  engine::SceneCollector collector;
  engine::DrawList list;
  collector.collect(play.scene.world, list);
  ArchOnScreen a;
  a.whole = drawnShapes(list, play.find(arch));
  a.left = drawnShapes(list, play.find(arch + "/PostLeft"));
  a.right = drawnShapes(list, play.find(arch + "/PostRight"));
  a.beam = drawnShapes(list, play.find(arch + "/Beam"));
  const engine::Mat4 toClip = list.projection * list.view;
  engine::Vec2 lo{1e9f}, hi{-1e9f};
  for (std::size_t g = 0; g + 6 <= list.worldText.size(); g += 6) {
    engine::Vec2 glo{1e9f}, ghi{-1e9f};
    for (std::size_t v = g; v < g + 6; ++v) {
      const engine::Vec4 clip = toClip * engine::Vec4(list.worldText[v].position, 1.0f);
      if (clip.w <= 1e-4f) {
        a.lettersBehind = true;
        continue;
      }
      const engine::Vec2 p = (engine::Vec2(clip) / clip.w * 0.5f + 0.5f) * list.screenSize;
      glo = glm::min(glo, p), ghi = glm::max(ghi, p);
    }
    if (ghi.x < 0.0f || glo.x > list.screenSize.x || ghi.y < 0.0f || glo.y > list.screenSize.y) continue;
    lo = glm::min(lo, glo), hi = glm::max(hi, ghi);
    const float shown = std::min(ghi.y, list.screenSize.y) - std::max(glo.y, 0.0f);
    a.tallestLetter = std::max(a.tallestLetter, shown / list.screenSize.y);
  }
  if (lo.x <= hi.x) a.letters = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return a;
}

std::string text(const engine::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

struct ArchCase {
  bool normal;
  engine::Vec2 screen;
};

class StartArch : public ::testing::TestWithParam<ArchCase> {};

// The start arch reads as an arch at every screen shape: whole on screen at the start, two posts
// and the beam between them with the banner under it, clear of the tutorial's title; the car
// drives under it and the camera over it, so it never climbs behind the heads-up bar and its
// letters never fill the screen.
TEST_P(StartArch, IsWholeAtTheStartAndTheCarDrivesUnderItClearOfTheHud) {
  const auto [normal, screen] = GetParam();
  ShippedPlay play(normal, screen);
  const engine::Rect onScreen{0.0f, 0.0f, screen.x, screen.y};
  const ArchOnScreen start = archOnScreen(play, normal);
  EXPECT_TRUE(contains(onScreen, start.whole)) << "the arch at " << text(start.whole) << " is cut by the screen's edges";
  EXPECT_TRUE(contains(onScreen, start.letters)) << "the banner at " << text(start.letters);
  EXPECT_FALSE(start.lettersBehind);
  EXPECT_GT(start.whole.width, 0.4f * screen.x) << "big enough to read";
  EXPECT_GT(start.letters.height, 0.012f * screen.y) << "letters big enough to read";
  // Two posts at the sides, the beam across them, the banner between the posts under the beam.
  EXPECT_LT(start.left.xMax(), start.letters.xMin());
  EXPECT_GT(start.right.xMin(), start.letters.xMax());
  EXPECT_LE(start.beam.xMin(), start.left.xMax());
  EXPECT_GE(start.beam.xMax(), start.right.xMin());
  EXPECT_GT(start.left.height, 3.0f * start.beam.height) << "posts, not a floating sign";
  EXPECT_LT(start.letters.yMax(), start.beam.yMax());
  // The tutorial's title reads clear of it; in normal play the heads-up bar (and, under it, the
  // countdown) is above all of it.
  const engine::Rect title =
      drawnUiGlyphsIn(drawnList(play), play.find("HudCanvas/TutorialTitle").getComponent<engine::UiRect>()->screenRect());
  if (!normal) {
    ASSERT_GT(title.width, 0.0f);
    EXPECT_FALSE(overlap(title, start.whole)) << "TUTORIAL at " << text(title) << " over the arch at " << text(start.whole);
  }
  const engine::Rect header = play.find("HudCanvas/Header").getComponent<engine::UiRect>()->screenRect();
  ASSERT_EQ(play.find("HudCanvas/Header").activeWithParents(), normal);

  // The beam's underside and top, where the arch stands.
  const engine::SceneObject& arch =
      play.find(normal ? "Roads/spline001/StartArch/Beam" : "Roads/spline000_tutorial/StartArch/Beam");
  const auto& beamBox = *arch.getComponent<engine::PrimitiveMesh>();
  const engine::Vec3 up = arch.transform().up(), along = arch.transform().forward();
  const engine::Vec3 archAt = arch.transform().position();
  const float under = beamBox.center.y - 0.5f * beamBox.size.y, over = beamBox.center.y + 0.5f * beamBox.size.y;
  SceneObject& car = play.find("PlayerCar/Car/Body");
  const engine::Camera& camera = *engine::Camera::main();
  bool roofPassed = false, cameraPassed = false;
  float tallest = 0.0f;
  for (int f = 0; f < 240 && !cameraPassed; ++f) {
    play.frame();
    const ArchOnScreen now = archOnScreen(play, normal);
    if (normal && now.whole.width > 0.0f) {
      ASSERT_LT(now.whole.yMax(), header.yMin()) << "frame " << f << ": the arch reaches behind the heads-up bar";
    }
    if (now.letters.width > 0.0f) {
      ASSERT_LT(now.letters.yMax(), header.yMin()) << "frame " << f;
    }
    tallest = std::max(tallest, now.tallestLetter);
    const auto passing = [&](const engine::Vec3& p) { return std::fabs(glm::dot(p - archAt, along)) < 1.0f; };
    const engine::Vec3 roof = car.transform().transformPoint({0.0f, 2.65f, 0.0f});
    if (passing(roof)) {
      EXPECT_LT(glm::dot(roof - archAt, up), under - 4.0f) << "frame " << f << ": the roof well under the beam";
      roofPassed = true;
    }
    const engine::Vec3 eye = camera.transform().position();
    if (passing(eye)) {
      EXPECT_GT(glm::dot(eye - archAt, up), over + 4.0f) << "frame " << f << ": the camera well over the beam";
      cameraPassed = true;
    }
  }
  EXPECT_TRUE(roofPassed);
  EXPECT_TRUE(cameraPassed);
  EXPECT_LT(tallest, kTallestLetter) << "a letter of the banner fills the screen as the camera passes over it";
}

INSTANTIATE_TEST_SUITE_P(ModesAndShapes, StartArch,
                         ::testing::Values(ArchCase{false, {1080, 1920}}, ArchCase{false, {1080, 2400}},
                                           ArchCase{true, {1080, 1920}}, ArchCase{true, {1080, 2400}}),
                         [](const auto& info) {
                           return std::string(info.param.normal ? "normal" : "tutorial") + "_" +
                                  std::to_string(int(info.param.screen.x)) + "x" + std::to_string(int(info.param.screen.y));
                         });

}  // namespace
}  // namespace e2e
