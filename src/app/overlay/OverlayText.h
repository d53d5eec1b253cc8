#pragma once
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/render/DrawList.h"
#include "platform/text/TextLayout.h"

namespace engine {
class Font;
}

namespace app {

// Screens drawn over the game by the program around it (the result, the pause), straight into
// the frame's draw list: the game's scene never holds them. Sizes are in the UI's reference
// units (1080 x 1920), scaled as the game's UI is to the screen in the list.
class OverlayText {
 public:
  OverlayText(engine::DrawList& list, const engine::Font& font);

  // Reference units to screen pixels.
  float scale() const { return scale_; }
  // The screen point at this height above the screen's middle, in reference units.
  engine::Vec2 fromMiddle(float up) const;
  // One line centred on `centre` (screen pixels), `size` reference units high, grown by `grow`.
  void text(std::string_view line, engine::Vec2 centre, float size, engine::Color color, float grow = 1.0f);
  // A solid box (screen pixels).
  void box(const engine::Rect& rect, engine::Color color);

 private:
  engine::DrawList& list_;
  const engine::Font& font_;
  float scale_;
  engine::TextLayout layout_;
};

}  // namespace app
