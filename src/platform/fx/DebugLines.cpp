#include "platform/fx/DebugLines.h"

#include <algorithm>

namespace engine {

void DebugLines::line(const Vec3& from, const Vec3& to, const Color& color, float duration, bool depthTest) {
  lines_.push_back({from, to, color, std::max(0.0f, duration), depthTest, now_});
}

void DebugLines::place() const {
  for (std::size_t i = placed_; i < lines_.size(); ++i) {
    lines_[i].from = Vec3(matrix_ * Vec4(lines_[i].from, 1.0f));
    lines_[i].to = Vec3(matrix_ * Vec4(lines_[i].to, 1.0f));
  }
  placed_ = lines_.size();
}

void DebugLines::ray(const Vec3& origin, const Vec3& direction, const Color& color, float duration, bool depthTest) {
  line(origin, origin + direction, color, duration, depthTest);
}

void DebugLines::beginFrame(double now) {
  now_ = now;
  // An entry has had its frame once a later frame starts; it stays while its time lasts. The
  // kept entries keep their order, so the placed ones stay in front.
  std::size_t kept = 0, keptPlaced = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const DebugLine& l = lines_[i];
    if (now > l.drawnAt && now - l.drawnAt >= l.duration) continue;
    if (i < placed_) ++keptPlaced;
    if (kept != i) lines_[kept] = l;
    ++kept;
  }
  lines_.resize(kept);
  placed_ = keptPlaced;
}

}  // namespace engine
