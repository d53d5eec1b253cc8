/*
 * Turns a text component's fields into laid-out lines and keeps them until an input changes.
 * layoutVersion and preferredWidth both go through layout(), which compares the current font, text
 * and settings with copies taken at the last layout. These caches are written from const methods
 * without a lock, so calls on one text must not overlap between threads.
 */
#include "platform/ui/UiText.h"

#include <algorithm>

#include "platform/content/ComponentRegistry.h"
#include "platform/core/World.h"
#include "platform/text/AlignmentNames.h"
#include "platform/text/FontService.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiRect.h"

namespace engine {

const Font* UiText::font() const {
  // Asked once: the process font is never replaced, and a failed load is not retried.
  if (!fontAsked_) {
    font_ = projectFont(world().settings());
    fontAsked_ = true;
  }
  return font_;
}

LayoutSettings UiText::currentSettings() const {
  LayoutSettings s;
  s.fontSize = fontSize;
  s.horizontal = horizontalAlignment;
  s.vertical = verticalAlignment;
  if (const UiRect* r = getComponent<UiRect>()) s.rect = r->rect();
  s.lineSpacing = lineSpacing;
  s.wordWrap = wordWrap;
  return s;
}

bool UiText::upToDate(const Font* f, const LayoutSettings& s) const {
  const LayoutSettings& l = laidOutSettings_;
  // Version 0 means nothing was laid out yet, so the first call does the work even if all values
  // equal their defaults. Colour is not compared, since it does not affect the layout.
  return version_ != 0 && f == laidOutFont_ && text == laidOutText_ && s.fontSize == l.fontSize && s.horizontal == l.horizontal &&
         s.vertical == l.vertical && s.rect == l.rect && s.margins == l.margins && s.lineSpacing == l.lineSpacing &&
         s.wordWrap == l.wordWrap;
}

const TextLayout& UiText::layout() const {
  const Font* f = font();
  const LayoutSettings s = currentSettings();
  if (upToDate(f, s)) return layout_;
  if (f) layoutText(*f, text, s, layout_);
  else layout_.clear();
  // Recorded for a missing font too, so the empty result is also reused.
  laidOutText_ = text;
  laidOutSettings_ = s;
  laidOutFont_ = f;
  ++version_;
  return layout_;
}

std::uint64_t UiText::layoutVersion() const {
  // Brings the layout up to date first, so edits made since the last call already count in the
  // number returned.
  layout();
  return version_;
}

Color UiText::renderColor() const {
  Color c = color;
  c.a *= uiAlpha(sceneObject());
  return c;
}

float UiText::preferredWidth() const {
  // A text without lines has width 0.
  float widest = 0.0f;
  for (const LaidOutLine& line : layout().lines) widest = std::max(widest, line.width);
  return widest;
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::UiText, [](engine::Fields<engine::UiText>& f) {
  f.field("text", &engine::UiText::text);
  f.field("color", &engine::UiText::color);
  f.field("fontSize", &engine::UiText::fontSize);
  f.field("horizontalAlignment", &engine::UiText::horizontalAlignment);
  f.field("verticalAlignment", &engine::UiText::verticalAlignment);
  f.field("lineSpacing", &engine::UiText::lineSpacing);
  f.field("wordWrap", &engine::UiText::wordWrap);
})
