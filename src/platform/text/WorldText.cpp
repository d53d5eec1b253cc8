/*
 * Holds a text's settings and mirrors them into mesh_. Before the first sync() the setters just
 * store their value; sync() then hands the mesh the font and all stored settings once, and from
 * there on each setter passes its change straight on. The rectangle is the exception: it may come
 * from a LayoutBox on the same object, so rebuild() and refresh() fetch it anew.
 */
#include "platform/text/WorldText.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/text/FontService.h"
#include "platform/text/TextFields.h"

namespace engine {

void WorldText::drawAsLabel(SceneObject& anchor) { labelAnchor_ = &anchor; }

void WorldText::describeFields(Fields<WorldText>& f) {
  f.field("text", &WorldText::text_);
  f.field("color", &WorldText::color_);
  f.field("fontSize", &WorldText::fontSize_);
  f.field("horizontalAlignment", &WorldText::horizontal_);
  f.field("verticalAlignment", &WorldText::vertical_);
  f.field("margins", &WorldText::margins_);
  f.field("lineSpacing", &WorldText::lineSpacing_);
  f.field("wordWrap", &WorldText::wordWrap_);
  f.field("rect", &WorldText::rect_);
}

void WorldText::setText(std::string_view text) {
  if (text_ != text) text_.assign(text);
  if (synced_) mesh_.setText(text);
}

void WorldText::setColor(const Color& color) {
  color_ = color;
  if (synced_) mesh_.setColor(color);
}

void WorldText::setFontSize(float size) {
  fontSize_ = size;
  if (synced_) mesh_.setFontSize(size);
}

void WorldText::setHorizontalAlignment(HorizontalAlignment alignment) {
  horizontal_ = alignment;
  if (synced_) mesh_.setHorizontalAlignment(alignment);
}

void WorldText::setVerticalAlignment(VerticalAlignment alignment) {
  vertical_ = alignment;
  if (synced_) mesh_.setVerticalAlignment(alignment);
}

void WorldText::setMargins(const Margins& margins) {
  margins_ = margins;
  if (synced_) mesh_.setMargins(margins);
}

void WorldText::setLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  if (synced_) mesh_.setLineSpacing(spacing);
}

void WorldText::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  if (synced_) mesh_.setWordWrap(wrap);
}

// A LayoutBox on the object takes precedence over the stored rectangle.
Rect WorldText::textRect() const {
  if (const LayoutBox* box = box_.find(&sceneObject())) return box->layoutBox();
  return rect_;
}

// While a LayoutBox is present the new value is kept but has no effect on the mesh.
void WorldText::setTextRect(const Rect& rect) {
  rect_ = rect;
  pullRect();
}

void WorldText::pullRect() {
  if (synced_) mesh_.setRect(textRect());
}

void WorldText::sync() {
  if (synced_) return;
  mesh_.setFont(projectFont(world().settings()));
  mesh_.setText(text_);
  mesh_.setColor(color_);
  mesh_.setFontSize(fontSize_);
  mesh_.setHorizontalAlignment(horizontal_);
  mesh_.setVerticalAlignment(vertical_);
  mesh_.setMargins(margins_);
  mesh_.setLineSpacing(lineSpacing_);
  mesh_.setWordWrap(wordWrap_);
  // Must be set before pullRect(), which does nothing while it is false.
  synced_ = true;
  pullRect();
}

void WorldText::rebuild() {
  sync();
  pullRect();
  mesh_.rebuild();
}

void WorldText::refresh() {
  sync();
  // sync() returns early after its first run, so a box that has changed since reaches the mesh
  // through this call.
  pullRect();
  mesh_.refresh();
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::WorldText, &engine::WorldText::describeFields)
