#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderScale::scale() const {
  if (fixed_) return fixedScale_;
  return std::max(std::pow(settings_.factor, static_cast<float>(level_)), settings_.lowest);
}

void RenderScale::fix(float scale) {
  fixed_ = true;
  fixedScale_ = std::clamp(scale, 0.0f, 1.0f);
}

void RenderScale::moveTo(int level) {
  level_ = level;
  goodWindows_ = 0;
}

void RenderScale::frameTook(double seconds) {
  if (fixed_ || !(seconds >= 0.0) || seconds > settings_.ignoreSeconds) return;
  ++frames_;
  if (seconds > settings_.lateSeconds) ++late_;
  if (frames_ < settings_.windowFrames) return;
  const bool late = late_ >= settings_.lateFrames, good = late_ == 0;
  frames_ = late_ = 0;
  if (sinceClimb_ >= 0) {
    ++sinceClimb_;
    if (late) patience_ = std::min(patience_ * 2, settings_.mostPatience);
    else if (sinceClimb_ >= settings_.holdWindows) patience_ = settings_.firstPatience;
    if (late || sinceClimb_ >= settings_.holdWindows) sinceClimb_ = -1;
  }
  if (late) {
    if (scale() > settings_.lowest) moveTo(level_ + 1);
    return;
  }
  goodWindows_ = good ? goodWindows_ + 1 : 0;
  if (level_ > 0 && goodWindows_ >= patience_) {
    moveTo(level_ - 1);
    sinceClimb_ = 0;
  }
}

}  // namespace engine
