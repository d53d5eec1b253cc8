// The player's pause in a real window on the virtual X display: keys and focus go through SDL's
// own event queue, the loop holds its frames while paused, and the game never sees the pause.
#include <gtest/gtest.h>

#if BR_HAVE_DESKTOP
#include <SDL2/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/ProgramRun.h"
#include "app/WindowChild.h"
#include "app/XServer.h"
#include "app/window/WindowFrame.h"
#include "app/window/WindowGame.h"
#include "game/scene/GameScene.h"
#include "platform/render/gl/Renderer.h"
#include "platform/window/Window.h"

namespace app {
namespace {

constexpr int kWidth = 270, kHeight = 480;

void press(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void loseFocus() {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&e);
}

// One pass of the desktop's loop: a frame unless the pause holds it.
const char* pass(WindowFrame& step) {
  const WindowFrame::Pass p = step.begin();
  if (p == WindowFrame::Pass::ready) step.advance();
  return p == WindowFrame::Pass::closed ? "quit" : p == WindowFrame::Pass::held ? "held" : "ran";
}

// Mean brightness of the frame the presenter draws now.
double brightness(WindowGame& game, WindowFrame& step) {
  step.draw();
  const auto pixels = game.presenter().renderer().readPixels(kWidth, kHeight);
  double sum = 0.0;
  for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
  return sum / (3.0 * 255.0 * static_cast<double>(pixels.size() / 4));
}

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The window's part of a test, in a child process of its own, with the game's window on the
// virtual display and the autopilot at its finger; what it reports, one line per step: "what: value".
std::string inChild(const std::function<std::string(engine::Window&, Options)>& play) {
  return apptest::reportFromWindowChild([&] {
    gametest::resetProcessState();
    std::string error;
    auto window = apptest::openTestWindow(kWidth, kHeight, error);
    Options options;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    options.input.input = "autopilot";
    return window ? play(*window, options) : "window: " + error + "\n";
  });
}

std::string playWithPauses(engine::Window& window, Options options, const std::string& trace) {
  options.traceFile = trace;
  WindowGame game(options);
  WindowFrame step(game, window, true);
  std::ostringstream out;
  const auto passes = [&](int n) {
    std::string seen;
    for (int i = 0; i < n; ++i) seen += std::string(i ? " " : "") + pass(step);
    return seen;
  };
  const auto frame = [&] { return game.world().time().frameCount; };
  out << "start: " << passes(100) << "\n";
  const double running = brightness(game, step);
  press(SDLK_p);
  out << "P: " << passes(3) << "; frame " << frame() << "\n";
  const double paused = brightness(game, step);
  out << "dimmed: " << (paused < 0.75 * running ? "yes" : "no") << "\n";
  press(SDLK_p);
  out << "P again: " << passes(2) << "; frame " << frame() << "\n";
  press(SDLK_SPACE);
  out << "Space: " << passes(2) << "\n";
  press(SDLK_SPACE);
  out << "Space again: " << passes(1) << "\n";
  loseFocus();
  out << "focus lost: " << passes(2) << "\n";
  press(SDLK_p);
  out << "P: " << passes(1) << "\n";
  press(SDLK_ESCAPE);
  out << "Esc: " << passes(2) << "; frame " << frame() << "\n";
  press(SDLK_ESCAPE);
  out << "Esc again: " << passes(1) << "\n";
  finishRun(game.session(), frame());  // ends its trace as a headless run does
  return out.str();
}

TEST(PauseWindow, KeysAndFocusHoldTheLoopAndEscQuitsFromThePauseWithTheTraceOfAnUnpausedRun) {
  REQUIRE_X_SERVER();
  const std::string trace = apptest::tempFile("paused.jsonl");
  const std::string report =
      inChild([&](engine::Window& window, Options options) { return playWithPauses(window, options, trace); });
  const std::string ran100 = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += i ? " ran" : "ran";
    return s;
  }();
  EXPECT_EQ(report, "start: " + ran100 +
                        "\n"
                        "P: held held held; frame 100\n"
                        "dimmed: yes\n"
                        "P again: ran ran; frame 102\n"
                        "Space: held held\n"
                        "Space again: ran\n"
                        "focus lost: held held\n"
                        "P: ran\n"
                        "Esc: held held; frame 104\n"
                        "Esc again: quit\n");
  // The game saw 104 frames, as a run that never paused.
  const std::string plain = apptest::tempFile("plain.jsonl");
  const auto run = apptest::runProgram("--headless --input autopilot --screen 270x480 --frames 104 --trace " + plain);
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string a = contents(trace), b = contents(plain);
  EXPECT_FALSE(a.empty());
  EXPECT_TRUE(a == b) << "the paused run's trace differs from the plain run's";
  if (a == b) std::remove(trace.c_str()), std::remove(plain.c_str());
}

// On the real clock the frame after a pause plays the time since the pause ended, not the time
// paused (which the engine would cap at its largest step, 0.1 s). The clock here is set by hand.
std::string frameAfterAPause(engine::Window& window, Options options) {
  WindowGame game(options);
  WindowFrame step(game, window, false);
  double now = 100.0;
  step.readTimeFrom([&now] { return now; });
  const auto played = [&] { return std::to_string(game.world().time().unscaledStep); };
  std::ostringstream out;
  for (int i = 0; i < 10; ++i) {
    now += 0.015625;  // a power of two: the sums stay exact
    pass(step);
  }
  out << "running: " << played() << "\n";
  press(SDLK_p);
  out << "P: " << pass(step);
  now += 30.0;
  out << " " << pass(step) << "\n";
  press(SDLK_p);
  // The pass that sees the pause end runs its frame at once: no time since the pause ended.
  out << "P again: " << pass(step) << ", " << played() << "\n";
  now += 0.015625;
  out << "next: " << pass(step) << ", " << played() << "\n";
  return out.str();
}

TEST(PauseWindow, OnTheRealClockTheFrameAfterAPauseIsNotPlayedAsTheTimePaused) {
  REQUIRE_X_SERVER();
  EXPECT_EQ(inChild(frameAfterAPause),
            "running: 0.015625\n"
            "P: held held\n"
            "P again: ran, 0.000000\n"
            "next: ran, 0.015625\n");
}

}  // namespace
}  // namespace app
#endif
