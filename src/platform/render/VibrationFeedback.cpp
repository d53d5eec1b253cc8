#include "platform/render/VibrationFeedback.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Edge glow thickness and shake reach, as parts of the screen's shorter side.
constexpr float kGlowThickness = 0.06f;
constexpr float kShakeReach = 0.012f;
const Color kGlow{1.0f, 0.35f, 0.2f, 0.85f};

// A band along one screen edge: full glow at the edge, none on its inner side.
void glowBand(std::vector<QuadVertex>& ui, Vec2 outerA, Vec2 outerB, Vec2 innerB, Vec2 innerA, float alpha) {
  QuadVertex o1, o2, i2, i1;
  o1.position = Vec3(outerA, 0.0f);
  o2.position = Vec3(outerB, 0.0f);
  i2.position = Vec3(innerB, 0.0f);
  i1.position = Vec3(innerA, 0.0f);
  o1.color = o2.color = Color{kGlow.r, kGlow.g, kGlow.b, kGlow.a * alpha};
  i1.color = i2.color = Color{kGlow.r, kGlow.g, kGlow.b, 0.0f};
  ui.insert(ui.end(), {o1, o2, i2, o1, i2, i1});
}

}  // namespace

void VibrationFeedback::vibrate(std::int64_t milliseconds, double now) {
  const double seconds = std::max(static_cast<double>(std::max<std::int64_t>(milliseconds, 0)) / 1000.0, kShortestSeconds);
  if (now > end_) start_ = now;  // a vibration during another one lengthens it
  end_ = std::max(end_, now + seconds);
}

float VibrationFeedback::strength(double now) const {
  if (now < start_ || now > end_ + kFadeSeconds) return 0.0f;
  if (now <= end_) return 1.0f;
  return static_cast<float>(1.0 - (now - end_) / kFadeSeconds);
}

void VibrationFeedback::apply(DrawList& list, double now) const {
  const float s = strength(now);
  list.flash = s;
  if (s <= 0.0f) return;
  const float w = list.screenSize.x, h = list.screenSize.y;
  const float side = std::min(w, h);
  // Two incommensurate rates make the jolt look irregular.
  const double t = now - start_;
  list.shake = Vec2(static_cast<float>(std::sin(t * 71.0)), static_cast<float>(std::cos(t * 53.0))) * (kShakeReach * side * s);

  const float g = kGlowThickness * side;
  glowBand(list.ui, {0, 0}, {w, 0}, {w - g, g}, {g, g}, s);          // bottom
  glowBand(list.ui, {w, h}, {0, h}, {g, h - g}, {w - g, h - g}, s);  // top
  glowBand(list.ui, {0, h}, {0, 0}, {g, g}, {g, h - g}, s);          // left
  glowBand(list.ui, {w, 0}, {w, h}, {w - g, h - g}, {w - g, g}, s);  // right
}

}  // namespace engine
