#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/math/Vector.h"

namespace engine {

// Keys the app reacts to; every other key arrives as Other.
enum class Key : std::uint8_t { Other, Escape, F1, I, M, P, Space, V };

// Receives the window's pointer input as fingers: the left mouse button is finger 0, touch-screen
// fingers follow with their own small numbers. Positions are in drawable pixels with the origin
// at the bottom left.
class WindowInputListener {
 public:
  virtual ~WindowInputListener() = default;
  virtual void fingerDown(int finger, Vec2 position) = 0;
  virtual void fingerMove(int finger, Vec2 position) = 0;
  virtual void fingerUp(int finger) = 0;
  virtual void cancelAll() = 0;
  virtual void keyPressed(Key key) = 0;
  // The window no longer has the keyboard (another window came to the front).
  virtual void focusLost() {}
};

// A window with an OpenGL ES 3.0 context: an SDL2 window on the desktop, the page's canvas with
// a WebGL2 context in the browser (one backend is linked in).
class Window {
 public:
  struct Settings {
    std::string title;
    int width = 540;
    int height = 960;
    bool vsync = true;
    bool hidden = false;
    // In the browser: the drawable keeps width x height whatever size the page shows the canvas
    // at; otherwise it follows the canvas. A desktop window's drawable always follows the window.
    bool fixedSize = false;
  };

  // Nothing when there is no display or no GL ES 3 context; `error` says why.
  static std::unique_ptr<Window> open(const Settings& settings, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Handles pending events; false once the player closed the window.
  bool pumpEvents(WindowInputListener& input);
  void swap();
  // Size of the drawable area in pixels.
  int width() const;
  int height() const;

  // Called at once when the window is hidden (minimised, a background tab) or shown again.
  void onVisibilityChange(std::function<void(bool visible)> handler);
  // While the GL context is lost nothing can be drawn. Once it is back, every GL object made
  // before is gone: the generation counts the restorations.
  bool contextLost() const;
  int contextGeneration() const;
  // Called at once when the context is lost (false) and when it is back (true).
  void onContextChange(std::function<void(bool available)> handler);

 private:
  Window() = default;
  struct Handles;
  std::unique_ptr<Handles> handles_;
};

}  // namespace engine
