#include "app/overlay/OverlayText.h"

#include <algorithm>

#include "platform/text/Font.h"

namespace app {

namespace {
constexpr engine::Vec2 kReference{1080.0f, 1920.0f};

void quad(std::vector<engine::QuadVertex>& out, const engine::Vec2 (&corners)[4], const engine::Vec2 (&uvs)[4],
          engine::Color color, float page) {
  engine::QuadVertex v[4];
  for (std::size_t k = 0; k < 4; ++k) v[k] = {engine::Vec3(corners[k], 0.0f), uvs[k], color, page};
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}
}  // namespace

OverlayText::OverlayText(engine::DrawList& list, const engine::Font& font)
    : list_(list), font_(font), scale_(std::min(list.screenSize.x / kReference.x, list.screenSize.y / kReference.y)) {}

engine::Vec2 OverlayText::fromMiddle(float up) const { return list_.screenSize * 0.5f + engine::Vec2(0.0f, up * scale_); }

void OverlayText::text(std::string_view line, engine::Vec2 centre, float size, engine::Color color, float grow) {
  engine::LayoutSettings settings;
  settings.fontSize = size;
  settings.horizontal = engine::HorizontalAlignment::center;
  settings.vertical = engine::VerticalAlignment::middle;
  settings.rect = {-2000.0f, -size, 4000.0f, 2.0f * size};
  engine::layoutText(font_, line, settings, layout_);
  const float k = scale_ * grow;
  for (const engine::LaidOutCharacter& ch : layout_.characters) {
    if (!ch.visible) continue;
    engine::Vec2 corners[4];
    for (std::size_t c = 0; c < 4; ++c) corners[c] = centre + ch.corners[c] * k;
    quad(list_.ui, corners, ch.uvs, color, static_cast<float>(ch.page));
  }
}

void OverlayText::box(const engine::Rect& r, engine::Color color) {
  const engine::Vec2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  const engine::Vec2 solid[4] = {engine::Vec2(-1.0f), engine::Vec2(-1.0f), engine::Vec2(-1.0f), engine::Vec2(-1.0f)};
  quad(list_.ui, corners, solid, color, 0.0f);
}

}  // namespace app
