// The desktop loop: a window, the real clock (capped by the engine), the renderer after each
// frame. The game never knows it runs in a window.
#include <chrono>
#include <iostream>

#include "app/Session.h"

#if BR_HAVE_DESKTOP
#include "platform/input/WindowTouchSource.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/gl/Renderer.h"
#include "platform/text/FontService.h"
#include "platform/window/Window.h"
#endif

namespace app {

#if BR_HAVE_DESKTOP
namespace {

// Window input goes to the touch source the input system samples.
class TouchFeed : public engine::WindowInputListener {
 public:
  explicit TouchFeed(engine::WindowTouchSource* touches) : touches_(touches) {}
  void fingerDown(int finger, engine::Vec2 p) override {
    if (touches_) touches_->fingerDown(finger, p);
  }
  void fingerMove(int finger, engine::Vec2 p) override {
    if (touches_) touches_->fingerMove(finger, p);
  }
  void fingerUp(int finger) override {
    if (touches_) touches_->fingerUp(finger);
  }
  void cancelAll() override {
    if (touches_) touches_->cancelAll();
  }
  void keyPressed(int) override {}

 private:
  engine::WindowTouchSource* touches_;
};

int play(const Options& options, engine::Window& window) {
  const bool screenshot = !options.screenshot.empty();
  Options o = options;
  o.screenWidth = window.width();
  o.screenHeight = window.height();
  // Scripted or replayed input replaces the window's fingers.
  auto windowTouches = std::make_unique<engine::WindowTouchSource>();
  engine::WindowTouchSource* feedTarget = options.input.input.empty() && options.input.replay.empty() ? windowTouches.get() : nullptr;
  Session session(o, std::move(windowTouches));
  TouchFeed feed(feedTarget);

  engine::Renderer renderer;
  if (const engine::Font* font = engine::projectFont(session.world().settings())) renderer.setFont(*font);
  engine::SceneCollector collector;
  engine::DrawList list;

  const std::int64_t frames = session.plannedFrames();
  auto last = std::chrono::steady_clock::now();
  for (std::int64_t frame = 0; frames <= 0 || frame < frames; ++frame) {
    if (!window.pumpEvents(feed)) break;
    session.world().setScreenSize({static_cast<float>(window.width()), static_cast<float>(window.height())});
    if (screenshot || frames > 0) {
      session.step();  // fixed step: screenshots and timed runs are reproducible
    } else {
      const auto now = std::chrono::steady_clock::now();
      session.world().frame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    collector.collect(session.world(), list);
    renderer.render(list, window.width(), window.height());
    if (options.stats) std::cout << "frame " << session.world().time().frameCount << ": " << renderer.drawCallsLastFrame() << " draw calls\n";
    if (screenshot && frame + 1 == frames) {
      if (!engine::writePng(options.screenshot, window.width(), window.height(), renderer.readPixels(window.width(), window.height()))) {
        std::cerr << "bumper-rush: cannot write the screenshot '" << options.screenshot << "'\n";
        return 2;
      }
    }
    window.swap();
  }
  finishInput(session.world());
  return 0;
}

}  // namespace

int runDesktop(const Options& options) {
  std::string error;
  engine::Window::Settings settings;
  settings.vsync = options.screenshot.empty();
  auto window = engine::Window::open(settings, error);
  if (!window) {
    if (!options.screenshot.empty()) {
      std::cerr << "bumper-rush: " << error << "; a screenshot needs a display\n";
      return 2;
    }
    std::cerr << "bumper-rush: " << error << "; running headless\n";
    return runHeadless(options);
  }
  try {
    return play(options, *window);
  } catch (const std::runtime_error& e) {
    return reportStartFailure(e);
  }
}

#else

int runDesktop(const Options& options) {
  std::cerr << "bumper-rush: this build has no window; running headless\n";
  return runHeadless(options);
}

#endif

}  // namespace app
