// The play controller's timer services: delayed calls, the scene-reloading retry and the
// past-seconds counter the traffic generator paces itself by.
#include "game/play/Manager.h"
#include "platform/core/World.h"

void Manager::delayCall(float delaySeconds, Action action, bool useTimeScale) {
  startSequence(delayCallCore(delaySeconds, std::move(action), useTimeScale));
}

engine::Sequence Manager::delayCallCore(float delaySeconds, Action action, bool useTimeScale) {
  if (useTimeScale) co_await engine::seconds(delaySeconds);
  else co_await engine::realSeconds(delaySeconds);
  if (action) action();
}

engine::Sequence Manager::retryGame(float delaySeconds) {
  // Real time: the end of an attempt has frozen the game at time scale 0.
  co_await engine::realSeconds(delaySeconds);
  engine::World& w = world();
  w.loadScene(w.activeSceneName());
}

float Manager::AddPastSeconds(float addValue) {
  std::lock_guard<std::mutex> guard(_pastSecondsLock);
  _pastSeconds += addValue;
  return _pastSeconds;
}

float Manager::SetPastSeconds(float setValue) {
  std::lock_guard<std::mutex> guard(_pastSecondsLock);
  const float before = _pastSeconds;
  _pastSeconds = setValue;
  return before;
}
