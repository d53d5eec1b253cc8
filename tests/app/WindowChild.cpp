/*
 * Runs a piece of test code in a forked child and brings its text back through a temporary file,
 * as memory is not shared after the fork. A second helper opens the window such a piece draws in.
 */
#include "app/WindowChild.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/ProgramRun.h"
#include "app/XServer.h"

namespace apptest {

std::string reportFromWindowChild(const std::function<std::string()>& part) {
  // Named before the fork: the name depends on the process, so the child could not work out the
  // parent's path.
  const std::string report = tempFile("window-child-report.txt");
  const pid_t child = ::fork();
  if (child < 0) return "fork failed\n";
  if (child == 0) {
    ::setenv("DISPLAY", XServer::shared().display().c_str(), 1);
    std::ofstream(report) << part();
    // `_exit` does not flush stdio, so anything the part printed would be lost without this. The
    // report's stream has already closed at the end of its statement.
    std::fflush(nullptr);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  std::ifstream in(report, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  in.close();
  std::remove(report.c_str());
  // A child killed by a signal fails the first check, so a half-written report is not passed on.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text.str() : "the child failed\n";
}

#if BR_HAVE_DESKTOP
std::unique_ptr<engine::Window> openTestWindow(int width, int height, std::string& error) {
  engine::Window::Settings settings;
  settings.width = width;
  settings.height = height;
  settings.vsync = false;
  return engine::Window::open(settings, error);
}
#endif

}  // namespace apptest
