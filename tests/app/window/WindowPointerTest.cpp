// What the desktop window hands the game of SDL's pointer events, on the virtual X display: a
// finger and the mouse on the same spot of the window arrive at the same point, in drawable
// pixels from the bottom left; each finger keeps its number until it lifts, and the mouse is
// number 0.
#include <gtest/gtest.h>

#if BR_HAVE_DESKTOP
#include <SDL2/SDL.h>

#include <sstream>
#include <string>

#include "app/WindowChild.h"
#include "app/XServer.h"
#include "platform/window/Window.h"

namespace app {
namespace {

// Not square, so a mix-up of width and height shows.
constexpr int kWidth = 200, kHeight = 400;

// Each event the window hands on, as a line.
class PointerLog : public engine::WindowInputListener {
 public:
  std::ostringstream lines;
  void fingerDown(int finger, engine::Vec2 at) override { lines << "down " << finger << " at " << at.x << " " << at.y << "\n"; }
  void fingerMove(int finger, engine::Vec2 at) override { lines << "move " << finger << " to " << at.x << " " << at.y << "\n"; }
  void fingerUp(int finger) override { lines << "up " << finger << "\n"; }
  void cancelAll() override { lines << "cancel\n"; }
  void keyPressed(engine::Key) override {}
};

// A touch-screen finger at (x, y) of the window, each from 0 to 1 with y down, as SDL gives it.
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  e.tfinger.pressure = 1.0f;
  SDL_PushEvent(&e);
}

// The left mouse button at window point (x, y), y down.
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

std::string pointerEvents() {
  std::string error;
  auto window = apptest::openTestWindow(kWidth, kHeight, error);
  if (!window) return "window: " + error + "\n";
  PointerLog log;
  window->pumpEvents(log);  // what the display says of a new window
  log.lines.str("");
  pushFinger(SDL_FINGERDOWN, 7, 0.25f, 0.2f);
  pushFinger(SDL_FINGERDOWN, 9, 0.75f, 0.9f);
  pushFinger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  pushFinger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  pushFinger(SDL_FINGERMOTION, 7, 0.1f, 0.1f);  // lifted: nothing
  pushFinger(SDL_FINGERUP, 9, 0.75f, 0.9f);
  pushMouse(SDL_MOUSEMOTION, 10, 10);  // no button down: nothing
  pushMouse(SDL_MOUSEBUTTONDOWN, 50, 80);
  pushMouse(SDL_MOUSEMOTION, 100, 200);
  pushMouse(SDL_MOUSEBUTTONUP, 100, 200);
  window->pumpEvents(log);
  return log.lines.str();
}

TEST(WindowPointer, FingersAndTheMouseArriveAtTheSamePointsInPixelsFromTheBottomLeft) {
  REQUIRE_X_SERVER();
  EXPECT_EQ(apptest::reportFromWindowChild(pointerEvents),
            "down 1 at 50 320\n"
            "down 2 at 150 40\n"
            "move 1 to 100 200\n"
            "up 1\n"
            "up 2\n"
            "down 0 at 50 320\n"
            "move 0 to 100 200\n"
            "up 0\n");
}

}  // namespace
}  // namespace app
#endif
