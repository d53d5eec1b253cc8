/*
 * Builds a play level from JSON text held in memory and runs it in a World frame by frame.
 * playScene joins the flow objects, the play objects and the cars into one scene text and fills in
 * its placeholders. The constructor gives that text to a ContentLibrary, along with a second scene
 * holding just the flow objects, and loads the scene named in the options. The order there
 * matters: process-wide values are reset, the log is captured, content, screen size and touch
 * input are set up, and the load comes last. The destructor removes the log observer and resets
 * the process-wide values again.
 */
#include "game/scene/GameScene.h"

#include <stdexcept>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "game/traffic/OtherCarGenerator.h"
#include "platform/content/ContentWorld.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace gametest {
namespace {

constexpr const char* kProject = R"({
  "startScene": "Play", "fixedStep": 0.02, "maximumStep": 0.5,
  "layers": {"2": "Ignore Raycast", "18": "CrashCar", "19": "MainCar", "20": "OtherCar", "21": "ChaseCar", "22": "CarSensor"}
})";

// The game flow objects; the UI they switch lives under them so it survives with them.
constexpr const char* kFlowObjects = R"(
  {"id": "flow", "name": "GameFlow", "components": [
    {"type": "GameManager", "gamePlayUI": "@playUi", "gameClearUI": "@clearUi", "gameOverUI": "@overUi",
     "gameClearEffect": "@clearFx", "playableAdPointer": "@adPointer", "nextLevelButton": "@nextButton",
     "retryButton": "@retryButton", "gameClearUITitleText": "@clearTitle", "gameOverUITitleText": "@overTitle",
     "gameClearSound": "clear"},
    {"type": "LevelManager", "levels": [{"levelNumber": 1}, {"levelNumber": 2}, {"levelNumber": 3}],
     "titleText": "@levelTitle", "gameClearButton": "@clearButton", "gameOverButton": "@failButton"},
    {"type": "AudioPlayer", "clip": "clear"}],
   "children": [
    {"id": "playUi", "name": "PlayUI", "children": [
      {"id": "levelTitle", "name": "LevelTitle", "components": [{"type": "UiText", "text": "?"}]},
      {"id": "clearButton", "name": "ClearButton", "components": [{"type": "Button"}]},
      {"id": "failButton", "name": "FailButton", "components": [{"type": "Button"}]}]},
    {"id": "clearUi", "name": "ClearUI", "children": [
      {"id": "clearTitle", "name": "Title", "components": [{"type": "UiText", "text": "?"}]},
      {"id": "nextButton", "name": "Next", "components": [{"type": "Button"}]}]},
    {"id": "overUi", "name": "OverUI", "children": [
      {"id": "overTitle", "name": "Title", "components": [{"type": "UiText", "text": "?"}]},
      {"id": "retryButton", "name": "Retry", "components": [{"type": "Button"}]}]},
    {"id": "clearFx", "name": "ClearEffect", "active": false},
    {"id": "adPointer", "name": "AdPointer", "active": false}]}
)";

// Holds two placeholders that playScene fills. {{mainCar}} sits behind an "@", so its value is a
// bare id; {{label}} stands for the whole reference, so its value brings its own "@" if it needs
// one. The ids player, carParent, car, chase and generator are not defined here and have to come
// from the cars text joined on afterwards.
constexpr const char* kPlayObjects = R"(
  {"id": "manager", "name": "Manager", "components": [
    {"type": "Manager", "inputController": "@input", "mainCar": "@{{mainCar}}", "carObjectParent": "@carParent",
     "carObject": "@car", "chaseCarObject": "@chase", "mainCarFollower": "@player", "chaseCarFollower": "@chase",
     "otherCarGenerator": "@generator", "spline000_tutorial": "@tutorialPath", "spline001": "@roadPath",
     "crashText": "@crashText", "tutorialTitle": "@tutorialTitle", "lifeHearts": "@hearts",
     "damageText": "@damageText", "headerUiObject": "@header", "tutorialObject": "@tutorialHint",
     "levelText": "@levelText", "countdownTextObject": "@countdown", "countdownText": "@countdownText",
     "countdownLabel": "@countdownLabel", "vibManager": "@vibration", "gameOverPanel": "@gameOverPanel",
     "gameOverRetryButton": "@overRetry", "gameClearRetryButton": "@clearContinue",
     "objectTextTemplate": "{{label}}"}]},
  {"id": "input", "name": "Input", "components": [{"type": "InputController", "positionInfo": "@readout", "rotationInfo": "rotation"}]},
  {"id": "tutorialPath", "name": "TutorialPath", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 2000]]}]},
  {"id": "roadPath", "name": "RoadPath", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 8000]]}]},
  {"id": "vibration", "name": "Vibration", "components": [{"type": "VibrationManager"}]},
  {"id": "hud", "name": "Hud", "children": [
    {"id": "crashText", "name": "CrashText", "components": [{"type": "UiText", "text": "-"}]},
    {"id": "damageText", "name": "DamageText", "components": [{"type": "UiText", "text": "-"}]},
    {"id": "levelText", "name": "LevelText", "components": [{"type": "UiText", "text": "-"}]},
    {"id": "countdown", "name": "Countdown", "children": [
      {"id": "countdownText", "name": "CountdownText", "components": [{"type": "UiText", "color": [0.2, 0.8, 0.3, 1]}]},
      {"id": "countdownLabel", "name": "CountdownLabel", "components": [{"type": "UiText", "text": "TIME", "color": [0.9, 0.9, 0.9, 0.5]}]}]},
    {"id": "tutorialHint", "name": "TutorialHint"},
    {"id": "tutorialTitle", "name": "TutorialTitle"},
    {"id": "header", "name": "Header"},
    {"id": "hearts", "name": "Hearts", "components": [{"type": "Hearts"}]},
    {"id": "readout", "name": "Readout", "components": [{"type": "UiText"}]},
    {"id": "gameOverPanel", "name": "GameOverPanel", "active": false, "children": [
      {"id": "overRetry", "name": "Retry", "components": [{"type": "Button"}]}]},
    {"id": "clearContinue", "name": "Continue", "components": [{"type": "Button"}]}]}
)";

// The cars as stand-ins: the player's car and the traffic generator are there for the play
// controller to refer to, switched off, so nothing but the play controller drives the level.
constexpr const char* kStandInCars = R"(
  {"id": "player", "name": "Player", "components": [{"type": "PathFollower"}, {"type": "MainCar", "enabled": false}], "children": [
    {"id": "carParent", "name": "CarParent", "children": [{"id": "car", "name": "Car"}]}]},
  {"id": "chase", "name": "Chase", "components": [{"type": "PathFollower"}]},
  {"id": "generator", "name": "Generator", "components": [{"type": "OtherCarGenerator", "enabled": false}]},
  {"id": "label", "name": "Label", "active": false, "components": [{"type": "ObjectText"}]}
)";

// The search resumes behind the inserted text, so a value that contains the key is not expanded
// again: "aXb" with X replaced by "XX" becomes "aXXb" and continues at index 3. The key must not
// be empty, as it would match without end.
void replaceAll(std::string& s, std::string_view key, const std::string& value) {
  for (auto at = s.find(key); at != std::string::npos; at = s.find(key, at + value.size())) s.replace(at, key.size(), value);
}

std::string scene(std::initializer_list<const char*> parts) {
  std::string s = R"({"objects": [)";
  bool first = true;
  for (const char* p : parts) {
    if (!first) s += ",";
    s += p;
    first = false;
  }
  return s + "]}";
}

std::string playScene(const SceneOptions& options) {
  // Kept in a named local because scene() takes raw character pointers, so the buffer has to live
  // until the join is done.
  const std::string cars = options.cars.empty() ? kStandInCars : options.cars;
  std::string s = scene({kFlowObjects, kPlayObjects, cars.c_str()});
  // Replacing after the join also fills placeholders inside options.cars. With the defaults,
  // "@{{mainCar}}" becomes "@player" and "{{label}}" becomes "@label".
  replaceAll(s, "{{mainCar}}", options.mainCar);
  replaceAll(s, "{{label}}", options.labelTemplate);
  return s;
}

}  // namespace

// Runs at both ends of a GameScene's life. These are statics, so without the second call a changed
// car parameter or a tutorial already shown would carry over into code that runs afterwards
// without a GameScene.
void resetProcessState() {
  Manager::instance.reset();
  Manager::isShowedTutorial = false;
  Manager::CarParameter::SetForDefaultParameter();
  GameManager::instance.reset();
  LevelManager::instance.reset();
  VibrationUtility::vibrator = nullptr;
  OtherCarGenerator::forgetCarTemplateList();
}

// Members are built in declaration order: recorder before scoped, which refers to it, and world
// after both, so the world is also destroyed first.
GameScene::GameScene(SceneOptions options) : recorder(options.services), scoped(recorder, options.platform) {
  resetProcessState();
  // Set before the load so that messages from loading are captured too. Levels other than Debug
  // and Error are dropped. The lambda holds this, so it must not outlive the object.
  engine::setLogObserver([this](engine::LogLevel level, std::string_view text) {
    if (level == engine::LogLevel::Debug) logLines.emplace_back(text);
    if (level == engine::LogLevel::Error) errorLines.emplace_back(text);
  });
  // "Flow" lets a test start with the flow objects alone by naming it in options.scene.
  content = engine::ContentLibrary::fromText(kProject, {{"Play", playScene(options)}, {"Flow", scene({kFlowObjects})}},
                                             options.templates);
  content->install(world);
  world.setScreenSize({options.screenWidth, 1920.0f});
  // The input system takes ownership of the feed, so the plain pointer is taken before the move.
  // It is valid only as long as the input system keeps that source.
  auto feed = std::make_unique<TouchFeed>();
  touches = feed.get();
  world.system<engine::InputSystem>().setSource(std::move(feed));
  // No frame is run here; the first one is left to the caller.
  world.loadSceneNow(options.scene);
}

// The body runs before the members are destroyed, so the world and its objects still exist during
// the reset, and messages from then on no longer reach logLines or errorLines.
GameScene::~GameScene() {
  engine::setLogObserver({});
  resetProcessState();
}

void GameScene::frame(float step) { world.frame(step); }

void GameScene::frames(int count, float step) {
  for (int i = 0; i < count; ++i) world.frame(step);
}

// Turns a failed lookup into an exception naming the path, so callers, component() among them,
// need no null check.
engine::SceneObject& GameScene::object(std::string_view path) const {
  engine::SceneObject* found = engine::test::findByPath(world, path);
  if (!found) throw std::runtime_error("no object " + std::string(path));
  return *found;
}

}  // namespace gametest
