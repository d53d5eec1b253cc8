// The desktop loop: a window, the real clock (capped by the engine), the renderer after each
// frame. The game never knows it runs in a window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/Session.h"

#if BR_HAVE_DESKTOP
#include <SDL_keycode.h>

#include "app/InputReadout.h"
#include "platform/input/WindowTouchSource.h"
#include "platform/render/PngWriter.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/VibrationFeedback.h"
#include "platform/render/gl/Renderer.h"
#include "platform/text/FontService.h"
#include "platform/window/Window.h"
#endif

namespace app {

#if BR_HAVE_DESKTOP
namespace {

// Window input goes to the touch source the input system samples, in the pixels of the game's
// part of the window; F1 or I shows the input readout.
class WindowFeed : public engine::WindowInputListener {
 public:
  WindowFeed(engine::WindowTouchSource* touches, engine::World& world, InputReadout& readout)
      : touches_(touches), world_(world), readout_(readout) {}
  void setFit(const engine::ScreenFit& fit) { fit_ = fit; }
  void fingerDown(int finger, engine::Vec2 p) override {
    if (touches_) touches_->fingerDown(finger, fit_.toGame(p));
  }
  void fingerMove(int finger, engine::Vec2 p) override {
    if (touches_) touches_->fingerMove(finger, fit_.toGame(p));
  }
  void fingerUp(int finger) override {
    if (touches_) touches_->fingerUp(finger);
  }
  void cancelAll() override {
    if (touches_) touches_->cancelAll();
  }
  void keyPressed(int key) override {
    if (key == SDLK_F1 || key == SDLK_i) readout_.toggle(world_);
  }

 private:
  engine::WindowTouchSource* touches_;
  engine::World& world_;
  InputReadout& readout_;
  engine::ScreenFit fit_;
};

// Draw calls and frame times of a --stats run, summed up at its end.
class FrameStats {
 public:
  void add(int drawCalls, double milliseconds) {
    drawCalls_.push_back(drawCalls);
    times_.push_back(milliseconds);
  }
  void print() {
    // Without frames there is no smallest or largest element to read below.
    if (times_.empty()) return;
    // Sorting in place makes the median and percentile plain lookups: of 200 frames they are the
    // entries at 100 and 190. The index size * 95 / 100 is below size for any count above zero.
    // Draw calls stay in frame order, so the two lists no longer match up after this.
    std::sort(times_.begin(), times_.end());
    double sum = 0.0;
    for (double t : times_) sum += t;
    const auto [least, most] = std::minmax_element(drawCalls_.begin(), drawCalls_.end());
    std::printf("%zu frames: draw calls %d to %d; frame time mean %.2f ms, median %.2f ms, 95th percentile %.2f ms\n", times_.size(),
                *least, *most, sum / static_cast<double>(times_.size()), times_[times_.size() / 2], times_[times_.size() * 95 / 100]);
  }

 private:
  std::vector<int> drawCalls_;
  std::vector<double> times_;
};

// The portrait game's place in the window as it is now.
engine::ScreenFit fitWindow(const engine::Window& window, const engine::World& world) {
  return engine::fitPortrait({static_cast<float>(window.width()), static_cast<float>(window.height())}, world.settings().referenceResolution);
}

int play(const Options& options, engine::Window& window) {
  const bool screenshot = !options.screenshot.empty();
  Options o = options;
  o.screenWidth = window.width();
  o.screenHeight = window.height();
  // Scripted or replayed input replaces the window's fingers.
  auto windowTouches = std::make_unique<engine::WindowTouchSource>();
  engine::WindowTouchSource* feedTarget = options.input.input.empty() && options.input.replay.empty() ? windowTouches.get() : nullptr;
  Session session(o, std::move(windowTouches));
  engine::World& world = session.world();
  auto readoutSystem = std::make_unique<InputReadout>();
  InputReadout& readout = *readoutSystem;
  world.addSystem(std::move(readoutSystem));
  WindowFeed feed(feedTarget, world, readout);

  // Vibrations are felt as a jolt and an edge glow, timed on the real clock.
  engine::VibrationFeedback vibration;
  session.services().addObserver([&](const engine::ServiceCall& call) {
    if (call.op == engine::ServiceOp::Vibrate) vibration.vibrate(call.milliseconds, world.time().unscaledTime);
  });

  engine::Renderer renderer;
  if (options.stats) std::printf("renderer: %s; window %d x %d\n", renderer.driver().c_str(), window.width(), window.height());
  if (const engine::Font* font = engine::projectFont(world.settings())) renderer.setFont(*font);
  engine::SceneCollector collector;
  engine::DrawList list;
  FrameStats stats;

  const std::int64_t frames = session.plannedFrames();
  auto last = std::chrono::steady_clock::now();
  for (std::int64_t frame = 0; frames <= 0 || frame < frames; ++frame) {
    const auto frameStart = std::chrono::steady_clock::now();
    // The game's screen is its part of the window: the whole portrait game, bars at the sides of a
    // wider window.
    const engine::ScreenFit fit = fitWindow(window, world);
    feed.setFit(fit);
    if (!window.pumpEvents(feed)) break;
    world.setScreenSize(fit.gameSize());
    if (screenshot || frames > 0) {
      session.step();  // fixed step: screenshots and timed runs are reproducible
    } else {
      const auto now = std::chrono::steady_clock::now();
      world.frame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
    // Drawing reads the scene and never changes it, so a screenshot run draws only the frame it
    // writes (unless --stats asks for every frame's time).
    if (screenshot && !options.stats && frame + 1 != frames) continue;
    collector.collect(world, list);
    vibration.apply(list, world.time().unscaledTime);
    renderer.render(list, fit);
    if (screenshot && frame + 1 == frames) {
      if (!engine::writePng(options.screenshot, window.width(), window.height(), renderer.readPixels(window.width(), window.height()))) {
        std::cerr << "bumper-rush: cannot write the screenshot '" << options.screenshot << "'\n";
        return 2;
      }
    }
    window.swap();
    if (options.stats) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
      std::printf("frame %lld: %d draw calls, %.2f ms\n", static_cast<long long>(world.time().frameCount), renderer.drawCallsLastFrame(), ms);
      stats.add(renderer.drawCallsLastFrame(), ms);
    }
  }
  finishInput(world);
  if (options.stats) stats.print();
  return 0;
}

}  // namespace

int runDesktop(const Options& options) {
  std::string error;
  engine::Window::Settings settings;
  settings.title = "Bumper Rush";
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  // Only open-ended play waits for the display. Runs with a limit or a screenshot advance by a
  // fixed step, so they can go as fast as they are drawn.
  settings.vsync = options.screenshot.empty() && !options.frames && !options.seconds;
  auto window = engine::Window::open(settings, error);
  if (!window) {
    // A screenshot cannot be made without a window, so that run fails; any other falls back to
    // running headless.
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
