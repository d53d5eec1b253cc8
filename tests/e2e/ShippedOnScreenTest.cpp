// What of the shipped game reaches the screen around the drive, read from the draw list: the
// game-over panel's texts and button on a solid card with nothing of the frozen scene across
// them, no lives in the header, and a tutorial that waits for the player with a prompt that
// reads cleanly and keeps asking.
#include <gtest/gtest.h>

#include <algorithm>

#include "e2e/DrawnOnScreen.h"
#include "e2e/ShippedPlay.h"
#include "game/play/Manager.h"
#include "game/traffic/OtherCar3.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/vehicles/MainCar.h"
#include "platform/math/Color.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/render/SceneCollector.h"
#include "platform/shape/PrimitiveMesh.h"
#include "platform/ui/UiRect.h"

namespace e2e {
namespace {

engine::DrawList drawn(ShippedPlay& play) {
  engine::SceneCollector collector;
  engine::DrawList list;
  collector.collect(play.scene.world, list);
  return list;
}

engine::Rect grown(engine::Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

TEST(ShippedOnScreen, TheGameOverPanelShowsNothingOfTheFrozenSceneAcrossItsTextsAndButton) {
  ShippedPlay play(true);
  play.frames(30);
  // Labels alive when time runs out, where they rise over the car, under the panel.
  for (const char* text : {"-3sec", "-5sec", "+1sec"}) {
    play.mainCar().ShowText(text, engine::kMagenta, 1.0f, true);
    play.frames(12);
  }
  play.manager().isGameStarted = true;
  play.manager().countdownSeconds = 0.01f;
  play.frames(90);  // the panel has faded in, the game stands still
  ASSERT_TRUE(play.manager().gameOverPanel->activeWithParents());
  const engine::DrawList list = drawn(play);
  EXPECT_FALSE(drawnLabels(list).empty()) << "the frozen labels are still there, under the panel";
  const float margin = 0.01f * list.screenSize.y;
  int parts = 0;
  for (const char* path :
       {"HudCanvas/GameOverPanel/Title", "HudCanvas/GameOverPanel/RetryButton", "GameFlow/FlowCanvas/GameOverUI/Title"}) {
    const engine::Rect area = play.find(path).getComponent<engine::UiRect>()->screenRect();
    const engine::Rect letters = drawnUiGlyphsIn(list, area);
    ASSERT_GT(letters.width, 0.0f) << path << ": its text is drawn";
    // The button's face, or a text's letters, with a margin round them.
    const engine::Rect shown = std::string_view(path).ends_with("Button") ? area : letters;
    EXPECT_TRUE(opaqueBehind(list, grown(shown, margin))) << path << ": the frozen scene shows across it";
    ++parts;
  }
  EXPECT_EQ(parts, 3);
}

TEST(ShippedOnScreen, TheHeaderDrawsNoLivesThatNeverChange) {
  ShippedPlay play(true);
  play.frames(60);
  const engine::DrawList list = drawn(play);
  const engine::Rect header = play.find("HudCanvas/Header").getComponent<engine::UiRect>()->screenRect();
  ASSERT_GT(header.height, 0.0f);
  const engine::Rect rightHalf{header.x + 0.5f * header.width, header.y, 0.5f * header.width, header.height};
  int squares = 0;
  for (const SolidQuad& q : drawnSolidUi(list)) squares += contains(rightHalf, q.rect) && q.alpha > 0.01f ? 1 : 0;
  EXPECT_EQ(squares, 0) << "solid squares drawn at the header's right, where hearts stood";
}

// The solid quad drawn right under the "TAP & HOLD" letters: the prompt's box.
engine::Rect tapBox(const engine::DrawList& list, const engine::Rect& letters) {
  engine::Rect best{};
  for (const SolidQuad& q : drawnSolidUi(list))
    if (contains(q.rect, letters) && (best.width == 0.0f || q.rect.width < best.width)) best = q.rect;
  return best;
}

TEST(ShippedOnScreen, AnIdleTutorialWaitsWithAPromptThatReadsCleanlyAndKeepsAsking) {
  ShippedPlay play(false);
  engine::SceneObject& text = play.find("HudCanvas/StartHint/TapOverlay/TapBox/TapText");
  const engine::Path& road = *play.playerFollower().path;
  const int cars = static_cast<int>(play.generator().generateCenterPoint->transform().children().size());
  ASSERT_EQ(cars, 10);
  float smallest = 1e9f, largest = 0.0f;
  int framesLarge = 0, framesSmall = 0;
  for (int frame = 0; frame < 50 * 60; ++frame) {
    play.frame();
    // Nothing happens without the player: no label, no vibration, the same ten cars ahead.
    ASSERT_FALSE(play.manager().isGameStarted) << "frame " << frame;
    ASSERT_EQ(play.manager().crashTotalCount, 0) << "frame " << frame << ": the idle car reached the traffic";
    ASSERT_EQ(play.manager().damageCount, 0) << "frame " << frame;
    ASSERT_EQ(static_cast<int>(play.generator().generateCenterPoint->transform().children().size()), cars);
    ASSERT_LT(play.playerFollower().distance(), road.length()) << "frame " << frame;
    if (frame % 6 != 0) continue;
    const engine::DrawList list = drawn(play);
    const engine::Rect letters = drawnUiGlyphsIn(list, text.getComponent<engine::UiRect>()->screenRect());
    ASSERT_GT(letters.width, 0.0f) << "frame " << frame << ": the prompt is drawn";
    // On a box the road's centre line cannot show through.
    ASSERT_TRUE(opaqueBehind(list, letters)) << "frame " << frame;
    const float width = tapBox(list, letters).width;
    smallest = std::min(smallest, width);
    largest = std::max(largest, width);
    if (frame > 40 * 60) {
      framesLarge += width > 1.08f * smallest ? 1 : 0;
      framesSmall += width < 1.02f * smallest ? 1 : 0;
    }
  }
  EXPECT_TRUE(road.closed) << "the tutorial's road goes round, as the normal one does";
  EXPECT_GT(largest, 1.1f * smallest) << "the prompt pulses";
  EXPECT_GT(framesLarge, 5) << "and still does after 40 s of waiting";
  EXPECT_GT(framesSmall, 5);
}

// Every shape of the shipped scene with a corner on screen, short of the fog's end, is in the draw
// list: leaving shapes out of view never leaves out one the player would see.
TEST(ShippedOnScreen, EveryShapeReachingTheScreenIsDrawn) {
  for (const engine::Vec2 screen : {engine::Vec2{1080, 1920}, engine::Vec2{1080, 2400}, engine::Vec2{540, 960}}) {
    ShippedPlay play(true, screen);
    play.fingerDown(0.6f * screen.x, 0.3f * screen.y);
    int seen = 0, culled = 0;
    for (int round = 0; round < 6; ++round) {
      play.frames(45);
      const engine::DrawList list = drawn(play);
      const engine::Mat4 toClip = list.projection * list.view;
      auto walk = [&](auto&& self, const engine::SceneObject& o) -> void {
        if (!o.activeWithParents()) return;
        for (const auto& c : o.components()) {
          const auto* mesh = dynamic_cast<const engine::PrimitiveMesh*>(c.get());
          if (!mesh) continue;
          bool reaches = false;
          for (int corner = 0; corner < 8 && !reaches; ++corner) {
            const engine::Vec3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
            const engine::Vec3 p = o.transform().transformPoint(mesh->center + sign * mesh->size);
            const engine::Vec4 clip = toClip * engine::Vec4(p, 1.0f);
            reaches = clip.w > 0.3f && std::fabs(clip.x) < clip.w && std::fabs(clip.y) < clip.w &&
                      glm::length(p - list.cameraPosition) < list.fogEnd;
          }
          const engine::Vec3 centre = o.transform().transformPoint(mesh->center);
          const auto& drawnShapes = list.instances(mesh->shape);
          const bool isDrawn = std::any_of(drawnShapes.begin(), drawnShapes.end(), [&](const engine::MeshInstance& m) {
            return glm::length(engine::Vec3(m.model[3]) - centre) < 1e-3f && m.color == mesh->color;
          });
          if (reaches) {
            ++seen;
            EXPECT_TRUE(isDrawn) << o.path() << " is on screen but left out of the draw list";
          } else if (!isDrawn) {
            ++culled;
          }
        }
        for (const engine::Transform* child : o.transform().children()) self(self, child->sceneObject());
      };
      for (const engine::SceneObject* root : play.scene.world.roots()) walk(walk, *root);
    }
    EXPECT_GT(seen, 200) << "shapes on screen over the drive";
    EXPECT_GT(culled, 50) << "and shapes out of view, left out";
  }
}

}  // namespace
}  // namespace e2e
