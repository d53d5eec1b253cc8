#include "game/text/BendText.h"

#include <cmath>
#include <limits>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/fx/DebugDraw.h"
#include "platform/math/Trig.h"
#include "platform/text/WorldText.h"

namespace TweenableObject {

using engine::Vec3;

void BendText::onCreate() {
  _worldText = getComponent<engine::WorldText>();
  if (!_worldText) engine::logError("BendText on " + sceneObject().path() + " needs a WorldText on the same object");
}

void BendText::onDeactivate() {
  // Shown flat while the bend is off. The flat text is what a rebuild with isActive off leaves, so
  // that is what is remembered: activation bends it again.
  if (engine::WorldText* text = _worldText.get()) text->rebuild();
  _isActive = false;
}

engine::Rect BendText::textBox() const {
  // The box the text was last laid out in. The text counts a box that moved away from it (its own
  // or that of a UiRect on the object) as a pending change, so while no change is pending this is
  // the current box, and a rebuild brings it up to date; no component lookup per frame.
  return _worldText->mesh().rect();
}

void BendText::ReCalculate() {
  engine::WorldText* text = _worldText.get();
  if (!text) return;
  if (!text->changedSinceBuild() && isActive == _isActive && flip == _flip && radius == _lastRadius && spread == _lastSpread &&
      textBox() == _lastRect)
    return;
  _isActive = isActive;
  _flip = flip;
  _lastRadius = radius;
  _lastSpread = spread;

  bool bent = true;
  if (isActive) bent = SetCurve();
  else text->rebuild();
  _lastRect = textBox();  // the rebuild took the current box
  if (!bent) return;      // nothing was mapped: the range stays as it was

  // Every entry counts, also the ones no visible character uses.
  float lo = std::numeric_limits<float>::infinity();
  float hi = -std::numeric_limits<float>::infinity();
  for (int m = 0; m < text->subMeshCount(); ++m)
    for (const Vec3& v : text->vertices(m)) {
      lo = std::min(lo, v.y);
      hi = std::max(hi, v.y);
    }
  if (lo <= hi) {  // a text without any vertex entries keeps its range
    _minY = lo;
    _maxY = hi;
  }
}

Vec3 BendText::CalcPositionFromCircle(float val) const {
  // The product in single precision, 3π/2 added in double, the sum back in single.
  const float angle = spread * (val - 0.5f) * 0.017453292f;
  const float theta = static_cast<float>(static_cast<double>(angle) + 4.71238898038469);
  const float s = flip ? -1.0f : 1.0f;
  const float c = static_cast<float>(std::cos(static_cast<double>(theta)));
  const float sn = static_cast<float>(std::sin(static_cast<double>(theta)));
  return Vec3(radius * c, 0.0f, s * radius * (sn + 1.0f));
}

bool BendText::SetCurve() {
  engine::WorldText& text = *_worldText;
  text.rebuild();
  const engine::Rect rect = textBox();
  const float left = rect.xMin() + text.margins().left;
  const float width = (rect.xMax() - text.margins().right) - left;
  if (width == 0.0f || !std::isfinite(width)) {
    text.pushVertices();
    return false;
  }

  for (const engine::TextCharacterInfo& ch : text.characters()) {
    if (!ch.visible) continue;  // spaces keep their vertices
    const std::span<Vec3> v = text.vertices(ch.subMeshIndex);
    const int b = ch.firstVertex;
    if (b < 0 || static_cast<std::size_t>(b) + 3 >= v.size()) continue;
    const float cx = (v[b].x + v[b + 2].x) / 2.0f;
    const float base = ch.baselineY;
    const float d = (cx - left) / width;
    const Vec3 p1 = CalcPositionFromCircle(d);
    const Vec3 p2 = CalcPositionFromCircle(d + 1e-4f);
    const Vec3 dir = engine::normalizedOrZero(p2 - p1);
    // dir lies in the x-z plane: turning x onto it is a turn about the vertical axis only, also
    // when it points along -x.
    const engine::Quat q = engine::angleAxis(glm::degrees(engine::arcTangent2(-dir.z, dir.x)), engine::kUp);
    for (int i = b; i < b + 4; ++i) {
      const Vec3 local(v[i].x - cx, v[i].y - base, v[i].z);
      v[i] = q * local + Vec3(p1.x, base, p1.z);
    }
  }
  text.pushVertices();
  return true;
}

void BendText::DrawSelectionGizmo() const {
  engine::DebugLines& lines = engine::debugDraw();
  const engine::Mat4 saved = lines.matrix();
  const engine::Transform& t = transform();
  const float s = flip ? -1.0f : 1.0f;
  const Vec3 worldScale = t.worldScale();
  const Vec3 origin = t.position() + t.forward() * (radius * s * worldScale.z);
  engine::Mat4 m = glm::mat4_cast(t.rotation());
  m[0] *= worldScale.x;
  m[1] *= worldScale.y;
  m[2] *= worldScale.z;
  m[3] = engine::Vec4(origin, 1.0f);
  lines.setMatrix(m);

  const float centre = flip ? 0.0f : 180.0f;
  const float a0 = centre - spread / 2.0f;
  const float a1 = centre + spread / 2.0f;
  auto at = [this](float degrees, float y) {
    const float r = glm::radians(degrees);
    return Vec3(radius * std::sin(r), y, radius * std::cos(r));
  };
  Vec3 previous = at(a0, 0.0f);
  bool first = true;
  for (float a = a0; a <= a0 + 360.0f; a += 5.0f) {
    // The band ends get exact samples.
    float sample = a;
    if (a - a0 > 0.0f && a - a0 <= 5.0f) sample = a0;
    if (a - a1 > 0.0f && a - a1 <= 5.0f) sample = a1;
    const Vec3 point = at(sample, 0.0f);
    if (sample == a0 || sample == a1) lines.line(at(sample, _minY), at(sample, _maxY), _rectColor);
    if (!first) {
      const Vec3 gap = point - previous;
      if (sample >= a0 && sample <= a1 && glm::dot(gap, gap) >= 9.9999994e-11f) {
        lines.line(previous + Vec3(0, _minY, 0), point + Vec3(0, _minY, 0), _rectColor);
        lines.line(previous + Vec3(0, _maxY, 0), point + Vec3(0, _maxY, 0), _rectColor);
      } else {
        lines.line(previous, point, _circleColor);
      }
    }
    previous = point;
    first = false;
  }
  lines.setMatrix(saved);
}

}  // namespace TweenableObject

using TweenableObject::BendText;
ENGINE_REGISTER_COMPONENT(BendText, [](engine::Fields<BendText>& f) {
  f.field("isActive", &BendText::isActive);
  f.field("flip", &BendText::flip);
  f.field("radius", &BendText::radius);
  f.field("spread", &BendText::spread);
})
