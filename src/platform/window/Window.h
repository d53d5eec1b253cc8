#pragma once
#include <memory>
#include <string>

#include "platform/math/Vector.h"

namespace engine {

// Receives the window's pointer input as fingers: the left mouse button is finger 0, touch-screen
// fingers follow. Positions are in window pixels with the origin at the bottom left.
class WindowInputListener {
 public:
  virtual ~WindowInputListener() = default;
  virtual void fingerDown(int finger, Vec2 position) = 0;
  virtual void fingerMove(int finger, Vec2 position) = 0;
  virtual void fingerUp(int finger) = 0;
  virtual void cancelAll() = 0;
  virtual void keyPressed(int key) = 0;  // SDL key code
};

// An SDL2 window with an OpenGL ES 3.0 context.
class Window {
 public:
  struct Settings {
    std::string title;
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool hidden = false;
  };

  // Nothing when there is no display or no GL ES 3 context; `error` says why.
  static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the player closed the window or pressed Esc.
  bool pumpEvents(WindowInputListener& input);
  void swap();
  // Size of the drawable area in pixels.
  int width() const;
  int height() const;

 private:
  Window() = default;
  struct Handles;
  std::unique_ptr<Handles> handles_;
  bool mouseDown_ = false;
};

}  // namespace engine
