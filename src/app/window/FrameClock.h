#pragma once
#include <chrono>

namespace app {

// Seconds between frames on a real clock. After a restart (the window shown again) the next step
// counts from then, so time spent hidden is not played as one long frame.
class FrameClock {
 public:
  // Seconds on the steady clock (in the page: the browser's performance clock).
  static double secondsNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  }
  float next(double nowSeconds) {
    const double step = started_ ? nowSeconds - last_ : 0.0;
    restart(nowSeconds);
    return static_cast<float>(step);
  }
  void restart(double nowSeconds) {
    last_ = nowSeconds;
    started_ = true;
  }

 private:
  double last_ = 0.0;
  bool started_ = false;
};

}  // namespace app
