#include "app/sound/SoundCues.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/sound/GameSounds.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/play/Manager.h"
#include "game/traffic/ObjectText.h"
#include "game/vehicles/CarBody.h"
#include "game/vehicles/LabelTexts.h"
#include "game/vehicles/MainCar.h"
#include "platform/path/PathFollower.h"

namespace app {

namespace {
constexpr float kCruiseSpeed = 100.0f;
constexpr float kTopSpeed = 140.0f;
}  // namespace

float SoundCues::enginePitch(float followSpeed) { return std::clamp(followSpeed / kCruiseSpeed, 0.4f, 2.0f); }

float SoundCues::engineGain(float followSpeed) {
  const float push = std::clamp((followSpeed - kCruiseSpeed) / (kTopSpeed - kCruiseSpeed), 0.0f, 1.0f);
  return 0.22f + 0.2f * push;
}

void SoundCues::play(int sound, float gain, float pitch) { sink_.play(sound, gain, pitch); }

void SoundCues::sceneLoaded(engine::World&) {
  // A new attempt: nothing of the last one is heard again, and its level is the new baseline.
  heard_.fill({});
  lastWholeSecond_ = -1;
  lastLevel_ = -1;
  lost_ = false;
}

void SoundCues::endFrame(engine::World&) {
  if (!Manager::instance) {
    hum(1.0f, 0.0f);
    return;
  }
  labels();
  countdown();
  progress();
  speedHum();
}

void SoundCues::hum(float pitch, float gain) {
  // Only changes are sent: a steady speed costs the audio thread nothing.
  if (std::fabs(pitch - lastPitch_) < 0.002f && std::fabs(gain - lastGain_) < 0.002f) return;
  sink_.setLoop(static_cast<int>(GameSound::Engine), gain, pitch);
  lastPitch_ = pitch;
  lastGain_ = gain;
}

// A label is the game telling the player what just happened; its text says which.
void SoundCues::labels() {
  const Manager& m = *Manager::instance;
  const MainCar* car = m.mainCar.get();
  const CarBody* body = car ? car->targetCarBody.get() : nullptr;
  for (auto& ref : heard_) {
    if (!ref) ref = {};
  }
  if (!body) return;
  for (const engine::Transform* child : body->transform().children()) {
    ObjectText* label = child->sceneObject().getComponent<ObjectText>();
    if (!label || !label->targetText1) continue;
    const engine::Ref<ObjectText> ref(label);
    if (std::find(heard_.begin(), heard_.end(), ref) != heard_.end()) continue;
    auto free = std::find(heard_.begin(), heard_.end(), engine::Ref<ObjectText>{});
    if (free != heard_.end()) *free = ref;
    const std::string& text = label->targetText1->text();
    if (text == LabelTexts::ram || text == LabelTexts::tutorialRam) {
      const bool combo = label->targetText2 && label->targetText2->sceneObject().activeWithParents();
      play(static_cast<int>(combo ? GameSound::ComboKnock : GameSound::Knock));
    } else if (text == LabelTexts::hit || text == LabelTexts::tutorialHit) {
      play(static_cast<int>(GameSound::Crunch));
    } else if (text == LabelTexts::caught) {
      play(static_cast<int>(GameSound::Crunch), 0.9f, 0.85f);
      play(static_cast<int>(GameSound::Siren), 0.8f);
    }
  }
}

// Below 10 seconds the running countdown ticks once for every whole second it falls to. The
// tutorial's 10 seconds cost nothing when they run out, so they do not tick.
void SoundCues::countdown() {
  const Manager& m = *Manager::instance;
  if (m.isTutorialMode || !m.isGameStarted || !m.isAllOtherCarGenerated || m.gameEnded()) {
    lastWholeSecond_ = -1;
    return;
  }
  const int whole = static_cast<int>(std::max(0.0f, m.countdownSeconds));
  if (whole <= 9 && (lastWholeSecond_ < 0 || whole < lastWholeSecond_)) play(static_cast<int>(GameSound::Tick), 0.8f);
  lastWholeSecond_ = whole;
}

void SoundCues::progress() {
  if (LevelManager::instance) {
    const int level = GameManager::GameManagerUtility::GetCurrentLevelIndex();
    if (lastLevel_ >= 0 && level > lastLevel_) play(static_cast<int>(GameSound::LevelUp));
    lastLevel_ = level;
  }
  const GameManager* flow = GameManager::instance.get();
  const bool lost = flow && flow->gameState == GameManager::GameState::GameOver;
  if (lost && !lost_) play(static_cast<int>(GameSound::TimeUp));
  lost_ = lost;
}

void SoundCues::speedHum() {
  const Manager& m = *Manager::instance;
  const engine::PathFollower* follower = m.mainCarFollower.get();
  float pitch = 1.0f;
  float gain = 0.0f;  // silent once the attempt is over and the game stands still
  if (follower && !m.gameEnded()) {
    pitch = enginePitch(follower->followSpeed);
    gain = engineGain(follower->followSpeed);
  }
  hum(pitch, gain);
}

}  // namespace app
