#include "platform/fx/DebugLines.h"

#include <algorithm>

namespace engine {

void DebugLines::line(const Vec3& from, const Vec3& to, const Color& color, float duration, bool depthTest) {
  const Vec3 a = Vec3(matrix_ * Vec4(from, 1.0f));
  const Vec3 b = Vec3(matrix_ * Vec4(to, 1.0f));
  lines_.push_back({a, b, color, std::max(0.0f, duration), depthTest, now_});
}

void DebugLines::ray(const Vec3& origin, const Vec3& direction, const Color& color, float duration, bool depthTest) {
  line(origin, origin + direction, color, duration, depthTest);
}

void DebugLines::beginFrame(double now) {
  now_ = now;
  // An entry has had its frame once a later frame starts; it stays while its time lasts.
  std::erase_if(lines_, [now](const DebugLine& l) { return now > l.drawnAt && now - l.drawnAt >= l.duration; });
}

}  // namespace engine
