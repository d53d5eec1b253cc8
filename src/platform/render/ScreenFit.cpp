/*
 * Fits a portrait area into a screen and maps screen points into it.
 */
#include "platform/render/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenFit fitPortrait(Vec2 screen, Vec2 shape) {
  ScreenFit fit;
  fit.screen = screen;
  fit.area = {0.0f, 0.0f, screen.x, screen.y};
  if (!(shape.x > 0.0f && shape.y > 0.0f) || !(screen.y > 0.0f)) return fit;
  // A 1920 by 1080 screen with shape 9 by 16 gives 607.5, rounded to 608, and a left bar of 656.
  const float width = std::round(screen.y * shape.x / shape.y);
  if (width >= screen.x) return fit;
  fit.area.width = std::max(width, 1.0f);
  fit.area.x = std::floor((screen.x - fit.area.width) * 0.5f);
  return fit;
}

Vec2 ScreenFit::toGame(Vec2 p) const {
  return {std::clamp(p.x - area.x, 0.0f, area.width), std::clamp(p.y - area.y, 0.0f, area.height)};
}

}  // namespace engine
