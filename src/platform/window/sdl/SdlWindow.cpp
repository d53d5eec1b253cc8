/*
 * Opens an SDL2 window with an OpenGL ES 3.0 context and turns SDL's events into numbered fingers
 * and keys. SDL is reached through loadedSdl(), so open() makes sure of the library before
 * anything else uses it. After that the order is SDL_Init, hints and GL attributes, window,
 * context. pumpEvents remembers which mouse button and fingers are down between calls, so that
 * moves and releases are passed on only for a press the listener was told about and that was not
 * cancelled since.
 */
#include "platform/window/Window.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/dynamic/SdlLibrary.h"
#include "platform/window/FingerNumbers.h"
#include "platform/window/sdl/DriverResidency.h"

namespace engine {

struct Window::Handles {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  FingerNumbers fingers;
  bool mouseDown = false;
  std::function<void(bool)> visibility;
};

namespace {
// Keycodes follow the keyboard layout, so Key::M is the key that types m, wherever it sits.
Key keyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_F1: return Key::F1;
    case SDLK_i: return Key::I;
    case SDLK_m: return Key::M;
    case SDLK_p: return Key::P;
    case SDLK_SPACE: return Key::Space;
    case SDLK_v: return Key::V;
    default: return Key::Other;
  }
}
}  // namespace

std::unique_ptr<Window> Window::open(const Settings& settings, std::string& error) {
  // Probing for a display without one only makes the Wayland client complain on stderr.
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    // Naming a driver in SDL_VIDEODRIVER skips this exit and lets SDL try it without either
    // display variable.
    error = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
    return nullptr;
  }
  if (!sdlLibrary(error)) return nullptr;
  if (loadedSdl().SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display: ") + loadedSdl().SDL_GetError();
    return nullptr;
  }
  // SDL falls back to drivers that show nothing; a window nobody sees is no display.
  const std::string driver = loadedSdl().SDL_GetCurrentVideoDriver() ? loadedSdl().SDL_GetCurrentVideoDriver() : "";
  // This also catches a driver asked for by name: SDL_VIDEODRIVER=dummy gets past the first check
  // and ends here. SDL is already initialised by now, hence the SDL_Quit.
  if (driver == "offscreen" || driver == "dummy") {
    error = "no display (SDL video driver '" + driver + "')";
    loadedSdl().SDL_Quit();
    return nullptr;
  }
  loadedSdl().SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
  // The reverse direction is off as well, so the mouse stays finger 0 and does not also arrive as
  // a touch.
  loadedSdl().SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // SDL applies these when the window and context are created, so they have to be set before
  // SDL_CreateWindow.
  loadedSdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  loadedSdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  loadedSdl().SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  loadedSdl().SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  loadedSdl().SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  std::unique_ptr<Window> w(new Window());
  w->handles_ = std::make_unique<Handles>();
  // With high DPI allowed, the drawable can have more pixels than the size asked for: 540 x 960
  // points may give 1080 x 1920 pixels.
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
  w->handles_->window = loadedSdl().SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                     settings.width, settings.height, flags);
  if (!w->handles_->window) {
    error = std::string("cannot open a window: ") + loadedSdl().SDL_GetError();
    loadedSdl().SDL_Quit();
    return nullptr;
  }
  w->handles_->context = loadedSdl().SDL_GL_CreateContext(w->handles_->window);
  if (!w->handles_->context) {
    error = std::string("no OpenGL ES 3.0 context: ") + loadedSdl().SDL_GetError();
    loadedSdl().SDL_DestroyWindow(w->handles_->window);
    loadedSdl().SDL_Quit();
    return nullptr;
  }
  // Acts on the current context, which SDL_GL_CreateContext has just set. The result is not
  // checked: a driver that refuses the interval does not stop the window from opening.
  loadedSdl().SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
  // Has to follow the context creation, which loads the driver: it only looks through libraries
  // already mapped.
  keepGraphicsDriverLoaded();
  return w;
}

Window::~Window() {
  if (!handles_) return;
  // The context goes before the window it was made for.
  if (handles_->context) loadedSdl().SDL_GL_DeleteContext(handles_->context);
  if (handles_->window) loadedSdl().SDL_DestroyWindow(handles_->window);
  loadedSdl().SDL_Quit();
}

// Asked from SDL on each call, so a resize shows at once.
int Window::width() const {
  int w = 0, h = 0;
  loadedSdl().SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return w;
}

int Window::height() const {
  int w = 0, h = 0;
  loadedSdl().SDL_GL_GetDrawableSize(handles_->window, &w, &h);
  return h;
}

void Window::swap() {
  // A swap of an off-screen (pbuffer) surface does nothing, not even flush: without this the
  // driver queues every frame's commands and their buffer copies without end.
  glFlush();
  loadedSdl().SDL_GL_SwapWindow(handles_->window);
}

// Replaces any earlier handler; an empty function turns the calls off, as pumpEvents tests it
// first.
void Window::onVisibilityChange(std::function<void(bool)> handler) { handles_->visibility = std::move(handler); }

// An SDL context is never lost the way a browser's is.
bool Window::contextLost() const { return false; }
int Window::contextGeneration() const { return 0; }
// A desktop context is never taken away.
// NOLINTNEXTLINE(performance-unnecessary-value-param): taken as the web backend takes it
void Window::onContextChange(std::function<void(bool)>) {}

bool Window::pumpEvents(WindowInputListener& input) {
  // Window coordinates are in points; drawable pixels may differ on high-density screens.
  int pointsW = 1, pointsH = 1;
  // The starting values and the max below keep the divisions from dividing by zero when SDL
  // reports no size.
  loadedSdl().SDL_GetWindowSize(handles_->window, &pointsW, &pointsH);
  const float scaleX = static_cast<float>(width()) / static_cast<float>(std::max(pointsW, 1));
  const float scaleY = static_cast<float>(height()) / static_cast<float>(std::max(pointsH, 1));
  // SDL counts y downwards from the top, so it is flipped. With 540 x 960 points on 1080 x 1920
  // pixels, a click at (100, 60) becomes (200, 1920 - 120) = (200, 1800).
  auto fromWindow = [&](float x, float y) { return Vec2(x * scaleX, static_cast<float>(height()) - y * scaleY); };

  SDL_Event e;
  bool running = true;
  while (loadedSdl().SDL_PollEvent(&e)) {
    switch (e.type) {
      // The loop goes on after a quit, so the events queued behind it are still delivered.
      case SDL_QUIT: running = false; break;
      case SDL_KEYDOWN:
        // Holding a key down reports it once.
        if (!e.key.repeat) input.keyPressed(keyOf(e.key.keysym.sym));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
          handles_->mouseDown = true;
          input.fingerDown(0, fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves with the button up are dropped, because a finger that is not down has no position
        // to report.
        if (handles_->mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
          input.fingerMove(0, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        // After a focus loss mouseDown is already false, so a late release does not follow the
        // cancel.
        if (e.button.button == SDL_BUTTON_LEFT && handles_->mouseDown) {
          handles_->mouseDown = false;
          input.fingerUp(0);
        }
        break;
      case SDL_FINGERDOWN: {
        // Touch coordinates are normalised to the window.
        const int id = handles_->fingers.assign(e.tfinger.fingerId);
        // A touch at (0.25, 0.25) on 1080 x 1920 pixels lands at (270, 0.75 x 1920) = (270, 1440).
        input.fingerDown(id,
                         Vec2(e.tfinger.x * static_cast<float>(width()), (1.0f - e.tfinger.y) * static_cast<float>(height())));
        break;
      }
      case SDL_FINGERMOTION: {
        // A finger still on the glass after a focus loss has no number any more, so it is ignored
        // until it goes down again.
        if (const auto id = handles_->fingers.find(e.tfinger.fingerId))
          input.fingerMove(*id,
                           Vec2(e.tfinger.x * static_cast<float>(width()), (1.0f - e.tfinger.y) * static_cast<float>(height())));
        break;
      }
      case SDL_FINGERUP: {
        if (const auto id = handles_->fingers.find(e.tfinger.fingerId)) {
          input.fingerUp(*id);
          // Frees the number for reuse: with fingers 1 and 2 down, lifting 1 makes the next touch
          // 1 again.
          handles_->fingers.release(e.tfinger.fingerId);
        }
        break;
      }
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Presses are forgotten before the listener hears of the cancel, as their releases may
          // go to another window.
          handles_->mouseDown = false;
          handles_->fingers.clear();
          input.cancelAll();
          input.focusLost();
        } else if ((e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED) &&
                   handles_->visibility) {
          // Minimised gives false and restored gives true. SDL also sends restored when a
          // maximised window returns to its normal size, so true can come without a false before
          // it.
          handles_->visibility(e.window.event == SDL_WINDOWEVENT_RESTORED);
        }
        break;
      default: break;
    }
  }
  return running;
}

}  // namespace engine
