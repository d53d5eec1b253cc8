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
  const std::string& whyNot() const { return whyNot_; }     // when not running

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
