#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/render/DrawList.h"

namespace engine {

class SceneObject;
class WorldText;

// Lays out the frame's labels (world-space texts drawn as labels) in screen pixels over the 3D
// scene. A label faces the camera about its anchor whatever the anchor's rotation this frame,
// and keeps its place in the world otherwise, rising with it. A label that would overlap an
// older one on screen is lifted above it, and stays lifted while it lives so it never drops back
// onto the next one. Allocates nothing once its lists have grown.
class LabelLayout {
 public:
  void clear() { texts_.clear(); }
  void add(const WorldText& text, const SceneObject& anchor) { texts_.push_back({&text, &anchor}); }
  // Appends the labels' triangles to out.labels and their boxes to out.labelBoxes; needs out's
  // camera.
  void place(const Quat& cameraRotation, DrawList& out);

  // Gap between stacked labels, as a part of the screen's height.
  static constexpr float kGap = 0.004f;

 private:
  struct Text {
    const WorldText* text;
    const SceneObject* anchor;
  };
  struct Label {
    Ref<const SceneObject> anchor;
    float lift = 0.0f;  // pixels up the screen
    bool seen = false;
  };
  bool build(const Label& label, const Quat& cameraRotation, DrawList& out, Rect& rect) const;

  std::vector<Text> texts_;
  std::vector<Label> labels_;  // oldest first
};

}  // namespace engine
