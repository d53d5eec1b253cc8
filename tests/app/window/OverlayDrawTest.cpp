// What the renderer draws of hand-made lists in a real window on the virtual X display: the
// overlay's solid quads and glyphs keep their order where they overlap, a world text partly in
// view is drawn, hidden where a shape stands before it, and a cylinder's top cap shows unless a box
// around it hides it from a camera outside that box.
#include <gtest/gtest.h>

#if BR_HAVE_DESKTOP
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/WindowChild.h"
#include "app/XServer.h"
#include "platform/render/DrawList.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/gl/Renderer.h"
#include "platform/text/Font.h"
#include "platform/window/Window.h"

namespace app {
namespace {

constexpr int kSize = 64;
const engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f}, kBlue{0.0f, 0.0f, 1.0f, 1.0f}, kGreen{0.0f, 1.0f, 0.0f, 1.0f};

// A quad as two triangles from (x0, y0) to (x1, y1); a glyph one samples a single fully covered
// texel of the atlas all over, a solid one (uv < 0) samples nothing.
void addQuad(std::vector<engine::QuadVertex>& out, float x0, float y0, float x1, float y1, const engine::Color& color,
             engine::Vec2 uv) {
  engine::QuadVertex v[4];
  const engine::Vec2 corners[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
  for (int k = 0; k < 4; ++k) v[k] = {engine::Vec3(corners[k], 0.0f), uv, color, 0.0f};
  out.insert(out.end(), {v[0], v[1], v[2], v[0], v[2], v[3]});
}

// The centre of a texel of page 0 the font covers fully.
engine::Vec2 fullTexel(const engine::Font& font) {
  const engine::AtlasPage& page = font.pages().front();
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.at(x, y) == 255 && x + 1 < page.width && page.at(x + 1, y) == 255)
        return {(static_cast<float>(x) + 0.5f) / static_cast<float>(page.width),
                (static_cast<float>(y) + 0.5f) / static_cast<float>(page.height)};
  return {0.0f, 0.0f};
}

engine::ScreenFit wholeWindow() {
  engine::ScreenFit fit;
  fit.screen = engine::Vec2(kSize);
  fit.area = {0.0f, 0.0f, kSize, kSize};
  return fit;
}

// One list per case, each line "case: colour of the window's middle pixel".
std::string drawCases() {
  std::string error;
  const auto window = apptest::openTestWindow(kSize, kSize, error);
  if (!window) return "window: " + error + "\n";
  const engine::Font font = engine::Font::loadFile(engine::kDefaultFontPath);
  engine::Renderer renderer;
  renderer.setFont(font);
  const engine::Vec2 glyph = fullTexel(font), solid(-1.0f);
  const engine::ScreenFit fit = wholeWindow();
  const float k = kSize;

  std::ostringstream out;
  const auto middle = [&](const std::string& name, engine::DrawList& list) {
    list.screenSize = engine::Vec2(kSize);
    renderer.render(list, fit);
    const auto pixels = renderer.readPixels(kSize, kSize);
    const std::size_t at = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    out << name << ": ";
    // A box is lit by the sun: only whether the red text shows through it counts.
    if (!list.meshes[0].empty()) out << (pixels[at] > 128 && pixels[at + 2] < 128 ? "shows" : "hidden") << "\n";
    else out << int{pixels[at]} << " " << int{pixels[at + 1]} << " " << int{pixels[at + 2]} << "\n";
  };
  {
    engine::DrawList list;  // a label's glyph, then a UI panel over it
    addQuad(list.ui, 0, 0, k, k, kRed, glyph);
    addQuad(list.ui, k / 4, k / 4, 3 * k / 4, 3 * k / 4, kBlue, solid);
    middle("solid after glyph", list);
  }
  {
    engine::DrawList list;  // a panel, then a glyph on it
    addQuad(list.ui, 0, 0, k, k, kBlue, solid);
    addQuad(list.ui, k / 4, k / 4, 3 * k / 4, 3 * k / 4, kRed, glyph);
    middle("glyph after solid", list);
  }
  {
    engine::DrawList list;  // a glyph elsewhere, then a panel over the middle, then a glyph in a corner
    addQuad(list.ui, 0, 0, k / 8, k / 8, kRed, glyph);
    addQuad(list.ui, k / 4, k / 4, 3 * k / 4, 3 * k / 4, kBlue, solid);
    addQuad(list.ui, 7 * k / 8, 7 * k / 8, k, k, kRed, glyph);
    middle("solid between glyphs apart", list);
  }
  {
    engine::DrawList list;  // a glyph triangle whose apex alone reaches over the middle, then a panel there
    const engine::QuadVertex low{engine::Vec3(0, 0, 0), glyph, kRed, 0.0f};
    list.ui = {low, {engine::Vec3(k / 2, k, 0), glyph, kRed, 0.0f}, {engine::Vec3(k, 0, 0), glyph, kRed, 0.0f}};
    addQuad(list.ui, 3 * k / 8, 3 * k / 8, 5 * k / 8, 5 * k / 8, kBlue, solid);
    middle("solid after a glyph's apex", list);
  }
  // A world text quad from the left of the view to its middle, one across the whole view (its
  // corners beyond both sides), and one behind a box; the camera looks down -z at the origin,
  // orthographic, the text near the far end of the view.
  for (const auto& [name, x0, x1, box] : {std::tuple{"text from beyond the left", -3.0f, 0.2f, false},
                                          {"text across the view", -3.0f, 3.0f, false},
                                          {"text behind a box", -0.5f, 0.5f, true}}) {
    engine::DrawList list;
    list.hasCamera = true;
    list.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.1f, 10.0f);
    list.view = glm::lookAt(engine::Vec3(0, 0, 9), engine::Vec3(0.0f), engine::Vec3(0, 1, 0));
    list.cameraPosition = engine::Vec3(0, 0, 9);
    list.sky = kBlue;
    list.fogStart = 100.0f;
    if (box)
      list.instances(engine::PrimitiveShape::box).push_back({glm::translate(engine::Mat4(1.0f), engine::Vec3(0, 0, 1)), kBlue});
    addQuad(list.worldText, x0, -0.5f, x1, 0.5f, kRed, glyph);
    middle(name, list);
  }
  return out.str();
}

engine::Mat4 placed(engine::Vec3 centre, engine::Vec3 size) {
  return glm::scale(glm::translate(engine::Mat4(1.0f), centre), size);
}

struct Case {
  const char* name;
  engine::Vec3 camera;              // looking straight down from there
  std::vector<engine::Mat4> boxes;  // blue
  engine::Mat4 cylinder;            // red, upright
};

// One line per case: "case: what the window's middle pixel shows" (the red cylinder's cap, a blue
// box, or the green sky). A cap in a box cannot show (as the wheels' inside the car bodies): a
// saving on such caps must keep these pictures.
std::string drawShapeCases() {
  std::string error;
  const auto window = apptest::openTestWindow(kSize, kSize, error);
  if (!window) return "window: " + error + "\n";
  engine::Renderer renderer;
  const engine::ScreenFit fit = wholeWindow();
  const engine::Vec3 above(0, 5, 0);
  const Case cases[] = {
      {"cylinder alone", above, {}, placed({0, 0, 0}, {1, 1, 1})},
      {"cap above a box's top", above, {placed({0, 0, 0}, {1, 1, 1})}, placed({0, 0.2f, 0}, {0.6f, 1, 0.6f})},
      {"cap beyond a box's side", above, {placed({-0.6f, 0, 0}, {1, 1, 1})}, placed({0, 0, 0}, {1, 0.8f, 1})},
      {"cap in a box", above, {placed({0, 0, 0}, {2, 2, 2})}, placed({0, 0, 0}, {1, 1, 1})},
      {"cap touching a box's sides", above, {placed({0, 0, 0}, {1, 2, 1})}, placed({0, 0, 0}, {1, 1, 1})},
      {"cap in a box the camera is in", {0, 0.8f, 0}, {placed({0, 0, 0}, {2, 2, 2})}, placed({0, 0, 0}, {1, 1, 1})},
      {"cap in one of two boxes",
       above,
       {placed({3, 0, 0}, {1, 1, 1}), placed({0, 0, 0}, {2, 2, 2})},
       placed({0, 0, 0}, {1, 1, 1})},
  };
  std::ostringstream out;
  for (const Case& c : cases) {
    engine::DrawList list;
    list.hasCamera = true;
    list.screenSize = engine::Vec2(kSize);
    list.projection = glm::ortho(-1.0f, 1.0f, -1.0f, 1.0f, 0.05f, 10.0f);
    list.view = glm::lookAt(c.camera, c.camera - engine::Vec3(0, 1, 0), engine::Vec3(0, 0, -1));
    list.cameraPosition = c.camera;
    list.sky = kGreen;
    list.fogStart = 100.0f;
    list.fogEnd = 200.0f;
    for (const engine::Mat4& b : c.boxes) list.instances(engine::PrimitiveShape::box).push_back({b, kBlue});
    list.instances(engine::PrimitiveShape::cylinder).push_back({c.cylinder, kRed});
    renderer.render(list, fit);
    const auto pixels = renderer.readPixels(kSize, kSize);
    const std::size_t at = (static_cast<std::size_t>(kSize / 2) * kSize + kSize / 2) * 4;
    const int r = pixels[at], g = pixels[at + 1], b = pixels[at + 2];
    out << c.name << ": "
        << (r > 128 && g < 128 && b < 128   ? "cap"
            : b > 128 && r < 128 && g < 128 ? "box"
            : g > 128 && r < 128 && b < 128 ? "sky"
                                            : "?")
        << "\n";
  }
  return out.str();
}

TEST(OverlayDraw, SolidQuadsAndGlyphsKeepTheirOrderWhereTheyMeetAndAWorldTextPartlyInViewIsDrawnUnlessHidden) {
  REQUIRE_X_SERVER();
  EXPECT_EQ(apptest::reportFromWindowChild(drawCases),
            "solid after glyph: 0 0 255\n"
            "glyph after solid: 255 0 0\n"
            "solid between glyphs apart: 0 0 255\n"
            "solid after a glyph's apex: 0 0 255\n"
            "text from beyond the left: 255 0 0\n"
            "text across the view: 255 0 0\n"
            "text behind a box: hidden\n");
}

TEST(ShapeDraw, ACylindersTopCapShowsUnlessABoxAroundItHidesItFromACameraOutsideThatBox) {
  REQUIRE_X_SERVER();
  EXPECT_EQ(apptest::reportFromWindowChild(drawShapeCases),
            "cylinder alone: cap\n"
            "cap above a box's top: cap\n"
            "cap beyond a box's side: cap\n"
            "cap in a box: box\n"
            "cap touching a box's sides: box\n"
            "cap in a box the camera is in: cap\n"
            "cap in one of two boxes: box\n");
}

}  // namespace
}  // namespace app
#endif
