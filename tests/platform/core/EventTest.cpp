/*
 * Checks that an event calls its listeners in the order added, passes the arguments on, and copes
 * with listeners being added during a raise or with having none.
 */
#include "platform/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

TEST(Event, ListenersRunInTheOrderAddedWithTheArguments) {
  Event<int, const std::string&> e;
  std::vector<std::string> calls;
  for (const char* who : {"first", "second", "third"})
    e.add([&calls, who](int n, const std::string& s) { calls.push_back(std::string(who) + ":" + std::to_string(n) + s); });
  e.raise(7, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"first:7x", "second:7x", "third:7x"}));
  EXPECT_EQ(e.listenerCount(), 3u);
}

TEST(Event, ListenerAddedDuringARaiseWaitsForTheNextOne) {
  Event<> e;
  std::vector<int> calls;
  e.add([&] {
    calls.push_back(1);
    // True in the first raise alone: there calls holds one entry, in the second it already holds
    // three. The list therefore gains a single extra listener, at the end, which gives 1, 3 and
    // then 1, 3, 2.
    if (calls.size() == 1) e.add([&] { calls.push_back(2); });
  });
  e.add([&] { calls.push_back(3); });
  e.raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3}));
  e.raise();
  EXPECT_EQ(calls, (std::vector<int>{1, 3, 1, 3, 2}));
}

TEST(Event, RaisingWithoutListenersDoesNothing) {
  Event<float> e;
  e.raise(1.0f);
  e.add([](float) {});
  e.clear();
  EXPECT_EQ(e.listenerCount(), 0u);
}

}  // namespace
}  // namespace engine
