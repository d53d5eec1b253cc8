#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Sequence.h"
#include "platform/services/Analytics.h"

namespace engine {
class AudioPlayer;
class Button;
class UiText;
}  // namespace engine

// The game controller: survives scene loads, holds the game state, shows and hides the
// game-level UI and reports every level start, completion and failure to analytics.
class GameManager : public engine::Component, public engine::TrackingAuthorizationListener {
  ENGINE_COMPONENT(GameManager, 0)
 public:
  enum class GameState : std::int32_t { Ready = 0, Playing = 1, GameOver = 2, Completed = 3 };

  // How the play scene ends a level, moves on and reads the level index; every call goes to
  // the surviving instances.
  class GameManagerUtility {
   public:
    static void StartGame();
    static void StartNextGame();
    static void EndGame(bool isWin);
    static void AllGameClear() {}
    static void SetLevelIndex(std::int32_t setLevel);
    static std::int32_t GetCurrentLevelIndex();
  };

  static engine::Ref<GameManager> instance;

  engine::Ref<engine::SceneObject> gamePlayUI;
  engine::Ref<engine::SceneObject> gameClearUI;
  engine::Ref<engine::SceneObject> gameOverUI;
  engine::Ref<engine::SceneObject> gameClearEffect;
  engine::Ref<engine::SceneObject> playableAdPointer;
  engine::Ref<engine::Button> nextLevelButton;
  engine::Ref<engine::Button> retryButton;
  engine::Ref<engine::UiText> gameClearUITitleText;
  engine::Ref<engine::UiText> gameOverUITitleText;
  std::string gameClearSound;  // clip name; held, never played
  GameState gameState = GameState::Ready;

  void onCreate() override;
  void onStart() override;

  void StartGame();
  void OnLevelFailed();
  void OnLevelCompleted();
  void StartNextGame();
  void StartSameGame();
  void PrepareGame() { gameState = GameState::Ready; }

  // Answers to the tracking-consent request: each one initialises analytics.
  void onTrackingNotDetermined() override;
  void onTrackingRestricted() override;
  void onTrackingDenied() override;
  void onTrackingAuthorized() override;

 private:
  void HandleGameOver();
  void HandleGameCompleted();
  engine::Sequence GameClearEffect();

  engine::Ref<engine::AudioPlayer> audioSource;
};
