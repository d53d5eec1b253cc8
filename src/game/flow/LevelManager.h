#pragma once
#include <cstdint>
#include <vector>

#include "platform/content/FieldTraits.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class UiText;
}  // namespace engine

// The level list: survives scene loads, holds the levels in play order and the current index.
class LevelManager : public engine::Component {
  ENGINE_COMPONENT(LevelManager, 0)
 public:
  struct LevelData {
    std::int32_t levelNumber = 0;

    static void describe(engine::Fields<LevelData>& f) { f.field("levelNumber", &LevelData::levelNumber); }
  };

  static engine::Ref<LevelManager> instance;

  std::vector<LevelData> levels;
  std::int32_t currentLevelIndex = 0;
  LevelData currentLevel;
  engine::Ref<engine::UiText> titleText;
  engine::Ref<engine::Button> gameClearButton;
  engine::Ref<engine::Button> gameOverButton;

  void onCreate() override;
  void onStart() override;

  // Makes levels[levelIndex] current, shows its title and starts it. An index outside the list
  // is reported and changes nothing.
  void LoadLevel(std::int32_t levelIndex);
  void GoToNextLevel();
  void RetryLevel() { LoadLevel(currentLevelIndex); }
  void ResetLevel() {}
  void SetLevelIndex(std::int32_t setLevelIndex) { currentLevelIndex = setLevelIndex; }

 private:
  void GameClear();
  void GameOver();
};
