/*
 * Keeps one level list alive across scenes and starts levels from it. An index reaches LoadLevel
 * from GoToNextLevel or RetryLevel; LoadLevel copies that entry into currentLevel, writes the
 * title and tells the game manager to start. The two buttons report a win or a loss to the same
 * game manager, whose instance must exist by then.
 */
#include "game/flow/LevelManager.h"

#include <string>

#include "game/flow/GameManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

engine::Ref<LevelManager> LevelManager::instance;

void LevelManager::onCreate() {
  if (!instance) {
    instance = this;
    sceneObject().keepAcrossLoads();
  } else if (instance.get() != this) {
    // The first instance stays, so a scene that brings its own copy loses that copy together with
    // its scene object.
    world().destroy(sceneObject());
  }
}

void LevelManager::onStart() {
  // A duplicate on its way out wires no buttons.
  if (instance.get() != this) return;
  if (gameClearButton) gameClearButton->clicked.add([this] { GameClear(); });
  if (gameOverButton) gameOverButton->clicked.add([this] { GameOver(); });
}

void LevelManager::LoadLevel(std::int32_t levelIndex) {
  // With three levels, 0 to 2 pass and 3 is refused; an empty list refuses every index.
  if (levelIndex < 0 || static_cast<std::size_t>(levelIndex) >= levels.size()) {
    engine::logError("LoadLevel: level index " + std::to_string(levelIndex) + " is outside the level list (" +
                     std::to_string(levels.size()) + " levels); level " + std::to_string(currentLevel.levelNumber) +
                     " stays current");
    return;
  }
  currentLevel = levels[static_cast<std::size_t>(levelIndex)];
  if (titleText) titleText->text = "Level " + std::to_string(currentLevel.levelNumber);
  GameManager::instance->StartGame();
}

void LevelManager::GoToNextLevel() {
  // In 64 bits: an index stored at the integer maximum wraps to 0 instead of overflowing.
  const std::int64_t next = static_cast<std::int64_t>(currentLevelIndex) + 1;
  // With three levels, index 2 gives next 3 and wraps to 0. An empty list also gives 0, which
  // LoadLevel then reports.
  currentLevelIndex = next >= static_cast<std::int64_t>(levels.size()) ? 0 : static_cast<std::int32_t>(next);
  LoadLevel(currentLevelIndex);
}

void LevelManager::GameClear() { GameManager::instance->OnLevelCompleted(); }

void LevelManager::GameOver() { GameManager::instance->OnLevelFailed(); }

ENGINE_REGISTER_COMPONENT(LevelManager, [](engine::Fields<LevelManager>& f) {
  f.field("levels", &LevelManager::levels);
  f.field("currentLevelIndex", &LevelManager::currentLevelIndex);
  f.field("titleText", &LevelManager::titleText);
  f.field("gameClearButton", &LevelManager::gameClearButton);
  f.field("gameOverButton", &LevelManager::gameOverButton);
  f.method("GoToNextLevel", &LevelManager::GoToNextLevel);
  f.method("RetryLevel", &LevelManager::RetryLevel);
  f.method("ResetLevel", &LevelManager::ResetLevel);
})
