#pragma once
// Components and helpers shared by the engine-core tests. Every class name starts with Test so
// it cannot clash with a game component in the registry.
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace engine::test {

// The steps the recorders saw, as "object.step", in the order they ran.
std::vector<std::string>& steps();
// The entries of steps() that end with ".<step>", in order.
std::vector<std::string> stepsNamed(const std::string& step);

// Logs every lifecycle step it receives under its object's name.
class TestRecorder : public Component {
 public:
  void onCreate() override { note("onCreate"); }
  void onActivate() override { note("onActivate"); }
  void onStart() override { note("onStart"); }
  void onFrame() override { note("onFrame"); }
  void onLateFrame() override { note("onLateFrame"); }
  void onDeactivate() override { note("onDeactivate"); }
  void onDestroy() override { note("onDestroy"); }
  void onParentChanged() override { note("onParentChanged"); }

  void note(const std::string& step) { steps().push_back(name() + "." + step); }
};

class TestOrderMinus110 : public TestRecorder {
  ENGINE_COMPONENT(TestOrderMinus110, -110)
};
class TestOrderMinus90 : public TestRecorder {
  ENGINE_COMPONENT(TestOrderMinus90, -90)
};
class TestOrderMinus80 : public TestRecorder {
  ENGINE_COMPONENT(TestOrderMinus80, -80)
};
class TestOrderZero : public TestRecorder {
  ENGINE_COMPONENT(TestOrderZero, 0)
};
class TestOrder100 : public TestRecorder {
  ENGINE_COMPONENT(TestOrder100, 100)
};

// Adds the recorder of the given execution order (one of -110, -90, -80, 0, 100).
Component& addRecorder(SceneObject& object, int executionOrder);

// Every line logged while it lives.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(const std::string& text) const;

 private:
  std::vector<std::string> lines_;
};

// A world whose step log starts empty.
struct TestWorld : World {
  TestWorld() { steps().clear(); }
};

}  // namespace engine::test
