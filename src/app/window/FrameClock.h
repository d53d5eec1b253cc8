#pragma once

namespace app {

// Seconds between frames on a real clock. After a restart (the window shown again) the next step
// counts from then, so time spent hidden is not played as one long frame.
class FrameClock {
 public:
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
