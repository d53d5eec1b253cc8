// A shader that does not compile or link stops the renderer with the part that failed and the
// driver's words, whether its result is asked at once or at its first use; good ones draw. Shaders
// prepared ahead are drawn with, also when the context they were prepared in is gone.
#include <gtest/gtest.h>

#if BR_HAVE_DESKTOP
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/WindowChild.h"
#include "app/XServer.h"
#include "platform/render/DrawList.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Shader.h"
#include "platform/window/Window.h"

namespace app {
namespace {

const char* kVertex = "#version 300 es\nout vec2 vUv;\nvoid main() { vUv = vec2(0.0); gl_Position = vec4(0.0); }\n";
const char* kFragment =
    "#version 300 es\nprecision mediump float;\nin vec2 vUv;\nout vec4 color;\nvoid main() { color = vec4(vUv, 0.0, 1.0); }\n";
const char* kBroken = "#version 300 es\nvoid main() { nothing here; }\n";
// Compiles, but its input does not match the vertex shader's output.
const char* kOtherInput =
    "#version 300 es\nprecision mediump float;\nin vec3 vUv;\nout vec4 color;\nvoid main() { color = vec4(vUv, 1.0); }\n";

// "case: what happened": linked, or the message up to the driver's log.
std::string shaderCases() {
  std::string error;
  const auto window = apptest::openTestWindow(16, 16, error);
  if (!window) return "window: " + error + "\n";
  std::ostringstream out;
  const auto run = [&out](const char* name, const char* vertex, const char* fragment, bool checkFirst) {
    try {
      engine::Shader shader(vertex, fragment);
      if (checkFirst) shader.check();
      shader.use();
      out << name << ": linked\n";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      out << name << ": " << what.substr(0, what.find(':')) << "\n";
    }
  };
  for (bool checkFirst : {true, false}) {
    const std::string when = checkFirst ? "checked" : "used";
    run((when + " good").c_str(), kVertex, kFragment, checkFirst);
    run((when + " broken vertex").c_str(), kBroken, kFragment, checkFirst);
    run((when + " broken fragment").c_str(), kVertex, kBroken, checkFirst);
    run((when + " mismatched").c_str(), kVertex, kOtherInput, checkFirst);
  }
  return out.str();
}

TEST(ShaderError, ABrokenShaderStopsWithThePartThatFailedWhetherAskedAtOnceOrAtItsFirstUse) {
  REQUIRE_X_SERVER();
  EXPECT_EQ(apptest::reportFromWindowChild(shaderCases),
            "checked good: linked\n"
            "checked broken vertex: vertex shader\n"
            "checked broken fragment: fragment shader\n"
            "checked mismatched: shader link\n"
            "used good: linked\n"
            "used broken vertex: vertex shader\n"
            "used broken fragment: fragment shader\n"
            "used mismatched: shader link\n");
}

// The middle pixel of a blue panel drawn by a renderer made now, or what stopped it.
std::string middlePixel() {
  try {
    engine::Renderer renderer;
    engine::DrawList list;
    list.screenSize = engine::Vec2(16.0f);
    const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    for (const engine::Vec2 corner : {engine::Vec2(0, 0), engine::Vec2(0, 16), engine::Vec2(16, 16), engine::Vec2(0, 0),
                                      engine::Vec2(16, 16), engine::Vec2(16, 0)})
      list.ui.push_back({engine::Vec3(corner, 0.0f), engine::Vec2(-1.0f), blue, 0.0f});
    engine::ScreenFit fit;
    fit.screen = engine::Vec2(16.0f);
    fit.area = {0.0f, 0.0f, 16.0f, 16.0f};
    renderer.render(list, fit);
    const auto pixels = renderer.readPixels(16, 16);
    const std::size_t at = (8 * 16 + 8) * 4;
    return std::to_string(int{pixels[at]}) + " " + std::to_string(int{pixels[at + 1]}) + " " +
           std::to_string(int{pixels[at + 2]});
  } catch (const std::runtime_error& e) {
    return e.what();
  }
}

// A renderer made after shaders were prepared in a window closed since, then one made after
// shaders were prepared in its own window. On a loaded machine the display opened a second time
// in one process now and then comes up without the X server (SDL falls back to its offscreen
// driver), so that second opening is tried a few times; the first is not.
std::string preparedCases() {
  std::string error;
  auto window = apptest::openTestWindow(16, 16, error);
  if (!window) return "window: " + error + "\n";
  engine::Renderer::prepareShaders();
  window.reset();
  for (int attempt = 0; attempt < 5 && !window; ++attempt) window = apptest::openTestWindow(16, 16, error);
  if (!window) return "window again: " + error + "\n";
  const std::string closedSince = middlePixel();
  engine::Renderer::prepareShaders();
  const std::string sameWindow = middlePixel();
  return "same window: " + sameWindow + "\nwindow closed since: " + closedSince + "\n";
}

TEST(PreparedShaders, ARendererDrawsWithShadersPreparedInItsWindowOrMakesThemAgainWhenThatWindowIsGone) {
  REQUIRE_X_SERVER();
  EXPECT_EQ(apptest::reportFromWindowChild(preparedCases),
            "same window: 0 0 255\n"
            "window closed since: 0 0 255\n");
}

}  // namespace
}  // namespace app
#endif
