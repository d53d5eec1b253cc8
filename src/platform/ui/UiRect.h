#pragma once
#include <array>

#include "platform/core/Component.h"
#include "platform/core/ComponentLookup.h"
#include "platform/core/LayoutBox.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {

class UiCanvas;
struct UiScreen;

// Where a UI rectangle sits: its box in its own units (relative to its pivot, y up) and the map
// from its own units to screen pixels.
struct UiPlacement {
  Rect rect;
  Mat4 toScreen{1.0f};
  bool onScreen = false;  // it hangs under a screen-space canvas

  // The screen point on the rect's plane, in the rect's own units; false when the rect is seen
  // edge-on (zero scale) and no point maps back.
  bool toLocal(Vec2 screenPoint, Vec2& local) const;
  bool contains(Vec2 screenPoint) const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  std::array<Vec2, 4> corners() const;
};

// The rectangle of a UI object, placed inside its parent's rectangle.
//
// The parent rectangle is the UiRect on the parent object. An object with a UiCanvas and no
// parent rectangle is the root of a screen-space UI and covers the whole screen, in reference
// units (see UiScreen). A rectangle with neither is free-standing: a box in the local units of
// its object (the text box of a world-space text), sized by sizeBeyondAnchors; its object is placed by
// its Transform as usual.
//
// Under a canvas the rectangle owns its object's local position: the UI system writes the anchored
// placement into the Transform each frame (x, y from the anchors, z = offsetFromAnchors.z), so
// Transform positions of screen-space UI read in screen pixels. Local rotation and scale still
// come from the Transform and turn and scale the rectangle about its pivot.
class UiRect : public LayoutBox {
  ENGINE_COMPONENT(UiRect, 0)

 public:
  // Where the lower-left and upper-right corners are anchored, as fractions of the parent rect.
  Vec2 anchorLowerLeft{0.5f};
  Vec2 anchorUpperRight{0.5f};
  // The point of this rect, as a fraction of its size, that the anchored position places.
  Vec2 pivot{0.5f};
  // The pivot relative to the anchors (x, y, in the parent's units) and a depth offset (z).
  Vec3 offsetFromAnchors{0.0f};
  // Added to the span of the anchors to give the size.
  Vec2 sizeBeyondAnchors{100.0f};
  // When false pointers pass through this object to whatever lies below.
  bool pointerTarget = true;

  UiRect* parentRect() const;
  // Has a UiCanvas and no parent rect.
  bool isCanvasRoot() const;
  // Placed by its anchors inside a parent rect, so offsetFromAnchors moves it. Otherwise (a canvas
  // root, a free-standing box) offsetFromAnchors is unused and the Transform places the object:
  // code that animates positions should move the Transform of such an object.
  bool anchored() const { return parentRect() != nullptr; }

  Vec2 size() const;
  // The box relative to the pivot, in this rect's own units: (-pivot × size, size). The box of
  // placement(), without the map to the screen.
  Rect rect() const;
  Rect layoutBox() const override { return rect(); }

  // Computed from the parent chain on every call.
  UiPlacement placement() const;
  UiPlacement placementIn(const UiPlacement& parent) const;
  UiPlacement canvasPlacement(const UiScreen& screen) const;
  // The boxes of placementIn and canvasPlacement alone.
  Rect rectIn(const Rect& parentRect) const;
  Rect canvasRect(const UiScreen& screen) const;
  // The pivot in the parent's own units, where the Transform is put under a canvas.
  Vec3 localPositionIn(const Rect& parentRect) const;

  // Bounding box in screen pixels (the rectangle itself while unrotated); empty off screen.
  Rect screenRect() const;
  bool containsScreenPoint(Vec2 screenPoint) const;

 private:
  // The anchors' span of the parent box plus sizeBeyondAnchors.
  Vec2 sizeIn(const Rect& parentRect) const;
  const UiCanvas* canvas() const;

  // Layout and text boxes ask for these on every call.
  ComponentLookup<UiRect> parentRect_;
  ComponentLookup<UiCanvas> canvas_;
};

}  // namespace engine
