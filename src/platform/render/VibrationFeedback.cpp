#include "platform/render/VibrationFeedback.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A ram is good news: a thin cool glow. A hit or a catch: red and a jolt. Game over: deep red,
// wide, a strong jolt and a slow fade.
const VibrationFeedback::Look kLooks[] = {
    {{0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0},
    {{0.45f, 0.95f, 1.0f, 0.45f}, 0.025f, 0.0f, 0.08},
    {{1.0f, 0.2f, 0.12f, 0.85f}, 0.06f, 0.012f, 0.18},
    {{0.75f, 0.0f, 0.08f, 0.95f}, 0.14f, 0.02f, 0.45},
};

// A band along one screen edge: full glow at the edge, none on its inner side.
void glowBand(std::vector<QuadVertex>& ui, Vec2 outerA, Vec2 outerB, Vec2 innerB, Vec2 innerA, const Color& color) {
  QuadVertex o1, o2, i2, i1;
  o1.position = Vec3(outerA, 0.0f);
  o2.position = Vec3(outerB, 0.0f);
  i2.position = Vec3(innerB, 0.0f);
  i1.position = Vec3(innerA, 0.0f);
  o1.color = o2.color = color;
  i1.color = i2.color = Color{color.r, color.g, color.b, 0.0f};
  ui.insert(ui.end(), {o1, o2, i2, o1, i2, i1});
}

}  // namespace

VibrationFeedback::Kind VibrationFeedback::kindOf(std::int64_t milliseconds) {
  if (milliseconds <= kLightUpToMs) return Kind::light;
  return milliseconds <= kMiddleUpToMs ? Kind::middle : Kind::heavy;
}

const VibrationFeedback::Look& VibrationFeedback::look(Kind kind) { return kLooks[static_cast<int>(kind)]; }

void VibrationFeedback::vibrate(std::int64_t milliseconds, double now) {
  const Kind k = kindOf(milliseconds);
  const Kind showing = kind(now);
  if (k < showing) return;
  const double seconds = static_cast<double>(std::max<std::int64_t>(milliseconds, 0)) / 1000.0;
  if (now > end_) start_ = now;  // one during another of its kind lengthens it
  end_ = showing == Kind::none ? now + seconds : std::max(end_, now + seconds);
  kind_ = k;
}

float VibrationFeedback::strength(double now) const {
  if (kind_ == Kind::none) return 0.0f;
  const double fade = look(kind_).fadeSeconds;
  if (now < start_ || now >= end_ + fade) return 0.0f;
  if (now <= end_) return 1.0f;
  return static_cast<float>(1.0 - (now - end_) / fade);
}

void VibrationFeedback::apply(DrawList& list, double now) const {
  const float s = strength(now);
  list.flash = s;
  if (s <= 0.0f) return;
  const Look& l = look(kind_);
  const float w = list.screenSize.x, h = list.screenSize.y;
  const float side = std::min(w, h);
  // Two incommensurate rates make the jolt look irregular.
  const double t = now - start_;
  list.shake = Vec2(static_cast<float>(std::sin(t * 71.0)), static_cast<float>(std::cos(t * 53.0))) * (l.shake * side * s);

  const float g = l.thickness * side;
  const Color c{l.color.r, l.color.g, l.color.b, l.color.a * s};
  glowBand(list.ui, {0, 0}, {w, 0}, {w - g, g}, {g, g}, c);          // bottom
  glowBand(list.ui, {w, h}, {0, h}, {g, h - g}, {w - g, h - g}, c);  // top
  glowBand(list.ui, {0, h}, {0, 0}, {g, g}, {g, h - g}, c);          // left
  glowBand(list.ui, {w, 0}, {w, h}, {w - g, h - g}, {w - g, g}, c);  // right
}

}  // namespace engine
