#pragma once
// Components for the content tests: one with a field of every kind, and helpers to build
// content from text. Class names start with Test so they cannot clash with game components.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ActionList.h"
#include "platform/content/ContentLibrary.h"
#include "platform/core/World.h"

namespace engine::test {

enum class TestMode { Calm, Wild };

struct TestRecordValue {
  float weight = 0.0f;
  std::vector<std::string> tags;
  Ref<SceneObject> owner;
  static void describe(Fields<TestRecordValue>& f);
};

class TestEveryField : public Component {
  ENGINE_COMPONENT(TestEveryField, 0)
 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  Vec2 size{0.0f};
  Vec3 offset{0.0f};
  Vec4 corners{0.0f};
  Quat turn = identityRotation();
  Color tint;
  TestMode mode = TestMode::Calm;
  std::vector<int> numbers;
  TestRecordValue record;
  std::vector<TestRecordValue> records;
  Curve curve;
  Ref<SceneObject> target;
  Ref<TestEveryField> peer;
  Ref<SceneObject> templateObject;
  ActionList onPress;

  int pressed = 0;  // not scene data
  void press() { ++pressed; }
};

// Links to objects and components inside and outside its own tree; used to check that clones
// point at the clones.
class TestLinker : public Component {
  ENGINE_COMPONENT(TestLinker, 0)
 public:
  Ref<SceneObject> inside;
  Ref<TestLinker> insidePeer;
  Ref<SceneObject> outside;
  std::vector<Ref<SceneObject>> list;
  bool boundAtCreation = false;
  void onCreate() override { boundAtCreation = static_cast<bool>(inside) && static_cast<bool>(insidePeer); }
};

inline const char* kTestProject = R"({"startScene": "S", "layers": {"19": "MainCar"}})";

// Content whose start scene "S" has the given text.
std::shared_ptr<ContentLibrary> sceneContent(const std::string& sceneText,
                                             const std::map<std::string, std::string>& templates = {});

// Every error of the content, formatted.
std::vector<std::string> formatted(const std::vector<ContentError>& errors);

}  // namespace engine::test
