#pragma once
#include <array>
#include <cstdint>
#include <span>

#include "game/ui_transition/FinishCallback.h"
#include "game/ui_transition/TransitionTypes.h"
#include "game/ui_transition/UITweenData.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace engine {
class Component;
class Transform;
class UiGroup;
class UiRect;
}  // namespace engine

namespace Velmora::Quillet::Transition {

// Evaluates the tracks of one element: remembers its rest pose, advances one time slot per
// property type each frame (delays, loop modes, direction) and writes the values into the
// element. Owned by the component that plays it; the owner calls Update once per frame while it
// plays. Update allocates nothing.
class UIAnimationHelper {
 public:
  static constexpr int kSlots = UITweenData::kPropertyTypeCount;

  // Position of each property's track within its pass: 0..1, or 0..2 for a ping-pong cycle.
  std::array<float, kSlots> m_Rates{};
  // Delay clock of each slot in seconds; a track waits while its clock is below its delay.
  std::array<float, kSlots> m_Delays{};
  // Invoked once when every track has finished, then emptied.
  FinishCallback onFinished;

  // The rest pose: anchored position of a UI rectangle (else local position), world Euler
  // angles, local scale, size delta of a UI rectangle, UI group opacity.
  engine::Vec3 position{0.0f};
  engine::Vec3 rotation{0.0f};
  engine::Vec3 scale{1.0f};
  engine::Vec3 size{0.0f};
  float alpha = 1.0f;

  bool isPlaying() const { return isPlaying_; }
  // The rest pose above was captured and not yet restored.
  bool m_Backuped = false;
  PlayDirection playDirection = PlayDirection::Forward;

  // Caches the element on first use and captures the rest pose when none is held.
  void Cache(engine::Component& target) {
    if (!m_Transform || !m_Backuped) CacheSlow(target);  // every frame of a play takes the short way
  }
  void Play(PlayDirection dir, PlayMode mode, Callback callback, float delay);
  void ResetTime(PlayDirection dir, float rate, float delay);
  // Stops, resets the time slots, restores the rest pose; optionally invokes the callback.
  void Stop(bool withCallback);
  // Advances every track by one frame and applies the values.
  void Update(engine::Component& target, std::span<const UITweenData> datas, bool ignoreTimeScale, bool evaluateReverse,
              bool onceOnly);

 private:
  void CacheSlow(engine::Component& target);
  void StoreBackup();
  void RestoreBackup();
  void Apply(std::span<const UITweenData> datas, bool evaluateReverse);

  bool isPlaying_ = false;
  engine::Ref<engine::UiGroup> m_UIGroup;
  engine::Transform* m_Transform = nullptr;  // the owner's own: it lives as long as the owner
  engine::Ref<engine::UiRect> m_Rect;        // the element is a UI rectangle when set
  // Where each slot's curve was read last frame (see Curve::evaluate).
  std::array<std::uint32_t, kSlots> curveSegments_{};
};

}  // namespace Velmora::Quillet::Transition
