// What the shipped play scene shows a player around the drive: one level number at a time, a
// level-up badge that pops in and goes away, a game-over panel that animates while the game is
// frozen, and a tutorial laid out around the car whose "TAP & HOLD" makes way for the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e/ShippedPlay.h"
#include "game/flow/GameManager.h"
#include "game/play/Manager.h"
#include "platform/core/Camera.h"
#include "platform/physics/PrimitiveMesh.h"
#include "platform/text/WorldText.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace e2e {
namespace {

using engine::SceneObject;

bool shown(const SceneObject& o) {
  return o.activeInHierarchy() && engine::uiAlpha(o) > 0.01f && o.transform().lossyScale().x > 0.05f;
}

// The numbers of every "Level N" / "LEVELN" text a player can see right now.
std::set<int> levelNumbersOnScreen(const engine::World& world) {
  static const std::regex level("level ?([0-9]+)", std::regex::icase);
  std::set<int> numbers;
  auto walk = [&](auto&& self, const SceneObject& o) -> void {
    if (!o.activeInHierarchy()) return;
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
  for (int f = 0; f < 10 && !play.manager().gameOverPanel->activeInHierarchy(); ++f) play.frame();
  ASSERT_TRUE(play.manager().gameOverPanel->activeInHierarchy());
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
    if (!badge.activeInHierarchy()) {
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
  const float restY = title.anchoredPosition.y;
  std::vector<float> alphas, buttonScales, titleYs;
  for (int f = 0; f < 60; ++f) {
    play.frame();
    ASSERT_EQ(play.scene.world.time().timeScale, 0.0f);
    alphas.push_back(engine::uiAlpha(panel));
    buttonScales.push_back(button.transform().localScale().x);
    titleYs.push_back(title.anchoredPosition.y);
  }
  EXPECT_LT(alphas.front(), 0.3f);
  EXPECT_EQ(alphas.back(), 1.0f);
  EXPECT_LT(buttonScales.front(), 0.1f);
  EXPECT_GT(*std::max_element(buttonScales.begin(), buttonScales.end()), 1.02f);
  EXPECT_EQ(buttonScales.back(), 1.0f);
  EXPECT_GT(titleYs.front(), restY + 100.0f);  // it drops in from above
  EXPECT_EQ(titleYs.back(), restY);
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

bool overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

TEST(ShippedScreen, TheTutorialHintIsLaidOutAroundTheCarNotAcrossIt) {
  ShippedPlay play(false);
  for (const char* part : {"HudCanvas/StartHint/HoldHint", "HudCanvas/StartHint/SlideHint",
                           "HudCanvas/StartHint/TapOverlay/TapBox"}) {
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

struct Bounds {
  engine::Vec3 min{1e9f};
  engine::Vec3 max{-1e9f};
};

// Where the letters of the start arch over the attempt's road are, in the world, as they are
// drawn (bent).
Bounds lettersOf(ShippedPlay& play, bool normal) {
  SceneObject& banner = play.find(normal ? "Roads/spline001/StartArch/Banner" : "Roads/spline000_tutorial/StartArch/Banner");
  const auto& text = *banner.getComponent<engine::WorldText>();
  Bounds b;
  for (int m = 0; m < text.subMeshCount(); ++m) {
    const auto& drawn = text.rendered(m);
    for (int i = 0; i < 4 * drawn.quadCount(); ++i) {
      const engine::Vec3 p = banner.transform().transformPoint(drawn.positions[static_cast<std::size_t>(i)]);
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
  }
  return b;
}

// The tallest share of the screen's height that one glyph of the arch's letters covers right now.
// A glyph reaching behind the camera can only be overhead: what of it is ahead must be above the
// top of the screen.
float tallestGlyphShare(ShippedPlay& play, bool normal, const engine::Camera& camera) {
  SceneObject& banner = play.find(normal ? "Roads/spline001/StartArch/Banner" : "Roads/spline000_tutorial/StartArch/Banner");
  const auto& text = *banner.getComponent<engine::WorldText>();
  float tallest = 0.0f;
  for (int m = 0; m < text.subMeshCount(); ++m) {
    const auto& drawn = text.rendered(m);
    for (int q = 0; q < drawn.quadCount(); ++q) {
      engine::Vec3 lo{1e9f}, hi{-1e9f};
      bool behind = false;
      for (int c = 0; c < 4; ++c) {
        const engine::Vec3 world = banner.transform().transformPoint(drawn.positions[static_cast<std::size_t>(4 * q + c)]);
        const engine::Vec3 p = camera.worldToScreenPoint(world);
        if (p.z <= 0.0f) {
          behind = true;
          continue;
        }
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      if (behind) {
        if (lo.y <= 1920.0f) return 1.0f;
        continue;
      }
      if (hi.x < 0.0f || lo.x > 1080.0f) continue;
      tallest = std::max(tallest, std::max(0.0f, std::min(hi.y, 1920.0f) - std::max(lo.y, 0.0f)) / 1920.0f);
    }
  }
  return tallest;
}

// The start arch reads as one the car drives under: its letters are on screen at the start, the
// car's roof passes below them and so does the camera, well clear, so the letters leave over the
// top of the screen instead of sweeping huge across the road.
TEST(ShippedScreen, TheStartArchIsOneTheCarAndTheCameraPassUnder) {
  for (bool normal : {false, true}) {
    ShippedPlay play(normal);
    const Bounds letters = lettersOf(play, normal);
    ASSERT_LT(letters.min.x, letters.max.x);
    const engine::Camera& camera = *engine::Camera::main();
    for (const engine::Vec3 corner : {letters.min, letters.max}) {
      const engine::Vec3 p = camera.worldToScreenPoint(corner);
      EXPECT_GT(p.z, 0.0f);
      EXPECT_GE(p.x, 0.0f);
      EXPECT_LE(p.x, 1080.0f);
      EXPECT_GE(p.y, 0.0f);
      EXPECT_LE(p.y, 1920.0f);
    }
    SceneObject& car = play.find("PlayerCar/Car/Body");
    bool roofPassed = false;
    bool cameraPassed = false;
    for (int f = 0; f < 120; ++f) {
      play.frame();
      const engine::Vec3 eye = camera.transform().position();
      const engine::Vec3 roof = car.transform().transformPoint({0.0f, 2.65f, 0.0f});
      if (roof.z > letters.min.z - 4.0f && roof.z < letters.max.z + 4.0f) {
        EXPECT_LT(roof.y, letters.min.y - 0.5f) << "frame " << f;
        roofPassed = true;
      }
      if (eye.z > letters.min.z - 4.0f && eye.z < letters.max.z + 4.0f) {
        EXPECT_LT(eye.y, letters.min.y - 5.0f) << "the camera comes close to the letters at frame " << f;
        cameraPassed = true;
      }
      EXPECT_LT(tallestGlyphShare(play, normal, camera), 0.08f) << "a letter fills the screen at frame " << f;
    }
    EXPECT_TRUE(roofPassed) << (normal ? "normal" : "tutorial");
    EXPECT_TRUE(cameraPassed) << (normal ? "normal" : "tutorial");
  }
}

}  // namespace
}  // namespace e2e
