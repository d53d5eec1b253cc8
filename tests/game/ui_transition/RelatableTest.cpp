/*
 * Exercises the parent and child bookkeeping of Relatable through a bare component that counts its
 * parent changes. Tree builds scene objects in a world, and the tests compare parent() with the
 * ordered children() list after nodes are created, moved, reassigned or destroyed. The two sides
 * have to agree: a node that takes a parent stands in that parent's list once, and one that leaves
 * is gone from it. One test loads its nodes from scene text, which needs the component
 * registration at the end.
 */
#include "game/ui_transition/Relatable.h"

#include <gtest/gtest.h>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace Velmora::Quillet::Transition::test {
namespace {

// The smallest component of the kind.
class RelatableNode : public Relatable<RelatableNode> {
  ENGINE_COMPONENT(RelatableNode, 0)

 public:
  using Relatable::SetParent;
  int parentChanges = 0;
  bool unregisterOnDestroy = true;  // off: it leaves a dead entry in its parent's list

  void onParentChanged() override {
    // Counts the run and then hands over to the base step, so the counter can show whether a call
    // reran the step without changing what the step does.
    ++parentChanges;
    Relatable::onParentChanged();
  }

 protected:
  void onDestroy() override {
    if (unregisterOnDestroy) Relatable::onDestroy();
  }
};

using Node = RelatableNode;

struct Tree {
  engine::World world;
  engine::SceneObject& object(const char* name, engine::SceneObject* parent = nullptr) {
    return world.createObject(name, parent ? &parent->transform() : nullptr);
  }
  Node& node(const char* name, engine::SceneObject* parent = nullptr) { return object(name, parent).addComponent<Node>(); }
};

// Copies the child handles to raw pointers in list order. A handle whose node was destroyed comes
// out as nullptr and is not skipped, so a test can see dead entries and their position.
std::vector<Node*> live(const Node& n) {
  std::vector<Node*> out;
  for (const auto& c : n.children()) out.push_back(c.get());
  return out;
}

TEST(Relatable, ARootHasNoParentAndChildrenRegisterInOrder) {
  Tree t;
  Node& root = t.node("Root");
  Node& a = t.node("A", &root.sceneObject());
  engine::SceneObject& plain = t.object("Plain", &root.sceneObject());
  Node& b = t.node("B", &plain);  // an object without the kind in between
  Node& c = t.node("C", &a.sceneObject());
  EXPECT_EQ(root.parent(), nullptr);
  EXPECT_EQ(a.parent(), &root);
  EXPECT_EQ(b.parent(), &root) << "the nearest ancestor of the kind";
  EXPECT_EQ(c.parent(), &a);
  EXPECT_EQ(live(root), (std::vector<Node*>{&a, &b}));
  EXPECT_EQ(&root.cachedTransform(), &root.transform());
}

TEST(Relatable, TheFirstOfTwoOnOneAncestorBecomesTheParentAndSiblingsOnOneObjectIgnoreEachOther) {
  Tree t;
  engine::SceneObject& top = t.object("Top");
  Node& first = top.addComponent<Node>();
  Node& second = top.addComponent<Node>();
  Node& child = t.node("Child", &top);
  EXPECT_EQ(child.parent(), &first);
  EXPECT_EQ(first.parent(), nullptr);
  EXPECT_EQ(second.parent(), nullptr);
  // Only the first component on Top gets the child; the second stays a root with an empty list, so
  // the same child is not registered twice.
  EXPECT_EQ(live(first), (std::vector<Node*>{&child}));
  EXPECT_TRUE(second.children().empty());
}

TEST(Relatable, MovingAnObjectReRegistersItAndItsSubtreeAtTheEnd) {
  Tree t;
  Node& p = t.node("P");
  Node& q = t.node("Q");
  Node& a = t.node("A", &p.sceneObject());
  Node& b = t.node("B", &p.sceneObject());
  Node& c = t.node("C", &p.sceneObject());
  Node& grandchild = t.node("G", &a.sceneObject());
  // Moving A takes it out of P's list at once, leaving B and C. Moving it back appends it, so the
  // order becomes B, C, A and not the original A, B, C.
  a.sceneObject().transform().setParent(&q.transform());
  EXPECT_EQ(a.parent(), &q);
  EXPECT_EQ(live(p), (std::vector<Node*>{&b, &c}));
  EXPECT_EQ(grandchild.parent(), &a) << "its nearest ancestor is still A";
  a.sceneObject().transform().setParent(&p.transform());
  EXPECT_EQ(live(p), (std::vector<Node*>{&b, &c, &a})) << "a child that re-registers goes to the end";
  EXPECT_TRUE(q.children().empty());
}

TEST(Relatable, IgnoringTheHierarchyUsesTheAssignedParentAndForgetsItWhenTurnedOff) {
  const std::string scene = R"({"objects": [
      {"id": "p", "name": "P", "components": [{"type": "RelatableNode"}], "children": [
        {"id": "a", "name": "A", "components": [
          {"type": "RelatableNode", "m_IgnoreHierarchy": true, "m_PermanentParent": "@other"}]}]},
      {"id": "other", "name": "Other", "components": [{"type": "RelatableNode"}]}]})";
  auto content = engine::ContentLibrary::fromText(R"({"startScene": "S"})", {{"S", scene}}, {});
  engine::World world;
  // The content has to be installed in the world before the scene is loaded by name. The reference
  // "@other" names an object that stands later in the scene text, and it still has to resolve.
  content->install(world);
  world.loadSceneNow("S");
  Node& p = *world.roots()[0]->getComponent<Node>();
  Node& other = *world.roots()[1]->getComponent<Node>();
  Node& a = *p.transform().child(0).sceneObject().getComponent<Node>();
  EXPECT_EQ(a.parent(), &other) << "the assigned parent, though P is the ancestor";
  EXPECT_EQ(live(other), (std::vector<Node*>{&a}));
  EXPECT_TRUE(p.children().empty());

  // Turning the flag off both returns A to its ancestor P and drops the assigned parent. Turning
  // it on again therefore finds nothing assigned, and A does not go back to Other.
  a.setIgnoreHierarchy(false);
  EXPECT_EQ(a.parent(), &p);
  EXPECT_TRUE(other.children().empty());
  a.setIgnoreHierarchy(true);
  EXPECT_EQ(a.parent(), nullptr) << "the assigned parent was forgotten: a root";
  EXPECT_TRUE(p.children().empty());
}

TEST(Relatable, IgnoringTheHierarchyWithNothingAssignedMakesARoot) {
  Tree t;
  Node& p = t.node("P");
  Node& a = t.node("A", &p.sceneObject());
  a.setIgnoreHierarchy(true);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_TRUE(p.children().empty());
}

TEST(Relatable, SettingIgnoreHierarchyToItsValueDoesNotRerunTheStep) {
  Tree t;
  Node& a = t.node("A");
  // Creating the node may already have run the step, so the test compares with a starting count
  // and not with zero.
  const int before = a.parentChanges;
  a.setIgnoreHierarchy(false);
  EXPECT_EQ(a.parentChanges, before);
  a.setIgnoreHierarchy(true);
  EXPECT_EQ(a.parentChanges, before + 1);
  a.setIgnoreHierarchy(true);
  EXPECT_EQ(a.parentChanges, before + 1);
}

TEST(Relatable, SetParentWithItselfOrTheSameParentChangesNothingAndNeverDuplicates) {
  Tree t;
  Node& p = t.node("P");
  Node& a = t.node("A", &p.sceneObject());
  a.SetParent(&a);
  EXPECT_EQ(a.parent(), &p) << "never its own parent";
  a.SetParent(&p);
  EXPECT_EQ(live(p), (std::vector<Node*>{&a}));
}

TEST(Relatable, ADestroyedParentReadsAsEmptyAndItsChildrenActAsRoots) {
  Tree t;
  Node& p = t.node("P");
  // Holder carries no node, so A starts without a parent. A also lies outside P's subtree, so
  // destroying P leaves A alive and its reference can be read afterwards.
  engine::SceneObject& holder = t.object("Holder");
  Node& a = t.node("A", &holder);
  a.SetParent(&p);  // a logical parent outside the hierarchy
  t.world.destroyImmediate(p.sceneObject());
  EXPECT_EQ(a.parent(), nullptr) << "the reference counts as empty";
}

TEST(Relatable, DestroyedChildrenArePrunedOnlyWhenSomeChildLeaves) {
  Tree t;
  Node& p = t.node("P");
  Node& a = t.node("A", &p.sceneObject());
  Node& b = t.node("B", &p.sceneObject());
  Node& c = t.node("C", &p.sceneObject());
  // With unregistering switched off, destroying B leaves the list as A, nullptr, C. When A then
  // leaves, its removal also sweeps out the dead entry, and C alone remains.
  b.unregisterOnDestroy = false;
  t.world.destroyImmediate(b.sceneObject());
  EXPECT_EQ(live(p), (std::vector<Node*>{&a, nullptr, &c})) << "the dead entry stays";
  a.setIgnoreHierarchy(true);  // A leaves
  EXPECT_EQ(live(p), (std::vector<Node*>{&c}));
  t.world.destroyImmediate(c.sceneObject());
  EXPECT_TRUE(p.children().empty()) << "a destroyed child unregisters";
}

TEST(Relatable, AChildCreatedBeforeItsParentRegistersWithIt) {
  Tree t;
  engine::SceneObject& top = t.object("Top");
  engine::SceneObject& below = t.object("Below", &top);
  Node* child = nullptr;
  Node* parent = nullptr;
  {
    // Both components exist before the creation steps run at the end of this scope, so the child,
    // though it goes first, can already find its parent above it.
    engine::World::DeferredCreation defer(t.world);
    child = &below.addComponent<Node>();  // created first: its creation step runs first
    parent = &top.addComponent<Node>();
  }
  EXPECT_EQ(child->parent(), parent);
  EXPECT_EQ(live(*parent), (std::vector<Node*>{child}));
}

}  // namespace
}  // namespace Velmora::Quillet::Transition::test

using Velmora::Quillet::Transition::test::RelatableNode;
// Registers the component under the unqualified name that the scene text uses as its type, and
// describes the relation's fields so that loading can fill them.
ENGINE_REGISTER_COMPONENT(RelatableNode, [](engine::Fields<RelatableNode>& f) { RelatableNode::describeRelation(f); })
