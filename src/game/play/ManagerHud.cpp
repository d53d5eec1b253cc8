// The countdown and the heads-up display.
#include <cmath>

#include "game/flow/GameManager.h"
#include "game/play/CountdownFormat.h"
#include "game/play/Manager.h"
#include "platform/core/World.h"
#include "platform/math/FloatToInt.h"
#include "platform/ui/UiText.h"

namespace {
constexpr engine::Color kAlarmColor = engine::kMagenta;
constexpr float kPulseScale = 1.3f;
constexpr float kMinimumPulseScale = 0.95f;
}  // namespace

void Manager::writeCounters() {
  crashText->text = std::to_string(crashTotalCount);
  damageText->text = std::to_string(damageCount);
}

// Holding at zero does not stop the event: the next frame with a positive delta goes below zero
// and raises it again. gameOverListener ignores the repeats through isGameEnded.
void Manager::runCountdown() {
  countdownSeconds -= engine::time().deltaTime;
  if (countdownSeconds < 0.0f) {
    countdownSeconds = 0.0f;
    OnGameOver.raise(0.0f);
  }
}

void Manager::writeLevelText() {
  levelText->text = "LEVEL" + std::to_string(GameManager::GameManagerUtility::GetCurrentLevelIndex());
}

void Manager::writeCountdown() {
  const std::int32_t wholeSeconds = engine::truncateToInt(countdownSeconds);
  countdownText->text = game::formatCountdown(countdownSeconds);

  // Taken on the first frame, before any change, so these are the scene's colours.
  if (!initialCountDownTextColor) initialCountDownTextColor = countdownText->color;
  if (!initialCountDownLabelColor) initialCountDownLabelColor = countdownLabel->color;

  // Truncation makes 9.99 count as 9, so the alarm look starts as soon as the time drops below 10.
  // Coming back to 10 or more restores the scene's colours and scale.
  if (wholeSeconds > 9) {
    countdownText->sceneObject().setActive(true);
    countdownText->color = *initialCountDownTextColor;
    countdownLabel->color = *initialCountDownLabelColor;
    countdownText->transform().setLocalScale(engine::Vec3(1.0f));
    return;
  }

  countdownText->color = kAlarmColor;
  countdownLabel->color = kAlarmColor;
  // With an interval of 0.2, a timer of 0.2 gives scale 1.3 and 0.1 gives 0.65, raised to 0.95.
  // The absolute value makes the text grow again as the timer runs from 0 to -0.2.
  float s = std::fabs(countdownTextBlinkTimer * (1.0f / countdownTextBlinkInterval) * kPulseScale);
  s = std::max(s, kMinimumPulseScale);
  countdownText->transform().setLocalScale(engine::Vec3(s));
  countdownTextBlinkTimer -= engine::time().deltaTime;
  // Restarts only past the negative interval, where the scale is already about 1.3, so the jump
  // back to +interval causes no visible break.
  if (countdownTextBlinkTimer <= 0.0f && countdownTextBlinkTimer < -countdownTextBlinkInterval)
    countdownTextBlinkTimer = countdownTextBlinkInterval;
}
