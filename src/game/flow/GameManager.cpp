/*
 * Carries a level from its start to its result and on to the next. The first controller created
 * becomes `instance` and survives scene loads; later ones destroy their own object. `gameState`
 * gates the results: a win or a loss counts while it is Playing, then the matching screen is shown
 * and analytics told. The retry and next buttons put the play UI back and hand over to the level
 * manager, which must exist by the time `onStart` runs.
 */
#include "game/flow/GameManager.h"

#include <functional>

#include "game/flow/LevelManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/fx/AudioPlayer.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"

engine::Ref<GameManager> GameManager::instance;

namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

// The index counts from 0 and the title from 1, so index 0 reads "Level 1". The sum is made in 64
// bits because adding 1 to the largest 32-bit index would overflow.
void setTitle(const engine::Ref<engine::UiText>& text, std::int32_t levelIndex) {
  if (text) text->text = "Level " + std::to_string(static_cast<std::int64_t>(levelIndex) + 1);
}

// Takes the level's own number with nothing added: 7 gives "Level_7", whatever its place in the
// list.
std::string progressionName(std::int32_t levelNumber) { return "Level_" + std::to_string(levelNumber); }

// Reads the loaded level, not the index. Setting the index alone does not change it, so the two
// can differ until the next load.
std::int32_t currentLevelNumber() { return LevelManager::instance->currentLevel.levelNumber; }

void initializeAnalytics() { engine::services().analytics().initialize(); }

}  // namespace

void GameManager::onCreate() {
  // Every game controller the engine creates reports an app activation, a duplicate included.
  static const std::function<void()> onSocialInitComplete = [] { engine::services().social().activateApp(); };
  // A network that is ready reports the activation at once, otherwise the callback does so when it
  // is. The callback captures nothing, so it stays valid if this controller is a duplicate being
  // destroyed.
  engine::SocialNetwork& social = engine::services().social();
  if (social.isInitialized()) social.activateApp();
  else social.initialize(onSocialInitComplete);

  if (!instance) {
    instance = this;
    sceneObject().keepAcrossLoads();
  } else {
    world().destroy(sceneObject());
  }

  // A duplicate gets here too and hides the panels its own references name. The play UI comes back
  // in `onStart`, which a duplicate leaves early.
  setActive(gamePlayUI, false);
  setActive(gameClearUI, false);
  setActive(gameOverUI, false);
}

void GameManager::onStart() {
  // A duplicate brought in by a scene load is on its way out; it must not restart the level
  // or leave itself as the listener of a consent prompt it will not outlive.
  if (instance.get() != this) return;

  // On an iPhone analytics waits for the answer to the consent prompt; all four answers below
  // initialise it. Elsewhere it starts right away.
  if (engine::services().platform() == engine::Platform::IPhone)
    engine::services().analytics().requestTrackingAuthorization(*this);
  else initializeAnalytics();

  audioSource = getComponent<engine::AudioPlayer>();
  // Set before the level is loaded, so a start made during the load is not overwritten with Ready.
  gameState = GameState::Ready;
  setActive(gamePlayUI, true);
  setActive(playableAdPointer, true);
  LevelManager::instance->LoadLevel(LevelManager::instance->currentLevelIndex);

  // The handlers keep a plain `this`, so they rely on this controller staying alive as long as the
  // buttons can be clicked.
  if (retryButton) retryButton->clicked.add([this] { StartSameGame(); });
  if (nextLevelButton) nextLevelButton->clicked.add([this] { StartNextGame(); });
}

// Moves the state to Playing, without which neither a failure nor a completion is accepted.
void GameManager::StartGame() {
  const std::int32_t levelNumber = currentLevelNumber();
  engine::logDebug("★★★ StartGame:" + std::to_string(levelNumber));
  gameState = GameState::Playing;
  engine::services().analytics().progressionEvent(engine::ProgressionStatus::Start, progressionName(levelNumber));
}

void GameManager::OnLevelFailed() {
  // The first result takes the state out of Playing, so a second failure, or one that follows a
  // completion, is dropped and reports nothing.
  if (gameState != GameState::Playing) return;
  const std::int32_t levelNumber = currentLevelNumber();
  engine::logDebug("★★★ OnLevelFailed:" + std::to_string(levelNumber));
  HandleGameOver();
  engine::services().analytics().progressionEvent(engine::ProgressionStatus::Fail, progressionName(levelNumber));
}

void GameManager::HandleGameOver() {
  engine::logDebug("HandleGameOver");
  gameState = GameState::GameOver;
  setActive(gamePlayUI, false);
  setActive(gameOverUI, true);
  setTitle(gameOverUITitleText, LevelManager::instance->currentLevelIndex);
}

void GameManager::OnLevelCompleted() {
  // The same guard as for a failure: each start yields one result at most.
  if (gameState != GameState::Playing) return;
  const std::int32_t levelNumber = currentLevelNumber();
  engine::logDebug("★★★ OnLevelCompleted:" + std::to_string(levelNumber));
  HandleGameCompleted();
  engine::services().analytics().progressionEvent(engine::ProgressionStatus::Complete, progressionName(levelNumber));
}

void GameManager::HandleGameCompleted() {
  engine::logDebug("HandleGameCompleted");
  gameState = GameState::Completed;
  // Run as a sequence, so the caller sends its Complete event without waiting for the celebration
  // to end.
  startSequence(GameClearEffect());
}

// Shows the effect by itself for two seconds, then the clear screen over it. The effect stays on
// until the next or the retried level turns it off.
engine::Sequence GameManager::GameClearEffect() {
  setActive(gamePlayUI, false);
  setActive(gameClearEffect, true);
  co_await engine::seconds(2.0f);
  setActive(gameClearUI, true);
  // The index current when the celebration ends: an in-play progression has moved it on.
  setTitle(gameClearUITitleText, LevelManager::instance->currentLevelIndex);
}

// Undoes what the clear sequence showed before the level manager moves on. The state is not set
// here; it stays as it was until a level start changes it.
void GameManager::StartNextGame() {
  engine::logDebug("Loading next level...");
  setActive(gamePlayUI, true);
  setActive(gameClearUI, false);
  setActive(gameClearEffect, false);
  LevelManager::instance->GoToNextLevel();
}

void GameManager::StartSameGame() {
  engine::logDebug("Retrying game...");
  setActive(gamePlayUI, true);
  setActive(gameOverUI, false);
  setActive(gameClearEffect, false);
  // Loads by index, so an index set since the last load takes effect here.
  LevelManager::instance->LoadLevel(LevelManager::instance->currentLevelIndex);
}

void GameManager::onTrackingNotDetermined() { initializeAnalytics(); }
void GameManager::onTrackingRestricted() { initializeAnalytics(); }
void GameManager::onTrackingDenied() { initializeAnalytics(); }
void GameManager::onTrackingAuthorized() { initializeAnalytics(); }

// Ties the members to the text names by which they are looked up; renaming a member does not
// rename its text. `gameState` and `audioSource` are not listed, as `onStart` sets both.
ENGINE_REGISTER_COMPONENT(GameManager, [](engine::Fields<GameManager>& f) {
  f.field("gamePlayUI", &GameManager::gamePlayUI);
  f.field("gameClearUI", &GameManager::gameClearUI);
  f.field("gameOverUI", &GameManager::gameOverUI);
  f.field("gameClearEffect", &GameManager::gameClearEffect);
  f.field("playableAdPointer", &GameManager::playableAdPointer);
  f.field("nextLevelButton", &GameManager::nextLevelButton);
  f.field("retryButton", &GameManager::retryButton);
  f.field("gameClearUITitleText", &GameManager::gameClearUITitleText);
  f.field("gameOverUITitleText", &GameManager::gameOverUITitleText);
  f.field("gameClearSound", &GameManager::gameClearSound);
  f.method("StartGame", &GameManager::StartGame);
  f.method("OnLevelFailed", &GameManager::OnLevelFailed);
  f.method("OnLevelCompleted", &GameManager::OnLevelCompleted);
  f.method("StartNextGame", &GameManager::StartNextGame);
  f.method("StartSameGame", &GameManager::StartSameGame);
  // Puts the state back to Ready, where results are ignored until the next `StartGame`.
  f.method("PrepareGame", &GameManager::PrepareGame);
})
