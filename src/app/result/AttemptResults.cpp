#include "app/result/AttemptResults.h"

#include <iostream>

#include "app/sound/GameSounds.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/play/Manager.h"
#include "platform/audio/SoundSink.h"
#include "platform/core/World.h"
#include "platform/ui/UiText.h"

namespace app {

namespace {
int numberIn(const std::string& text) {
  const std::size_t digits = text.find_last_not_of("0123456789");
  const std::string tail = digits == std::string::npos ? text : text.substr(digits + 1);
  return tail.empty() || tail.size() > 6 ? 0 : std::stoi(tail);
}
}  // namespace

std::string shownLevel() {
  const GameManager* flow = GameManager::instance.get();
  if (flow && flow->gameOverUI && flow->gameOverUI->activeWithParents() && flow->gameOverUITitleText)
    return flow->gameOverUITitleText->text;
  const LevelManager* levels = LevelManager::instance.get();
  if (levels && levels->titleText) return levels->titleText->text;
  return "-";
}

AttemptResults::AttemptResults(std::unique_ptr<RecordStore> store, engine::SoundSink* sink)
    : store_(std::move(store)), sink_(sink) {
  if (!store_) return;
  std::string error;
  const std::optional<std::string> text = store_->read(error);
  if (text && parseRecord(*text, record_, error)) return;
  if (!text && error.empty()) return;  // nothing kept yet
  std::cerr << "bumper-rush: " << store_->name() << ": " << error << "; starting a new record\n";
  save();
}

double AttemptResults::secondsShown(const engine::World& world) const { return world.time().unscaledTime - shownAt_; }

void AttemptResults::sceneLoaded(engine::World&) {
  attemptStart_ = -1.0;
  shown_ = false;
  newBest_ = false;
  touched_ = false;
}

void AttemptResults::endFrame(engine::World& world) {
  const Manager* m = Manager::instance.get();
  if (m && m->isTap) touched_ = true;
  if (!m || m->isTutorialMode) return;
  const double now = world.time().unscaledTime;
  if (attemptStart_ < 0.0) attemptStart_ = now - world.time().unscaledStep;
  const bool panelUp = m->gameEnded() && m->gameOverPanel && m->gameOverPanel->activeWithParents();
  if (panelUp && !shown_) finishAttempt(now);
}

void AttemptResults::finishAttempt(double now) {
  const Manager& m = *Manager::instance;
  shown_ = true;
  shownAt_ = now;
  result_ = {m.crashTotalCount, numberIn(shownLevel()), now - attemptStart_};
  before_ = record_;
  const bool better = !record_.hasBest() || result_.rams > record_.bestRams;
  newBest_ = better && record_.hasBest();
  if (!better) return;
  record_.bestRams = result_.rams;
  record_.bestLevel = result_.level;
  record_.bestSeconds = result_.seconds;
  save();
  if (newBest_ && sink_) sink_->play(static_cast<int>(GameSound::NewBest), 1.0f, 1.0f);
}

void AttemptResults::setVibration(bool on) {
  if (record_.vibration == on) return;
  record_.vibration = on;
  save();
}

void AttemptResults::save() {
  if (!store_) return;
  std::string error;
  if (!store_->write(formatRecord(record_), error))
    std::cerr << "bumper-rush: " << store_->name() << ": " << error << "; the record kept before stays\n";
}

}  // namespace app
