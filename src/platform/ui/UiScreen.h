#pragma once
#include "platform/math/Vector.h"

namespace engine {

class World;

// The real screen and the reference resolution the UI is authored for.
//
// Screen-space UI is laid out in reference units and drawn at `scale()` pixels per unit. The
// scale is the smaller of the two ratios (screen / reference), so a layout made for the reference
// resolution always fits the screen whole: on a taller phone the extra room goes to the height,
// on a tablet or a landscape window to the width. Scaling by the height alone would push wide
// layouts off the sides of narrow screens.
struct UiScreen {
  Vec2 size{1080.0f, 1920.0f};       // pixels
  Vec2 reference{1080.0f, 1920.0f};  // reference units

  // Pixels per reference unit; 1 when either size is not positive, so nothing divides by zero.
  float scale() const;
  // The whole screen in reference units.
  Vec2 canvasSize() const { return size / scale(); }
};

// The screen of a world: the world's screen size and the project's reference resolution.
UiScreen uiScreen(const World& world);

}  // namespace engine
