#pragma once
#include <functional>
#include <string>

namespace apptest {

// Runs `part` in a child process of its own, with DISPLAY at the shared X server, and gives back
// what it returned, or "the child failed\n". A window's libraries keep things to the end of a
// process, so the child ends without running the leak check or any other test's teardown.
std::string reportFromWindowChild(const std::function<std::string()>& part);

}  // namespace apptest
