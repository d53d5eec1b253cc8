/*
 * Checks the text of trace lines: frame count and time of the current world first, then the type,
 * then the caller's fields in order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Trace.h"
#include "platform/core/World.h"

namespace {

TEST(Trace, LinesCarryFrameTimeTypeThenFields) {
  std::vector<std::string> lines;
  auto& trace = engine::Trace::instance();
  trace.setSink([&](const std::string& l) { lines.push_back(l); });
  engine::World world;
  world.frame(0.25f);
  trace.write("vibrate", {{"ms", 150}});
  trace.write("scene", {{"name", "Play"}});
  // The sink holds a reference to the local vector, so it must be closed before the test returns.
  trace.close();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"frame":1,"t":0.25,"type":"vibrate","ms":150})");
  EXPECT_EQ(lines[1], R"({"frame":1,"t":0.25,"type":"scene","name":"Play"})");
  trace.write("log", {{"text", "ignored once closed"}});
  EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
