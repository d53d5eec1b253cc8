#pragma once
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace engine {

// Where a portrait game sits on a screen of any shape. On a screen wider than the game's shape
// the game keeps its shape at the screen's full height, centred, with bars at the sides; a
// screen as wide or narrower (a taller phone) is the game's whole. Pixels, origin bottom left.
struct ScreenFit {
  Vec2 screen{0.0f};  // the whole screen
  Rect area;          // the game's part of it, whole pixels

  // The game's screen size: what the game and its UI lay themselves out in.
  Vec2 gameSize() const { return {area.width, area.height}; }
  // A screen point in the game's pixels; a point on a bar goes to the nearest edge of the game.
  Vec2 toGame(Vec2 screenPoint) const;
};

// `shape` is the game's width and height (its UI reference size); only its aspect counts.
ScreenFit fitPortrait(Vec2 screen, Vec2 shape);

}  // namespace engine
