#include "XServer.h"

#include "Sanitizers.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace apptest {
namespace {

bool exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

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
  // Test processes start in parallel: a display another one took fails to start, so try the next.
  for (int n = 80 + static_cast<int>(::getpid() % 40); n < 400; ++n) {
    const std::string number = std::to_string(n);
    if (exists("/tmp/.X" + number + "-lock") || exists("/tmp/.X11-unix/X" + number)) continue;
    const pid_t pid = ::fork();
    if (pid < 0) break;
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(null, 2);
      const std::string display = ":" + number;
      ::execl(xvfb.c_str(), "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool exited = false;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        exited = true;
        break;
      }
      if (exists("/tmp/.X11-unix/X" + number)) {
        pid_ = pid;
        display_ = ":" + number;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!exited) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  whyNot_ = "Xvfb did not start on any free display";
}

XServer::~XServer() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string windowEnvironment() {
  std::string environment = "DISPLAY=" + XServer::shared().display();
  return environment;
}

ProgramRun runInWindow(const std::string& arguments) { return runProgram(arguments, windowEnvironment()); }

}  // namespace apptest
