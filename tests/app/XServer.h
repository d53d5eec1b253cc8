#pragma once
#include <string>

#include "app/ProgramRun.h"

namespace apptest {

// A virtual X display (Xvfb) for the tests that open a real window. Started once per test
// process on a free display number and stopped when the process ends.
class XServer {
 public:
  static const XServer& shared();

  bool running() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  const std::string& whyNot() const { return whyNot_; }    // when not running

  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

 private:
  XServer();
  int pid_ = -1;
  std::string display_;
  std::string whyNot_;
};

// The environment of a window run: DISPLAY set to the shared X server.
std::string windowEnvironment();

// The game run with DISPLAY set to the shared X server.
ProgramRun runInWindow(const std::string& arguments);

}  // namespace apptest

// Skips a test that needs a real window where there is none: no X server, or a build without one.
#if BR_HAVE_DESKTOP
#define REQUIRE_X_SERVER() \
  if (!apptest::XServer::shared().running()) GTEST_SKIP() << apptest::XServer::shared().whyNot();
#else
#define REQUIRE_X_SERVER() GTEST_SKIP() << "this build has no window (SDL2 was not found)";
#endif
