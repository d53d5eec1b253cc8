#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {
class WorldText;
}  // namespace engine

namespace TweenableObject {

// Bends the world-space text on its object onto a circular arc whose ends curve towards +z of the
// text's local space (-z when flipped), each character turned to follow the arc. It re-bends only
// when the text, the settings below or the text box change, so the settings can be animated and
// the text follows on the next frame.
class BendText : public engine::Component {
  ENGINE_COMPONENT(BendText, 100)

 public:
  bool isActive = true;  // off: the text is shown flat
  bool flip = false;     // bend towards -z instead of +z
  float radius = 10.0f;  // local units
  float spread = 60.0f;  // degrees of the circle the inner width of the text box covers (0..360)

  // Re-bends (or flattens) the text if anything changed, and refreshes the height range.
  void ReCalculate();
  // Editor-only drawing while the object is selected: the circle, and the band the text covers.
  void DrawSelectionGizmo() const;

  // Lowest and highest vertex y at the last rebuild.
  float minY() const { return _minY; }
  float maxY() const { return _maxY; }

  void onCreate() override;
  void onActivate() override { ReCalculate(); }
  void onFrame() override { ReCalculate(); }
  void onDeactivate() override;

 private:
  // Rebuilds the flat mesh and bends it; false when the box has no inner width to map, which
  // leaves the text flat.
  bool SetCurve();
  // 0 at the left inner edge of the box, 1 at the right one.
  engine::Vec3 CalcPositionFromCircle(float val) const;
  engine::Rect textBox() const;

  // Supplies the layout, the vertices and the text box (its own, or a UiRect's on the object).
  engine::Ref<engine::WorldText> _worldText;
  bool _isActive = false;
  bool _flip = false;
  float _lastRadius = 0.0f;
  float _lastSpread = 0.0f;
  engine::Rect _lastRect{};
  float _maxY = 0.0f;
  float _minY = 0.0f;
  engine::Color _rectColor{0.98f, 0.498f, 0.196f, 1.0f};
  engine::Color _circleColor{0.176f, 0.784f, 1.0f, 1.0f};
};

}  // namespace TweenableObject
