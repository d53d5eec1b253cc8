#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/math/Color.h"

namespace engine {
class Button;
class Path;
class PathFollower;
class UiText;
}  // namespace engine

class Hearts;
class InputController;
class MainCar;
class ObjectText;
class OtherCarGenerator;
class VibrationManager;
struct InputRecord;

// The play controller of one level attempt: the hub of the play scene. Every other component
// of the level reaches the shared level state through Manager::instance.
class Manager : public engine::Component {
  ENGINE_COMPONENT(Manager, -110)
 public:
  // The process-wide speed and steering values; they survive scene reloads.
  class CarParameter {
   public:
    static float initSpeed;
    static float maxSpeed1;
    static float maxSpeed2;
    static float accSpeed1;
    static float accSpeed2;
    static float minSpeed1;
    static float minSpeed3;
    static float minSpeed4;
    static float moveMaxX;
    static float moveXSpeed;

    static void SetForDefaultParameter();
    static void SetForTutorialParameter1();
    static void SetForTutorialParameter2();
    static void SetForTutorialParameter3();
  };

  using Action = std::function<void()>;

  // Set on creation, never cleared; a later creation overwrites it.
  static engine::Ref<Manager> instance;
  // True once any play controller of this process has started a tutorial attempt.
  static bool isShowedTutorial;
  static constexpr float countdownMaxSecond = 30.0f;

  // Scene references and shared level state, in the order the level's parts know them.
  engine::Ref<InputController> inputController;
  engine::Ref<MainCar> mainCar;
  engine::Ref<engine::SceneObject> carObjectParent;
  engine::Ref<engine::SceneObject> carObject;
  engine::Ref<engine::SceneObject> chaseCarObject;
  engine::Ref<engine::PathFollower> mainCarFollower;
  engine::Ref<engine::PathFollower> chaseCarFollower;
  engine::Ref<OtherCarGenerator> otherCarGenerator;
  engine::Ref<engine::Path> spline000_tutorial;
  engine::Ref<engine::Path> spline001;
  engine::Ref<engine::UiText> crashText;
  std::int32_t crashTotalCount = 0;
  float crashContinueCount = 0.0f;
  float crashContinueTimer = 0.0f;
  std::int32_t generateOtherCarNum = 0;
  std::int32_t clearCrashOtherCarNum = 0;
  float totalMoveLength = 0.0f;
  engine::Ref<engine::SceneObject> tutorialTitle;
  engine::Ref<Hearts> lifeHearts;
  engine::Ref<engine::UiText> damageText;
  std::int32_t damageCount = 0;
  engine::Ref<engine::SceneObject> headerUiObject;
  engine::Ref<engine::SceneObject> tutorialObject;
  engine::Ref<engine::UiText> levelText;
  engine::Ref<engine::SceneObject> countdownTextObject;
  engine::Ref<engine::UiText> countdownText;
  engine::Ref<engine::UiText> countdownLabel;
  float countdownSeconds = 0.0f;
  engine::Ref<VibrationManager> vibManager;
  engine::Ref<engine::SceneObject> gameOverPanel;
  engine::Ref<engine::Button> gameOverRetryButton;
  engine::Ref<engine::Button> gameClearRetryButton;
  engine::Event<float> OnGameOver;
  engine::Event<float> OnGameClear;
  float currentSpeed;
  bool isTutorialMode = false;
  engine::Ref<ObjectText> objectTextTemplate;
  bool isAllOtherCarGenerated = false;
  bool isGameStarted = false;
  bool isTap = false;

  Manager();

  void onCreate() override;
  void onStart() override;
  void onFrame() override;
  void onDeactivate() override;

  bool IsGameClear() const { return crashTotalCount >= clearCrashOtherCarNum; }

  // Starts delayCallCore on this component.
  void delayCall(float delaySeconds, Action action, bool useTimeScale);
  // Waits (scaled or real time; 0 still ends on a later frame), then runs the action once.
  // Returned not yet started: the caller starts it on a component of its choice.
  engine::Sequence delayCallCore(float delaySeconds, Action action, bool useTimeScale);
  // Waits in real time, then reloads the active scene by its own name.
  engine::Sequence retryGame(float delaySeconds);

  float AddPastSeconds(float addValue);
  float SetPastSeconds(float setValue);

  bool gameEnded() const { return isGameEnded; }

 private:
  static constexpr float kHideDelay = 2.0f;           // seconds of scaled time
  static constexpr std::size_t kHideCallsKept = 512;  // room for 2 s of calls at 120 frames/s

  // Asked by onFrame on every running frame of normal play: the tutorial hint goes 2 seconds
  // of scaled time later.
  void hideTutorialSoon();
  engine::Sequence hideTutorialOnTime();
  std::vector<double> hideDeadlines_;  // scaled times, ascending; those before hideFirst_ are done
  std::size_t hideFirst_ = 0;
  bool hiding_ = false;  // hideTutorialOnTime runs

  // Creation step parts.
  void chooseMode();
  void registerEndListeners();

  // Speed and steering model.
  void steeringListener(const InputRecord& input);
  void releaseListener();
  void speedStep();
  void relaxYaw();

  // Heads-up display.
  void writeCounters();
  void runCountdown();
  void writeLevelText();
  void writeCountdown();

  // End of the attempt.
  void gameOverListener(float delaySeconds);
  void gameOverRetryListener();
  void clearContinueListener();

  bool isGameEnded = false;
  std::optional<engine::Color> initialCountDownTextColor;
  std::optional<engine::Color> initialCountDownLabelColor;
  float countdownTextBlinkInterval;
  float countdownTextBlinkTimer = 0.0f;
  float _pastSeconds = 0.0f;
  std::mutex _pastSecondsLock;
};
