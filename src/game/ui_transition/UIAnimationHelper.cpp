#include "game/ui_transition/UIAnimationHelper.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace Velmora::Quillet::Transition {

using LoopMode = UITweenData::LoopMode;
using PropertyType = UITweenData::PropertyType;

// Component lookups are kept for good, but the rest pose is taken again after Stop has released
// it. Must run before Apply or RestoreBackup, which use m_Transform unchecked.
void UIAnimationHelper::CacheSlow(engine::Component& target) {
  if (!m_Transform) {
    m_Transform = &target.transform();
    m_UIGroup = target.getComponent<engine::UiGroup>();
    m_Rect = target.getComponent<engine::UiRect>();
  }
  if (!m_Backuped) {
    m_Backuped = true;
    StoreBackup();
  }
}

void UIAnimationHelper::StoreBackup() {
  rotation = m_Transform->worldAngles();
  scale = m_Transform->localScale();
  if (const engine::UiRect* rect = m_Rect.get()) {
    size = engine::Vec3(rect->sizeBeyondAnchors.x, rect->sizeBeyondAnchors.y, 0.0f);
    position = rect->offsetFromAnchors;
  } else {
    size = engine::Vec3(0.0f);
    position = m_Transform->localPosition();
  }
  if (const engine::UiGroup* group = m_UIGroup.get()) alpha = group->alpha;
}

void UIAnimationHelper::RestoreBackup() {
  m_Transform->setWorldAngles(rotation);
  m_Transform->setLocalScale(scale);
  if (engine::UiRect* rect = m_Rect.get()) {
    rect->sizeBeyondAnchors = engine::Vec2(size.x, size.y);
    rect->offsetFromAnchors = position;
  } else {
    m_Transform->setLocalPosition(position);
  }
  if (engine::UiGroup* group = m_UIGroup.get()) group->alpha = alpha;
}

void UIAnimationHelper::Play(PlayDirection dir, PlayMode mode, Callback callback, float delay) {
  const bool forward = dir == PlayDirection::Forward;
  // PlayMode::Play touches no slot, so a reversal halfway runs back from the current rate. For a
  // forward Once track without delay, Skip sets rate 1 and the next step with time in it finishes
  // the track.
  if (mode == PlayMode::Skip) ResetTime(dir, forward ? 1.0f : 0.0f, 0.0f);
  else if (mode == PlayMode::Replay) ResetTime(dir, forward ? 0.0f : 1.0f, delay);
  // Replaces an earlier callback without calling it.
  onFinished.set(std::move(callback));
  playDirection = dir;
  isPlaying_ = true;
}

void UIAnimationHelper::ResetTime(PlayDirection dir, float rate, float delay) {
  playDirection = dir;
  m_Rates.fill(rate);
  // Starting below zero adds this delay to each track's own: with 0.5 here and 0.2 in the track,
  // the clock runs 0.7 seconds.
  m_Delays.fill(-delay);
}

void UIAnimationHelper::Stop(bool withCallback) {
  isPlaying_ = false;
  ResetTime(PlayDirection::Forward, 0.0f, 0.0f);
  // The pose is put back before the callback runs, so listeners see the element at rest. Without a
  // stored pose there is nothing to restore.
  if (m_Backuped) {
    RestoreBackup();
    m_Backuped = false;
  }
  if (withCallback && !onFinished.empty()) onFinished.invokeAndClear();
  onFinished.clear();
}

namespace {

// Guards the slot arrays, which are indexed by the property type.
bool validSlot(PropertyType type) {
  const int k = static_cast<int>(type);
  return k >= 0 && k < UITweenData::kPropertyTypeCount;
}

// Triangle wave of period 2 over a track's rate: one ping-pong cycle runs the curve forward and
// back. Rates of the known loop modes lie in [0, 2], where the wave is read off u = r + 1 without
// a floor or a branch (elements run at many phases): for u in [1, 3] every step is exact, so
// 1 - |u - 2| has the bits of u - 1 below 2 and of 3 - u above, as the general form.
float curveTime(float r) {
  const float u = r + 1.0f;
  if (r >= 0.0f && r <= 2.0f) return 1.0f - std::fabs(u - 2.0f);
  const float s = u - 2.0f * std::floor(u / 2.0f);
  return std::fabs(std::clamp(s, 0.0f, 2.0f) - 1.0f);
}

}  // namespace

void UIAnimationHelper::Update(engine::Component& target, std::span<const UITweenData> datas, bool ignoreTimeScale,
                               bool evaluateReverse, bool onceOnly) {
  Cache(target);
  const engine::Time& clock = target.world().time();
  const bool forward = playDirection == PlayDirection::Forward;
  const float sign = static_cast<float>(static_cast<std::int32_t>(playDirection));
  const float frameStep = ignoreTimeScale ? clock.unscaledStep : clock.deltaTime;
  bool finished = true;
  for (const UITweenData& data : datas) {
    if (!validSlot(data.propertyType)) continue;  // content never holds one; code must not crash on it
    float dt = frameStep;
    const int k = static_cast<int>(data.propertyType);
    const LoopMode mode = onceOnly ? LoopMode::Once : data.loop;
    const bool pingPong = mode == LoopMode::PingPong || mode == LoopMode::DelayedPingPong;

    if (m_Delays[k] < data.delay) {
      m_Delays[k] += dt;
      if (m_Delays[k] < data.delay) {
        finished = false;
        continue;
      }
      m_Rates[k] = forward ? 0.0f : (pingPong ? 2.0f : 1.0f);
      // The whole frame step counts, plus what the clock ran past the delay.
      dt = dt + (m_Delays[k] - data.delay);
    }

    float c = m_Rates[k] + dt * sign / std::max(data.duration, 0.01f);
    finished = finished && mode == LoopMode::Once;
    switch (mode) {
      case LoopMode::Once:
        finished = finished && (c < 0.0f || c > 1.0f);
        c = std::clamp(c, 0.0f, 1.0f);
        break;
      case LoopMode::DelayedLoop:
        if (data.delay > 0.0f && (forward ? c > 1.0f : c < 0.0f)) {
          // Rests at the end of its pass while the delay clock runs again.
          m_Delays[k] = 0.0f;
          c = forward ? 1.0f : 0.0f;
          break;
        }
        [[fallthrough]];
      case LoopMode::Loop:
        // Wraps only at the end of a pass; within it the rate stands as it is.
        if (!(c >= 0.0f && c < 1.0f)) c = std::clamp(c - std::floor(c), 0.0f, 1.0f);
        break;
      case LoopMode::DelayedPingPong:
        if (data.delay > 0.0f && (forward ? c > 2.0f : c < 0.0f)) {
          m_Delays[k] = 0.0f;
          c = 0.0f;
          break;
        }
        [[fallthrough]];
      case LoopMode::PingPong:
        if (!(c >= 0.0f && c < 2.0f)) c = std::clamp(c - 2.0f * std::floor(c / 2.0f), 0.0f, 2.0f);
        break;
      default: break;  // an unknown mode keeps its rate unclamped
    }
    m_Rates[k] = c;
  }
  Apply(datas, evaluateReverse);
  isPlaying_ = !finished;
  if (finished && !onFinished.empty()) onFinished.invokeAndClear();
}

void UIAnimationHelper::Apply(std::span<const UITweenData> datas, bool evaluateReverse) {
  engine::UiRect* rect = m_Rect.get();
  engine::UiGroup* group = m_UIGroup.get();
  for (const UITweenData& data : datas) {
    if (!validSlot(data.propertyType)) continue;
    const int k = static_cast<int>(data.propertyType);
    const float t = curveTime(m_Rates[k]);
    // Not clamped: curves that leave 0..1 overshoot.
    std::uint32_t& segment = curveSegments_[k];
    const float p = evaluateReverse ? 1.0f - data.curve.evaluate(1.0f - t, segment) : data.curve.evaluate(t, segment);
    auto blend = [&](const engine::Vec3& rest) {
      const engine::Vec3 goal = data.relative ? rest + data.movement : data.movement;
      return rest + p * (goal - rest);
    };
    switch (data.propertyType) {
      case PropertyType::Position:
        if (rect) rect->offsetFromAnchors = blend(position);
        else m_Transform->setLocalPosition(blend(position));
        break;
      case PropertyType::Rotation: m_Transform->setWorldAngles(blend(rotation)); break;
      case PropertyType::Scale: m_Transform->setLocalScale(blend(scale)); break;
      case PropertyType::Size:
        if (rect) {
          const engine::Vec3 v = blend(engine::Vec3(size.x, size.y, 0.0f));
          rect->sizeBeyondAnchors = engine::Vec2(v.x, v.y);
        }
        break;
      case PropertyType::Alpha:
        if (group) {
          const float goal = data.relative ? alpha + data.movement.x : data.movement.x;
          group->alpha = alpha + p * (goal - alpha);
        }
        break;
      case PropertyType::Custom: break;  // only takes time
    }
  }
}

}  // namespace Velmora::Quillet::Transition
