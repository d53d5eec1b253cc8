// The shipped car bodies' wheels, drawn in a real window on the virtual X display: what a player
// sees of them, the strip below the body, shows, and looks as wheels reaching up into the body
// would (the shipped ones may end at the underside, where nothing of them above it shows).
#include <gtest/gtest.h>

#if BR_HAVE_DESKTOP
#include <algorithm>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowChild.h"
#include "app/XServer.h"
#include "platform/render/DrawList.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/gl/Renderer.h"
#include "platform/window/Window.h"

namespace app {
namespace {

using nlohmann::json;

constexpr int kSize = 160;
// Fewer pixels than this of a wheel in a view and the strip is as good as gone.
constexpr int kLeastStrip = 50;
const engine::Color kSky{0.45f, 0.68f, 0.92f, 1.0f};

// The shipped bodies, each an object with its meshes.
json carBodies() {
  std::ifstream in(std::string(BR_SOURCE_DIR) + "/content/templates/CarBodies.json");
  return json::parse(in).at("children");
}

engine::Vec3 vec3(const json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

struct Mesh {
  engine::PrimitiveShape shape;
  engine::Vec3 center, size;
  engine::Color color;
};

std::vector<Mesh> meshesOf(const json& body) {
  std::vector<Mesh> meshes;
  for (const json& c : body["components"]) {
    if (c["type"] != "PrimitiveMesh") continue;
    const std::string shape = c["shape"];
    const json& k = c["color"];
    meshes.push_back({shape == "Cylinder" ? engine::PrimitiveShape::cylinder : engine::PrimitiveShape::box,
                      vec3(c["center"]),
                      vec3(c["size"]),
                      {k[0].get<float>(), k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
  }
  return meshes;
}

// The body's lowest box: the wheels' tops may end at its underside, hidden above it.
struct Span {
  float underside, middle;
};
Span lowestBoxOf(const std::vector<Mesh>& meshes) {
  Span lowest{1e9f, 1e9f};
  for (const Mesh& m : meshes)
    if (m.shape == engine::PrimitiveShape::box && m.center.y - 0.5f * m.size.y < lowest.underside)
      lowest = {m.center.y - 0.5f * m.size.y, m.center.y};
  return lowest;
}

struct View {
  const char* name;
  engine::Vec3 eye;
};
// As the play camera sees a car it follows beside it, and from low at the car's side and ahead.
const View kViews[] = {{"from behind and left", {-4.5f, 3.0f, -8.0f}},
                       {"from the right", {7.0f, 1.2f, 0.5f}},
                       {"from ahead and right, low", {4.0f, 0.8f, 7.0f}}};

enum class Wheels { shipped, none, intoTheBody };

std::vector<std::uint8_t> picture(engine::Renderer& renderer, const std::vector<Mesh>& meshes, const View& view, Wheels wheels) {
  engine::DrawList list;
  list.hasCamera = true;
  list.screenSize = engine::Vec2(kSize);
  list.projection = glm::perspective(glm::radians(40.0f), 1.0f, 0.3f, 100.0f);
  list.view = glm::lookAt(view.eye, engine::Vec3(0.0f, 0.4f, 0.0f), engine::Vec3(0.0f, 1.0f, 0.0f));
  list.cameraPosition = view.eye;
  list.sky = kSky;
  const Span body = lowestBoxOf(meshes);
  for (const Mesh& m : meshes) {
    engine::Vec3 center = m.center, size = m.size;
    if (m.shape == engine::PrimitiveShape::cylinder) {
      if (wheels == Wheels::none) continue;
      if (wheels == Wheels::intoTheBody) {  // from its foot up to the middle of the body's lowest box
        const float foot = m.center.y - 0.5f * m.size.y, top = body.middle;
        center.y = 0.5f * (foot + top);
        size.y = top - foot;
      }
    }
    list.instances(m.shape).push_back({glm::scale(glm::translate(engine::Mat4(1.0f), center), size), m.color});
  }
  engine::ScreenFit fit;
  fit.screen = engine::Vec2(kSize);
  fit.area = {0.0f, 0.0f, kSize, kSize};
  renderer.render(list, fit);
  return renderer.readPixels(kSize, kSize);
}

int pixelsApart(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < a.size(); i += 4) n += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
  return n;
}

// One line per body and view: "Sedan from behind: wheels show, as wheels into the body".
std::string drawWheelCases() {
  std::string error;
  const auto window = apptest::openTestWindow(kSize, kSize, error);
  if (!window) return "window: " + error + "\n";
  engine::Renderer renderer;
  std::ostringstream out;
  const json bodies = carBodies();
  for (const json& body : bodies) {
    const std::vector<Mesh> meshes = meshesOf(body);
    for (const View& view : kViews) {
      const auto shipped = picture(renderer, meshes, view, Wheels::shipped);
      const int strip = pixelsApart(shipped, picture(renderer, meshes, view, Wheels::none));
      // A wheel reaching into the body may win a pixel or two where its side grazes the body's.
      const int apart = pixelsApart(shipped, picture(renderer, meshes, view, Wheels::intoTheBody));
      out << body["name"].get<std::string>() << " " << view.name << ": "
          << (strip >= kLeastStrip ? "wheels show" : "wheels hardly show (" + std::to_string(strip) + " pixels)") << ", "
          << (apart * 20 <= strip ? "as wheels into the body" : std::to_string(apart) + " pixels unlike wheels into the body")
          << "\n";
    }
  }
  return out.str();
}

TEST(ShippedWheelsDraw, EachBodysWheelsShowBelowItAsWheelsReachingIntoTheBodyWould) {
  REQUIRE_X_SERVER();
  std::string expected;
  const json bodies = carBodies();
  ASSERT_GE(bodies.size(), 3u);
  for (const json& body : bodies)
    for (const View& view : kViews)
      expected += body["name"].get<std::string>() + " " + view.name + ": wheels show, as wheels into the body\n";
  EXPECT_EQ(apptest::reportFromWindowChild(drawWheelCases), expected);
}

}  // namespace
}  // namespace app
#endif
