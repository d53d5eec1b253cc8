/*
 * Checks that creating the component shows its overlay at once, and that the overlay then
 * disappears together with its parent.
 */
#include "game/play/TapTutorialController.h"

#include <gtest/gtest.h>

#include "platform/core/World.h"

namespace {

TEST(TapTutorialController, ShowsTheOverlayWhenCreatedAndGoesAwayWithItsParent) {
  engine::World world;
  engine::SceneObject& hud = world.createObject("Hud");
  engine::SceneObject& overlay = world.createObject("TapOverlay", &hud.transform());
  overlay.setActive(false);
  {
    // Creation waits for the end of this scope, so tutorial is already assigned when the component
    // shows it.
    engine::World::DeferredCreation creation(world);
    hud.addComponent<TapTutorialController>().tutorial = &overlay;
  }
  EXPECT_TRUE(overlay.activeWithParents());
  world.frame(1.0f / 60.0f);
  EXPECT_TRUE(overlay.activeWithParents()) << "nothing in the game hides it";
  hud.setActive(false);
  EXPECT_FALSE(overlay.activeWithParents());
}

}  // namespace
