// The end of an attempt: the game-over listener, the two end-panel buttons and the retry.
#include "game/flow/GameManager.h"
#include "game/haptics/VibrationManager.h"
#include "game/haptics/VibrationUtility.h"
#include "game/play/Manager.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"

using Flow = GameManager::GameManagerUtility;

void Manager::registerEndListeners() {
  gameOverRetryButton->clicked.add([this] { gameOverRetryListener(); });
  gameClearRetryButton->clicked.add([this] { clearContinueListener(); });
  OnGameOver.add([this](float delaySeconds) { gameOverListener(delaySeconds); });
}

void Manager::gameOverListener(float delaySeconds) {
  if (isGameEnded) return;
  isGameEnded = true;

  if (isTutorialMode) {
    // Running out of tutorial time completes the tutorial; the reload starts a normal level.
    Flow::EndGame(true);
    Flow::StartNextGame();
    world().time().timeScale = 0.0f;
    startSequence(retryGame(1.0f));
    return;
  }

  Flow::EndGame(false);
  vibManager->add(1.0f, VibrationUtility::VeryLongVibration, true);
  startSequence(delayCallCore(
      delaySeconds,
      [this] {
        gameOverPanel->setActive(true);
        world().time().timeScale = 0.0f;
      },
      true));
}

void Manager::gameOverRetryListener() {
  Flow::EndGame(true);
  // After a lost attempt play restarts from the first level after the tutorial.
  Flow::SetLevelIndex(1);
  Flow::StartGame();
  startSequence(retryGame(0.0f));
}

void Manager::clearContinueListener() {
  Flow::EndGame(true);
  Flow::StartNextGame();
  startSequence(retryGame(0.0f));
}
