// The screen UI is walked from its canvases only: the walk must still meet every rectangle a
// walk of the whole hierarchy would, in the same order, as canvases come, go, move and nest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/UiTraversal.h"

namespace engine {
namespace {

using test::RectSetup;
using test::UiScene;

// What the walk must give: every object of the whole hierarchy with a rectangle that hangs
// from a canvas, in hierarchy order, skipping what is inactive.
void wholeHierarchy(const SceneObject& o, bool parentPlaced, std::vector<std::string>& out) {
  if (!o.activeItself()) return;
  bool placed = false;
  if (o.getComponent<UiRect>()) {
    placed = parentPlaced || o.getComponent<UiCanvas>();
    if (placed) out.push_back(o.name());
  }
  for (const Transform* child : o.transform().children()) wholeHierarchy(child->sceneObject(), placed, out);
}

struct Scene : UiScene {
  std::vector<std::string> expected() {
    std::vector<std::string> out;
    for (const SceneObject* root : world.roots()) wholeHierarchy(*root, false, out);
    return out;
  }
  std::vector<std::string> walked() {
    std::vector<std::string> out;
    forEachScreenRect(world, [&](UiRect& r, const UiPlacement&, const UiPlacement*) { out.push_back(r.sceneObject().name()); });
    return out;
  }
  SceneObject& canvasAt(const std::string& name, Transform* parent) {
    SceneObject& o = world.createObject(name, parent);
    o.addComponent<UiRect>();
    o.addComponent<UiCanvas>();
    return o;
  }
  // Placed as the UI system places it: a rectangle's pivot in its parent's box.
  void expectPlaced(SceneObject& o, const std::string& what) {
    const UiRect& rect = *o.getComponent<UiRect>();
    EXPECT_EQ(o.transform().localPosition(), rect.localPositionIn(rect.parentRect()->rect())) << what;
  }
};

const RectSetup kCorner{{0, 1}, {0, 1}, {0, 1}, {20, -40, 0}, {300, 120}};

TEST(UiCanvasRoots, TheWalkMeetsWhatAWalkOfTheWholeHierarchyMeetsAsCanvasesComeGoMoveAndNest) {
  Scene s;
  s.add("Panel", kCorner);
  s.world.createObject("Scenery").addComponent<UiRect>();  // free-standing: never screen UI
  SceneObject& holder = s.world.createObject("Holder");
  SceneObject& first = s.world.createObject("First", &holder.transform());
  SceneObject& second = s.world.createObject("Second", &holder.transform());
  s.world.frame(0.02f);
  const auto check = [&](const char* what) {
    EXPECT_EQ(s.walked(), s.expected()) << what;
    s.world.frame(0.02f);
  };
  check("one canvas");

  SceneObject& overlay = s.canvasAt("Overlay", &second.transform());
  SceneObject& badge = s.add("Badge", kCorner, &overlay);
  check("a canvas added mid-play");
  EXPECT_EQ(s.walked(), (std::vector<std::string>{"Canvas", "Panel", "Overlay", "Badge"}));
  s.expectPlaced(badge, "placed in the new canvas");

  s.add("Tag", kCorner, &s.canvasAt("Early", &first.transform()));
  check("a canvas before it in hierarchy order");
  EXPECT_EQ(s.walked(), (std::vector<std::string>{"Canvas", "Panel", "Early", "Tag", "Overlay", "Badge"}));
  second.transform().setSiblingIndex(0);
  check("siblings swapped");
  EXPECT_EQ(s.walked(), (std::vector<std::string>{"Canvas", "Panel", "Overlay", "Badge", "Early", "Tag"}));

  // Under a rectangle a canvas is an ordinary rectangle; under a plain object of a canvas's
  // subtree it starts a UI of its own, met once.
  SceneObject& group = s.world.createObject("Group", &overlay.transform());
  s.add("Deep", kCorner, &s.canvasAt("Nested", &group.transform()));
  s.canvasAt("Inner", &badge.transform());
  check("nested canvases");
  overlay.transform().setParent(&s.canvas.transform(), false);
  check("a canvas moved under another canvas");
  s.expectPlaced(overlay, "now placed as a rectangle of the first canvas");

  holder.setActive(false);
  check("an inactive branch");
  holder.setActive(true);
  check("active again");
  s.world.destroy(s.canvas);
  check("the first canvas destroyed with what hangs from it");
  EXPECT_EQ(s.walked(), (std::vector<std::string>{"Early", "Tag"}));
  s.world.createObject("Late").addComponent<UiRect>();
  s.world.roots().back()->addComponent<UiCanvas>();
  check("a canvas added to an object that had a rectangle");
  EXPECT_EQ(s.walked().back(), "Late");
  s.world.destroy(*first.transform().child(0).sceneObject().getComponent<UiCanvas>());
  check("a canvas component removed");
  EXPECT_EQ(s.walked(), (std::vector<std::string>{"Late"}));

  SceneObject& prototype = s.world.createTemplateObject("Prototype");
  prototype.addComponent<UiRect>();
  prototype.addComponent<UiCanvas>();
  check("a template is never screen UI");
}

}  // namespace
}  // namespace engine
