#pragma once
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/text/TextLayout.h"

namespace engine {

class Font;

// A text drawn in its object's UiRect with the project's font (see FontService), laid out by the
// shared text layout. Sizes are in the rect's units: reference units on a screen canvas.
class UiText : public Component {
  ENGINE_COMPONENT(UiText, 0)

 public:
  std::string text;
  Color color;
  float fontSize = 36.0f;
  HorizontalAlignment horizontalAlignment = HorizontalAlignment::left;
  VerticalAlignment verticalAlignment = VerticalAlignment::top;
  float lineSpacing = 1.0f;
  bool wordWrap = false;

  // The text laid out in the UiRect's box (an empty box at the origin without one). Code sets the
  // fields freely; the layout is redone on the next call only if the text, a setting, the box or
  // the font differ from the last layout, and reuses its storage, so an unchanged or same-length
  // text costs no allocation.
  const TextLayout& layout() const;
  // Grows with every new layout; the renderer rebuilds its mesh when it changes.
  std::uint64_t layoutVersion() const;
  // Nullptr when the font cannot be loaded; the text then lays out as empty.
  const Font* font() const;
  // The colour to draw with: alpha multiplied by the groups above (see uiAlpha).
  Color renderColor() const;
  // The width of the widest laid-out line.
  float preferredWidth() const;

 private:
  LayoutSettings currentSettings() const;
  bool upToDate(const Font* font, const LayoutSettings& s) const;

  mutable TextLayout layout_;
  mutable std::string laidOutText_;
  mutable LayoutSettings laidOutSettings_;
  mutable const Font* laidOutFont_ = nullptr;
  mutable std::uint64_t version_ = 0;
  mutable const Font* font_ = nullptr;
  mutable bool fontAsked_ = false;
};

}  // namespace engine
