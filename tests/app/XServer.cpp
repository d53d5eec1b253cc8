#include "XServer.h"

#include "Sanitizers.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace apptest {
namespace {

std::string findXvfb() {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= dirs.size();) {
    const std::size_t end = dirs.find(':', start);
    const std::string dir = dirs.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!dir.empty() && ::access((dir + "/Xvfb").c_str(), X_OK) == 0) return dir + "/Xvfb";
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return {};
}

}  // namespace

const XServer& XServer::shared() {
  static XServer server;
  return server;
}

XServer::XServer() {
  const std::string xvfb = findXvfb();
  if (xvfb.empty()) {
    whyNot_ = "no Xvfb on PATH (scripts/setup-deps installs it)";
    return;
  }
  // The server picks a free display itself and writes its number when it takes connections:
  // test processes start by the dozen at once, and choosing a number here raced with the others
  // (two could end up on one server, and the first to finish took it from the other).
  int ready[2];
  if (::pipe(ready) != 0) {
    whyNot_ = "no pipe for Xvfb";
    return;
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    whyNot_ = "cannot start Xvfb";
    return;
  }
  if (pid == 0) {
    ::close(ready[0]);
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    const std::string fd = std::to_string(ready[1]);
    ::execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready[1]);
  std::string number;
  bool complete = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd wait{ready[0], POLLIN, 0};
    if (::poll(&wait, 1, 100) <= 0) continue;
    char c = 0;
    if (::read(ready[0], &c, 1) != 1) break;  // the server ended before it was ready
    if (c == '\n') {
      complete = true;
      break;
    }
    number += c;
  }
  ::close(ready[0]);
  if (complete && !number.empty() && number.find_first_not_of("0123456789") == std::string::npos) {
    pid_ = pid;
    display_ = ":" + number;
    return;
  }
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
  whyNot_ = "Xvfb did not start";
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string windowEnvironment() {
  std::string environment = "DISPLAY=" + XServer::shared().display();
#if BR_TESTS_UNDER_ASAN
  // No leak check at the end of a window run: the checker's thread stopper can crash on the GL
  // driver's worker threads ("Tracer caught signal 11", seen on a two-core machine) and fail a
  // good run. Headless runs are still checked.
  const char* options = std::getenv("ASAN_OPTIONS");
  environment += " ASAN_OPTIONS='" + std::string(options ? options : "") + ":detect_leaks=0'";
#endif
  return environment;
}

ProgramRun runInWindow(const std::string& arguments) { return runProgram(arguments, windowEnvironment()); }

}  // namespace apptest
