/*
 * Static entry points that pass each call to the one game controller or level manager; both
 * instances must exist first.
 */
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"

// Reloads the current level instead of calling the controller's own `StartGame`, which loads
// nothing.
void GameManager::GameManagerUtility::StartGame() { GameManager::instance->StartSameGame(); }

void GameManager::GameManagerUtility::StartNextGame() { GameManager::instance->StartNextGame(); }

void GameManager::GameManagerUtility::EndGame(bool isWin) {
  if (isWin) GameManager::instance->OnLevelCompleted();
  else GameManager::instance->OnLevelFailed();
}

void GameManager::GameManagerUtility::SetLevelIndex(std::int32_t setLevel) {
  // Moves the index alone: after 3 is set, `StartGame` above loads `levels[3]`.
  LevelManager::instance->currentLevelIndex = setLevel;
}

std::int32_t GameManager::GameManagerUtility::GetCurrentLevelIndex() { return LevelManager::instance->currentLevelIndex; }
