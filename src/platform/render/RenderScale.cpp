/*
 * Counts late frames window by window and steps the drawing scale down or up from the result.
 * frameTook() filters and counts, judgeWindow() decides once a window is full, and scale() turns
 * the level into a factor. What one window leaves behind lets the next tell whether the last step
 * helped.
 */
#include "platform/render/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderScale::scale() const {
  if (fixed_) return fixedScale_;
  // With the default settings 0.84^4 is about 0.498, so level 4 is held at the floor of 0.5.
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
  if (started_ < settings_.startFrames) {
    ++started_;
    return;
  }
  ++frames_;
  if (seconds > settings_.lateSeconds) ++late_;
  if (frames_ < settings_.windowFrames) return;
  const int late = late_;
  frames_ = late_ = 0;
  judgeWindow(late);
}

void RenderScale::giveUpDescent(int level) {
  moveTo(level);
  descentFrom_ = lateBeforeStep_ = -1;
  // The wait takes the patience before it doubles: by default 2 windows, then 4, then 8, up to the
  // cap.
  dropWait_ = dropPatience_;
  dropPatience_ = std::min(dropPatience_ * 2, settings_.mostDropPatience);
}

void RenderScale::judgeWindow(int late) {
  const bool isLate = late >= settings_.lateFrames, good = late == 0;
  if (dropWait_ > 0) --dropWait_;
  if (sinceClimb_ >= 0) {
    ++sinceClimb_;
    if (isLate) patience_ = std::min(patience_ * 2, settings_.mostPatience);
    else if (sinceClimb_ >= settings_.holdWindows) patience_ = settings_.firstPatience;
    if (isLate || sinceClimb_ >= settings_.holdWindows) sinceClimb_ = -1;
  }
  // Read and reset at once, so only the window right after a step down is compared with it.
  const int lateBeforeStep = lateBeforeStep_;
  lateBeforeStep_ = -1;
  if (isLate) {
    goodWindows_ = 0;
    if (lateBeforeStep >= 0 && late > lateBeforeStep) {
      giveUpDescent(level_ - 1);  // the last step made it worse
    } else if (scale() > settings_.lowest) {
      if (descentFrom_ < 0) {
        if (dropWait_ > 0) return;
        descentFrom_ = level_;
        lateAtDescent_ = late;
      }
      moveTo(level_ + 1);
      lateBeforeStep_ = late;
    } else if (descentFrom_ >= 0 && 2 * late > lateAtDescent_) {
      // At the floor and not even half as often late: the pixels were not what held frames up.
      giveUpDescent(descentFrom_);
    }
    return;
  }
  if (descentFrom_ >= 0) {
    // The steps down brought the frames on time.
    descentFrom_ = -1;
    dropPatience_ = settings_.firstPatience;
  }
  // A few late frames, too few to step down, still restart the count towards a climb.
  goodWindows_ = good ? goodWindows_ + 1 : 0;
  if (level_ > 0 && goodWindows_ >= patience_) {
    moveTo(level_ - 1);
    sinceClimb_ = 0;
  }
}

}  // namespace engine
