#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/World.h"
#include "platform/path/Path.h"
#include "platform/path/PathFollower.h"

namespace engine::test {

// A world to lay roads and followers in.
class PathFixture : public ::testing::Test {
 protected:
  Path& makePath(const std::vector<Vec3>& points, bool closed) {
    Path& p = world.createObject("Road").addComponent<Path>();
    p.points = points;
    p.closed = closed;
    p.rebuild();
    return p;
  }
  // A follower placed by the test, not by its own start position.
  PathFollower& makeFollower(Path& path, float speed) {
    PathFollower& f = world.createObject("Car").addComponent<PathFollower>();
    f.automaticStartPosition = false;
    f.followSpeed = speed;
    f.setPath(&path);
    return f;
  }

  World world;
};

}  // namespace engine::test
