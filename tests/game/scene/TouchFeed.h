#pragma once
#include "platform/input/TouchSource.h"
#include "platform/input/TouchTracker.h"

namespace gametest {

// A touch source the test drives finger by finger; each frame samples what it was told so far.
class TouchFeed final : public engine::TouchSource {
 public:
  void sample(double, engine::TouchList& out) override { tracker.sample(out); }
  engine::TouchTracker tracker;
};

}  // namespace gametest
