// The desktop loop: a window's frames back to back (`WindowFrame`), what only the desktop has
// around them (the pause's held passes, screenshots, --stats, stop signals). The game never
// knows it runs in a window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

#include "app/Session.h"
#include "app/StopSignals.h"

#if BR_HAVE_DESKTOP
#include "app/result/RecordFile.h"
#include "app/window/WindowFrame.h"
#include "app/window/WindowGame.h"
#include "platform/render/PngWriter.h"
#include "platform/window/Window.h"
#endif

namespace app {

#if BR_HAVE_DESKTOP
namespace {

// Draw calls and frame times of a --stats run, summed up at its end.
class FrameStats {
 public:
  void add(int drawCalls, double milliseconds) {
    drawCalls_.push_back(drawCalls);
    times_.push_back(milliseconds);
  }
  void print() {
    if (times_.empty()) return;
    std::sort(times_.begin(), times_.end());
    double sum = 0.0;
    for (double t : times_) sum += t;
    const auto [least, most] = std::minmax_element(drawCalls_.begin(), drawCalls_.end());
    std::printf("%zu frames: draw calls %d to %d; frame time mean %.2f ms, median %.2f ms, 95th percentile %.2f ms\n",
                times_.size(), *least, *most, sum / static_cast<double>(times_.size()), times_[times_.size() / 2],
                times_[times_.size() * 95 / 100]);
  }

 private:
  std::vector<int> drawCalls_;
  std::vector<double> times_;
};

// The player's own record is kept only for play by hand with no set length; runs for tests and
// pictures keep one only in the file --best names.
std::unique_ptr<RecordStore> recordStore(const Options& options) {
  std::string path = options.bestFile;
  const bool byHand = options.input.input.empty() && options.input.replay.empty();
  if (path.empty() && byHand && !options.frames && !options.seconds && options.screenshot.empty()) path = playerRecordPath();
  if (path.empty()) return nullptr;
  return std::make_unique<RecordFile>(path);
}

int play(const Options& options, engine::Window& window) {
  const bool screenshot = !options.screenshot.empty();
  Options o = options;
  o.screenWidth = window.width();
  o.screenHeight = window.height();
  WindowGame game(o, recordStore(options));
  // Runs of a set length are for tests and pictures, and scripted, autopilot or replayed runs have
  // no player who left: only a key pauses them.
  const bool byHand = options.input.input.empty() && options.input.replay.empty();
  game.feed().pauseOnFocusLoss(byHand && !screenshot && game.session().plannedFrames() <= 0);
  Session& session = game.session();
  const std::int64_t frames = session.plannedFrames();
  FramePresenter& presenter = game.presenter();
  // Screenshots and timed runs go at the fixed step, so they are reproducible.
  WindowFrame step(game, window, screenshot || frames > 0);
  step.openSound();
  if (!step.soundError().empty()) std::cerr << "bumper-rush: " << step.soundError() << "; playing without sound\n";
  window.onVisibilityChange([&step](bool visible) {
    if (visible) step.restartClock();
  });
  engine::Renderer& renderer = presenter.renderer();
  // A fixed-step run draws the same pictures on any machine, unless a scale is asked for.
  if ((screenshot || frames > 0) && !options.renderScale) presenter.renderScale().fix(1.0f);
  if (options.stats) std::printf("renderer: %s; window %d x %d\n", renderer.driver().c_str(), window.width(), window.height());
  FrameStats stats;

  std::int64_t frame = 0;
  for (; (frames <= 0 || frame < frames) && !stopSignal(); ++frame) {
    const auto frameStart = std::chrono::steady_clock::now();
    const WindowFrame::Pass pass = step.begin();
    if (pass == WindowFrame::Pass::closed) break;
    if (pass == WindowFrame::Pass::held) {
      step.draw();  // the frozen picture under the pause screen
      window.swap();
      std::this_thread::sleep_for(std::chrono::milliseconds(8));  // a held window needs no more
      --frame;                                                    // a held pass is no frame of the run
      continue;
    }
    step.advance();
    // Drawing reads the scene and never changes it, so a screenshot run draws only the frame it
    // writes (unless --stats asks for every frame's time).
    if (screenshot && !options.stats && frame + 1 != frames) continue;
    step.draw();
    if (screenshot && frame + 1 == frames) {
      const auto pixels = renderer.readPixels(window.width(), window.height());
      if (const std::string why = engine::writePng(options.screenshot, window.width(), window.height(), pixels); !why.empty()) {
        std::cerr << "bumper-rush: " << options.screenshot << ": cannot write the screenshot (" << why << ")\n";
        return 2;
      }
    }
    window.swap();
    if (options.stats) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
      std::printf("frame %lld: %d draw calls, %.2f ms, scale %.2f\n", static_cast<long long>(game.world().time().frameCount),
                  renderer.drawCallsLastFrame(), ms, presenter.renderScale().scale());
      stats.add(renderer.drawCallsLastFrame(), ms);
    }
  }
  if (options.stats) stats.print();
  if (stopSignal()) return finishStoppedRun(session, frame);
  session.finish();
  return 0;
}

}  // namespace

int runDesktop(const Options& options) {
  std::string error;
  engine::Window::Settings settings;
  settings.title = "Bumper Rush";
  settings.width = options.windowWidth;
  settings.height = options.windowHeight;
  settings.vsync = options.screenshot.empty() && !options.frames && !options.seconds;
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
