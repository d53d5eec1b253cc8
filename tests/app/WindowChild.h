#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/window/Window.h"

namespace apptest {

// Runs `part` in a child process of its own, with DISPLAY at the shared X server, and gives back
// what it returned, or "the child failed\n". A window's libraries keep things to the end of a
// process, so the child ends without running the leak check or any other test's teardown.
std::string reportFromWindowChild(const std::function<std::string()>& part);

#if BR_HAVE_DESKTOP
// A window of the given size without vsync, for a child's part; null with `error` set when none opens.
std::unique_ptr<engine::Window> openTestWindow(int width, int height, std::string& error);
#endif

}  // namespace apptest
