/*
 * Projects the frame's queued texts to screen-pixel triangles and stacks the resulting labels so
 * they do not cover each other. place() matches the texts by anchor to the labels kept from
 * earlier frames, then has build() project each label and lifts it past the boxes already placed.
 * Labels keep their order and lift between frames, so older ones claim their place first. The
 * list's camera matrices and screen size must be set beforehand.
 */
#include "platform/render/LabelLayout.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/TextQuads.h"
#include "platform/text/WorldText.h"

namespace engine {
namespace {

bool overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

bool LabelLayout::build(const Label& label, const Quat& cameraRotation, DrawList& out, Rect& rect) const {
  const Transform& anchor = label.anchor->transform();
  // The anchor as it faces the camera: its position and scale, the camera's rotation.
  Mat4 facing = glm::translate(Mat4(1.0f), anchor.position()) * glm::mat4_cast(cameraRotation);
  facing = glm::scale(facing, anchor.worldScale());
  // Read from the right: a text's world placement goes back into the anchor's own space, then out
  // again through `facing`, so the anchor's rotation cancels out.
  const Mat4 toClip = out.projection * out.view * facing * anchor.worldToLocalMatrix();
  const Vec2 screen = out.screenSize;
  const std::size_t first = out.labels.size();
  bool inFront = true;
  for (const Text& t : texts_) {
    if (t.anchor != label.anchor.get()) continue;
    const Mat4 m = toClip * t.text->transform().worldMatrix();
    appendTextQuads(
        *t.text,
        [&](const Vec3& p) {
          const Vec4 clip = m * Vec4(p, 1.0f);
          // Dividing by a w near zero or below would fling or mirror the corner, so one such
          // corner drops the whole label.
          if (clip.w <= 1e-4f) {
            inFront = false;
            return Vec3(0.0f);
          }
          return Vec3((Vec2(clip) / clip.w * 0.5f + 0.5f) * screen, 0.0f);
        },
        out.labels);
  }
  if (!inFront || out.labels.size() == first) {
    out.labels.resize(first);  // behind the camera: not drawn
    return false;
  }
  Vec2 lo(out.labels[first].position), hi(lo);
  for (std::size_t i = first; i < out.labels.size(); ++i) {
    lo = glm::min(lo, Vec2(out.labels[i].position));
    hi = glm::max(hi, Vec2(out.labels[i].position));
  }
  rect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

void LabelLayout::place(const Quat& cameraRotation, DrawList& out) {
  for (Label& l : labels_) l.seen = false;
  for (const Text& t : texts_) {
    auto it = std::find_if(labels_.begin(), labels_.end(), [&](const Label& l) { return l.anchor.get() == t.anchor; });
    if (it == labels_.end()) labels_.push_back({Ref<const SceneObject>(t.anchor), 0.0f, true});
    else it->seen = true;
  }
  // An anchor without a text this frame loses its label and lift; the rest keep their age order.
  std::erase_if(labels_, [](const Label& l) { return !l.seen; });

  const float gap = kGap * out.screenSize.y;
  for (Label& label : labels_) {
    const std::size_t first = out.labels.size();
    Rect rect;
    if (!build(label, cameraRotation, out, rect)) continue;
    // Up past every older label it would touch; each pass clears at least one, so it ends.
    for (std::size_t pass = 0; pass <= out.labelBoxes.size(); ++pass) {
      Rect lifted = rect;
      lifted.y += label.lift;
      const auto& placed = out.labelBoxes;
      const auto hit = std::find_if(placed.begin(), placed.end(), [&](const Rect& p) { return overlap(lifted, p); });
      if (hit == placed.end()) break;
      // On a screen 1000 pixels high the gap is 4: a box with its bottom at 100 hitting one with
      // its top at 130 rises by 34.
      label.lift += hit->yMax() + gap - lifted.yMin();
    }
    for (std::size_t i = first; i < out.labels.size(); ++i) out.labels[i].position.y += label.lift;
    rect.y += label.lift;
    out.labelBoxes.push_back(rect);
    out.labelStarts.push_back(static_cast<std::uint32_t>(first));
  }
}

}  // namespace engine
