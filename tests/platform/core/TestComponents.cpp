/*
 * Gives the engine tests a shared list of lifecycle steps and a way to read log lines back.
 * Recorders append to the one list, a TestWorld empties it when built, and queries copy matches
 * out.
 */
#include "TestComponents.h"

#include <stdexcept>

#include "platform/content/ComponentRegistry.h"

namespace engine::test {

std::vector<std::string>& steps() {
  static std::vector<std::string> s;
  return s;
}

std::vector<std::string> stepsNamed(const std::string& step) {
  std::vector<std::string> out;
  const std::string suffix = "." + step;
  // The size test keeps the subtraction from wrapping and asks for a name before the dot: for
  // "onStart", "a.onStart" matches and a bare ".onStart" does not.
  for (const auto& s : steps())
    if (s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
  return out;
}

Component& addRecorder(SceneObject& object, int executionOrder) {
  switch (executionOrder) {
    case -110: return object.addComponent<TestOrderMinus110>();
    case -90: return object.addComponent<TestOrderMinus90>();
    case -80: return object.addComponent<TestOrderMinus80>();
    case 0: return object.addComponent<TestOrderZero>();
    case 100: return object.addComponent<TestOrder100>();
  }
  throw std::invalid_argument("no recorder of that order");
}

LogCapture::LogCapture() {
  setLogObserver([this](LogLevel level, std::string_view text) {
    lines_.push_back(std::string(logLevelName(level)) + ": " + std::string(text));
  });
}
// The observer captured this, so it must be cleared before lines_ is destroyed.
LogCapture::~LogCapture() { setLogObserver({}); }

bool LogCapture::contains(const std::string& text) const {
  for (const auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace engine::test

ENGINE_REGISTER_COMPONENT(engine::test::TestOrderMinus110)
ENGINE_REGISTER_COMPONENT(engine::test::TestOrderMinus90)
ENGINE_REGISTER_COMPONENT(engine::test::TestOrderMinus80)
ENGINE_REGISTER_COMPONENT(engine::test::TestOrderZero)
ENGINE_REGISTER_COMPONENT(engine::test::TestOrder100)
