// The play controller's creation, before-first-frame and per-frame steps.
#include "game/play/Manager.h"

#include "game/haptics/VibrationManager.h"
#include "game/input/InputController.h"
#include "game/play/Hearts.h"
#include "game/traffic/ObjectText.h"
#include "game/traffic/OtherCarGenerator.h"
#include "game/vehicles/MainCar.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

Manager::Manager() : currentSpeed(CarParameter::initSpeed), countdownTextBlinkInterval(0.2f) {
  // Raising either callback never meets an empty list.
  OnGameOver.add([](float) {});
  OnGameClear.add([](float) {});
}

void Manager::onCreate() {
  instance = this;
  hideDeadlines_.reserve(kHideCallsKept);
  // The end of the previous attempt left the game frozen.
  world().time().timeScale = 1.0f;
  chooseMode();
  registerEndListeners();
}

void Manager::chooseMode() {
  engine::Path* chosen = nullptr;
  if (isShowedTutorial) {
    isTutorialMode = false;
    spline000_tutorial->sceneObject().setActive(false);
    spline001->sceneObject().setActive(true);
    chosen = &*spline001;
  } else {
    isShowedTutorial = true;
    isTutorialMode = true;
    spline000_tutorial->sceneObject().setActive(true);
    spline001->sceneObject().setActive(false);
    chosen = &*spline000_tutorial;
  }
  mainCarFollower->setPath(chosen);
  chaseCarFollower->setPath(chosen);
  otherCarGenerator->targetSpline = chosen;
}

void Manager::onStart() {
  mainCarFollower->followSpeed = CarParameter::initSpeed;
  inputController->OnInput.add([this](InputRecord input) { steeringListener(input); });
  inputController->OnInputNone.add([this] { releaseListener(); });
  mainCarFollower->followSpeed = CarParameter::initSpeed;
}

void Manager::onDeactivate() {
  // Deactivation ends the sequence and so every hiding call with it.
  hideDeadlines_.clear();
  hideFirst_ = 0;
  hiding_ = false;
}

// Every running frame of normal play asks (from onFrame) for a 2-second scaled delayed call
// that hides the hint. The calls are kept as their deadlines and ended by one sequence, in order, each on
// the frame its own wait would end on: the same hiding on the same frames, without some 120
// sequences waiting at any time. While scaled time stands still (time scale 0 behind the
// game-over panel) every new call would have the deadline of the last one and end right after
// it, hiding an already hidden hint: it is not kept, so a frozen screen piles up nothing.
void Manager::hideTutorialSoon() {
  const double until = engine::time().time + static_cast<double>(kHideDelay);
  if (hideFirst_ < hideDeadlines_.size() && hideDeadlines_.back() == until) return;
  if (hideFirst_ > 0 && hideFirst_ * 2 >= hideDeadlines_.size()) {
    hideDeadlines_.erase(hideDeadlines_.begin(), hideDeadlines_.begin() + static_cast<std::ptrdiff_t>(hideFirst_));
    hideFirst_ = 0;
  }
  hideDeadlines_.push_back(until);
  if (!hiding_) startSequence(hideTutorialOnTime());
}

engine::Sequence Manager::hideTutorialOnTime() {
  hiding_ = true;
  while (hideFirst_ < hideDeadlines_.size()) {
    co_await engine::scaledTimeReaches(hideDeadlines_[hideFirst_]);
    // Every call due by now ends on this frame (none was asked for on it: those end later).
    const double now = engine::time().time;
    while (hideFirst_ < hideDeadlines_.size() && now >= hideDeadlines_[hideFirst_]) {
      ++hideFirst_;
      Manager::instance->tutorialObject->setActive(false);
    }
  }
  hideDeadlines_.clear();
  hideFirst_ = 0;
  hiding_ = false;
}

void Manager::onFrame() {
  writeCounters();

  if (isGameStarted && isAllOtherCarGenerated) {
    runCountdown();
    if (!isTutorialMode) hideTutorialSoon();
  }

  AddPastSeconds(engine::time().deltaTime);

  Manager& shared = *instance;
  shared.crashContinueTimer -= engine::time().deltaTime;
  if (shared.crashContinueTimer < 0.0f) {
    shared.crashContinueCount = 0.0f;
    shared.crashContinueTimer = 0.0f;
  }

  totalMoveLength -= engine::time().deltaTime;
  if (totalMoveLength <= 0.0f) totalMoveLength = 0.0f;

  writeLevelText();
  writeCountdown();
  speedStep();
  if (!isTap) relaxYaw();
}

ENGINE_REGISTER_COMPONENT(Manager, [](engine::Fields<Manager>& f) {
  f.field("inputController", &Manager::inputController);
  f.field("mainCar", &Manager::mainCar);
  f.field("carObjectParent", &Manager::carObjectParent);
  f.field("carObject", &Manager::carObject);
  f.field("chaseCarObject", &Manager::chaseCarObject);
  f.field("mainCarFollower", &Manager::mainCarFollower);
  f.field("chaseCarFollower", &Manager::chaseCarFollower);
  f.field("otherCarGenerator", &Manager::otherCarGenerator);
  f.field("spline000_tutorial", &Manager::spline000_tutorial);
  f.field("spline001", &Manager::spline001);
  f.field("crashText", &Manager::crashText);
  f.field("tutorialTitle", &Manager::tutorialTitle);
  f.field("lifeHearts", &Manager::lifeHearts);
  f.field("damageText", &Manager::damageText);
  f.field("headerUiObject", &Manager::headerUiObject);
  f.field("tutorialObject", &Manager::tutorialObject);
  f.field("levelText", &Manager::levelText);
  f.field("countdownTextObject", &Manager::countdownTextObject);
  f.field("countdownText", &Manager::countdownText);
  f.field("countdownLabel", &Manager::countdownLabel);
  f.field("vibManager", &Manager::vibManager);
  f.field("gameOverPanel", &Manager::gameOverPanel);
  f.field("gameOverRetryButton", &Manager::gameOverRetryButton);
  f.field("gameClearRetryButton", &Manager::gameClearRetryButton);
  f.field("objectTextTemplate", &Manager::objectTextTemplate);
})
