/*
 * Takes a snapshot of the attempt as JSON and puts it into the trace at the end of a frame.
 * endFrame decides whether this frame is due, and playState reads the global play, flow and level
 * managers, giving nothing when there is no play manager. Float values pass through traceNumber on
 * the way.
 */
#include "app/TraceState.h"

#include "app/TrafficCars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/play/Manager.h"
#include "platform/core/CharConv.h"
#include "platform/core/Trace.h"
#include "platform/core/World.h"
#include "platform/path/PathFollower.h"
#include "platform/ui/UiText.h"

namespace app {

nlohmann::json traceNumber(float value) {
  // JSON has no way to write NaN or infinity, so they become null.
  if (!std::isfinite(value)) return nullptr;
  char buffer[32];
  // One byte of the buffer is held back for the closing zero, which is added by hand because
  // strtod needs it.
  const auto result = engine::toChars(buffer, buffer + sizeof buffer - 1, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

namespace {

const char* gameStateName(GameManager::GameState state) {
  switch (state) {
    case GameManager::GameState::Ready: return "Ready";
    case GameManager::GameState::Playing: return "Playing";
    case GameManager::GameState::GameOver: return "GameOver";
    case GameManager::GameState::Completed: return "Completed";
  }
  return "Unknown";
}

}  // namespace

std::optional<nlohmann::json> playState(engine::World& world) {
  const Manager* m = Manager::instance.get();
  if (!m) return std::nullopt;
  // Any of these can be null while the manager exists. Their entries are then null, so the keys
  // stay the same in every snapshot.
  const engine::PathFollower* follower = m->mainCarFollower.get();
  const engine::SceneObject* carrier = m->carObjectParent.get();
  const engine::SceneObject* body = m->carObject.get();
  const GameManager* flow = GameManager::instance.get();

  nlohmann::json s;
  s["mode"] = m->isTutorialMode ? "tutorial" : "normal";
  s["started"] = m->isGameStarted;
  s["allGenerated"] = m->isAllOtherCarGenerated;
  s["ended"] = m->gameEnded();
  s["countdown"] = traceNumber(m->countdownSeconds);
  s["countdownText"] = m->countdownText ? m->countdownText->text : std::string();
  s["speed"] = traceNumber(m->currentSpeed);
  s["follow"] = follower ? traceNumber(follower->followSpeed) : nullptr;
  s["lateral"] = carrier ? traceNumber(carrier->transform().localPosition().x) : nullptr;
  s["yaw"] = body ? traceNumber(body->transform().localAngles().y) : nullptr;
  s["crashTotal"] = m->crashTotalCount;
  s["crashContinue"] = traceNumber(m->crashContinueCount);
  s["damage"] = m->damageCount;
  // The level index is asked for only while a level manager exists.
  s["levelIndex"] = LevelManager::instance ? nlohmann::json(GameManager::GameManagerUtility::GetCurrentLevelIndex()) : nullptr;
  s["gameState"] = flow ? gameStateName(flow->gameState) : nullptr;
  s["timeScale"] = traceNumber(world.time().timeScale);
  s["tap"] = m->isTap;
  int cars = 0;
  // Cars already marked for destruction are skipped by the walk and so not counted.
  forEachTrafficCar(*m, [&cars](const OtherCar3&) { ++cars; });
  s["cars"] = cars;
  s["gameOverPanel"] = m->gameOverPanel && m->gameOverPanel->activeWithParents();
  return s;
}

void TraceStateWriter::endFrame(engine::World& world) {
  engine::Trace& trace = engine::Trace::instance();
  // Checked before playState, so frames that are not due build no JSON. With every_ at 3, frames
  // 0, 3 and 6 are written; the constructor keeps it at 1 or more, so the remainder never divides
  // by zero.
  if (!trace.active() || world.time().frameCount % every_ != 0) return;
  if (auto state = playState(world)) trace.write("state", std::move(*state));
}

}  // namespace app
