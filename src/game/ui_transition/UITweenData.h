#pragma once
#include <cstdint>

#include "platform/content/FieldTraits.h"
#include "platform/math/Curve.h"
#include "platform/math/Vector.h"

namespace Velmora::Quillet::Transition {

// One tween track, set in authoring data.
struct UITweenData {
  enum class LoopMode : std::int32_t { Once = 0, Loop = 1, DelayedLoop = 2, PingPong = 3, DelayedPingPong = 4 };
  // Also the index of the track's time slot in the evaluator.
  enum class PropertyType : std::int32_t { Position = 0, Rotation = 1, Scale = 2, Size = 3, Alpha = 4, Custom = 5 };
  static constexpr int kPropertyTypeCount = 6;

  // true: movement is an offset from the rest value; false: the absolute target.
  bool relative = true;
  // One pass in seconds; anything below 0.01 counts as 0.01.
  float duration = 0.2f;
  // Wait before the first pass; in the delayed loop modes also between passes.
  float delay = 0.0f;
  // Normalised time 0..1 to progress (0 the rest value, 1 the target).
  engine::Curve curve;
  LoopMode loop = LoopMode::Once;
  PropertyType propertyType = PropertyType::Custom;
  // Size uses x and y, Alpha x only.
  engine::Vec3 movement{0.0f};

  static void describe(engine::Fields<UITweenData>& f);
};

}  // namespace Velmora::Quillet::Transition

ENGINE_ENUM(Velmora::Quillet::Transition::UITweenData::LoopMode,
            {"Once", Velmora::Quillet::Transition::UITweenData::LoopMode::Once},
            {"Loop", Velmora::Quillet::Transition::UITweenData::LoopMode::Loop},
            {"DelayedLoop", Velmora::Quillet::Transition::UITweenData::LoopMode::DelayedLoop},
            {"PingPong", Velmora::Quillet::Transition::UITweenData::LoopMode::PingPong},
            {"DelayedPingPong", Velmora::Quillet::Transition::UITweenData::LoopMode::DelayedPingPong})
ENGINE_ENUM(Velmora::Quillet::Transition::UITweenData::PropertyType,
            {"Position", Velmora::Quillet::Transition::UITweenData::PropertyType::Position},
            {"Rotation", Velmora::Quillet::Transition::UITweenData::PropertyType::Rotation},
            {"Scale", Velmora::Quillet::Transition::UITweenData::PropertyType::Scale},
            {"Size", Velmora::Quillet::Transition::UITweenData::PropertyType::Size},
            {"Alpha", Velmora::Quillet::Transition::UITweenData::PropertyType::Alpha},
            {"Custom", Velmora::Quillet::Transition::UITweenData::PropertyType::Custom})

// A track is read like any record, and then must have a curve: without one it would take its time
// and move nothing, which is never what the author meant.
template <>
struct engine::FieldTraits<Velmora::Quillet::Transition::UITweenData> {
  using T = Velmora::Quillet::Transition::UITweenData;
  static void read(T& v, const Json& j, ReadContext& ctx);
  static void copy(T& d, const T& s, const CloneMap& map);
  static Json write(const T& v);
};
