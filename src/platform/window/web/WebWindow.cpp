// The window in the browser: the page's canvas (#canvas) with a WebGL2 context, the page's
// touches, mouse and keys, its visibility and the context's loss and return. Browser events
// arrive between frames; they are queued and handed over in pumpEvents, in order.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/window/FingerNumbers.h"
#include "platform/window/Window.h"

namespace engine {

namespace {

constexpr const char* kCanvas = "#canvas";

// The canvas's box on the page, in CSS pixels.
// The page's JavaScript: kept out of the C++ formatter.
// clang-format off
EM_JS(void, canvasBox, (double* left, double* top, double* width, double* height), {
  const canvas = document.querySelector('#canvas');
  const r = canvas ? canvas.getBoundingClientRect() : {left : 0, top : 0, width : 0, height : 0};
  HEAPF64[left >> 3] = r.left;
  HEAPF64[top >> 3] = r.top;
  HEAPF64[width >> 3] = r.width;
  HEAPF64[height >> 3] = r.height;
});
// clang-format on

struct Pending {
  enum class Kind { Down, Move, Up, CancelAll, Key } kind;
  int finger = 0;
  Vec2 position{0.0f, 0.0f};
  Key key = Key::Other;
};

// The canvas's state; the browser's callbacks get it as their user data.
struct Canvas {
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  bool fixedSize = false;
  int width = 1;
  int height = 1;
  std::vector<Pending> pending;
  FingerNumbers fingers;
  bool mouseDown = false;
  bool lost = false;
  int generation = 0;
  std::function<void(bool)> visibility;
  std::function<void(bool)> contextChange;

  // A point of the page (client coordinates, CSS pixels) in drawable pixels from the bottom left.
  Vec2 toDrawable(double clientX, double clientY) const {
    double left = 0, top = 0, w = 0, h = 0;
    canvasBox(&left, &top, &w, &h);
    const double sx = w > 0 ? width / w : 1.0, sy = h > 0 ? height / h : 1.0;
    return Vec2(static_cast<float>((clientX - left) * sx), static_cast<float>(height - (clientY - top) * sy));
  }
  void push(Pending::Kind kind, int finger = 0, Vec2 position = Vec2(0.0f, 0.0f)) {
    pending.push_back({kind, finger, position, Key::Other});
  }
  void cancelAll() {
    mouseDown = false;
    fingers.clear();
    push(Pending::Kind::CancelAll);
  }
  // The drawable follows the canvas's size on the page at the screen's pixel density.
  void followCanvas() {
    if (fixedSize) return;
    double left = 0, top = 0, w = 0, h = 0;
    canvasBox(&left, &top, &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int pw = std::max(1, static_cast<int>(std::lround(w * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(h * ratio)));
    if (pw == width && ph == height) return;
    width = pw;
    height = ph;
    emscripten_set_canvas_element_size(kCanvas, width, height);
  }
};

Canvas& handlesOf(void* user) { return *static_cast<Canvas*>(user); }

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void* user) {
  auto& h = handlesOf(user);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const Vec2 p = h.toDrawable(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      h.push(Pending::Kind::Down, h.fingers.assign(t.identifier), p);
    } else if (const auto finger = h.fingers.find(t.identifier)) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        h.push(Pending::Kind::Move, *finger, p);
      } else {
        h.push(Pending::Kind::Up, *finger);
        h.fingers.release(t.identifier);
      }
    }
  }
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* user) {
  auto& h = handlesOf(user);
  if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const Vec2 p = h.toDrawable(static_cast<double>(e->clientX), static_cast<double>(e->clientY));
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    h.mouseDown = true;
    h.push(Pending::Kind::Down, 0, p);
    return EM_TRUE;
  }
  if (!h.mouseDown) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    h.push(Pending::Kind::Move, 0, p);
  } else {
    h.mouseDown = false;
    h.push(Pending::Kind::Up, 0);
  }
  return EM_FALSE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void* user) {
  if (e->repeat) return EM_FALSE;
  const Key key = std::strcmp(e->code, "F1") == 0     ? Key::F1
                  : std::strcmp(e->code, "KeyI") == 0 ? Key::I
                  : std::strcmp(e->code, "KeyM") == 0 ? Key::M
                                                      : Key::Other;
  if (key == Key::Other) return EM_FALSE;
  handlesOf(user).pending.push_back({Pending::Kind::Key, 0, Vec2(0.0f, 0.0f), key});
  return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* user) {
  handlesOf(user).cancelAll();
  return EM_FALSE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  auto& h = handlesOf(user);
  if (e->hidden) h.cancelAll();
  if (h.visibility) h.visibility(!e->hidden);
  return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void* user) {
  auto& h = handlesOf(user);
  h.lost = true;
  h.cancelAll();
  if (h.contextChange) h.contextChange(false);
  return EM_TRUE;  // asks the browser to give the context back
}

EM_BOOL onContextRestored(int, const void*, void* user) {
  auto& h = handlesOf(user);
  emscripten_webgl_make_context_current(h.context);
  h.lost = false;
  ++h.generation;
  if (h.contextChange) h.contextChange(true);
  return EM_TRUE;
}

}  // namespace

struct Window::Handles : Canvas {};

std::unique_ptr<Window> Window::open(const Settings& settings, std::string& error) {
  std::unique_ptr<Window> w(new Window());
  w->handles_ = std::make_unique<Handles>();
  Canvas* h = w->handles_.get();
  // The drawable gets its size before the context is made: resized after, the browser makes the
  // context's buffers twice.
  h->fixedSize = settings.fixedSize;
  if (settings.fixedSize) {
    h->width = settings.width;
    h->height = settings.height;
    emscripten_set_canvas_element_size(kCanvas, h->width, h->height);
  } else {
    h->followCanvas();
  }

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // Multisampling costs fill rate a dense phone screen does not need.
  attributes.antialias = emscripten_get_device_pixel_ratio() < 2.0 ? EM_TRUE : EM_FALSE;
  attributes.premultipliedAlpha = EM_FALSE;
  // The renderer uses WebGL 2 itself and no extension: turning every one the browser offers on
  // took a good part of the page's start-up.
  attributes.enableExtensionsByDefault = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    error = "this browser has no WebGL2";
    w->handles_.reset();  // no context to let go of
    return nullptr;
  }
  emscripten_webgl_make_context_current(context);
  h->context = context;
  if (!settings.title.empty()) emscripten_set_window_title(settings.title.c_str());

  emscripten_set_touchstart_callback(kCanvas, h, EM_FALSE, onTouch);
  emscripten_set_touchmove_callback(kCanvas, h, EM_FALSE, onTouch);
  emscripten_set_touchend_callback(kCanvas, h, EM_FALSE, onTouch);
  emscripten_set_touchcancel_callback(kCanvas, h, EM_FALSE, onTouch);
  // The button goes down on the canvas; moves and the release count wherever the pointer is.
  emscripten_set_mousedown_callback(kCanvas, h, EM_FALSE, onMouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, onMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, onMouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, onKey);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, h, EM_FALSE, onBlur);
  emscripten_set_visibilitychange_callback(h, EM_FALSE, onVisibility);
  emscripten_set_webglcontextlost_callback(kCanvas, h, EM_FALSE, onContextLost);
  emscripten_set_webglcontextrestored_callback(kCanvas, h, EM_FALSE, onContextRestored);
  return w;
}

Window::~Window() {
  if (!handles_) return;
  emscripten_html5_remove_all_event_listeners();
  emscripten_webgl_destroy_context(handles_->context);
}

int Window::width() const { return handles_->width; }
int Window::height() const { return handles_->height; }

// The browser shows the canvas once the animation frame returns.
void Window::swap() {}

void Window::onVisibilityChange(std::function<void(bool)> handler) { handles_->visibility = std::move(handler); }
bool Window::contextLost() const { return handles_->lost; }
void Window::onContextChange(std::function<void(bool)> handler) { handles_->contextChange = std::move(handler); }
int Window::contextGeneration() const { return handles_->generation; }

bool Window::pumpEvents(WindowInputListener& input) {
  handles_->followCanvas();
  // A listener may be called back into the window; take the queue first.
  std::vector<Pending> events;
  events.swap(handles_->pending);
  for (const Pending& e : events) {
    switch (e.kind) {
      case Pending::Kind::Down: input.fingerDown(e.finger, e.position); break;
      case Pending::Kind::Move: input.fingerMove(e.finger, e.position); break;
      case Pending::Kind::Up: input.fingerUp(e.finger); break;
      case Pending::Kind::CancelAll: input.cancelAll(); break;
      case Pending::Kind::Key: input.keyPressed(e.key); break;
    }
  }
  events.clear();
  if (handles_->pending.empty()) events.swap(handles_->pending);  // keeps the queue's room
  return true;                                                    // a page is never closed from inside
}

}  // namespace engine
