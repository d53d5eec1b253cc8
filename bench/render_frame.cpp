// A rendered frame of normal play against its floor, a frame that only clears and swaps, in one
// window of the game's size on whatever GL the display gives (Mesa's software GL under Xvfb).
// A play frame is the desktop loop's: the game's step, reading the scene, the vibration glow,
// drawing and the swap. Both report real time and the CPU time of the whole process (a software
// GL draws on threads of its own). bench/render_ratio.sh runs them in pairs and prints the ratio.
// Window size from BR_WINDOW=WxH (default 540x960); needs a display.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/Session.h"
#include "app/window/WindowGame.h"
#include "game/play/Manager.h"
#include "platform/core/Log.h"
#include "platform/render/ScreenFit.h"
#include "platform/render/gl/Gl.h"
#include "platform/window/Window.h"

namespace {

struct NoInput : engine::WindowInputListener {
  void fingerDown(int, engine::Vec2) override {}
  void fingerMove(int, engine::Vec2) override {}
  void fingerUp(int) override {}
  void cancelAll() override {}
  void keyPressed(engine::Key) override {}
};

// One window for the process, opened on first use; null without a display.
engine::Window* window(std::string& error) {
  static std::string why;
  static std::unique_ptr<engine::Window> w = [] {
    engine::Window::Settings settings;
    settings.title = "render frame";
    if (const char* size = std::getenv("BR_WINDOW")) std::sscanf(size, "%dx%d", &settings.width, &settings.height);
    settings.vsync = false;
    return engine::Window::open(settings, why);
  }();
  error = why;
  return w.get();
}

bool inNormalPlay() {
  const Manager* m = Manager::instance.get();
  return m && !m->isTutorialMode && m->isGameStarted && !m->gameEnded();
}

// Steps on until normal play (the tutorial, or the retry after a game over); false if it never
// comes.
bool reachNormalPlay(app::Session& session) {
  for (int i = 0; i < 120 * 60 && !inNormalPlay(); ++i) session.step();
  return inNormalPlay();
}

void BM_ClearAndSwap(benchmark::State& state) {
  std::string error;
  engine::Window* w = window(error);
  if (!w) return state.SkipWithError(error.c_str());
  NoInput input;
  for (auto _ : state) {
    w->pumpEvents(input);
    glViewport(0, 0, w->width(), w->height());
    glClearColor(0.45f, 0.68f, 0.92f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    w->swap();
  }
}
BENCHMARK(BM_ClearAndSwap)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(1.0);

// The game as the desktop shows it (the desktop loop's own window game), driven by the
// autopilot, past the tutorial.
struct PlayInWindow {
  std::unique_ptr<app::WindowGame> game;

  explicit PlayInWindow(engine::Window& w) {
    engine::setLogThreshold(engine::LogLevel::Warning);
    app::Options options;
    options.input.input = app::kAutopilotSource;
    options.screenWidth = w.width();
    options.screenHeight = w.height();
    options.renderScale = 1.0f;  // the renderer at the screen's pixels; the scale's tries are the loop's
    game = std::make_unique<app::WindowGame>(options);
  }
  app::Session& session() { return game->session(); }
  void frame(engine::Window& w, NoInput& input) {
    const engine::ScreenFit fit = game->fitInto(w.width(), w.height());
    w.pumpEvents(input);
    game->session().step();
    game->presenter().draw(fit);
    w.swap();
  }
};

void BM_RenderedPlayFrame(benchmark::State& state) {
  std::string error;
  engine::Window* w = window(error);
  if (!w) return state.SkipWithError(error.c_str());
  static PlayInWindow* play = new PlayInWindow(*w);  // one drive for every repetition
  NoInput input;
  if (!reachNormalPlay(play->session())) return state.SkipWithError("the drive never reached normal play");
  for (auto _ : state) {
    play->frame(*w, input);
    if (!inNormalPlay()) {
      state.PauseTiming();
      const bool again = reachNormalPlay(play->session());
      state.ResumeTiming();
      if (!again) return state.SkipWithError("no normal play after a game over");
    }
  }
}
BENCHMARK(BM_RenderedPlayFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->MinTime(3.0);

}  // namespace
